// The catalogue's parameters read from the device (command 33) and a write plan's values written
// back (command 79; command 71 for the device lock).
#include "catalogue/CatalogueCodes.h"
#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "worker/EventText.h"
#include "worker/FindThread.h"

void FindThread::RunDownload()
{
    int count = 0;
    QVector<uint8_t> codes;
    QStringList names;   // what a silent block is named by in the log
    bool damaged = false;
    Synchronize([&] {
        const clProperties& catalogue = Session().Catalogue();
        damaged = catalogue.Damaged();
        count = catalogue.Count();
        for (int i = 0; i < count; ++i) {
            const Properties& entry = catalogue.Item(i);
            codes.append(entry.Code);
            names.append(
                entry.Designation.isEmpty() ? QString::asprintf("0x%.2x", unsigned(entry.Code)) : entry.Designation);
        }
    });
    ProgressStep = count <= 3 ? 100 : 400 / count;

    // One refused or unanswered block leaves parameters unread, whatever the blocks after it did.
    bool failed = false;   // a run without requests has nothing that failed
    QStringList unanswered;   // the parameters of the blocks the device did not answer
    int silentInRow = 0;
    for (int i = 0; i < count; i += 4) {
        uint8_t block[4] = {EmptyUnitCode, EmptyUnitCode, EmptyUnitCode, EmptyUnitCode};
        for (int k = 0; k < 4 && i + k < count; ++k)
            block[k] = codes[i + k];
        BuildLong(33, block, 4);
        const int16_t result = TransactForShow();
        failed = failed || result != 0;
        silentInRow = result == -1 ? silentInRow + 1 : 0;
        if (result == 0) {
            Synchronize([this] {
                ShowReply();
                StepProgress();
            });
        } else if (result != -1) {
            Note(RefusalOfReply(result));
        } else {
            // The search keeps its silent addresses quiet; a silent block of the read is said.
            if (operation_ == opDeviceFound)
                NoteLastFailure();
            // One silent block leaves only its own parameters unread: the others are still asked,
            // unless the line cannot be written or a second block in a row is silent too (the
            // device has gone, and each block would cost the whole wait again).
            const bool gone = WriteFailed || silentInRow >= 2;
            unanswered += names.mid(i, gone ? -1 : 4);
            if (gone)
                break;
        }
    }
    if (!unanswered.isEmpty()) {
        hart::ExchangeEvent silent;
        silent.Type = hart::EventType::ParametersSilent;
        silent.Command = 33;
        silent.Detail = unanswered.join(QStringLiteral(", "));
        Note(silent);
    }

    // A damaged catalogue leaves parameters out of the read, whatever the device answered.
    Note(failed || damaged ? hart::EventType::ParametersReadFailed : hart::EventType::ParametersRead);
    RefreshAfterParameters();
}

void FindThread::RunUpload()
{
    const QVector<WriteItem> plan = writePlan_;
    const int rows = int(plan.size());
    // Catalogue codes are the family's numbering: written to another device they would change
    // whatever that device keeps under the same number.
    if (!familyDevice_) {
        Note(hart::NotForThisDevice(79));
        Note(hart::EventType::ParametersWriteFailed);
        return;
    }
    ProgressStep = rows < 1 ? 100 : 100 / rows;

    uint8_t block[8] = {0, 0, 0, 0, 0, 0, 0, 0xF0};
    // One row not written is a failed write, even when the rows after it went through.
    bool failed = false;   // a run without requests has nothing that failed
    for (const WriteItem& item : plan) {
        hart::RowResult row;
        row.Tag = item.Tag;
        row.Code = item.Code;
        if (item.What != WriteItem::Action::Write) {
            if (item.What == WriteItem::Action::Release) {
                row.Result = hart::Outcome::NotSupported;
                Synchronize([&] { ForEachObserver([&](ExchangeObserver& o) { o.RowDone(row); }); });
            }
            Step();
            continue;
        }
        // A value that did not convert ends the write here, with its reason.
        if (item.Invalid)
            throw ConversionError(*item.Invalid);
        row.SentBits = FloatBits(item.Value);
        block[0] = item.Code;
        block[2] = item.UnitCode;
        FloatToBigEndian(item.Value, block + 3);
        if (item.Code == DeviceLockCode) {
            const uint8_t lock = uint8_t(TruncateValue32(item.Value) & 0xFF);
            BuildLong(71, &lock, 1);
        } else {
            BuildLong(79, block, 8);
        }
        const int16_t result = TransactForShow();
        failed = failed || result != 0;
        row.ResponseCode = result < 0 ? 0 : result;
        if (result == 0) {
            const clReceive& reply = ReplySnapshot();
            if (reply.Command() == 79 && reply.DataLength() >= 7)
                row.ReadBits = FloatBits(FloatFromBigEndian(reply.Data() + 3));
            result_.Rows.append(row);
            Synchronize([&] {
                ShowReply();
                ForEachObserver([&](ExchangeObserver& o) { o.RowDone(row); });
            });
        } else if (result != -1) {
            row.Result = hart::Outcome::Refused;
            result_.Rows.append(row);
            hart::ExchangeEvent event;
            event.Type = hart::EventType::ParameterNotWritten;
            event.Parameter = item.Code;
            event.Command = ReplySnapshot().Command();
            event.ResponseCode = result;
            if (ReplyWasShort()) {
                event.ResponseCode = 0;   // the device's status said nothing against it
                event.Reason = ShortReplyText();
                row.Result = hart::Outcome::WrongReply;
                result_.Rows.last().Result = row.Result;
            }
            Note(event);
        } else {
            row.Result = hart::Outcome::NoReply;
            result_.Rows.append(row);
            break;
        }
        Step();
    }

    Note(failed ? hart::EventType::ParametersWriteFailed : hart::EventType::ParametersWritten);
    RefreshAfterParameters();
}

void FindThread::RefreshAfterParameters()
{
    UpperRangeRefresh = true;
    LowerRangeRefresh = true;
    Trim4Refresh = true;
    Trim20Refresh = true;
    Synchronize([this] { RefreshWindow(); });
}

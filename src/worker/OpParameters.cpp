// The catalogue's parameters read from the device (command 33) and a write plan's values written
// back (command 79; command 71 for the device lock).
#include "catalogue/CatalogueCodes.h"
#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"

void FindThread::RunDownload()
{
    int count = 0;
    QVector<uint8_t> codes;
    bool damaged = false;
    Synchronize([&] {
        const clProperties& catalogue = Session().Catalogue();
        damaged = catalogue.Damaged();
        count = catalogue.Count();
        for (int i = 0; i < count; ++i)
            codes.append(catalogue.Item(i).Code);
    });
    ProgressStep = count <= 3 ? 100 : 400 / count;

    // One refused or unanswered block leaves parameters unread, whatever the blocks after it did.
    bool failed = false;   // a run without requests has nothing that failed
    for (int i = 0; i < count; i += 4) {
        uint8_t block[4] = {EmptyUnitCode, EmptyUnitCode, EmptyUnitCode, EmptyUnitCode};
        for (int k = 0; k < 4 && i + k < count; ++k)
            block[k] = codes[i + k];
        BuildLong(33, block, 4);
        const int16_t result = TransactForShow();
        failed = failed || result != 0;
        if (result == 0) {
            Synchronize([this] {
                ShowReply();
                StepProgress();
            });
        } else if (result != -1) {
            Note(hart::Refusal(ReplySnapshot().Command(), result));
        } else {
            break;
        }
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

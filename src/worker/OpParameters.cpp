// The catalogue's parameters read from the device (command 33) and the checked rows written back
// (command 79; command 71 for the device lock).
#include "catalogue/CatalogueCodes.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QCoreApplication>

namespace {

// The parts joined by single blanks, however the code's text is spaced.
QString WriteErrorText(uint8_t code, int command, int responseCode)
{
    return QCoreApplication::translate("OpParameters", "Параметр 0x%1 не записан; команда: %2; код ошибки: %3 %4")
        .arg(code, 2, 16, QLatin1Char('0'))
        .arg(command)
        .arg(responseCode)
        .arg(ResponseCodeText(responseCode))
        .simplified();
}

}   // namespace

void FindThread::RunDownload()
{
    int count = 0;
    QVector<uint8_t> codes;
    Synchronize([&] {
        const clProperties& catalogue = Session().Catalogue();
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
            Report(DeviceErrorText(ReplySnapshot().Command(), result), rkError);
        } else {
            break;
        }
    }

    if (failed)
        Report(QCoreApplication::translate("OpParameters", "Возникла ошибка при чтении параметров."), rkAborted);
    else
        Report(QCoreApplication::translate("OpParameters", "Параметры успешно считаны."), rkSuccess);
    RefreshAfterParameters();
}

void FindThread::RunUpload()
{
    // The modal progress dialog keeps the page as it is while the rows go out.
    QList<ParamRow> pageRows;
    Synchronize([&] { pageRows = Main()->ParamRows(); });
    const int rows = int(pageRows.size());
    ProgressStep = rows < 1 ? 100 : 100 / rows;

    uint8_t block[8] = {0, 0, 0, 0, 0, 0, 0, 0xF0};
    // One row not written is a failed write, even when the rows after it went through.
    bool failed = false;   // a run without requests has nothing that failed
    for (int row = 0; row < rows; ++row) {
        bool send = false;
        uint8_t code = 0;
        float value = 0.0f;
        // Rows and the catalogue belong to the window thread; a text that does not convert
        // throws here and ends the operation with its message.
        Synchronize([&] {
            const ParamRow& r = pageRows[row];
            if (!r.Checked)
                return;
            if (r.Group != 1) {
                Main()->SetParamRowChecked(row, false);
                return;
            }
            code = uint8_t(ParseInteger(r.CodeText) & 0xFF);
            value = Session().Catalogue().ParseValue(code, r.ValueText);
            block[0] = code;
            block[2] = Session().Catalogue().FindUnitCode(code);
            send = true;
        });
        if (send) {
            FloatToBigEndian(value, block + 3);
            if (code == DeviceLockCode) {
                const uint8_t lock = uint8_t(TruncateValue32(value) & 0xFF);
                BuildLong(71, &lock, 1);
            } else {
                BuildLong(79, block, 8);
            }
            const int16_t result = TransactForShow();
            failed = failed || result != 0;
            if (result == 0) {
                Synchronize([&] {
                    ShowReply();
                    Main()->SetParamRowChecked(row, false);
                });
            } else if (result != -1) {
                Report(WriteErrorText(code, ReplySnapshot().Command(), result), rkError);
            } else {
                break;
            }
        }
        Step();
    }

    if (failed)
        Report(QCoreApplication::translate("OpParameters", "Возникла ошибка при записи параметров."), rkAborted);
    else
        Report(QCoreApplication::translate("OpParameters", "Параметры успешно записаны."), rkSuccess);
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

// opModeChange and opCommand: the device family's service command 182 with a sub-command and a number.
#include "link/Encodings.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QCoreApplication>

void FindThread::RunCommand182()
{
    const bool modeChange = OperationType == opModeChange;
    ProgressStep = 100;
    Command182 request;
    Synchronize([&] { request = Main()->PendingCommand182(); });
    uint8_t data[7];
    data[0] = request.SubCommand;
    data[1] = uint8_t(request.SubCommand + 14);
    data[2] = 250;
    FloatToBigEndian(request.Number, data + 3);
    BuildLong(182, data, 7);
    const int16_t r = Transact();
    Step();
    if (r == 0) {
        Report(modeChange ? QCoreApplication::translate("OpAccess", "Уровень доступа изменен.")
                          : QCoreApplication::translate("OpAccess", "Команда выполнена."),
            rkSuccess);
    } else if (r != -1) {
        const int code = ReplySnapshot().Status() & 0xFF;
        const QString text = modeChange
            ? QCoreApplication::translate("OpAccess", "Уровень доступа не изменен; команда: 182; код ошибки: %1 %2")
            : QCoreApplication::translate("OpAccess", "Не выполнено; команда: 182; код ошибки: %1 %2");
        Report(text.arg(code).arg(ResponseCodeText(code)), rkError);
    }
}

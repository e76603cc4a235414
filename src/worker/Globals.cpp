#include "worker/Globals.h"

#include <utility>

int32_t OperationType = 0;
uint8_t DeviceAddress[5] = {};
QString ResultMessage;
int32_t ResultKind = 0;
QMutex DataLock;

namespace {
int32_t PendingCommand = NoPendingCommand;   // under DataLock
}

void QueuePendingCommand(int32_t command)
{
    QMutexLocker lock(&DataLock);
    PendingCommand = command;
}

int32_t TakePendingCommand()
{
    QMutexLocker lock(&DataLock);
    return std::exchange(PendingCommand, NoPendingCommand);
}

int32_t PeekPendingCommand()
{
    QMutexLocker lock(&DataLock);
    return PendingCommand;
}

QString ResponseCodeText(int code)
{
    static const QString unknown = QStringLiteral("[Неизвестный код ошибки]");
    static const QString denied = QStringLiteral("[Доступ ограничен]");
    static const QString texts[22] = {
        QStringLiteral("[Успешное выполнение]"),
        denied,
        QStringLiteral("[Неверный выбор]"),
        QStringLiteral("[Значение параметра слишком большое]"),
        QStringLiteral("[Значение параметра слишком маленькое]"),
        QStringLiteral("[Неверное количество принятых байт]"),
        QStringLiteral("[Ошибка]"),
        QStringLiteral("[Включена защита от записи]"),
        unknown,
        QStringLiteral("[Неверный режим токовой петли или значение тока]"),
        unknown,
        QStringLiteral("[Токовая петля неактивна]"),
        unknown,
        QStringLiteral("[Ошибка вычисления]"),
        unknown,
        unknown,
        denied,
        QStringLiteral("[Неверный код переменной]"),
        QStringLiteral("[Недопустимые единицы измерения]"),
        unknown,
        QStringLiteral("[Неверный код переменной для данной команды]"),
        QStringLiteral("[Значение параметра выходит за допустимый диапазон]"),
    };
    return code >= 0 && code < 22 ? texts[code] : unknown;
}

QString DeviceErrorText(int command, int code)
{
    return QStringLiteral("Команда: %1; Код ошибки: %2 %3").arg(command).arg(code).arg(ResponseCodeText(code));
}

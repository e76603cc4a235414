#include "worker/Globals.h"

#include <QCoreApplication>
#include <utility>

ExchangeContext ProcessState;

// Bound to the context's fields at compile time: no order of start-up to worry about.
int32_t& OperationType = ProcessState.OperationType;
uint8_t (&DeviceAddress)[5] = ProcessState.DeviceAddress;
QString& ResultMessage = ProcessState.ResultMessage;
int32_t& ResultKind = ProcessState.ResultKind;
QMutex& DataLock = ProcessState.DataLock;

void ExchangeContext::QueuePendingCommand(int32_t command)
{
    QMutexLocker lock(&DataLock);
    PendingCommand = command;
}

int32_t ExchangeContext::TakePendingCommand()
{
    QMutexLocker lock(&DataLock);
    return std::exchange(PendingCommand, NoPendingCommand);
}

int32_t ExchangeContext::PeekPendingCommand()
{
    QMutexLocker lock(&DataLock);
    return PendingCommand;
}

QString ResponseCodeText(int code)
{
    static const char* const unknown = QT_TRANSLATE_NOOP("Globals", "[Неизвестный код ошибки]");
    static const char* const denied = QT_TRANSLATE_NOOP("Globals", "[Доступ ограничен]");
    // Translated on each call: the language may change while the program runs.
    static const char* const texts[22] = {
        QT_TRANSLATE_NOOP("Globals", "[Успешное выполнение]"),
        denied,
        QT_TRANSLATE_NOOP("Globals", "[Неверный выбор]"),
        QT_TRANSLATE_NOOP("Globals", "[Значение параметра слишком большое]"),
        QT_TRANSLATE_NOOP("Globals", "[Значение параметра слишком маленькое]"),
        QT_TRANSLATE_NOOP("Globals", "[Неверное количество принятых байт]"),
        QT_TRANSLATE_NOOP("Globals", "[Ошибка]"),
        QT_TRANSLATE_NOOP("Globals", "[Включена защита от записи]"),
        unknown,
        QT_TRANSLATE_NOOP("Globals", "[Неверный режим токовой петли или значение тока]"),
        unknown,
        QT_TRANSLATE_NOOP("Globals", "[Токовая петля неактивна]"),
        unknown,
        QT_TRANSLATE_NOOP("Globals", "[Ошибка вычисления]"),
        unknown,
        unknown,
        denied,
        QT_TRANSLATE_NOOP("Globals", "[Неверный код переменной]"),
        QT_TRANSLATE_NOOP("Globals", "[Недопустимые единицы измерения]"),
        unknown,
        QT_TRANSLATE_NOOP("Globals", "[Неверный код переменной для данной команды]"),
        QT_TRANSLATE_NOOP("Globals", "[Значение параметра выходит за допустимый диапазон]"),
    };
    return QCoreApplication::translate("Globals", code >= 0 && code < 22 ? texts[code] : unknown);
}

QString DeviceErrorText(int command, int code)
{
    return QCoreApplication::translate("Globals", "Команда: %1; Код ошибки: %2 %3")
        .arg(command)
        .arg(code)
        .arg(ResponseCodeText(code));
}

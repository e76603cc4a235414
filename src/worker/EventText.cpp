#include "worker/EventText.h"

#include "worker/Operation.h"
#include "worker/ResponseCodes.h"

#include <QCoreApplication>

namespace hart {

Outcome OutcomeOf(const ExchangeEvent& event)
{
    switch (event.Type) {
    case EventType::DeviceNotFound:
    case EventType::DeviceBusy:
    case EventType::NoReply:
    case EventType::ParametersSilent:
    case EventType::BurstSilent: return Outcome::NoReply;
    case EventType::Refused:
    case EventType::ParameterNotWritten: return event.Reason.isEmpty() ? Outcome::Refused : Outcome::WrongReply;
    case EventType::AccessNotChanged:
    case EventType::CommandNotDone:
    case EventType::IoSystemRefused:
    case EventType::UniversalNotWritten: return Outcome::Refused;
    case EventType::UniversalNotSupported: return Outcome::NotSupported;
    case EventType::BurstStartFailed: return event.ResponseCode < 0 ? Outcome::NoReply : Outcome::Refused;
    case EventType::CatalogueProblem: return Outcome::FileFailure;
    case EventType::NotForThisDevice: return Outcome::NotSupported;
    case EventType::SendFailed:
    case EventType::PortOpenFailed:
    case EventType::PortCloseFailed: return Outcome::PortFailure;
    case EventType::ShortReply:
    case EventType::TableBadCount:
    case EventType::TableBadIndex: return Outcome::WrongReply;
    case EventType::Exception: return Outcome::Error;
    case EventType::Aborted: return Outcome::Cancelled;
    case EventType::ParametersReadFailed:
    case EventType::ParametersWriteFailed:
    case EventType::TableReadFailed:
    case EventType::TableWriteFailed:
    case EventType::UniversalReadFailed:
    case EventType::UniversalWriteFailed: return Outcome::Error;   // only when nothing before said why
    default: return Outcome::Done;
    }
}

void Record(OperationResult& result, const ExchangeEvent& event)
{
    result.Events.append(event);
    const Outcome outcome = OutcomeOf(event);
    if (outcome == Outcome::Done || result.Result != Outcome::Done)
        return;
    result.Result = outcome;
    result.Command = event.Command;
    result.ResponseCode = event.ResponseCode;
    result.Attempts = event.Attempts;
    result.Reason = event.Reason.isEmpty() ? event.Detail : event.Reason;
    if (outcome == Outcome::FileFailure)
        result.Path = event.Detail;
}

}   // namespace hart

namespace {

// The codes above the program's own table: the ones every command shares by their value, the
// others by what their range is for (their meaning then is the command's own).
const char* CommonCodeText(int code, const char* unknown)
{
    namespace response = hart::response;
    switch (code) {
    case 22: return QT_TRANSLATE_NOOP("Globals", "[Неверный номер канала]");
    case 23: return QT_TRANSLATE_NOOP("Globals", "[Слишком длинный ответ подчиненного устройства]");
    case response::Busy: return QT_TRANSLATE_NOOP("Globals", "[Устройство занято]");
    case response::DelayedInitiated: return QT_TRANSLATE_NOOP("Globals", "[Начато отложенное выполнение]");
    case response::DelayedRunning: return QT_TRANSLATE_NOOP("Globals", "[Отложенное выполнение продолжается]");
    case response::DelayedDead: return QT_TRANSLATE_NOOP("Globals", "[Отложенное выполнение прекращено]");
    case response::DelayedConflict: return QT_TRANSLATE_NOOP("Globals", "[Конфликт отложенного выполнения]");
    case 60: return QT_TRANSLATE_NOOP("Globals", "[Слишком длинные данные]");
    case 61: return QT_TRANSLATE_NOOP("Globals", "[Нет свободных буферов]");
    case 62: return QT_TRANSLATE_NOOP("Globals", "[Нет буферов тревог и событий]");
    case 63: return QT_TRANSLATE_NOOP("Globals", "[Слишком низкий приоритет]");
    case response::NotImplemented: return QT_TRANSLATE_NOOP("Globals", "[Команда не поддерживается]");
    default: break;
    }
    const response::Meaning meaning = response::MeaningOf(code);
    if (code < 0 || code > 0x7F || meaning.What == response::Kind::CommunicationError)
        return unknown;
    if (meaning.Defined == response::Definition::Multiple)
        return meaning.What == response::Kind::Warning
            ? QT_TRANSLATE_NOOP("Globals", "[Предупреждение, определяемое командой]")
            : QT_TRANSLATE_NOOP("Globals", "[Ошибка, определяемая командой]");
    if (meaning.Defined == response::Definition::Reserved)
        return meaning.What == response::Kind::Warning
            ? QT_TRANSLATE_NOOP("Globals", "[Зарезервированное предупреждение]")
            : QT_TRANSLATE_NOOP("Globals", "[Зарезервированный код ошибки]");
    return unknown;
}

}   // namespace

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
    if (code >= 0 && code < 22)
        return QCoreApplication::translate("Globals", texts[code]);
    return QCoreApplication::translate("Globals", CommonCodeText(code, unknown));
}

QString ResponseCodeExplanation(int command, int code)
{
    const char* text = nullptr;
    switch (code) {
    case 8:
        if (command == 34 || command == 40 || command == 45 || command == 46)
            text = QT_TRANSLATE_NOOP("Globals", "установлено ближайшее возможное значение");
        break;
    case 10:
        if (command == 35)
            text = QT_TRANSLATE_NOOP("Globals", "нижняя граница диапазона слишком мала");
        break;
    case 12:
        if (command == 35)
            text = QT_TRANSLATE_NOOP("Globals", "верхняя граница диапазона слишком мала");
        else if (command == 44)
            text = QT_TRANSLATE_NOOP("Globals", "неверный код единицы");
        else if (command == 6)
            text = QT_TRANSLATE_NOOP("Globals", "неверный режим тока в петле");
        break;
    case 14:
        if (command == 35 || command == 36)
            text = QT_TRANSLATE_NOOP("Globals", "слишком малый диапазон");
        else if (command == 37)
            text = QT_TRANSLATE_NOOP("Globals", "верхняя граница сдвинута за предел датчика");
        break;
    default: break;
    }
    return text ? QCoreApplication::translate("Globals", text) : QString();
}

QString SubDeviceRefusalText(int code)
{
    // An I/O system passes a request on to one card and channel; its delayed response ends dead
    // when the sub-device has not answered.
    switch (code) {
    case 21: return QCoreApplication::translate("Globals", "[Неверный номер карты ввода-вывода]");
    case hart::response::DelayedDead: return QCoreApplication::translate("Globals", "[Подустройство не ответило]");
    default: return ResponseCodeText(code);
    }
}

QString DeviceErrorText(int command, int code)
{
    return QCoreApplication::translate("Globals", "Команда: %1; Код ошибки: %2 %3")
        .arg(command)
        .arg(code)
        .arg(ResponseCodeText(code));
}

QString ShortReplyText()
{
    return QCoreApplication::translate("Transaction", "Ответ устройства короче ожидаемого");
}

QString LoopCommandDoneText(int number)
{
    switch (number) {
    case 35: return QCoreApplication::translate("OpReadout", "Диапазон установлен");
    case 36: return QCoreApplication::translate("OpReadout", "Установлен уровень для 20 мА");
    case 37: return QCoreApplication::translate("OpReadout", "Установлен уровень для 4 мА");
    case 38: return QCoreApplication::translate("OpReadout", "Флаг изменения конфигурации сброшен");
    case 40: return QCoreApplication::translate("OpReadout", "Ток в петле фиксирован");
    case 42: return QCoreApplication::translate("OpReadout", "Перезапуск выполнен");
    case 43: return QCoreApplication::translate("OpReadout", "Выполнена установка нуля");
    case 45: return QCoreApplication::translate("OpReadout", "Ток 4 мА подстроен");
    case 46: return QCoreApplication::translate("OpReadout", "Ток 20 мА подстроен");
    case 83: return QCoreApplication::translate("OpReadout", "Сброс подстройки выполнен");
    case 400: return QCoreApplication::translate("OpReadout", "Выход из режима фиксированного тока выполнен");
    case 821: return QCoreApplication::translate("OpReadout", "Верхний предельный уровень установлен");
    case 822: return QCoreApplication::translate("OpReadout", "Нижний предельный уровень установлен");
    default: return QString();
    }
}

namespace {

// The parts joined by single blanks, however the code's text is spaced.
QString WriteErrorText(int code, int command, int responseCode)
{
    return QCoreApplication::translate("OpParameters", "Параметр 0x%1 не записан; команда: %2; код ошибки: %3 %4")
        .arg(code, 2, 16, QLatin1Char('0'))
        .arg(command)
        .arg(responseCode)
        .arg(ResponseCodeText(responseCode))
        .simplified();
}

}   // namespace

LogLine EventLine(const hart::ExchangeEvent& e)
{
    using hart::EventType;
    switch (e.Type) {
    case EventType::DeviceFound: return {rkSuccess, QCoreApplication::translate("OpDiscovery", "Устройство найдено.")};
    case EventType::DeviceNotFound: return {rkError, QCoreApplication::translate("OpDiscovery", "Устройство не найдено.")};
    case EventType::DevicesListed:
        return {rkSuccess, QCoreApplication::translate("OpDeviceScan", "Найдено устройств: %1.").arg(e.Parameter)};
    case EventType::SubDevicesListed:
        return {rkInfo,
            QCoreApplication::translate("OpDiscovery", "Устройство является системой ввода-вывода; подустройств: %1.")
                .arg(e.Parameter)};
    case EventType::CatalogueProblem: return {rkError, e.Reason};
    case EventType::CatalogueNote: return {rkInfo, e.Reason};
    case EventType::ForeignDevice:
        return {rkInfo,
            QCoreApplication::translate(
                "OpDiscovery", "Устройство другого производителя: доступны только универсальные команды.")};
    case EventType::NotForThisDevice:
        return {rkError,
            QCoreApplication::translate(
                "Transaction", "Команда %1 не отправлена: она не предназначена для устройства другого производителя.")
                .arg(e.Command)};
    case EventType::AskingAgain:
        return {rkInfo,
            QCoreApplication::translate("Transaction", "Команда: %1; Код ошибки: %2 %3; повторный запрос %4.")
                .arg(e.Command)
                .arg(e.ResponseCode)
                .arg(ResponseCodeText(e.ResponseCode))
                .arg(e.Attempts)};
    case EventType::DeviceBusy:
        return {rkError,
            QCoreApplication::translate("Transaction", "Устройство занято; команда: %1; код ошибки: %2 %3")
                .arg(e.Command)
                .arg(e.ResponseCode)
                .arg(ResponseCodeText(e.ResponseCode))};
    case EventType::Refused: return {rkError, DeviceErrorText(e.Command, e.ResponseCode)};
    case EventType::IoSystemRefused:
        return {rkError,
            QCoreApplication::translate("Transaction",
                "Система ввода-вывода не передала подустройству команду %1; команда: %2; код ошибки: %3 %4")
                .arg(e.Parameter)
                .arg(e.Command)
                .arg(e.ResponseCode)
                .arg(SubDeviceRefusalText(e.ResponseCode))};
    case EventType::FramesDropped:
        return {rkNote,
            QCoreApplication::translate("Transaction", "Пропущено кадров: %1, см. «Монитор обмена»").arg(e.Parameter)};
    case EventType::ParametersSilent:
        return {rkError,
            QCoreApplication::translate("OpParameters", "Прибор не ответил на чтение параметров: %1.").arg(e.Detail)};
    case EventType::ShortReply:
        return {rkError,
            QCoreApplication::translate("Transaction", "Команда: %1; %2.").arg(e.Command).arg(ShortReplyText())};
    case EventType::NoReply: return {rkError, QCoreApplication::translate("Transaction", "Устройство не отвечает.")};
    case EventType::SendFailed:
        // Nothing gives a stack trace here; the line keeps its place for one.
        return {rkError,
            QCoreApplication::translate("Transaction", "Не удалось отправить посылку, возможно, ошибка %1.").arg(e.Detail)
                + QStringLiteral("\r\n") + e.Reason + QStringLiteral("\r\n")};
    case EventType::BurstSilent: return {rkError, QCoreApplication::translate("Transaction", "Устройство не шлет посылки в пакетном режиме.")};
    case EventType::Exception: return {rkError, QCoreApplication::translate("FindThread", "Возникло исключение. %1").arg(e.Detail)};
    case EventType::Aborted: return {rkAborted, QCoreApplication::translate("FindThread", "Операция прервана.")};
    case EventType::BurstOff: return {rkInfo, QCoreApplication::translate("FindThread", "Пакетный режим выключен.")};
    case EventType::PortCloseFailed: return {rkError, QCoreApplication::translate("FindThread", "Невозможно закрыть порт %1.").arg(e.Detail)};
    case EventType::PortOpenFailed:
        return {rkError, QCoreApplication::translate("FindThread", "Невозможно открыть порт %1.").arg(e.Detail)};
    case EventType::PortOpenReason: return {rkError, e.Reason};
    case EventType::ParametersRead: return {rkSuccess, QCoreApplication::translate("OpParameters", "Параметры успешно считаны.")};
    case EventType::ParametersReadFailed:
        return {rkAborted, QCoreApplication::translate("OpParameters", "Возникла ошибка при чтении параметров.")};
    case EventType::ParameterNotWritten:
        if (!e.Reason.isEmpty())
            return {rkError,
                QCoreApplication::translate("OpParameters", "Параметр 0x%1 не записан; команда: %2; %3.")
                    .arg(e.Parameter, 2, 16, QLatin1Char('0'))
                    .arg(e.Command)
                    .arg(e.Reason.toLower())};
        return {rkError, WriteErrorText(e.Parameter, e.Command, e.ResponseCode)};
    case EventType::ParametersWritten: return {rkSuccess, QCoreApplication::translate("OpParameters", "Параметры успешно записаны.")};
    case EventType::ParametersWriteFailed:
        return {rkAborted, QCoreApplication::translate("OpParameters", "Возникла ошибка при записи параметров.")};
    case EventType::AccessChanged: return {rkSuccess, QCoreApplication::translate("OpAccess", "Уровень доступа изменен.")};
    case EventType::AccessNotChanged:
        return {rkError,
            QCoreApplication::translate("OpAccess", "Уровень доступа не изменен; команда: 182; код ошибки: %1 %2")
                .arg(e.ResponseCode)
                .arg(ResponseCodeText(e.ResponseCode))};
    case EventType::CommandDone: return {rkSuccess, QCoreApplication::translate("OpAccess", "Команда выполнена.")};
    case EventType::CommandNotDone:
        return {rkError,
            QCoreApplication::translate("OpAccess", "Не выполнено; команда: 182; код ошибки: %1 %2")
                .arg(e.ResponseCode)
                .arg(ResponseCodeText(e.ResponseCode))};
    case EventType::BurstStartFailed: return {rkError, QCoreApplication::translate("OpReadout", "Невозможно запустить пакетный режим.")};
    case EventType::LoopCommandDone: return {rkSuccess, LoopCommandDoneText(e.Command)};
    case EventType::TableBadCount:
        return {rkError,
            QCoreApplication::translate("OpCalTable", "Команда: %1; Неверное количество точек калибровочной таблицы: %2.")
                .arg(e.Command)
                .arg(e.Parameter)};
    case EventType::TableBadIndex:
        return {rkError,
            QCoreApplication::translate("OpCalTable", "Команда: %1; Неверный номер точки калибровочной таблицы: %2.")
                .arg(e.Command)
                .arg(e.Parameter)};
    case EventType::TableRead: return {rkSuccess, QCoreApplication::translate("OpCalTable", "Калибровочная таблица успешно считана.")};
    case EventType::TableReadFailed:
        return {rkAborted, QCoreApplication::translate("OpCalTable", "Возникла ошибка при чтении калибровочной таблицы.")};
    case EventType::TableWritten: return {rkSuccess, QCoreApplication::translate("OpCalTable", "Калибровочная таблица успешно записана.")};
    case EventType::TableWriteFailed:
        return {rkAborted, QCoreApplication::translate("OpCalTable", "Возникла ошибка при записи калибровочной таблицы.")};
    case EventType::MinimaSaved: return {rkSuccess, QCoreApplication::translate("OpCalTable", "Минимумы отраженного сигнала сохранены.")};
    case EventType::UniversalUnread:
        return {rkInfo,
            QCoreApplication::translate("OpUniversal", "Команда %1 не прочитана; код ошибки: %2 %3")
                .arg(e.Command)
                .arg(e.ResponseCode)
                .arg(ResponseCodeText(e.ResponseCode))};
    case EventType::UniversalRead:
        return {rkSuccess, QCoreApplication::translate("OpUniversal", "Универсальные параметры считаны.")};
    case EventType::UniversalReadFailed:
        return {rkAborted, QCoreApplication::translate("OpUniversal", "Возникла ошибка при чтении универсальных параметров.")};
    case EventType::UniversalWritten:
        return {rkInfo, QCoreApplication::translate("OpUniversal", "Команда %1 выполнена.").arg(e.Command)};
    case EventType::UniversalNotWritten: {
        const QString explanation = ResponseCodeExplanation(e.Command, e.ResponseCode);
        return {rkError,
            explanation.isEmpty()
                ? DeviceErrorText(e.Command, e.ResponseCode)
                : QStringLiteral("%1 (%2)").arg(DeviceErrorText(e.Command, e.ResponseCode), explanation)};
    }
    case EventType::UniversalNotSupported:
        return {rkError,
            QCoreApplication::translate("OpUniversal", "Команда %1: изменение не поддерживается версией протокола устройства.")
                .arg(e.Command)};
    case EventType::UniversalWriteDone:
        return {rkSuccess, QCoreApplication::translate("OpUniversal", "Изменения записаны.")};
    case EventType::UniversalWriteFailed:
        return {rkAborted, QCoreApplication::translate("OpUniversal", "Возникла ошибка при записи изменений.")};
    }
    return {rkError, QString()};
}

QString EventExplanation(const hart::ExchangeEvent& e, bool familyDevice)
{
    using hart::EventType;
    switch (e.Type) {
    case EventType::Refused:
    case EventType::ParameterNotWritten:
    case EventType::AccessNotChanged:
    case EventType::CommandNotDone:
    case EventType::BurstStartFailed: break;
    default: return {};
    }
    const int code = e.ResponseCode;
    // Command 182 refuses a level change with 16 when the password does not match.
    if (e.Type == EventType::AccessNotChanged && code == 16)
        return QCoreApplication::translate(
            "EventText", "Неверный пароль: уровень доступа не изменен. Проверьте пароль и повторите (F8).");
    switch (code) {
    case 7:
        return familyDevice
            ? QCoreApplication::translate(
                "EventText", "Запись запрещена: уровень доступа недостаточен — нажмите F8 и разрешите изменение.")
            : QCoreApplication::translate("EventText", "Прибор защищен от записи: снимите защиту на приборе.");
    case 16:
        return familyDevice
            ? QCoreApplication::translate("EventText", "Доступ ограничен: уровень доступа недостаточен — нажмите F8.")
            : QCoreApplication::translate(
                "EventText", "Доступ ограничен: прибор не выполняет команду при этом уровне доступа.");
    case 3:
    case 4:
    case 21:
        return QCoreApplication::translate(
            "EventText", "Значение вне допустимого диапазона прибора: введите другое значение.");
    default: return {};
    }
}

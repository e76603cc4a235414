// Every verb with its help, and the steps the device verbs share.
#include "cli/CliOutput.h"
#include "cli/Console.h"
#include "cli/Verbs.h"

#include "worker/EventText.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QCoreApplication>

namespace hart::cli {

namespace {

const char* const CommonOptions = QT_TRANSLATE_NOOP("hartcli",
    "Общие параметры:\n"
    "  --port ПУТЬ      последовательный порт (по умолчанию порт из файла настроек)\n"
    "                   или сервер HART-IP: hart-ip://УЗЕЛ[:ПОРТ] (UDP), hart-ip+tcp://УЗЕЛ[:ПОРТ]\n"
    "  --sub-device N   устройство N за системой ввода-вывода (команда 77)\n"
    "  --demo[=gas]     встроенный имитатор уровнемера (gas: газоанализатора) вместо модема\n"
    "  --address N      короткий адрес устройства 0..63, без поиска\n"
    "  --tag ТЭГ, --long-address HEX, --serial HEX\n"
    "                   устройство по тэгу, полному адресу (10 цифр) или заводскому номеру\n"
    "                   (6 цифр): опрос адресов 0..15, затем обмен по полному адресу\n"
    "  --json, --csv    вывод для программ: английские ключи, десятичная точка\n"
    "  --json-pretty    то же в JSON с отступами, для чтения\n"
    "  --timeout МС     ожидание ответа (по умолчанию 2000)\n"
    "  --retries N      число попыток запроса (по умолчанию 4)\n"
    "  -q               на stderr только ошибки\n"
    "  --trace ФАЙЛ     записать обмен в файл pcapng (Wireshark)\n"
    "  --lang ru|en     язык сообщений (по умолчанию по локали)\n"
    "  -v               все сообщения обмена и каждая посылка (время, TX/RX, байты) на stderr\n"
    "  --yes            не спрашивать подтверждения\n"
    "  --fail-on-status завершить с кодом 6, если устройство сообщает о неисправности,\n"
    "                   фиксированном токе в петле или изменении конфигурации\n"
    "  --help           эта справка\n"
    "Состояние устройства из последнего ответа выводится в каждой команде: в тексте\n"
    "строкой на stderr (если оно не нулевое), в --json объектом device_status\n"
    "(status_byte, status_bits, response_code), в --csv столбцами с теми же именами.\n"
    "«-» вместо имени файла означает стандартный ввод (для читаемого файла) или стандартный вывод.\n");

const char* const ExitCodes = QT_TRANSLATE_NOOP("hartcli",
    "Коды завершения: 0 успех, 1 устройство отказало, 2 ошибка в командной строке,\n"
    "3 устройство не отвечает, 4 ошибка порта, 5 ошибка файла, 6 состояние устройства\n"
    "(с --fail-on-status), 130 прервано (Ctrl+C).\n");

}   // namespace

const QVector<Verb>& AllVerbs()
{
    static const QVector<Verb> verbs = {
        {"ports", "", QT_TRANSLATE_NOOP("hartcli", "последовательные порты системы"),
            QT_TRANSLATE_NOOP(
                "hartcli", "Перечисляет порты, как их показывает окно выбора порта: сначала /dev/serial/by-id.\n"),
            {}, false, RunPorts},
        {"doctor", QT_TRANSLATE_NOOP("hartcli", "[ПОРТ]"),
            QT_TRANSLATE_NOOP("hartcli", "проверка порта: существует, доступен, не занят"),
            QT_TRANSLATE_NOOP("hartcli",
                "Проверяет порт (по умолчанию --port или порт из файла настроек) и объясняет,\n"
                "почему он не годится. Код 4, если порт непригоден.\n"),
            {}, false, RunDoctor},
        {"scan", "[--from 0] [--to 15] [--scan-timeout MS] [--sub-devices]",
            QT_TRANSLATE_NOOP("hartcli", "все устройства на линии (многоточечный режим)"),
            QT_TRANSLATE_NOOP("hartcli",
                "Опрашивает короткие адреса командой 0 и перечисляет каждое ответившее устройство:\n"
                "адрес, полный адрес, производитель, тип, версии и тэг (команды 12 и 13).\n"
                "С --sub-devices перечисляет устройства за системой ввода-вывода по адресу 0\n"
                "(команды 74 и 84); с одним из них работает --sub-device НОМЕР.\n"),
            {"--from", "--to", "--scan-timeout", "--sub-devices"}, true, RunScan},
        {"identify", "", QT_TRANSLATE_NOOP("hartcli", "поиск устройства, как в окне программы"),
            QT_TRANSLATE_NOOP("hartcli",
                "Находит устройство (адреса 0..15 или --address), читает его сведения и параметры\n"
                "и выводит четырнадцать строк сведений и выбранный каталог.\n"),
            {}, true, RunIdentify},
        {"read", QT_TRANSLATE_NOOP("hartcli", "[КОД...]"),
            QT_TRANSLATE_NOOP("hartcli", "чтение параметров (команда 33)"),
            QT_TRANSLATE_NOOP("hartcli",
                "Читает параметры каталога устройства (или только указанные коды: 140 или 0x8c)\n"
                "и выводит код, название, значение, единицу и необработанное значение.\n"),
            {}, true, RunRead},
        {"write", QT_TRANSLATE_NOOP("hartcli", "КОД=ТЕКСТ... [--dry-run]"),
            QT_TRANSLATE_NOOP("hartcli", "запись параметров (команды 79 и 71)"),
            QT_TRANSLATE_NOOP("hartcli",
                "Записывает значения так же, как страница параметров. Текст разбирается по правилам\n"
                "окна (десятичный разделитель системы, элементы списка по тексту); текст, который\n"
                "не преобразуется, отклоняется до обмена. Запись подтверждается на терминале или --yes.\n"
                "--dry-run выводит план записи и ничего не записывает.\n"),
            {"--dry-run"}, true, RunWrite},
        {"monitor", "[--codes 0,1,2,3] [--count N] [--burst] [--max-failures N]",
            QT_TRANSLATE_NOOP("hartcli", "непрерывное чтение переменных"),
            QT_TRANSLATE_NOOP("hartcli",
                "Цикл чтения страницы калибровки: строка на каждое чтение с отметкой времени ISO 8601.\n"
                "--burst включает пакетный режим; Ctrl+C завершает цикл, как кнопка «Остановить»\n"
                "(пакетный режим при этом выключается командой 109) с кодом 0.\n"),
            {"--codes", "--count", "--burst", "--max-failures"}, true, RunMonitor},
        {"command", QT_TRANSLATE_NOOP("hartcli", "ИМЯ [ЗНАЧЕНИЕ...]"),
            QT_TRANSLATE_NOOP("hartcli", "команды страницы калибровки"),
            QT_TRANSLATE_NOOP("hartcli",
                "Имена: set-lower-point УРОВЕНЬ, set-upper-point УРОВЕНЬ, zero, reset-trim, fixed-current МА,\n"
                "leave-fixed-current, trim-4ma МА, trim-20ma МА, set-range НИЖНИЙ ВЕРХНИЙ,\n"
                "range-lower-from-pv, range-upper-from-pv, reset-config-flag, restart.\n"
                "Команда подтверждается на терминале или --yes.\n"),
            {}, true, RunCommand},
        {"access", "forbid|allow|full", QT_TRANSLATE_NOOP("hartcli", "уровень доступа (команда 182)"),
            QT_TRANSLATE_NOOP("hartcli",
                "forbid: запретить изменение метрологических параметров (230), allow: разрешить (231),\n"
                "full: полный доступ (232). Пароль вводится без отображения или берется из переменной\n"
                "окружения HARTCLI_PASSWORD; в командной строке пароль не принимается.\n"),
            {}, true, RunAccess},
        {"caltable", QT_TRANSLATE_NOOP("hartcli", "read [-o ФАЙЛ [--force]] | write ФАЙЛ [--dry-run]"),
            QT_TRANSLATE_NOOP("hartcli", "калибровочная таблица уровнемера (183, 184)"),
            QT_TRANSLATE_NOOP("hartcli",
                "read выводит таблицу или пишет ее в ФАЙЛ (.json: JSON с типом устройства, иначе CSV\n"
                "с заголовком level,code и десятичной точкой). write записывает таблицу из файла;\n"
                "таблица другого типа устройства отклоняется. Запись подтверждается или --yes;\n"
                "--dry-run выводит таблицу, которая была бы записана, и ничего не записывает.\n"),
            {"-o", "--force", "--dry-run"}, true, RunCalTable},
        {"snapshot",
            QT_TRANSLATE_NOOP(
                "hartcli", "save|diff|restore ФАЙЛ [--note ТЕКСТ] [--force] [--tolerance ЧИСЛО] [--dry-run]"),
            QT_TRANSLATE_NOOP("hartcli", "конфигурация устройства в файле"),
            QT_TRANSLATE_NOOP("hartcli",
                "save читает все параметры и таблицу уровнемера и пишет файл JSON (существующий файл\n"
                "заменяется только с --force; без таблицы код ошибки); --note: оператор или примечание.\n"
                "diff сравнивает основные параметры по двоичному значению и единице и таблицу по точкам\n"
                "(--tolerance: допустимое отличие, по умолчанию точное совпадение), код 1, если отличие\n"
                "есть; состояние и идентификация выводятся для сведения. restore записывает сначала\n"
                "единицы и режимы, затем значения и таблицу, считывает их обратно и сверяет; запись\n"
                "подтверждается или --yes; --dry-run выводит план и ничего не записывает. Файл\n"
                "устройства другого типа или версии отклоняется без --force (код 2).\n"),
            {"--note", "--force", "--tolerance", "--dry-run"}, true, RunSnapshot},
        {"report",
            QT_TRANSLATE_NOOP(
                "hartcli", "--as-found A.json [--as-left B.json] -o ОТЧЕТ.pdf|.html [--note ТЕКСТ] [--force]"),
            QT_TRANSLATE_NOOP("hartcli", "отчет о работах: как найдено и как оставлено"),
            QT_TRANSLATE_NOOP("hartcli",
                "Строит отчет из файлов конфигурации: сведения об устройстве, параметры до и после\n"
                "работ с отметкой изменений, калибровочная таблица с графиком, дата, оператор (--note)\n"
                "и место для подписи. Формат по расширению -o: .html или .pdf (через hartreport).\n"
                "Снимки разных приборов (другой полный адрес) отклоняются без --force (код 2).\n"),
            {"-o", "--note", "--as-found", "--as-left", "--force"}, false, RunReport},
        {"universal", "", QT_TRANSLATE_NOOP("hartcli", "универсальные параметры любого устройства HART"),
            QT_TRANSLATE_NOOP("hartcli",
                "Читает универсальными командами (0, 7, 12, 13, 20, 1, 2, 3, 9, 14, 15, 16, 48) сведения,\n"
                "переменные PV, SV, TV, QV с единицами, ток и процент диапазона, пределы датчика,\n"
                "диапазон, демпфирование и дополнительное состояние. Годится для любого производителя.\n"),
            {}, true, RunUniversal},
        {"set", QT_TRANSLATE_NOOP("hartcli", "КЛЮЧ=ЗНАЧЕНИЕ... [--dry-run]"),
            QT_TRANSLATE_NOOP("hartcli", "изменение универсальных параметров"),
            QT_TRANSLATE_NOOP("hartcli",
                "Ключи: tag, descriptor, message, date (ДД.ММ.ГГГГ), long-tag, poll-address (0..63),\n"
                "loop-current-mode (on|off), damping (с), range (НИЖНИЙ:ВЕРХНИЙ), pv-unit (код или\n"
                "обозначение), trim-4ma и trim-20ma (измеренный ток, мА). Только универсальные команды\n"
                "(18, 17, 22, 6, 34, 35, 44, 45, 46). Запись подтверждается на терминале или --yes.\n"
                "--dry-run выводит изменения и ничего не записывает.\n"),
            {"--dry-run"}, true, RunSet},
        {"loop-test", QT_TRANSLATE_NOOP("hartcli", "МА|end"),
            QT_TRANSLATE_NOOP("hartcli", "проверка петли фиксированным током (команда 40)"),
            QT_TRANSLATE_NOOP("hartcli",
                "Фиксирует ток в петле (подтверждение или --yes) и ждет Enter, конца ввода или Ctrl+C,\n"
                "затем возвращает измеряемый ток (40 с нулем). end только возвращает измеряемый ток.\n"),
            {}, true, RunLoopTest},
    };
    return verbs;
}

const Verb* FindVerb(const QString& name)
{
    for (const Verb& verb : AllVerbs())
        if (name == QLatin1String(verb.Name))
            return &verb;
    return nullptr;
}

QString GeneralHelp()
{
    QString text = QCoreApplication::translate("hartcli",
        "hartcli: операции hartconf из командной строки.\n\n"
        "Использование: hartcli КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n");
    for (const Verb& verb : AllVerbs())
        text += QStringLiteral("  %1 %2\n")
                    .arg(QString::fromUtf8(verb.Name), -10)
                    .arg(QCoreApplication::translate("hartcli", verb.Summary));
    text += QStringLiteral("\n") + QCoreApplication::translate("hartcli", CommonOptions)
        + QCoreApplication::translate("hartcli", "  --version        версия программы\n\n")
        + QCoreApplication::translate("hartcli", ExitCodes)
        + QCoreApplication::translate("hartcli", "Справка по команде: hartcli КОМАНДА --help.\n");
    return text;
}

QString VerbHelp(const Verb& verb)
{
    return QCoreApplication::translate("hartcli", "Использование: hartcli %1 %2\n\n%3\n%4\n%5")
        .arg(QString::fromUtf8(verb.Name), QCoreApplication::translate("hartcli", verb.Synopsis),
            QCoreApplication::translate("hartcli", verb.Details), QCoreApplication::translate("hartcli", CommonOptions),
            QCoreApplication::translate("hartcli", ExitCodes));
}

std::unique_ptr<CliDevice> VerbContext::MakeDevice() const
{
    const OutputFormat format = Args.Format;
    const bool verbose = Args.Verbose;
    const bool quiet = Args.Quiet;
    const bool dataOut = StdoutIsData;
    auto device
        = std::make_unique<CliDevice>(PortPath, [format, verbose, quiet, dataOut](int kind, const QString& text) {
              if (kind == rkError || kind == rkAborted)
                  Err(text);
              else if (format == OutputFormat::Human && kind == rkSuccess && !dataOut)
                  Out(text);
              else if ((format == OutputFormat::Human && !quiet) || verbose)
                  Err(text);
          });
    device->SetLimits(Args.TimeoutMs, Args.Retries, Args.ScanTimeoutMs);
    if (Args.SubDevice >= 0)
        device->UseSubDevice(Args.SubDevice);
    device->OnStatus([seen = Seen](uint8_t status, uint8_t code) {
        seen->StatusByte = status;
        seen->ResponseCode = code;
    });
    return device;
}

namespace {

// The device a selector names among the rows of a scan.
bool Selected(const CliArguments& a, const ScanRow& row)
{
    if (row.ResponseCode != 0)
        return false;
    if (!a.LongAddress.isEmpty())
        return row.Id.Rows[8] == a.LongAddress;
    if (!a.Serial.isEmpty())
        return row.Id.Rows[7] == a.Serial;
    return !row.Incomplete && row.Id.Rows[11].trimmed().compare(a.Tag, Qt::CaseInsensitive) == 0;
}

QString SelectorText(const CliArguments& a)
{
    if (!a.LongAddress.isEmpty())
        return QCoreApplication::translate("hartcli", "с полным адресом %1").arg(a.LongAddress);
    if (!a.Serial.isEmpty())
        return QCoreApplication::translate("hartcli", "с заводским номером %1").arg(a.Serial);
    return QCoreApplication::translate("hartcli", "с тэгом «%1»").arg(a.Tag);
}

Outcome Failed(int exit, hart::Outcome result, const QString& line)
{
    Err(line);
    Outcome outcome {exit, {line}, {}};
    outcome.Result.Result = result;
    return outcome;
}

}   // namespace

Outcome VerbContext::Locate(CliDevice& device, bool fullIdentity) const
{
    const auto progress = [](int address) {
        Progress(QCoreApplication::translate("hartcli", "Поиск устройства: адрес %1").arg(address));
    };
    if (!Args.HasSelector()) {
        const Outcome outcome = device.Locate(Args.Address, fullIdentity, progress);
        EndProgress();
        return outcome;
    }
    // By what the device is: a scan of the short addresses, then the match by its long address, so
    // that every exchange goes to that device and no other.
    const int last = hart::timing::LastShortPollingAddress;
    QVector<ScanRow> rows;
    const bool unique = Args.Tag.isEmpty();   // a tag may be given to two devices; an address cannot
    const Outcome scanned = device.Scan(
        0, last, rows, progress, [this, unique](const ScanRow& row) { return unique && Selected(Args, row); });
    EndProgress();
    if (scanned.Exit == ExitPort || scanned.Exit == ExitInterrupted)
        return scanned;
    QVector<ScanRow> matches;
    for (const ScanRow& row : rows)
        if (Selected(Args, row))
            matches.append(row);
    if (matches.isEmpty())
        return Failed(ExitNoDevice, hart::Outcome::NoReply,
            QCoreApplication::translate("hartcli", "Устройство %1 не найдено на адресах 0..%2.")
                .arg(SelectorText(Args))
                .arg(last));
    if (matches.size() > 1) {
        QStringList addresses;
        for (const ScanRow& row : matches)
            addresses << row.Id.Rows[8];
        return Failed(ExitUsage, hart::Outcome::InvalidInput,
            QCoreApplication::translate("hartcli", "Тэг «%1» у нескольких устройств (%2); укажите --long-address.")
                .arg(Args.Tag, addresses.join(QStringLiteral(", "))));
    }
    const Outcome outcome
        = device.Locate(-1, fullIdentity, {}, QByteArray::fromHex(matches.first().Id.Rows[8].toLatin1()));
    return outcome;
}

std::unique_ptr<CliDevice> VerbContext::FindDevice(int* status) const
{
    auto device = MakeDevice();
    const Outcome located = Locate(*device, false);
    *status = located.Exit;
    return located.ok() ? std::move(device) : nullptr;
}

std::unique_ptr<CliDevice> VerbContext::FindFamilyDevice(const QString& verb, int* status) const
{
    auto device = FindDevice(status);
    if (!device || device->IsOurFamily())
        return device;
    const Identity& id = device->Summary();
    Err(QCoreApplication::translate("hartcli",
        "Команда %1 только для приборов семейства; у этого устройства другой производитель (%2) или тип (%3).")
            .arg(verb, id.Rows[0], id.Rows[1]));
    *status = ExitUsage;
    return nullptr;
}

bool VerbContext::KnownCodes(const CliDevice& device, const QVector<uint8_t>& codes) const
{
    for (uint8_t code : codes)
        if (!device.HasCode(code)) {
            Err(QCoreApplication::translate("hartcli", "Неизвестный код параметра %1: его нет в каталоге %2.")
                    .arg(CodeText(code), device.CataloguePath()));
            return false;
        }
    return true;
}

std::unique_ptr<CliDevice> VerbContext::FindDeviceWithCodes(const QVector<uint8_t>& codes, int* status) const
{
    auto device = FindDevice(status);
    if (device && !KnownCodes(*device, codes)) {
        *status = ExitUsage;
        return nullptr;
    }
    return device;
}

int VerbContext::Finish(const Outcome& outcome) const
{
    // The log has already said why: the device's refusal, the silence, the port, the interrupt.
    return outcome.Exit;
}

bool VerbContext::Confirmed(const QString& question) const
{
    if (Args.Yes)
        return true;
    if (!InIsTerminal()) {
        Err(QCoreApplication::translate("hartcli", "Нет подтверждения: запустите с --yes."));
        return false;
    }
    if (Confirm(question))
        return true;
    if (InterruptSignalled()) {
        // The terminal has echoed ^C after the question; the reason goes on a line of its own.
        if (ErrIsTerminal())
            Err(QString());
        Err(QCoreApplication::translate("hartcli", "Операция прервана."));
    } else {
        Err(QCoreApplication::translate("hartcli", "Отменено."));
    }
    return false;
}

int VerbContext::UnconfirmedExit() const
{
    return InterruptSignalled() ? ExitInterrupted : ExitUsage;
}

namespace {
const char* OutcomeName(hart::Outcome outcome)
{
    switch (outcome) {
    case hart::Outcome::Done: return "done";
    case hart::Outcome::Refused: return "refused";
    case hart::Outcome::NoReply: return "no_reply";
    case hart::Outcome::WrongReply: return "wrong_reply";
    case hart::Outcome::PortFailure: return "port_failure";
    case hart::Outcome::FileFailure: return "file_failure";
    case hart::Outcome::Cancelled: return "cancelled";
    case hart::Outcome::NotSupported: return "not_supported";
    case hart::Outcome::InvalidInput: return "invalid_input";
    case hart::Outcome::Error: return "error";
    }
    return "error";
}
}   // namespace

QJsonObject EventJson(const hart::ExchangeEvent& event)
{
    QJsonObject error {{"outcome", QLatin1String(OutcomeName(hart::OutcomeOf(event)))},
        {"command", event.Command >= 0 ? QJsonValue(event.Command) : QJsonValue(QJsonValue::Null)},
        {"response_code", event.ResponseCode != 0 ? QJsonValue(event.ResponseCode) : QJsonValue(QJsonValue::Null)},
        {"message", EventLine(event).Text}};
    if (event.Parameter >= 0)
        error.insert(QStringLiteral("parameter"), event.Parameter);
    return error;
}

QJsonArray ErrorsJson(const Outcome& outcome)
{
    // The events that failed, as values a script can act on; the words follow the language.
    QJsonArray errors;
    for (const hart::ExchangeEvent& event : outcome.Result.Events) {
        const hart::Outcome kind = hart::OutcomeOf(event);
        if (kind == hart::Outcome::Done)
            continue;
        errors.append(EventJson(event));
    }
    // A failure before the worker ran (the port) has its lines only.
    if (errors.isEmpty() && outcome.Exit != ExitOk)
        for (const QString& line : outcome.Errors)
            if (!line.isEmpty())
                errors.append(QJsonObject {{"outcome", QLatin1String(OutcomeName(outcome.Result.Result))},
                    {"command", QJsonValue::Null}, {"response_code", QJsonValue::Null}, {"message", line}});
    return errors;
}

QJsonObject OutcomeJson(const Outcome& outcome)
{
    return QJsonObject {{"outcome", QLatin1String(OutcomeName(outcome.Result.Result))}, {"errors", ErrorsJson(outcome)}};
}

void PrintResult(const VerbContext& context, const Outcome& outcome, const QJsonObject& fields)
{
    if (context.Args.Format == OutputFormat::Json) {
        QJsonObject result = OutcomeJson(outcome);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            result.insert(it.key(), it.value());
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
    } else if (context.Args.Format == OutputFormat::Csv) {
        QStringList header {QStringLiteral("outcome")};
        QStringList row {OutcomeJson(outcome).value(QLatin1String("outcome")).toString()};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            header << it.key();
            const QJsonValue v = it.value();
            row << (v.isBool()     ? QString::fromLatin1(v.toBool() ? "true" : "false")
                    : v.isDouble() ? QString::number(v.toDouble(), 'g', 17)
                                   : v.toString());
        }
        header << QStringLiteral("message");
        row << outcome.Errors.value(0);
        Out(CsvLine(header + StatusCsvHeader()));
        Out(CsvLine(row + StatusCsvFields(*context.Seen)));
    }
}

uint8_t ParseCode(const QString& text)
{
    return uint8_t(ParseNumber(text, QCoreApplication::translate("hartcli", "Код параметра"), 0, 255));
}

QString CodeText(uint8_t code)
{
    return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0'));
}

}   // namespace hart::cli

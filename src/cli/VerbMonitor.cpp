// monitor and command: the readout loop of the calibration page and its one-shot commands.
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "catalogue/ValueFormats.h"
#include "session/DeviceFamily.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace hart::cli {

namespace {

QString TimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// A command of the calibration page: the loop's command number, where each number given goes
// among the command's values (the range takes its lower value first, as the page shows it), and
// the line the button writes into the log (the window's text, translated in its context).
struct LoopCommandShape {
    const char* Name;
    int Pending;
    QVector<int> Fields;
    const char* LogLine;
};

const QVector<LoopCommandShape>& LoopCommands()
{
    static const QVector<LoopCommandShape> commands = {
        {"set-lower-point", 822, {0}, QT_TRANSLATE_NOOP("TFHART", "Установка нижнего предельного уровня...")},
        {"set-upper-point", 821, {0}, QT_TRANSLATE_NOOP("TFHART", "Установка верхнего предельного уровня...")},
        {"zero", 43, {}, QT_TRANSLATE_NOOP("TFHART", "Установка нуля...")},
        {"reset-trim", 83, {}, QT_TRANSLATE_NOOP("TFHART", "Сброс подстройки первичной переменной...")},
        {"fixed-current", 40, {0}, QT_TRANSLATE_NOOP("TFHART", "Установка фиксированного тока в петле...")},
        {"leave-fixed-current", 400, {}, QT_TRANSLATE_NOOP("TFHART", "Выход из режима фиксированного тока...")},
        {"trim-4ma", 45, {0}, QT_TRANSLATE_NOOP("TFHART", "Подстройка тока 4 мА...")},
        {"trim-20ma", 46, {0}, QT_TRANSLATE_NOOP("TFHART", "Подстройка тока 20 мА...")},
        {"set-range", 35, {1, 0}, QT_TRANSLATE_NOOP("TFHART", "Установка диапазона 4-20 мА...")},
        {"range-lower-from-pv", 37, {},
            QT_TRANSLATE_NOOP("TFHART", "Установка нижнего предела измерения, соответствующего 4 мА...")},
        {"range-upper-from-pv", 36, {},
            QT_TRANSLATE_NOOP("TFHART", "Установка верхнего предела измерения, соответствующего 20 мА...")},
        {"reset-config-flag", 38, {}, QT_TRANSLATE_NOOP("TFHART", "Сброс флага изменения конфигурации...")},
        {"restart", 42, {}, QT_TRANSLATE_NOOP("TFHART", "Перезапуск устройства...")},
    };
    return commands;
}

}   // namespace

int RunMonitor(VerbContext& context)
{
    const CliArguments& a = context.Args;
    if (!a.Operands.isEmpty())
        throw UsageError(
            QCoreApplication::translate("hartcli", "Команда monitor не принимает аргументов; коды задаются --codes."));
    QVector<uint8_t> codes;
    if (!a.Codes.isEmpty())
        for (const QString& part : a.Codes.split(QLatin1Char(',')))
            codes.append(ParseCode(part));
    if (codes.size() > 4)
        throw UsageError(QCoreApplication::translate("hartcli", "--codes: не больше четырех переменных."));

    int status = ExitOk;
    auto device = context.FindDeviceWithCodes(codes, &status);
    if (!device)
        return status;

    int lines = 0;
    bool headerDone = false;
    const Outcome outcome = device->Monitor(codes, a.Burst, a.MaxFailures, [&](const QVector<ParameterValue>& values) {
        const QString time = TimeStamp();
        if (a.Format == OutputFormat::Csv) {
            if (!headerDone) {
                QStringList header {QStringLiteral("time")};
                for (const ParameterValue& v : values)
                    header << QStringLiteral("value_%1").arg(v.Code) << QStringLiteral("text_%1").arg(v.Code)
                           << QStringLiteral("unit_%1").arg(v.Code) << QStringLiteral("unit_code_%1").arg(v.Code);
                Out(CsvLine(header + StatusCsvHeader()));
                headerDone = true;
            }
            QStringList row {time};
            for (const ParameterValue& v : values)
                row << (v.Valid ? RawText(v.Raw) : QString()) << v.Text << v.Unit
                    << (v.UnitCode >= 0 ? QString::number(v.UnitCode) : QString());
            Out(CsvLine(row + StatusCsvFields(*context.Seen)));
        } else if (a.Format == OutputFormat::Json) {
            QJsonArray list;
            for (const ParameterValue& v : values)
                list.append(QJsonObject {{"code", v.Code}, {"name", v.Name},
                    {"value", v.Valid ? RawJson(v.Raw) : QJsonValue(QJsonValue::Null)}, {"text", v.Text},
                    {"unit", v.Unit}, {"unit_code", v.UnitCode >= 0 ? QJsonValue(v.UnitCode) : QJsonValue(QJsonValue::Null)}});
            Out(JsonText(QJsonObject {{"time", time}, {"values", list}, {"device_status", context.StatusObject()}}));
        } else {
            QStringList parts;
            for (const ParameterValue& v : values)
                parts << QStringLiteral("%1 = %2 %3").arg(v.Name, v.Text, v.Unit).trimmed();
            Out(time + QStringLiteral("  ") + parts.join(QStringLiteral("; ")));
        }
        ++lines;
        // A reader that went away (a full disk, a closed descriptor) ends the loop.
        return OutError() == 0 && (a.Count < 0 || lines < a.Count);
    });
    return context.Finish(outcome);
}

int RunCommand(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    if (operands.isEmpty())
        throw UsageError(QCoreApplication::translate(
            "hartcli", "Укажите команду: hartcli command ИМЯ [ЗНАЧЕНИЕ]; список: hartcli command --help."));
    const LoopCommandShape* chosen = nullptr;
    for (const LoopCommandShape& candidate : LoopCommands())
        if (operands.first() == QLatin1String(candidate.Name))
            chosen = &candidate;
    if (!chosen)
        throw UsageError(QCoreApplication::translate("hartcli", "Неизвестная команда «%1».").arg(operands.first()));
    if (operands.size() - 1 != chosen->Fields.size())
        throw UsageError(QCoreApplication::translate("hartcli", "Команде %1 нужно значений: %2.")
                             .arg(operands.first())
                             .arg(chosen->Fields.size()));
    // The numbers convert as the page converts them; a bad one stops here, not in the loop.
    LoopCommand command;
    command.Number = chosen->Pending;
    for (int i = 0; i < chosen->Fields.size(); ++i) {
        const QString text = operands[i + 1];
        double value = 0.0;
        if (!ParseDecimal(text, &value))
            throw UsageError(QCoreApplication::translate("hartcli", "«%1» не является числом.").arg(text));
        command.Values[chosen->Fields[i]] = float(value);
    }

    int status = ExitOk;
    auto device = context.FindDevice(&status);
    if (!device)
        return status;
    if (hart::IsFamilyLoopCommand(chosen->Pending) && !device->IsOurFamily()) {
        Err(QCoreApplication::translate("hartcli",
            "Команда %1 только для приборов семейства; у этого устройства другой производитель (%2) или тип (%3).")
                .arg(QString::fromUtf8(chosen->Name), device->Summary().Rows[0], device->Summary().Rows[1]));
        return ExitUsage;
    }
    // The window never offers the zero of the level gauge.
    if (chosen->Pending == 43 && device->IsOurGauge()) {
        Err(QCoreApplication::translate("hartcli", "Установка нуля недоступна для устройства типа 10."));
        return ExitUsage;
    }
    if (!context.Confirmed(
            QCoreApplication::translate("hartcli", "Выполнить %1?").arg(QString::fromUtf8(chosen->Name))))
        return context.UnconfirmedExit();
    if (context.Human() || context.Args.Verbose)
        Err(QCoreApplication::translate("TFHART", chosen->LogLine));
    QString success;
    const Outcome outcome = device->LoopCommand(command, &success);
    if (context.Args.Format == OutputFormat::Json) {
        QJsonObject result = OutcomeJson(outcome);
        result.insert(QStringLiteral("command"), QString::fromUtf8(chosen->Name));
        result.insert(QStringLiteral("ok"), outcome.ok());
        result.insert(QStringLiteral("message"), outcome.ok() ? success : outcome.Errors.value(0));
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
    }
    else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(QStringList {"command", "ok", "result"} + StatusCsvHeader()));
        Out(CsvLine(QStringList {QString::fromUtf8(chosen->Name), outcome.ok() ? "true" : "false",
                        outcome.ok() ? success : outcome.Errors.value(0)}
            + StatusCsvFields(*context.Seen)));
    }
    return context.Finish(outcome);
}

}   // namespace hart::cli

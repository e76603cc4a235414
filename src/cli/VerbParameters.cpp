// read and write: the catalogue's parameters, as the parameter page reads and writes them.
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

namespace hart::cli {

namespace {

QJsonObject ValueJson(const ParameterValue& v)
{
    return QJsonObject {{"code", v.Code}, {"name", v.Name}, {"designation", v.Designation},
        {"value", v.Valid ? RawJson(v.Raw) : QJsonValue(QJsonValue::Null)}, {"text", v.Text}, {"unit", v.Unit},
        {"unit_code", v.UnitCode >= 0 ? QJsonValue(v.UnitCode) : QJsonValue(QJsonValue::Null)}};
}

void PrintValues(const VerbContext& context, const QVector<ParameterValue>& values, const Outcome& outcome)
{
    switch (context.Args.Format) {
    case OutputFormat::Json: {
        QJsonArray rows;
        for (const ParameterValue& v : values)
            rows.append(ValueJson(v));
        QJsonObject result = OutcomeJson(outcome);
        result.insert(QStringLiteral("values"), rows);
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine(QStringList {"code", "name", "designation", "value", "text", "unit", "unit_code"} + StatusCsvHeader()));
        for (const ParameterValue& v : values)
            Out(CsvLine(QStringList {QString::number(v.Code), v.Name, v.Designation,
                            v.Valid ? RawText(v.Raw) : QString(), v.Text, v.Unit,
                            v.UnitCode >= 0 ? QString::number(v.UnitCode) : QString()}
                + StatusCsvFields(*context.Seen)));
        break;
    case OutputFormat::Human: {
        int width = 0;
        for (const ParameterValue& v : values)
            width = std::max<int>(width, v.Name.size());
        for (const ParameterValue& v : values) {
            const QString value = v.Unit.isEmpty() ? v.Text : v.Text + QLatin1Char(' ') + v.Unit;
            const QString raw
                = v.Valid && !RawText(v.Raw).isEmpty() ? QStringLiteral("  (%1)").arg(RawText(v.Raw)) : QString();
            Out(QStringLiteral("%1  %2  %3%4").arg(CodeText(v.Code), v.Name.leftJustified(width), value, raw));
        }
        break;
    }
    }
}

// Why `text` cannot be written to `entry` as the parameter page would write it; empty when it can.
QString RefusalOf(const clProperties& catalogue, const Properties& entry, const QString& text)
{
    const QString head = QCoreApplication::translate("hartcli", "Значение «%1» для %2 (%3) ")
                             .arg(text, CodeText(entry.Code), ShownName(entry));
    switch (entry.Type) {
    case ptFloat32: {
        float value = 0.0f;
        return ParseFloat(text, value) ? QString()
                                       : head + QCoreApplication::translate("hartcli", "не является числом.");
    }
    case ptLong:
        try {
            ParseInteger(text);
            return QString();
        } catch (const ConversionError&) {
            return head + QCoreApplication::translate("hartcli", "не является целым числом.");
        }
    case ptList: {
        const QStringList allowed = catalogue.ShownListTextsFor(entry.Code).value_or(QStringList());
        bool ok = false;
        try {
            ok = !std::isnan(catalogue.ParseValue(entry.Code, text));
        } catch (const ConversionError&) {
        }
        return ok ? QString()
                  : head + QCoreApplication::translate("hartcli", "не из списка: ") + allowed.join(QStringLiteral(", "))
                + QLatin1Char('.');
    }
    case ptHex: {
        const float value = catalogue.ParseValue(entry.Code, text);
        return FloatBits(value) != FailureValueBits
            ? QString()
            : head + QCoreApplication::translate("hartcli", "не является четырьмя байтами в шестнадцатеричном виде.");
    }
    default:
        return QCoreApplication::translate("hartcli", "Параметр %1 (%2) не записывается.")
            .arg(CodeText(entry.Code), ShownName(entry));
    }
}

// The text as the parameter page takes it in this locale, from a number typed in any locale or a
// list item given by its number; anything else is left for RefusalOf to judge.
QString PageText(const Properties& entry, const QString& typed)
{
    if (entry.Type == ptFloat32) {
        double value = 0.0;
        if (ParseDecimal(typed, &value)) {
            QString text = QString::number(value, 'g', 9);
            return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
        }
    } else if (entry.Type == ptList && entry.ListEntries) {
        bool known = false;
        QString byNumber;
        bool isNumber = false;
        const int number = typed.trimmed().toInt(&isNumber, 10);
        for (const QString& item : *entry.ListEntries) {
            const int equals = item.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            known = known || item.mid(equals + 1) == typed;
            // By its number the item is named as the user reads it; the catalogue takes both forms.
            if (isNumber && item.left(equals).trimmed().toInt() == number)
                byNumber = ShownListText(entry, item.left(equals), item.mid(equals + 1));
        }
        if (!known && !byNumber.isEmpty())
            return byNumber;
    }
    return typed;
}

const Properties* EntryOf(const clProperties& catalogue, uint8_t code)
{
    for (int i = 0; i < catalogue.Count(); ++i)
        if (catalogue.Item(i).Code == code)
            return &catalogue.Item(i);
    return nullptr;
}

// --dry-run: what a write would send, and nothing sent.
void PrintWritePlan(
    const VerbContext& context, const CliDevice& device, const QVector<Assignment>& values, const QStringList& lines)
{
    const clProperties& catalogue = device.Catalogue();
    switch (context.Args.Format) {
    case OutputFormat::Json: {
        QJsonArray plan;
        for (const Assignment& value : values) {
            const ParameterValue now = device.Value(value.Code);
            plan.append(QJsonObject {{"code", value.Code}, {"name", now.Name}, {"typed", value.Shown()},
                {"text", value.Text}, {"unit", now.Unit},
                {"unit_code", now.UnitCode >= 0 ? QJsonValue(now.UnitCode) : QJsonValue(QJsonValue::Null)}});
        }
        QJsonObject result = OutcomeJson(Outcome {});
        result.insert(QStringLiteral("dry_run"), true);
        result.insert(QStringLiteral("plan"), plan);
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine(QStringList {"code", "name", "typed", "text", "unit_code"} + StatusCsvHeader()));
        for (const Assignment& value : values) {
            const uint8_t unit = catalogue.FindUnitCode(value.Code);
            Out(CsvLine(QStringList {QString::number(value.Code), device.Value(value.Code).Name, value.Shown(),
                            value.Text, unit != EmptyUnitCode ? QString::number(unit) : QString()}
                + StatusCsvFields(*context.Seen)));
        }
        break;
    case OutputFormat::Human:
        Out(QCoreApplication::translate("hartcli", "Проверка без записи (--dry-run); были бы записаны:"));
        for (const QString& line : lines)
            Out(QStringLiteral("  ") + line);
        break;
    }
}

}   // namespace

void PrintWriteResult(const VerbContext& context, const CliDevice& device, const QVector<Assignment>& values,
    const QVector<Assignment>& notWritten, const Outcome& outcome)
{
    if (context.Args.Format == OutputFormat::Json) {
        QJsonArray written, refused;
        for (const Assignment& value : values) {
            const bool failed = std::any_of(notWritten.begin(), notWritten.end(),
                [&](const Assignment& n) { return n.Code == value.Code && n.Text == value.Text; });
            const ParameterValue now = device.Value(value.Code);
            (failed ? refused : written)
                .append(QJsonObject {{"code", value.Code}, {"typed", value.Shown()},
                    {"value", failed ? QJsonValue(QJsonValue::Null) : RawJson(now.Raw)}});
        }
        QJsonObject result = OutcomeJson(outcome);
        result.insert(QStringLiteral("written"), written);
        result.insert(QStringLiteral("not_written"), refused);
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(QStringList {"code", "typed", "written"} + StatusCsvHeader()));
        for (const Assignment& value : values) {
            const bool failed = std::any_of(notWritten.begin(), notWritten.end(),
                [&](const Assignment& n) { return n.Code == value.Code && n.Text == value.Text; });
            Out(CsvLine(QStringList {QString::number(value.Code), value.Shown(), failed ? "false" : "true"}
                + StatusCsvFields(*context.Seen)));
        }
    }
}

int RunRead(VerbContext& context)
{
    QVector<uint8_t> codes;
    for (const QString& operand : context.Args.Operands)
        codes.append(ParseCode(operand));
    int status = ExitOk;
    auto device = context.FindDeviceWithCodes(codes, &status);
    if (!device)
        return status;
    const Outcome outcome = device->Read(codes);
    QVector<uint8_t> shown = codes;
    if (shown.isEmpty())
        for (int i = 0; i < device->Catalogue().Count(); ++i)
            shown.append(device->Catalogue().Item(i).Code);
    if (outcome.Exit != ExitNoDevice && outcome.Exit != ExitPort && outcome.Exit != ExitInterrupted)
        PrintValues(context, device->Values(shown), outcome);
    return context.Finish(outcome);
}

int RunWrite(VerbContext& context)
{
    if (context.Args.Operands.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Укажите значения: hartcli write КОД=ТЕКСТ..."));
    QVector<Assignment> values;
    for (const QString& operand : context.Args.Operands) {
        const int equals = operand.indexOf(QLatin1Char('='));
        if (equals <= 0)
            throw UsageError(QCoreApplication::translate("hartcli", "«%1»: ожидается КОД=ТЕКСТ.").arg(operand));
        values.append({ParseCode(operand.left(equals)), operand.mid(equals + 1), QString()});
    }
    int status = ExitOk;
    auto device = context.FindFamilyDevice(QStringLiteral("write"), &status);
    if (!device)
        return status;

    // Every value is checked before the first one goes out.
    const clProperties& catalogue = device->Catalogue();
    QStringList plan;
    for (Assignment& value : values) {
        const Properties* entry = EntryOf(catalogue, value.Code);
        if (!entry) {
            context.KnownCodes(*device, {value.Code});
            return ExitUsage;
        }
        if (entry->Group != 1) {
            Err(QCoreApplication::translate("hartcli", "Параметр %1 (%2) только для чтения.")
                    .arg(CodeText(value.Code), ShownName(*entry)));
            return ExitUsage;
        }
        if (const QString text = PageText(*entry, value.Text); text != value.Text) {
            value.Typed = value.Text;
            value.Text = text;
        }
        if (const QString refusal = RefusalOf(catalogue, *entry, value.Text); !refusal.isEmpty()) {
            Err(refusal);
            return ExitUsage;
        }
        plan << QStringLiteral("  %1 %2 := %3 %4")
                    .arg(CodeText(value.Code), ShownName(*entry), value.Text, catalogue.UnitTextFor(value.Code))
                    .trimmed();
    }
    if (context.Args.DryRun) {
        PrintWritePlan(context, *device, values, plan);
        return ExitOk;
    }
    if (!context.Args.Yes) {
        Err(QCoreApplication::translate("hartcli", "Будут записаны:"));
        for (const QString& line : plan)
            Err(QStringLiteral("  ") + line);
    }
    if (!context.Confirmed(QCoreApplication::translate("hartcli", "Записать параметры в устройство?")))
        return context.UnconfirmedExit();

    QVector<Assignment> notWritten;
    const Outcome outcome = device->Write(values, &notWritten);
    // What the device did not take is not lost: the typed texts go back to the user.
    for (const Assignment& value : notWritten)
        Err(QCoreApplication::translate("hartcli", "Не записано: %1=%2").arg(CodeText(value.Code), value.Shown()));
    PrintWriteResult(context, *device, values, notWritten, outcome);
    return context.Finish(outcome);
}

}   // namespace hart::cli

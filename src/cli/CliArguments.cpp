#include "cli/CliArguments.h"

#include "worker/Timing.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

namespace hart::cli {

namespace {

// Options that take a value, and options that do not.
// --lang is taken, and its value checked, before the arguments are parsed.
const QStringList ValueOptions = {"--port", "--address", "--sub-device", "--trace", "--lang", "--from", "--to", "--codes", "--count",
    "-o", "--note", "--as-found", "--as-left", "--timeout", "--retries", "--scan-timeout", "--max-failures",
    "--tolerance", "--tag", "--long-address", "--serial"};
const QStringList FlagOptions = {"--json", "--csv", "-v", "--verbose", "--help", "-h", "--version", "--yes", "-y",
    "--burst", "--force", "--fail-on-status", "--json-pretty", "-q", "--quiet", "--dry-run", "--sub-devices"};

bool LooksLikeNumber(const QString& argument)
{
    return argument.size() > 1 && argument[0] == QLatin1Char('-')
        && (argument[1].isDigit() || argument[1] == QLatin1Char('.') || argument[1] == QLatin1Char(','));
}

}   // namespace

bool ParseDecimal(const QString& text, double* value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const int commas = int(t.count(QLatin1Char(',')));
    if (commas > 0) {
        if (commas > 1 || t.contains(QLatin1Char('.')))
            return false;
        const QLocale system = QLocale::system();
        const bool decimalComma = system.decimalPoint() == QLatin1String(",");
        const qsizetype after = t.size() - t.indexOf(QLatin1Char(',')) - 1;
        // "1,500" under a locale that groups with commas could be fifteen hundred: refused, not guessed.
        if (!decimalComma && system.groupSeparator() == QLatin1String(",") && after == 3)
            return false;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double parsed = QLocale::c().toDouble(t, &ok);
    if (ok && value)
        *value = parsed;
    return ok;
}

namespace {

// A long address or serial number: `digits` hex digits, with or without 0x; lowercase.
QString ParseHex(const QString& text, const QString& what, int digits)
{
    QString t = text.trimmed().toLower();
    if (t.startsWith(QLatin1String("0x")))
        t = t.mid(2);
    bool ok = t.size() == digits;
    for (const QChar c : t)
        ok = ok && (c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')));
    if (!ok)
        throw UsageError(QCoreApplication::translate("hartcli", "%1: «%2» — ожидается %3 шестнадцатеричных цифр.")
                             .arg(what, text)
                             .arg(digits));
    return t;
}

}   // namespace

int ParseNumber(const QString& text, const QString& what, int low, int high)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int value
        = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16) : t.toInt(&ok, 10);
    if (!ok || value < low || value > high)
        throw UsageError(QCoreApplication::translate("hartcli", "%1: «%2» — ожидается целое число от %3 до %4.")
                             .arg(what, text)
                             .arg(low)
                             .arg(high));
    return value;
}

CliArguments ParseArguments(const QStringList& arguments)
{
    CliArguments a;
    bool optionsEnd = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments[i];
        if (optionsEnd || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")
            || LooksLikeNumber(argument)) {
            if (a.Verb.isEmpty())
                a.Verb = argument;
            else
                a.Operands << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        QString name = argument;
        QString value;
        bool hasValue = false;
        const int equals = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1String("--")) && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
            hasValue = true;
        }
        if (name == QLatin1String("--demo")) {
            a.Demo = hasValue ? value : QStringLiteral("gauge");
            if (a.Demo != QLatin1String("gauge") && a.Demo != QLatin1String("gas"))
                throw UsageError(
                    QCoreApplication::translate("hartcli", "--demo: «%1» — ожидается gauge или gas.").arg(a.Demo));
            a.Given << name;
            continue;
        }
        if (FlagOptions.contains(name)) {
            if (hasValue)
                throw UsageError(
                    QCoreApplication::translate("hartcli", "Параметр %1 не принимает значения.").arg(name));
            if (name == QLatin1String("-h"))
                name = QStringLiteral("--help");
            if (name == QLatin1String("--verbose"))
                name = QStringLiteral("-v");
            if (name == QLatin1String("-y"))
                name = QStringLiteral("--yes");
            if (name == QLatin1String("--quiet"))
                name = QStringLiteral("-q");
            a.Given << name;
            continue;
        }
        if (!ValueOptions.contains(name))
            throw UsageError(QCoreApplication::translate("hartcli", "Неизвестный параметр %1.").arg(name));
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                throw UsageError(QCoreApplication::translate("hartcli", "Параметру %1 нужно значение.").arg(name));
            value = arguments[++i];
        }
        a.Given << name;
        if (name == QLatin1String("--port"))
            a.Port = value;
        else if (name == QLatin1String("--sub-device"))
            a.SubDevice = ParseNumber(value, name, 1, 65535);
        else if (name == QLatin1String("--address"))
            a.Address = ParseNumber(value, name, 0, hart::timing::LastPollingAddress);
        else if (name == QLatin1String("--trace"))
            a.Trace = value;
        else if (name == QLatin1String("--from"))
            a.From = ParseNumber(value, name, 0, hart::timing::LastPollingAddress);
        else if (name == QLatin1String("--to"))
            a.To = ParseNumber(value, name, 0, hart::timing::LastPollingAddress);
        else if (name == QLatin1String("--codes"))
            a.Codes = value;
        else if (name == QLatin1String("--count"))
            a.Count = ParseNumber(value, name, 1, 1000000000);
        else if (name == QLatin1String("--timeout"))
            a.TimeoutMs = ParseNumber(value, name, 1, 600000);
        else if (name == QLatin1String("--retries"))
            a.Retries = ParseNumber(value, name, 1, 100);
        else if (name == QLatin1String("--scan-timeout"))
            a.ScanTimeoutMs = ParseNumber(value, name, 1, 600000);
        else if (name == QLatin1String("--max-failures"))
            a.MaxFailures = ParseNumber(value, name, 1, 1000000);
        else if (name == QLatin1String("-o"))
            a.OutputFile = value;
        else if (name == QLatin1String("--note"))
            a.Note = value;
        else if (name == QLatin1String("--as-found"))
            a.AsFound = value;
        else if (name == QLatin1String("--as-left"))
            a.AsLeft = value;
        else if (name == QLatin1String("--tolerance"))
            a.Tolerance = value;
        else if (name == QLatin1String("--tag"))
            a.Tag = value = value.trimmed();
        else if (name == QLatin1String("--long-address"))
            a.LongAddress = ParseHex(value, name, 10);
        else if (name == QLatin1String("--serial"))
            a.Serial = ParseHex(value, name, 6);
        if (value.isEmpty())
            throw UsageError(QCoreApplication::translate("hartcli", "Параметру %1 нужно значение.").arg(name));
    }
    a.Verbose = a.Has(QStringLiteral("-v"));
    a.Help = a.Has(QStringLiteral("--help"));
    a.Version = a.Has(QStringLiteral("--version"));
    a.Yes = a.Has(QStringLiteral("--yes"));
    a.DryRun = a.Has(QStringLiteral("--dry-run"));
    a.Burst = a.Has(QStringLiteral("--burst"));
    a.Quiet = a.Has(QStringLiteral("-q"));
    a.Pretty = a.Has(QStringLiteral("--json-pretty"));
    const bool json = a.Has(QStringLiteral("--json")) || a.Pretty;
    const bool csv = a.Has(QStringLiteral("--csv"));
    if (json && csv)
        throw UsageError(QCoreApplication::translate("hartcli", "Укажите что-то одно: --json или --csv."));
    a.Format = json ? OutputFormat::Json : csv ? OutputFormat::Csv : OutputFormat::Human;
    const int selectors = int(a.Has(QStringLiteral("--address"))) + int(a.Has(QStringLiteral("--tag")))
        + int(a.Has(QStringLiteral("--long-address"))) + int(a.Has(QStringLiteral("--serial")));
    if (selectors > 1)
        throw UsageError(QCoreApplication::translate(
            "hartcli", "Укажите устройство одним способом: --address, --tag, --long-address или --serial."));
    if (a.Has(QStringLiteral("--port")) && !a.Demo.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Укажите что-то одно: --port или --demo."));
    return a;
}

}   // namespace hart::cli

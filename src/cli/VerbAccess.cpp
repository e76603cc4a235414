// access: the device's access level through command 182.
#include "cli/CliOutput.h"
#include "cli/Console.h"
#include "cli/Verbs.h"

#include "catalogue/ValueFormats.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace hart::cli {

int RunAccess(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    if (operands.size() != 1)
        throw UsageError(QCoreApplication::translate(
            "hartcli", "Укажите уровень: hartcli access forbid|allow|full. Пароль в командной строке не принимается."));
    const QString level = operands.first();
    uint8_t subCommand = 0;
    if (level == QLatin1String("forbid") || level == QLatin1String("230"))
        subCommand = 230;
    else if (level == QLatin1String("allow") || level == QLatin1String("231"))
        subCommand = 231;
    else if (level == QLatin1String("full") || level == QLatin1String("232"))
        subCommand = 232;
    else
        throw UsageError(
            QCoreApplication::translate("hartcli", "Неизвестный уровень доступа «%1»: forbid, allow или full.")
                .arg(level));

    // Nothing is sent when no password can be had; yet one is asked only once the device is known
    // to be of the family, as no other device can take it.
    QString noPassword;
    if (subCommand != 230 && !PasswordCanBeRead(&noPassword)) {
        Err(noPassword);
        return ExitUsage;
    }
    int status = ExitOk;
    auto device = context.FindFamilyDevice(QStringLiteral("access"), &status);
    if (!device)
        return status;
    // Forbidding changes needs no password; the window sends 0 until one was typed.
    float password = 0.0f;
    if (subCommand != 230) {
        QString error;
        std::optional<QString> text = ReadPassword(&error);
        if (!text) {
            Err(error);
            return InterruptSignalled() ? ExitInterrupted : ExitUsage;
        }
        const bool parsed = ParseFloat(*text, password);
        text->fill(QLatin1Char(' '));
        if (!parsed) {
            Err(QCoreApplication::translate("hartcli", "Пароль должен быть числом."));
            return ExitUsage;
        }
    }
    const Outcome outcome = device->Command182(subCommand, password, true);
    password = 0.0f;
    if (context.Args.Format == OutputFormat::Json) {
        Out(JsonText(QJsonObject {{"level", subCommand}, {"ok", outcome.ok()},
            {"outcome", OutcomeJson(outcome).value("outcome")}, {"errors", ErrorsJson(outcome)},
            {"device_status", context.StatusObject()}}));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(QStringList {"level", "ok", "error"} + StatusCsvHeader()));
        Out(CsvLine(QStringList {QString::number(subCommand), outcome.ok() ? "true" : "false", outcome.Errors.value(0)}
            + StatusCsvFields(*context.Seen)));
    }
    return context.Finish(outcome);
}

}   // namespace hart::cli

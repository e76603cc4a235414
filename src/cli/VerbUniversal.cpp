// universal, set and loop-test: the universal page of any HART device, read and changed through
// universal and common-practice commands only.
#include "cli/CliOutput.h"
#include "cli/Console.h"
#include "cli/UniversalOutput.h"
#include "cli/Verbs.h"

#include "session/DeviceSession.h"
#include "session/UniversalRows.h"
#include "session/UniversalPlan.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <poll.h>
#include <unistd.h>

namespace hart::cli {

namespace {

void PrintUniversal(const VerbContext& context, CliDevice& device, const Outcome& outcome)
{
    const DeviceSession& session = device.Session();
    switch (context.Args.Format) {
    case OutputFormat::Json: {
        QJsonObject object = UniversalJson(session);
        object.insert("outcome", OutcomeJson(outcome).value("outcome"));
        object.insert("errors", ErrorsJson(outcome));
        object.insert("device_status", context.StatusObject());
        Out(JsonText(object));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine({"field", "value"}));
        for (const UniversalRow& row : UniversalRows(session))
            Out(CsvLine({row.Key, row.Plain}));
        for (int k = 0; k < 3; ++k)
            Out(CsvLine({StatusCsvHeader().value(k), StatusCsvFields(*context.Seen).value(k)}));
        break;
    case OutputFormat::Human: {
        const QVector<UniversalRow> rows = UniversalRows(session);
        int width = 0;
        for (const UniversalRow& row : rows)
            width = std::max<int>(width, row.Caption.size());
        for (const UniversalRow& row : rows)
            Out(QStringLiteral("%1  %2").arg(row.Caption, -width).arg(row.Text));
        break;
    }
    }
}

// The result of a change in the machine formats; nothing in the human one.
void PrintChange(const VerbContext& context, const QVector<int>& commands, const Outcome& outcome)
{
    QStringList numbers;
    for (int c : commands)
        numbers << QString::number(c);
    if (context.Args.Format == OutputFormat::Json) {
        QJsonArray sent;
        for (int c : commands)
            sent.append(c);
        Out(JsonText(
            QJsonObject {{"commands", sent}, {"ok", outcome.ok()}, {"outcome", OutcomeJson(outcome).value("outcome")},
                {"errors", ErrorsJson(outcome)}, {"device_status", context.StatusObject()}}));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(QStringList {"commands", "ok", "error"} + StatusCsvHeader()));
        Out(CsvLine(
            QStringList {numbers.join(QLatin1Char('|')), outcome.ok() ? "true" : "false", outcome.Errors.value(0)}
            + StatusCsvFields(*context.Seen)));
    }
}

// Waits for a line (or the end) of standard input, or an interrupt.
void AwaitEnd()
{
    for (;;) {
        if (InterruptSignalled())
            return;
        pollfd in {STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&in, 1, 200);
        if (ready > 0) {
            char c = 0;
            const ssize_t n = ::read(STDIN_FILENO, &c, 1);
            if (n <= 0 || c == '\n')
                return;
        } else if (ready < 0 && errno != EINTR) {
            return;
        }
    }
}

// --dry-run: the changes and the commands that would carry them; nothing is sent.
void PrintPlan(const VerbContext& context, const UniversalPlan& plan)
{
    const QStringList changes = DescribeUniversalPlan(plan);
    const QVector<int> commands = plan.Commands();
    switch (context.Args.Format) {
    case OutputFormat::Json: {
        QJsonArray sent, texts;
        for (int c : commands)
            sent.append(c);
        for (const QString& change : changes)
            texts.append(change);
        QJsonObject result = OutcomeJson(Outcome {});
        result.insert(QStringLiteral("dry_run"), true);
        result.insert(QStringLiteral("commands"), sent);
        result.insert(QStringLiteral("changes"), texts);
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine(QStringList {"change"} + StatusCsvHeader()));
        for (const QString& change : changes)
            Out(CsvLine(QStringList {change} + StatusCsvFields(*context.Seen)));
        break;
    case OutputFormat::Human:
        Out(QCoreApplication::translate("hartcli", "Проверка без записи (--dry-run); были бы записаны:"));
        for (const QString& change : changes)
            Out(QStringLiteral("  ") + change);
        break;
    }
}

}   // namespace

int RunUniversal(VerbContext& context)
{
    if (!context.Args.Operands.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Команда universal не принимает аргументов."));
    int status = ExitOk;
    auto device = context.FindDevice(&status);
    if (!device)
        return status;
    const Outcome outcome = device->UniversalRead();
    if (device->Session().Universal().Read || context.Args.Format == OutputFormat::Json)
        PrintUniversal(context, *device, outcome);
    return context.Finish(outcome);
}

int RunSet(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    if (operands.isEmpty())
        throw UsageError(
            QCoreApplication::translate("hartcli", "Укажите изменения: hartcli set КЛЮЧ=ЗНАЧЕНИЕ... (ключи: %1).")
                .arg(QStringList(UniversalPlanKeys().toList()).join(QStringLiteral(", "))));
    UniversalPlan plan;
    for (const QString& operand : operands) {
        const int equals = operand.indexOf(QLatin1Char('='));
        if (equals <= 0)
            throw UsageError(QCoreApplication::translate("hartcli", "«%1» не КЛЮЧ=ЗНАЧЕНИЕ.").arg(operand));
        QString error;
        const QString key = operand.left(equals);
        if (!UniversalPlanKeys().contains(key) || !TakeUniversalValue(key, operand.mid(equals + 1), plan, &error))
            throw UsageError(
                error.isEmpty() ? QCoreApplication::translate("hartcli", "Неизвестный ключ «%1».").arg(key) : error);
    }
    int status = ExitOk;
    auto device = context.FindDevice(&status);
    if (!device)
        return status;
    if (context.Args.Has(QStringLiteral("--dry-run"))) {
        PrintPlan(context, plan);
        return ExitOk;
    }
    if (!context.Confirmed(QCoreApplication::translate("hartcli", "Записать в устройство?\n%1\n[д/н] ")
                               .arg(DescribeUniversalPlan(plan).join(QLatin1Char('\n')))))
        return context.UnconfirmedExit();
    const Outcome outcome = device->UniversalWrite(plan);
    PrintChange(context, plan.Commands(), outcome);
    return context.Finish(outcome);
}

int RunLoopTest(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    if (operands.size() != 1)
        throw UsageError(QCoreApplication::translate(
            "hartcli", "Укажите ток: hartcli loop-test МА (или end, чтобы вернуть измеряемый ток)."));
    UniversalPlan plan;
    const bool endOnly = operands.first() == QLatin1String("end");
    QString error;
    if (endOnly)
        plan.LoopCurrent = 0.0f;
    else if (!TakeUniversalValue(QStringLiteral("loop-current"), operands.first(), plan, &error))
        throw UsageError(error);
    int status = ExitOk;
    auto device = context.FindDevice(&status);
    if (!device)
        return status;
    if (!endOnly && *plan.LoopCurrent != 0.0f) {
        if (!context.Confirmed(QCoreApplication::translate(
                "hartcli", "Зафиксировать ток в петле на %1 мА? Регулирование по петле будет нарушено. [д/н] ")
                                   .arg(QLocale().toString(double(*plan.LoopCurrent), 'g', 7))))
            return context.UnconfirmedExit();
    }
    Outcome outcome = device->UniversalWrite(plan);
    if (!outcome.ok() || *plan.LoopCurrent == 0.0f) {
        PrintChange(context, plan.Commands(), outcome);
        return context.Finish(outcome);
    }
    Err(QCoreApplication::translate("hartcli", "Ток в петле фиксирован. Enter (или Ctrl+C) — окончание проверки."));
    AwaitEnd();
    // The end always goes out, even after Ctrl+C: a loop left at a fixed current misleads the
    // control system.
    QCoreApplication::processEvents();
    CliDevice::ClearInterrupt();
    UniversalPlan end;
    end.LoopCurrent = 0.0f;
    const Outcome ended = device->UniversalWrite(end);
    if (ended.ok())
        Err(QCoreApplication::translate("hartcli", "Проверка окончена: ток в петле снова измеряемый."));
    PrintChange(context, {40}, ended);
    return context.Finish(ended);
}

}   // namespace hart::cli

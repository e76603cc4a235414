// snapshot save / diff / restore: the device's configuration against a snapshot file, with the
// same core code as the window's device menu.
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "session/DeviceSession.h"
#include "snapshot/SessionSnapshot.h"
#include "snapshot/SnapshotCompare.h"
#include "snapshot/SnapshotJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace hart::cli {

namespace {

// The device with every parameter read; null with the exit status otherwise.
std::unique_ptr<CliDevice> ReadDevice(const VerbContext& context, int* status)
{
    auto device = context.MakeDevice();
    Outcome outcome = context.Locate(*device, true);
    if (outcome.ok())
        outcome = device->Read({});
    *status = context.Finish(outcome);
    return outcome.ok() ? std::move(device) : nullptr;
}

std::optional<Snapshot> LoadFile(const QString& path, int* status)
{
    QString error;
    std::optional<Snapshot> file = LoadSnapshot(path, &error);
    if (!file) {
        Err(QStringLiteral("%1: %2").arg(path, error));
        *status = ExitFile;
    }
    return file;
}

// A snapshot of another kind of device is refused unless --force; another serial number is said.
bool Compatible(const VerbContext& context, CliDevice& device, const Snapshot& file)
{
    const Compatibility c = CheckCompatibility(
        IdentityFromSession(device.Session().Identity()), file.Identity, context.Args.Has(QStringLiteral("--force")));
    for (const QString& line : c.Refusals + c.Warnings)
        Err(line);
    if (!c.Allowed)
        Err(QCoreApplication::translate(
            "hartcli", "Файл снят с устройства другого типа; --force сравнивает его всё равно."));
    return c.Allowed;
}

int Save(VerbContext& context, const QString& path)
{
    int status = ExitOk;
    auto device = ReadDevice(context, &status);
    if (!device)
        return status;
    // The gauge's table belongs to its configuration; a table that cannot be read leaves it out.
    if (device->IsOurGauge()) {
        QVector<TCalPoint> points;
        const Outcome table = device->ReadTable(points);
        // Ctrl+C ends the run: a file without its table is not what the user stopped for.
        if (table.Exit == ExitInterrupted || CliDevice::Interrupted())
            return ExitInterrupted;
        if (!table.ok())
            Err(QCoreApplication::translate(
                "hartcli", "Калибровочная таблица не считана; файл будет сохранен без нее."));
    }
    QString error;
    if (!SaveSnapshot(path, SnapshotOfSession(device->Session(), context.Args.Note), &error)) {
        Err(QCoreApplication::translate("hartcli", "Не удалось записать файл %1: %2").arg(path, error));
        return ExitFile;
    }
    if (context.Human())
        Out(QCoreApplication::translate("hartcli", "Конфигурация сохранена в файл %1.").arg(path));
    return ExitOk;
}

int Diff(VerbContext& context, const QString& path, const Snapshot& file, CliDevice& device)
{
    const QVector<ValueDifference> differences = CompareWithSnapshot(device.Catalogue(), file);
    if (context.Args.Format == OutputFormat::Json) {
        QJsonArray rows;
        for (const ValueDifference& d : differences)
            rows.append(QJsonObject {{QStringLiteral("code"), d.Code}, {QStringLiteral("name"), d.Name},
                {QStringLiteral("group"), d.Group}, {QStringLiteral("device"), d.DeviceText},
                {QStringLiteral("file"), d.FileText}});
        Out(JsonText(QJsonObject {{QStringLiteral("file"), path}, {QStringLiteral("differences"), rows}}));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(
            {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("device"), QStringLiteral("file")}));
        for (const ValueDifference& d : differences)
            Out(CsvLine({QString::number(d.Code), d.Name, d.DeviceText, d.FileText}));
    } else if (differences.isEmpty()) {
        Out(QCoreApplication::translate("hartcli", "Значения устройства совпадают с файлом %1.").arg(path));
    } else {
        Out(QCoreApplication::translate("hartcli", "Код   %1  %2  %3")
                .arg(QCoreApplication::translate("hartcli", "Параметр"), -40)
                .arg(QCoreApplication::translate("hartcli", "В устройстве"), -16)
                .arg(QCoreApplication::translate("hartcli", "В файле")));
        for (const ValueDifference& d : differences)
            Out(QStringLiteral("%1  %2  %3  %4")
                    .arg(CodeText(d.Code))
                    .arg(d.Name, -40)
                    .arg(d.DeviceText, -16)
                    .arg(d.FileText));
    }
    return differences.isEmpty() ? ExitOk : ExitRefused;
}

int Restore(VerbContext& context, const QString& path, const Snapshot& file, CliDevice& device)
{
    const RestorePlan plan = PlanRestore(device.Catalogue(), file);
    // With --json or --csv standard output carries the result alone; the texts go to standard error.
    const auto say = [&context](const QString& line) { context.Human() ? Out(line) : Err(line); };
    if (plan.Rows.isEmpty()) {
        say(QCoreApplication::translate("hartcli", "Настраиваемые параметры устройства совпадают с файлом %1.")
                .arg(path));
        PrintWriteResult(context, device, {}, {}, Outcome {});
        return ExitOk;
    }
    // What would refuse the write is said before the question.
    for (const QString& line : {plan.AccessText, plan.LockText})
        if (!line.isEmpty())
            Err(line);
    QVector<Assignment> values;
    for (const RestoreRow& row : plan.Rows) {
        values.append({row.Code, row.Text});
        say(QCoreApplication::translate("hartcli", "%1  %2: %3 → %4%5")
                .arg(CodeText(row.Code), row.Name, device.Value(row.Code).Text, row.Text,
                    row.Exact ? QString() : QCoreApplication::translate("hartcli", " (приближенно)")));
    }
    if (!context.Confirmed(QCoreApplication::translate("hartcli", "Записать в устройство параметры из файла (%1)?")
                               .arg(values.size())))
        return context.UnconfirmedExit();
    QVector<Assignment> notWritten;
    const Outcome outcome = device.Write(values, &notWritten);
    for (const Assignment& a : notWritten)
        Err(QCoreApplication::translate("hartcli", "Не записан: %1 = %2").arg(CodeText(a.Code), a.Text));
    PrintWriteResult(context, device, values, notWritten, outcome);
    return context.Finish(outcome);
}

using VerbAgainstDevice = int (*)(VerbContext&, const QString& path, const Snapshot& file, CliDevice& device);

// Runs `verb` on the snapshot file and the device once the two are found to belong together.
int RunAgainstDevice(VerbContext& context, const QString& path, VerbAgainstDevice verb)
{
    int status = ExitOk;
    const std::optional<Snapshot> file = LoadFile(path, &status);
    if (!file)
        return status;
    const std::unique_ptr<CliDevice> device = ReadDevice(context, &status);
    if (!device)
        return status;
    if (!Compatible(context, *device, *file))
        return ExitRefused;
    return verb(context, path, *file, *device);
}

}   // namespace

int RunSnapshot(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    const QString verb = operands.value(0);
    if (operands.size() == 2 && verb == QLatin1String("save"))
        return Save(context, operands[1]);
    if (operands.size() == 2 && verb == QLatin1String("diff"))
        return RunAgainstDevice(context, operands[1], Diff);
    if (operands.size() == 2 && verb == QLatin1String("restore"))
        return RunAgainstDevice(context, operands[1], Restore);
    throw UsageError(QCoreApplication::translate("hartcli", "Использование: hartcli snapshot save|diff|restore ФАЙЛ."));
}

}   // namespace hart::cli

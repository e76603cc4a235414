// snapshot save / diff / restore: the device's configuration against a snapshot file, with the
// same core code as the window's device menu.
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "session/DeviceSession.h"
#include "snapshot/SessionSnapshot.h"
#include "snapshot/SnapshotCompare.h"
#include "snapshot/SnapshotJson.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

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
    const LoadedFile in = LoadOperand(path);
    if (!in.Ok()) {
        Err(in.Problem() + QLatin1Char('.'));
        *status = ExitFile;
        return std::nullopt;
    }
    QString error;
    std::optional<Snapshot> file = SnapshotFromJson(in.Bytes, &error);
    if (!file) {
        Err(QStringLiteral("%1: %2").arg(in.Path, error));
        *status = ExitFile;
    }
    return file;
}

// --tolerance: an absolute difference, in the parameter's own unit, that diff lets pass.
double ToleranceOf(const CliArguments& a)
{
    if (a.Tolerance.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(a.Tolerance, &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        throw UsageError(QCoreApplication::translate("hartcli", "--tolerance: «%1» — ожидается число не меньше 0.")
                             .arg(a.Tolerance));
    return value;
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

// The device's table when the file has one to compare with and the device keeps one; nullopt with
// the exit status when the read failed.
std::optional<QVector<TCalPoint>> ReadTableFor(const Snapshot& file, CliDevice& device, const VerbContext& context,
    int* status)
{
    *status = ExitOk;
    if (!file.CalTable || !HasCalTable(device.Catalogue()))
        return std::nullopt;
    QVector<TCalPoint> points;
    const Outcome outcome = device.ReadTable(points);
    if (!outcome.ok()) {
        Err(QCoreApplication::translate("hartcli", "Калибровочная таблица не считана."));
        *status = context.Finish(outcome);
        return std::nullopt;
    }
    return points;
}

int Save(VerbContext& context, const QString& path)
{
    // A file of an earlier visit is a record: it is replaced only when asked to.
    if (KeepsExistingRecord(context.Args, path) || !CheckWritable(path))
        return ExitFile;
    const bool toStdout = IsStandardStream(path);
    int status = ExitOk;
    auto device = ReadDevice(context, &status);
    if (!device)
        return status;
    // The gauge's table belongs to its configuration: a file without it is saved, but the run fails.
    int tableStatus = ExitOk;
    Outcome tableOutcome;
    if (device->IsOurGauge() && HasCalTable(device->Catalogue())) {
        QVector<TCalPoint> points;
        const Outcome table = device->ReadTable(points);
        // Ctrl+C ends the run: a file without its table is not what the user stopped for.
        if (table.Exit == ExitInterrupted || CliDevice::Interrupted())
            return ExitInterrupted;
        if (!table.ok()) {
            Err(QCoreApplication::translate(
                "hartcli", "Калибровочная таблица не считана; файл будет сохранен без нее."));
            tableStatus = context.Finish(table);
            tableOutcome = table;
        }
    }
    const Snapshot snapshot = SnapshotOfSession(device->Session(), context.Args.Note);
    QString error;
    if (toStdout) {
        // The snapshot itself is the data on standard output; what was done goes to standard error.
        Out(QString::fromUtf8(SnapshotToJson(snapshot)).trimmed());
    } else if (!SaveSnapshot(path, snapshot, &error)) {
        Err(QCoreApplication::translate("hartcli", "Не удалось записать файл %1: %2").arg(path, error));
        return ExitFile;
    }
    if (!toStdout)
        PrintResult(context, tableOutcome,
            QJsonObject {{QStringLiteral("file"), path}, {QStringLiteral("parameters"), int(snapshot.Entries.size())},
                {QStringLiteral("table"), snapshot.CalTable.has_value()}});
    if (tableStatus != ExitOk) {
        Err(toStdout
                ? QCoreApplication::translate(
                    "hartcli", "Конфигурация выведена на стандартный вывод без калибровочной таблицы.")
                : QCoreApplication::translate("hartcli", "Конфигурация сохранена в файл %1 без калибровочной таблицы.")
                      .arg(path));
        return tableStatus;
    }
    if (context.Human() && !toStdout)
        Out(QCoreApplication::translate("hartcli", "Конфигурация сохранена в файл %1.").arg(path));
    else if (toStdout && context.Human() && !context.Args.Quiet)
        Err(QCoreApplication::translate("hartcli", "Конфигурация выведена на стандартный вывод."));
    return ExitOk;
}

QString PointName(int index)
{
    return QCoreApplication::translate("hartcli", "Точка таблицы %1").arg(index + 1);
}

int Diff(VerbContext& context, const QString& path, const Snapshot& file, CliDevice& device)
{
    int status = ExitOk;
    const std::optional<QVector<TCalPoint>> table = ReadTableFor(file, device, context, &status);
    if (status != ExitOk)
        return status;
    const SnapshotComparison c = CompareSnapshot(device.Catalogue(), table,
        IdentityFromSession(device.Session().Identity()), file, ToleranceOf(context.Args));
    if (context.Args.Format == OutputFormat::Json) {
        QJsonArray rows, points, information;
        for (const ValueDifference& d : c.Differences)
            rows.append(QJsonObject {{QStringLiteral("code"), d.Code}, {QStringLiteral("name"), d.Name},
                {QStringLiteral("group"), d.Group}, {QStringLiteral("device"), d.DeviceText},
                {QStringLiteral("file"), d.FileText}, {QStringLiteral("device_bits"), qint64(d.DeviceBits)},
                {QStringLiteral("file_bits"), qint64(d.FileBits)}, {QStringLiteral("device_unit"), d.DeviceUnit},
                {QStringLiteral("file_unit"), d.FileUnit}});
        for (const TablePointDifference& p : c.Table)
            points.append(QJsonObject {{QStringLiteral("point"), p.Index + 1}, {QStringLiteral("device"), p.DeviceText},
                {QStringLiteral("file"), p.FileText}});
        for (const InformationRow& i : c.Information)
            information.append(QJsonObject {{QStringLiteral("name"), i.Name}, {QStringLiteral("device"), i.DeviceText},
                {QStringLiteral("file"), i.FileText}});
        QJsonObject root {{QStringLiteral("file"), path}, {QStringLiteral("differences"), rows},
            {QStringLiteral("table"), points}, {QStringLiteral("information"), information},
            {QStringLiteral("device_status"), context.StatusObject()}};
        if (!c.TableNote.isEmpty())
            root.insert(QStringLiteral("table_note"), c.TableNote);
        Out(JsonText(root));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(
            {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("device"), QStringLiteral("file")}));
        for (const ValueDifference& d : c.Differences)
            Out(CsvLine({QString::number(d.Code), d.Name, d.DeviceText, d.FileText}));
        for (const TablePointDifference& p : c.Table)
            Out(CsvLine({QString(), PointName(p.Index), p.DeviceText, p.FileText}));
    } else {
        if (!c.Differs()) {
            Out(QCoreApplication::translate("hartcli", "Значения устройства совпадают с файлом %1.").arg(path));
        } else {
            Out(QCoreApplication::translate("hartcli", "Код   %1  %2  %3")
                    .arg(QCoreApplication::translate("hartcli", "Параметр"), -40)
                    .arg(QCoreApplication::translate("hartcli", "В устройстве"), -16)
                    .arg(QCoreApplication::translate("hartcli", "В файле")));
            for (const ValueDifference& d : c.Differences)
                Out(QStringLiteral("%1  %2  %3  %4")
                        .arg(CodeText(d.Code))
                        .arg(d.Name, -40)
                        .arg(d.DeviceText, -16)
                        .arg(d.FileText));
            for (const TablePointDifference& p : c.Table)
                Out(QStringLiteral("      %1  %2  %3").arg(PointName(p.Index), -40).arg(p.DeviceText, -16).arg(p.FileText));
        }
        // State and identity change without anyone configuring anything: said, never a difference.
        if (!c.Information.isEmpty()) {
            Out(QCoreApplication::translate("hartcli", "Для сведения (не сравнивается):"));
            for (const InformationRow& i : c.Information)
                Out(QStringLiteral("      %1  %2  %3").arg(i.Name, -40).arg(i.DeviceText, -16).arg(i.FileText));
        }
    }
    if (!c.TableNote.isEmpty())
        Err(c.TableNote);
    return c.Differs() ? ExitRefused : ExitOk;
}

// --dry-run: the rows of a restore in the order they would be written, and nothing written.
void PrintRestorePlan(const VerbContext& context, const RestorePlan& plan)
{
    if (context.Args.Format == OutputFormat::Json) {
        QJsonArray rows;
        for (const RestoreRow& row : plan.Rows)
            rows.append(QJsonObject {{QStringLiteral("code"), row.Code}, {QStringLiteral("name"), row.Name},
                {QStringLiteral("device_text"), row.DeviceText}, {QStringLiteral("text"), row.Text},
                {QStringLiteral("value"), RawJson(row.FileValue)},
                {QStringLiteral("unit_code"),
                    row.UnitCode != EmptyUnitCode ? QJsonValue(row.UnitCode) : QJsonValue(QJsonValue::Null)}});
        QJsonObject result = OutcomeJson(Outcome {});
        result.insert(QStringLiteral("dry_run"), true);
        result.insert(QStringLiteral("plan"), rows);
        result.insert(QStringLiteral("table_points"), plan.Table ? QJsonValue(int(plan.Table->size())) : QJsonValue());
        result.insert(QStringLiteral("device_status"), context.StatusObject());
        Out(JsonText(result));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine(QStringList {"code", "name", "device_text", "text", "value", "unit_code"} + StatusCsvHeader()));
        for (const RestoreRow& row : plan.Rows)
            Out(CsvLine(
                QStringList {QString::number(row.Code), row.Name, row.DeviceText, row.Text, RawText(row.FileValue),
                    row.UnitCode != EmptyUnitCode ? QString::number(row.UnitCode) : QString()}
                + StatusCsvFields(*context.Seen)));
    } else {
        Out(QCoreApplication::translate(
            "hartcli", "Проверка без записи (--dry-run): в устройство ничего не записано."));
    }
}

int Restore(VerbContext& context, const QString& path, const Snapshot& file, CliDevice& device)
{
    int status = ExitOk;
    const std::optional<QVector<TCalPoint>> table = ReadTableFor(file, device, context, &status);
    if (status != ExitOk)
        return status;
    const RestorePlan plan = PlanRestore(device.Catalogue(), file, table);
    // With --json or --csv standard output carries the result alone; the texts go to standard error.
    const auto say = [&context](const QString& line) {
        if (context.Human())
            Out(line);
        else if (!context.Args.Quiet)
            Err(line);
    };
    if (plan.Empty()) {
        say(QCoreApplication::translate("hartcli", "Настраиваемые параметры устройства совпадают с файлом %1.")
                .arg(path));
        if (context.Args.DryRun)
            PrintRestorePlan(context, plan);
        else
            PrintWriteResult(context, device, {}, {}, Outcome {});
        return ExitOk;
    }
    // A file saved without its table leaves the device's table as it is: said, not passed over.
    if (!file.CalTable && HasCalTable(device.Catalogue()))
        Err(QCoreApplication::translate("hartcli", "В файле нет калибровочной таблицы; таблица устройства не записывается."));
    // What would refuse the write is said before the question.
    for (const QString& line : {plan.AccessText, plan.LockText})
        if (!line.isEmpty())
            Err(line);
    // The rows in the order they are written.
    for (const RestoreRow& row : plan.Rows)
        say(QCoreApplication::translate("hartcli", "%1  %2: %3 → %4").arg(CodeText(row.Code), row.Name, row.DeviceText, row.Text));
    if (plan.Table)
        say(QCoreApplication::translate("hartcli", "Калибровочная таблица: отличающихся точек %1; будет записана таблица из файла (%2 точек).")
                .arg(plan.TableDifferences)
                .arg(plan.Table->size()));
    if (context.Args.DryRun) {
        PrintRestorePlan(context, plan);
        return ExitOk;
    }
    if (!context.Confirmed(QCoreApplication::translate("hartcli", "Записать в устройство параметры из файла (%1)?")
                               .arg(plan.Rows.size() + (plan.Table ? 1 : 0))))
        return context.UnconfirmedExit();

    QVector<Assignment> values, notWritten;
    QVector<uint8_t> planned;
    // Writes `rows` by their bits and units; the rows the device did not take are noted.
    const auto write = [&](const QVector<RestoreRow>& rows, bool send) {
        Outcome outcome;
        QVector<int> done;
        if (send && !rows.isEmpty())
            outcome = device.WritePlan(WriteItemsOf(rows), &done);
        for (int i = 0; i < rows.size(); ++i) {
            values.append({rows[i].Code, rows[i].Text, QString()});
            planned.append(rows[i].Code);
            if (!send || !done.contains(i))
                notWritten.append(values.last());
        }
        return outcome;
    };
    const QVector<RestoreRow> first = plan.FirstRows();
    Outcome outcome = write(first, true);
    QVector<RestoreRow> later = plan.LaterRows();
    if (outcome.ok() && !first.isEmpty()) {
        // The units and modes are the file's now: read again, for the values the device converted.
        outcome = device.Read({});
        if (outcome.ok())
            later = PlanRestore(device.Catalogue(), file).LaterRows();
    }
    const Outcome values2 = write(later, outcome.ok());
    if (outcome.ok())
        outcome = values2;
    if (outcome.ok() && plan.Table)
        outcome = device.WriteTable(*plan.Table);

    // Every planned row read back: the verdict is what the device holds, not what it answered.
    QStringList mismatches;
    if (outcome.ok())
        outcome = device.Read({});
    if (outcome.ok()) {
        for (const ValueDifference& d : VerifyRestore(device.Catalogue(), file, planned))
            mismatches.append(MismatchLine(d));
        if (plan.Table) {
            QVector<TCalPoint> points;
            outcome = device.ReadTable(points);
            if (outcome.ok())
                for (const TablePointDifference& p : CompareTables(points, *plan.Table))
                    mismatches.append(QCoreApplication::translate("hartcli", "%1 не совпадает с файлом: в устройстве %2, в файле %3.")
                                          .arg(PointName(p.Index), p.DeviceText, p.FileText));
        }
    }
    for (const Assignment& a : notWritten)
        Err(QCoreApplication::translate("hartcli", "Не записан: %1 = %2").arg(CodeText(a.Code), a.Text));
    for (const QString& line : mismatches)
        Err(line);
    PrintWriteResult(context, device, values, notWritten, outcome);
    if (!outcome.ok())
        return context.Finish(outcome);
    if (!mismatches.isEmpty()) {
        Err(QCoreApplication::translate("hartcli", "Восстановление не удалось: устройство хранит не то, что записано."));
        return ExitRefused;
    }
    say(QCoreApplication::translate("hartcli", "Значения устройства считаны после записи и совпадают с файлом %1.").arg(path));
    return ExitOk;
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
    // A file of another kind of device is the wrong file for this command line, not a difference.
    if (!Compatible(context, *device, *file))
        return ExitUsage;
    return verb(context, path, *file, *device);
}

}   // namespace

int RunSnapshot(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    const QString verb = operands.value(0);
    if (context.Args.Has(QStringLiteral("--tolerance")) && verb != QLatin1String("diff"))
        throw UsageError(QCoreApplication::translate("hartcli", "--tolerance относится только к snapshot diff."));
    ToleranceOf(context.Args);   // a bad number is refused before the device is asked
    if (context.Args.DryRun && verb != QLatin1String("restore"))
        throw UsageError(QCoreApplication::translate("hartcli", "--dry-run относится к snapshot restore."));
    if (operands.size() == 2 && verb == QLatin1String("save")) {
        context.StdoutIsData = IsStandardStream(operands[1]);
        return Save(context, operands[1]);
    }
    if (operands.size() == 2 && verb == QLatin1String("diff"))
        return RunAgainstDevice(context, operands[1], Diff);
    if (operands.size() == 2 && verb == QLatin1String("restore"))
        return RunAgainstDevice(context, operands[1], Restore);
    throw UsageError(QCoreApplication::translate("hartcli", "Использование: hartcli snapshot save|diff|restore ФАЙЛ."));
}

}   // namespace hart::cli

// caltable read / write: the level gauge's calibration table from and to a file.
#include "cli/CalTableFile.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "caltable/CalLevelText.h"
#include "platform/CheckedSave.h"
#include "platform/GuardedLoad.h"
#include "session/DeviceFamily.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace hart::cli {

namespace {

constexpr int TableDeviceType = hart::GaugeDeviceType;

// The device on the line when it is one with a table; null with the exit status otherwise.
std::unique_ptr<CliDevice> FindGauge(const VerbContext& context, int* status)
{
    auto device = context.FindFamilyDevice(QStringLiteral("caltable"), status);
    if (!device)
        return nullptr;
    const int type = device->Summary().DeviceType();
    if (device->IsOurGauge())
        return device;
    Err(QCoreApplication::translate(
        "hartcli", "Калибровочная таблица есть только у устройства типа %1; у этого устройства тип %2.")
            .arg(TableDeviceType)
            .arg(type));
    *status = ExitUsage;
    return nullptr;
}

int ReadTable(VerbContext& context)
{
    // "-o -" is standard output: the table file's own format there.
    const bool toStdout = IsStandardStream(context.Args.OutputFile);
    const QString file = toStdout ? QString() : context.Args.OutputFile;
    context.StdoutIsData = toStdout;
    // A table of an earlier visit is a record: it is replaced only when asked to, before any exchange.
    if (!file.isEmpty() && (KeepsExistingRecord(context.Args, file) || !CheckWritable(file)))
        return ExitFile;
    int status = ExitOk;
    auto device = FindGauge(context, &status);
    if (!device)
        return status;
    QVector<TCalPoint> points;
    const Outcome outcome = device->ReadTable(points);
    if (!outcome.ok())
        return context.Finish(outcome);

    const Identity& id = device->Summary();
    const CalTableFile table {id.DeviceType(), id.SoftwareRevision(), id.Rows[8], points};
    const bool json = file.isEmpty() ? context.Args.Format == OutputFormat::Json
                                     : file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
    if (!file.isEmpty()) {
        QString reason;
        if (!SaveFileChecked(file, json ? CalTableJson(table) : CalTableCsv(points), &reason)) {
            Err(QCoreApplication::translate("hartcli", "Не удалось записать файл %1: %2").arg(file, reason));
            return ExitFile;
        }
        if (context.Human())
            Out(QCoreApplication::translate("hartcli", "Таблица (%1 точек) записана в %2.")
                    .arg(points.size())
                    .arg(file));
        PrintResult(context, outcome,
            QJsonObject {{QStringLiteral("file"), file}, {QStringLiteral("points"), int(points.size())}});
        return ExitOk;
    }
    if (context.Args.Format == OutputFormat::Human && !toStdout) {
        Out(QCoreApplication::translate("hartcli", "   №  Уровень  Код"));
        for (int i = 0; i < points.size(); ++i)
            Out(QStringLiteral("%1  %2  %3").arg(i + 1, 4).arg(CalLevelText(points[i].Level), 7).arg(points[i].Code));
    } else {
        const QByteArray bytes = json ? CalTableJson(table) : CalTableCsv(points);
        // The table as a result is one line of JSON like every other (--json-pretty indents it);
        // "-o -" gives the file itself.
        if (json && !toStdout)
            Out(JsonText(QJsonDocument::fromJson(bytes).object()));
        else
            Out(QString::fromUtf8(bytes).trimmed());
    }
    return ExitOk;
}

int WriteTable(VerbContext& context, const QString& file)
{
    // The file is read and checked whole before the line is touched.
    const LoadedFile in = LoadOperand(file);
    if (!in.Ok()) {
        Err(in.Problem());
        return ExitFile;
    }
    QString error;
    const std::optional<CalTableFile> table = ParseCalTable(in.Bytes, &error);
    if (!table) {
        Err(in.Path + QStringLiteral(": ") + error);
        return ExitFile;
    }
    int status = ExitOk;
    auto device = FindGauge(context, &status);
    if (!device)
        return status;
    const int type = device->Summary().DeviceType();
    if (table->DeviceType >= 0 && table->DeviceType != type) {
        Err(QCoreApplication::translate("hartcli", "%1: таблица устройства типа %2, а на линии устройство типа %3.")
                .arg(file)
                .arg(table->DeviceType)
                .arg(type));
        return ExitFile;
    }
    if (context.Args.DryRun) {
        // The table as it would be sent; the device keeps its own.
        if (context.Args.Format == OutputFormat::Human) {
            Out(QCoreApplication::translate(
                "hartcli", "Проверка без записи (--dry-run): была бы записана таблица из %1 точек.")
                    .arg(table->Points.size()));
            for (int i = 0; i < table->Points.size(); ++i)
                Out(QStringLiteral("%1  %2  %3")
                        .arg(i + 1, 4)
                        .arg(CalLevelText(table->Points[i].Level), 7)
                        .arg(table->Points[i].Code));
        } else {
            PrintResult(context, Outcome {},
                QJsonObject {{QStringLiteral("dry_run"), true}, {QStringLiteral("points"), int(table->Points.size())}});
        }
        return ExitOk;
    }
    if (!context.Confirmed(QCoreApplication::translate("hartcli", "Записать таблицу из %1 точек в устройство?")
                               .arg(table->Points.size())))
        return context.UnconfirmedExit();
    const Outcome outcome = device->WriteTable(table->Points);
    PrintResult(context, outcome, QJsonObject {{QStringLiteral("points"), int(table->Points.size())}});
    return context.Finish(outcome);
}

}   // namespace

int RunCalTable(VerbContext& context)
{
    const QStringList& operands = context.Args.Operands;
    if (operands.value(0) == QLatin1String("read") && operands.size() == 1) {
        if (context.Args.DryRun)
            throw UsageError(QCoreApplication::translate("hartcli", "--dry-run относится к caltable write."));
        return ReadTable(context);
    }
    if (operands.value(0) == QLatin1String("write") && operands.size() == 2) {
        if (context.Args.Has(QStringLiteral("-o")))
            throw UsageError(QCoreApplication::translate("hartcli", "-o относится к caltable read."));
        return WriteTable(context, operands[1]);
    }
    throw UsageError(QCoreApplication::translate(
        "hartcli", "Использование: hartcli caltable read [-o ФАЙЛ] | hartcli caltable write ФАЙЛ."));
}

}   // namespace hart::cli

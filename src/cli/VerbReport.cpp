// report: the service report from snapshot files, as HTML written here or as PDF through the
// hartreport helper, so hartcli itself needs no window system.
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "platform/CheckedSave.h"
#include "platform/InterfaceLanguage.h"
#include "snapshot/ReportHtml.h"
#include "snapshot/SnapshotJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

namespace hart::cli {

namespace {

std::optional<Snapshot> Load(const QString& path)
{
    const LoadedFile in = LoadOperand(path);
    if (!in.Ok()) {
        Err(in.Problem() + QLatin1Char('.'));
        return std::nullopt;
    }
    QString error;
    std::optional<Snapshot> file = SnapshotFromJson(in.Bytes, &error);
    if (!file)
        Err(QStringLiteral("%1: %2").arg(in.Path, error));
    return file;
}

bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return SaveFileChecked(path, bytes, error);
}

// The helper beside hartcli in the build folder, or where the package installs it
// (usr/libexec/hartconf, packaging/CMakeLists.txt), found from hartcli's own folder so that a copy
// under another prefix finds its own.
QString ReportHelper()
{
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString beside = programs.filePath(QStringLiteral("hartreport"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(programs.filePath(QStringLiteral("../libexec/hartconf/hartreport")));
}

// The PDF renderer needs Qt's GUI library; the helper links it.
bool WritePdf(const QString& html, const QString& path, QString* error)
{
    const QString helper = ReportHelper();
    if (!QFileInfo(helper).isExecutable()) {
        *error = QCoreApplication::translate("hartcli",
            "нет программы %1; сохраните отчет в .html или постройте PDF в окне hartconf (Устройство → Отчет…)")
                     .arg(helper);
        return false;
    }
    QTemporaryFile page(QDir::temp().filePath(QStringLiteral("hartreport-XXXXXX.html")));
    if (!page.open() || page.write(html.toUtf8()) < 0 || !page.flush()) {
        *error = page.errorString();
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));   // no window is shown
    p.setProcessEnvironment(env);
    // In hartcli's language: the helper's messages reach the user, and the PDF carries a title.
    const QString language = InterfaceLanguageFromEnvironment(LanguageFromArguments(QCoreApplication::arguments()));
    p.start(helper, {QStringLiteral("--lang"), language, page.fileName(), path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        *error = QCoreApplication::translate("hartcli", "%1 завершилась с ошибкой").arg(helper);
        return false;
    }
    return true;
}

}   // namespace

int RunReport(VerbContext& context)
{
    const CliArguments& a = context.Args;
    if (a.AsFound.isEmpty() || a.OutputFile.isEmpty() || !a.Operands.isEmpty())
        throw UsageError(QCoreApplication::translate(
            "hartcli", "Использование: hartcli report --as-found A.json [--as-left B.json] -o ОТЧЕТ.pdf|.html."));
    CheckOneStandardInput({a.AsFound, a.AsLeft});
    // "-o -": the HTML page on standard output.
    const bool toStdout = IsStandardStream(a.OutputFile);
    const QString suffix = QFileInfo(a.OutputFile).suffix().toLower();
    const bool pdf = suffix == QLatin1String("pdf");
    if (!toStdout && !pdf && suffix != QLatin1String("html") && suffix != QLatin1String("htm"))
        throw UsageError(QCoreApplication::translate("hartcli", "-o: имя отчета оканчивается на .pdf или .html."));
    // A report handed to a customer is a record: it is replaced only when asked to.
    // No frame is sent here: the writer itself says why a file cannot be made (hartreport for a PDF).
    if (KeepsExistingRecord(a, a.OutputFile))
        return ExitFile;

    ReportInput input;
    const std::optional<Snapshot> found = Load(a.AsFound);
    if (!found)
        return ExitFile;
    input.AsFound = *found;
    if (!a.AsLeft.isEmpty()) {
        input.AsLeft = Load(a.AsLeft);
        if (!input.AsLeft)
            return ExitFile;
    }
    // Two devices' snapshots make no as-found / as-left record of either, unless the user says so.
    const QString mismatch = ReportDeviceMismatch(input);
    if (!mismatch.isEmpty()) {
        Err(mismatch);
        if (!a.Has(QStringLiteral("--force"))) {
            Err(QCoreApplication::translate("hartcli", "Отчет о двух разных приборах строится только с --force."));
            return ExitUsage;
        }
    }
    input.Operator = a.Note;
    const QString html = BuildReportHtml(input);
    if (toStdout) {
        Out(html.trimmed());
        return ExitOk;
    }
    QString error;
    if (!(pdf ? WritePdf(html, a.OutputFile, &error) : WriteBytes(a.OutputFile, html.toUtf8(), &error))) {
        Err(QCoreApplication::translate("hartcli", "Отчет не записан в файл %1: %2").arg(a.OutputFile, error));
        return ExitFile;
    }
    if (context.Human())
        Out(QCoreApplication::translate("hartcli", "Отчет записан в файл %1.").arg(a.OutputFile));
    PrintResult(context, Outcome {},
        QJsonObject {{QStringLiteral("file"), a.OutputFile},
            {QStringLiteral("format"), pdf ? QStringLiteral("pdf") : QStringLiteral("html")},
            {QStringLiteral("as_left"), input.AsLeft.has_value()}});
    return ExitOk;
}

}   // namespace hart::cli

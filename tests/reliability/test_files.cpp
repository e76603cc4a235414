// Files under stress: a settings save that dies half-way, every kind of file the program writes
// meeting a full disk, settings and catalogues that are no regular files, and catalogues that are
// cut short, binary or huge.
#include "catalogue/IniFile.h"
#include "catalogue/clProperties.h"
#include "../dialogs/ModalWatcher.h"
#include "link/PcapngWriter.h"
#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "link/gui/TFCom.h"
#include "snapshot/CalTableCsv.h"
#include "snapshot/SnapshotJson.h"
#include "snapshot/gui/ReportPdf.h"
#include "trend/gui/TrendPanel.h"
#include "ui/gui/TFHART.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int KeptKeys = 40000;   // other content the settings writer must keep

// The child side of crashDuringSettingsSave: the process may not grow a file past `limit` bytes, so
// the kernel kills it (SIGXFSZ) in the middle of writing the settings.
int SaveWithSizeLimit(const QString& path, rlim_t limit)
{
    const rlimit r {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0)
        return 2;
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB1");
    port.StoreSettings(path);
    return 0;
}

// The child side of saveUnderFileSizeLimit: the same limit, but SIGXFSZ ignored, so the writes fail
// with EFBIG instead. Prints the error the user would see; 0 when the save reported it.
int SaveWithSizeLimitReported(const QString& path, rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0)
        return 2;
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB1");
    try {
        port.StoreSettings(path);
    } catch (const FileSaveError& e) {
        std::fputs(e.Text().toUtf8().constData(), stdout);
        return 0;
    }
    return 3;
}

bool WriteFileRaw(const char* path, const QByteArray& bytes)
{
    QFile f(QString::fromLocal8Bit(path));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// A tmpfs of its own needs a mount namespace: a user namespace where the kernel allows one, else root.
bool PrivateMountNamespace()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        return WriteFileRaw("/proc/self/setgroups", "deny")
            && WriteFileRaw("/proc/self/uid_map", QByteArray::number(0) + ' ' + QByteArray::number(uid) + " 1")
            && WriteFileRaw("/proc/self/gid_map", QByteArray::number(0) + ' ' + QByteArray::number(gid) + " 1");
    }
    return unshare(CLONE_NEWNS) == 0;
}

// The child side of saveOnFullDisk: mounts a small tmpfs on `folder` (seen only by this process),
// writes a settings file there, fills the rest, saves, and checks the old bytes itself.
// 77: no tmpfs could be mounted; 0: the old file is whole and the user was told.
int SaveOnFullTmpfs(const char* folder)
{
    // Before anything starts a thread: unshare refuses a user namespace to a threaded process.
    if (!PrivateMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("hart-full", folder, "tmpfs", 0, "size=64k,mode=0777") != 0) {
        std::printf("no tmpfs of its own can be mounted here (%s)", std::strerror(errno));
        return 77;
    }
    int argc = 1;
    char name[] = "test_files";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(folder) + QStringLiteral("/settings.ini");
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB0");
    port.StoreSettings(path);
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly))
        return 4;
    const QByteArray before = old.readAll();
    old.close();

    QFile filler(QString::fromLocal8Bit(folder) + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 5;
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) { }
    while (filler.write(block.left(1)) > 0) {   // the last bytes of the last page
    }
    filler.close();

    port.Port = QStringLiteral("/dev/ttyUSB1");
    QString error;
    try {
        port.StoreSettings(path);
    } catch (const FileSaveError& e) {
        error = e.Text();
    }
    std::fputs(error.toUtf8().constData(), stdout);
    QFile after(path);
    if (!after.open(QIODevice::ReadOnly) || after.readAll() != before)
        return 6;
    return error.isEmpty() ? 7 : 0;
}

// Fills the file system of `folder` to its last byte.
bool FillDisk(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) > 0) { }
    while (filler.write(block.left(1)) > 0) {   // the last bytes of the last page
    }
    return true;
}

// What hartcli said on standard error, with its exit status in front ("5: ...").
QString RunHartcli(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(HARTCLI_PATH), arguments);
    if (!cli.waitForFinished(60000))
        return QStringLiteral("hung");
    return QStringLiteral("%1: %2").arg(cli.exitCode()).arg(QString::fromUtf8(cli.readAllStandardError()));
}

// The text of the message box `action` shows, which is closed.
QString BoxText(const std::function<void()>& action)
{
    QString shown;
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->text();
        modal->close();
    });
    action();
    return shown;
}

// One save of each kind the program writes, to `path`: what it told the user.
QString SaveOfKind(const QString& kind, const QString& path, const QString& inputs)
{
    const QString found = inputs + QStringLiteral("/found.json");
    QString error;
    if (kind == QLatin1String("snapshot")) {
        Snapshot s;
        s.Taken = QDateTime::currentDateTime();
        SaveSnapshot(path, s, &error);
        return error;
    }
    // --force in hartcli's records: the replacement is asked for, so what is tried is the full disk.
    if (kind == QLatin1String("snapshot, hartcli"))
        return RunHartcli(
            {QStringLiteral("--demo"), QStringLiteral("snapshot"), QStringLiteral("save"), path, QStringLiteral("--force")});
    if (kind == QLatin1String("report HTML, hartcli") || kind == QLatin1String("report PDF, hartcli"))
        return RunHartcli({QStringLiteral("report"), QStringLiteral("--as-found"), found, QStringLiteral("-o"), path,
            QStringLiteral("--force")});
    if (kind == QLatin1String("report PDF")) {
        WriteReportPdf(QStringLiteral("<h1>Отчет</h1>"), path, &error);
        return error;
    }
    if (kind == QLatin1String("table CSV")) {
        SaveCalTableCsv(path, {{0.0f, 10}, {1.0f, 20}}, &error);
        return error;
    }
    if (kind == QLatin1String("table CSV, hartcli") || kind == QLatin1String("table JSON, hartcli"))
        return RunHartcli(
            {QStringLiteral("--demo"), QStringLiteral("caltable"), QStringLiteral("read"), QStringLiteral("-o"), path,
                QStringLiteral("--force")});
    if (kind == QLatin1String("trend CSV") || kind == QLatin1String("trend recording")) {
        TrendPanel panel;
        panel.AddRead(QDateTime::currentDateTime(), {{0, 0, QStringLiteral("Уровень"), QStringLiteral("м"), 1.5f}});
        return BoxText([&] {
            if (kind == QLatin1String("trend CSV"))
                panel.SaveTrend(path);
            else
                panel.StartRecording(path);
        });
    }
    if (kind == QLatin1String("trace")) {
        TraceEvent request;
        request.Bytes = QByteArray::fromHex("FFFFFFFFFF0280000082");
        hart::pcapng::Save(path, {request}, &error);
        return error;
    }
    if (kind == QLatin1String("trace, hartcli"))
        return RunHartcli({QStringLiteral("--demo"), QStringLiteral("identify"), QStringLiteral("--trace"), path});
    if (kind == QLatin1String("log")) {
        TFHART w(QStringList {QStringLiteral("hartconf")});
        w.AddLogLine(2, QStringLiteral("Строка журнала"));
        // The reason, which the window's message puts after the file's name.
        w.SaveLog(path, &error);
        return path + QStringLiteral(": ") + error;
    }
    return QStringLiteral("unknown kind ") + kind;
}

// The child side of everyKindOnFullDisk: like SaveOnFullTmpfs, for the save of one kind. Prints
// what the user was told; 0 when the old file is whole.
int SaveKindOnFullTmpfs(int argc, char** argv)
{
    const char* folder = argv[2];
    if (!PrivateMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("hart-full", folder, "tmpfs", 0, "size=64k,mode=0777") != 0) {
        std::printf("no tmpfs of its own can be mounted here (%s)", std::strerror(errno));
        return 77;
    }
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLocal8Bit(argv[4]);
    const QByteArray before("a good file from an earlier save\n");
    if (!WriteFileRaw(QFile::encodeName(path).constData(), before) || !FillDisk(QString::fromLocal8Bit(folder)))
        return 4;
    const QString shown = SaveOfKind(QString::fromUtf8(argv[3]), path, QString::fromLocal8Bit(argv[5]));
    std::fputs(shown.toUtf8().constData(), stdout);
    QFile after(path);
    if (!after.open(QIODevice::ReadOnly) || after.readAll() != before)
        return 6;
    return 0;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray shippedCatalogue()
{
    return readAll(QStringLiteral(HART_TEST_SOURCE_DIR "/../../data/10-3.ini"));
}

// A settings save in a child of this program under a file-size limit, and how it ended.
struct LimitedSave {
    QByteArray before;   // the settings file before the child saved it
    QString ending;   // "killed", "exit N", or "hung"
    QString shown;   // what the child printed
};

// Writes a settings file at `path` with `keptKeys` keys of another section and a port, then has the
// child (its `mode` of main) save it while the child may not grow a file past `share` of its size,
// less one byte.
LimitedSave SaveInLimitedChild(const QString& mode, const QString& path, int keptKeys, double share)
{
    QByteArray kept("[Kept]\n");
    for (int k = 0; k < keptKeys; ++k)
        kept += QStringLiteral("Key%1=value %1\n").arg(k).toUtf8();
    writeBytes(path, kept);
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB0");
    port.StoreSettings(path);
    LimitedSave save;
    save.before = readAll(path);

    QProcess child;
    const qint64 limit = qMax<qint64>(0, qint64(double(save.before.size()) * share) - 1);
    child.start(QCoreApplication::applicationFilePath(), {mode, path, QString::number(limit)});
    if (!child.waitForFinished(30000))
        save.ending = QStringLiteral("hung");
    else if (child.exitStatus() == QProcess::CrashExit)
        save.ending = QStringLiteral("killed");
    else
        save.ending = QStringLiteral("exit %1").arg(child.exitCode());
    save.shown = QString::fromUtf8(child.readAllStandardOutput());
    return save;
}

}   // namespace

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void crashDuringSettingsSave_data();
    void crashDuringSettingsSave();
    void saveUnderFileSizeLimit_data();
    void saveUnderFileSizeLimit();
    void saveOnFullDisk();
    void everyKindOnFullDisk_data();
    void everyKindOnFullDisk();
    void notRegularSettings_data();
    void notRegularSettings();
    void notRegularCatalogue_data();
    void notRegularCatalogue();
    void startsWithDefaultsAndARedLine_data();
    void startsWithDefaultsAndARedLine();
    void portDialogShowsAFailedSave_data();
    void portDialogShowsAFailedSave();
    void repeatedByteOrderMark_data();
    void repeatedByteOrderMark();
    void truncatedCatalogue_data();
    void truncatedCatalogue();
    void hugeCatalogue_data();
    void hugeCatalogue();

private:
    QTemporaryDir dir_;
};

namespace {

// Kinds of path that are no regular file; `make` puts one at the path, false when it could not.
using MakePath = std::function<bool(const QString& path)>;

void addNotRegularRows()
{
    QTest::addColumn<MakePath>("make");
    QTest::addColumn<QString>("problem");   // end of the red line's first half
    const QString notRegular = QStringLiteral("не является обычным файлом");
    QTest::newRow("link to /dev/zero") << MakePath([](const QString& p) {
        return QFile::link(QStringLiteral("/dev/zero"), p);
    }) << notRegular;
    QTest::newRow("FIFO") << MakePath([](const QString& p) {
        return mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
    }) << notRegular;
    QTest::newRow("link to a FIFO") << MakePath([](const QString& p) {
        return mkfifo(QFile::encodeName(p + QStringLiteral(".fifo")).constData(), 0600) == 0
            && QFile::link(p + QStringLiteral(".fifo"), p);
    }) << notRegular;
    QTest::newRow("folder") << MakePath([](const QString& p) { return QDir().mkdir(p); }) << notRegular;
    // Sparse: the size counts, not the blocks on disk.
    QTest::newRow("above the size limit") << MakePath([](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("[ComPort]\nPort=/dev/ttyS7\n") > 0
            && f.resize(IniFile::MaxFileSize + 1);
    }) << QStringLiteral("больше 4 МБ");
}

QString Describe(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1 %2 %3 %4").arg(info.isSymLink()).arg(info.isDir()).arg(info.isFile()).arg(info.size());
}

}   // namespace

void TestFiles::crashDuringSettingsSave_data()
{
    QTest::addColumn<double>("share");   // of the file written before the crash
    QTest::newRow("first byte") << 0.0;
    QTest::newRow("half-way") << 0.5;
    QTest::newRow("last byte") << 1.0;
}

void TestFiles::crashDuringSettingsSave()
{
    QFETCH(double, share);
    const QString path = dir_.filePath(QStringLiteral("settings.ini"));
    const LimitedSave save = SaveInLimitedChild(QStringLiteral("--save-limited"), path, KeptKeys, share);
    QCOMPARE(save.ending, QStringLiteral("killed"));
    QCOMPARE(readAll(path), save.before);

    // The next save goes through as usual.
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB1");
    port.StoreSettings(path);
    const IniFile ini(path);
    QCOMPARE(
        ini.ReadString(QStringLiteral("ComPort"), QStringLiteral("Port"), QString()), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(ini.ReadString(QStringLiteral("Kept"), QStringLiteral("Key%1").arg(KeptKeys - 1), QString()),
        QStringLiteral("value %1").arg(KeptKeys - 1));
}

void TestFiles::saveUnderFileSizeLimit_data()
{
    QTest::addColumn<int>("keptKeys");   // other content in the file
    QTest::addColumn<double>("share");   // of the file the limit lets through
    // A settings file of a few lines never leaves the write buffer before the final flush.
    QTest::newRow("small file, nothing written") << 0 << 0.0;
    QTest::newRow("small file, half written") << 0 << 0.5;
    QTest::newRow("small file, all but the last byte") << 0 << 1.0;
    QTest::newRow("large file, half written") << KeptKeys << 0.5;
}

void TestFiles::saveUnderFileSizeLimit()
{
    QFETCH(int, keptKeys);
    QFETCH(double, share);
    const QString path = dir_.filePath(QStringLiteral("limited.ini"));
    const LimitedSave save = SaveInLimitedChild(QStringLiteral("--save-limited-reported"), path, keptKeys, share);
    QCOMPARE(save.ending, QStringLiteral("exit 0"));   // exit 3: the save claimed success
    QCOMPARE(readAll(path), save.before);
    QCOMPARE(save.shown,
        QStringLiteral("Не удалось записать файл %1: превышен допустимый размер файла. Прежний файл не изменён.")
            .arg(path));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("limited.ini.*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestFiles::saveOnFullDisk()
{
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-on-full-tmpfs"), mountPoint.path()});
    QVERIFY(child.waitForFinished(30000));
    const QString shown = QString::fromUtf8(child.readAllStandardOutput());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 77)
        QSKIP(qPrintable(shown));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(shown)));
    QCOMPARE(shown,
        QStringLiteral("Не удалось записать файл %1/settings.ini: на диске нет места. Прежний файл не изменён.")
            .arg(mountPoint.path()));
}

void TestFiles::everyKindOnFullDisk_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");   // how the user hears of it: hartcli's status, or nothing
    const QString inWindow;
    const QString exitFile = QStringLiteral("5: ");
    QTest::newRow("snapshot") << "config.json" << inWindow;
    QTest::newRow("snapshot, hartcli") << "config.json" << exitFile;
    QTest::newRow("report HTML, hartcli") << "report.html" << exitFile;
    QTest::newRow("report PDF") << "report.pdf" << inWindow;
    QTest::newRow("report PDF, hartcli") << "report.pdf" << exitFile;
    QTest::newRow("table CSV") << "caltable.csv" << inWindow;
    QTest::newRow("table CSV, hartcli") << "caltable.csv" << exitFile;
    QTest::newRow("table JSON, hartcli") << "caltable.json" << exitFile;
    QTest::newRow("trend CSV") << "trend.csv" << inWindow;
    QTest::newRow("trend recording") << "trend.csv" << inWindow;
    QTest::newRow("trace") << "run.pcapng" << inWindow;
    QTest::newRow("trace, hartcli") << "run.pcapng" << exitFile;
    QTest::newRow("log") << "hartconf.log" << inWindow;
}

void TestFiles::everyKindOnFullDisk()
{
    QFETCH(QString, file);
    QFETCH(QString, told);
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    Snapshot found;
    found.Taken = QDateTime::currentDateTime();
    QString error;
    QVERIFY2(SaveSnapshot(dir_.filePath(QStringLiteral("found.json")), found, &error), qPrintable(error));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--save-kind-on-full-tmpfs"), mountPoint.path(), QString::fromUtf8(QTest::currentDataTag()),
            file, dir_.path()});
    QVERIFY(child.waitForFinished(90000));
    const QString shown = QString::fromUtf8(child.readAllStandardOutput());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 77)
        QSKIP(qPrintable(shown));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(shown)));
    QVERIFY2(shown.startsWith(told), qPrintable(shown));
    QVERIFY2(shown.contains(mountPoint.filePath(file) + QStringLiteral(": на диске нет места")), qPrintable(shown));
}

void TestFiles::notRegularSettings_data()
{
    addNotRegularRows();
}

void TestFiles::notRegularSettings()
{
    QFETCH(MakePath, make);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QVERIFY(make(path));
    const QString made = Describe(path);

    TComPort port;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(port.LoadSettings(path), QStringLiteral("Файл %1 %2").arg(path, problem));
    QVERIFY(timer.elapsed() < 5000);   // a FIFO did not wait for a writer
    const TComPort fresh;
    QCOMPARE(port.Port, fresh.Port);
    QCOMPARE(port.BaudRate, fresh.BaudRate);
    QCOMPARE(port.DataBits, fresh.DataBits);

    // What was never read is never replaced: the save says so and leaves it as it was.
    port.Port = QStringLiteral("/dev/ttyUSB2");
    try {
        port.StoreSettings(path);
        QFAIL("the save went through");
    } catch (const FileSaveError& e) {
        QCOMPARE(e.Text(), QStringLiteral("Файл %1 %2; он не перезаписан.").arg(path, problem));
    }
    QCOMPARE(Describe(path), made);
}

void TestFiles::notRegularCatalogue_data()
{
    addNotRegularRows();
}

void TestFiles::notRegularCatalogue()
{
    QFETCH(MakePath, make);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString general = dir.filePath(QStringLiteral("param.ini"));
    const QString device = dir.filePath(QStringLiteral("10-3.ini"));
    SetCatalogueFolderOverride(dir.path());

    // The general catalogue itself: nothing to fall back on.
    QVERIFY(make(general));
    {
        const clProperties catalogue(general);
        QCOMPARE(catalogue.Count(), 0);
        QCOMPARE(catalogue.LoadedPath(), QString());
        QCOMPARE(catalogue.LoadError(), QStringLiteral("Файл %1 %2; каталог параметров пуст.").arg(general, problem));
    }

    // A device catalogue: the general one stands in, and the line names both.
    QVERIFY(make(device));
    QVERIFY(QFile::remove(general) || QDir(general).removeRecursively());
    writeBytes(general, shippedCatalogue());
    {
        const clProperties catalogue(device);
        QCOMPARE(catalogue.Count(), 27);
        QCOMPARE(catalogue.LoadedPath(), general);
        QCOMPARE(catalogue.LoadError(),
            QStringLiteral("Файл %1 %2; используется каталог %3.").arg(device, problem, general));
    }
    SetCatalogueFolderOverride(QString());
}

void TestFiles::startsWithDefaultsAndARedLine_data()
{
    QTest::addColumn<QString>("settings");   // what data/settings.ini is
    QTest::addColumn<QString>("catalogue");   // what data/param.ini is
    QTest::addColumn<QStringList>("redLines");
    QTest::newRow("settings a link to /dev/zero")
        << "zero"
        << "file"
        << QStringList {"Файл data/settings.ini не является обычным файлом; используются параметры по умолчанию."};
    QTest::newRow("settings a FIFO")
        << "fifo"
        << "file"
        << QStringList {"Файл data/settings.ini не является обычным файлом; используются параметры по умолчанию."};
    QTest::newRow("catalogue a FIFO too")
        << "fifo"
        << "fifo"
        << QStringList {"Файл data/settings.ini не является обычным файлом; используются параметры по умолчанию.",
               "Файл %1/param.ini не является обычным файлом; каталог параметров пуст."};
    QTest::newRow("both regular") << "file"
                                  << "file" << QStringList {};
}

void TestFiles::startsWithDefaultsAndARedLine()
{
    QFETCH(QString, settings);
    QFETCH(QString, catalogue);
    QFETCH(QStringList, redLines);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("data")));
    const QString data = work.filePath(QStringLiteral("data"));
    const auto place = [&](const QString& kind, const QString& path, const QByteArray& content) {
        if (kind == QLatin1String("zero"))
            return QFile::link(QStringLiteral("/dev/zero"), path);
        if (kind == QLatin1String("fifo"))
            return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    };
    QVERIFY(place(settings, data + QStringLiteral("/settings.ini"), "[ComPort]\nPort=/dev/ttyS5\n"));
    QVERIFY(place(catalogue, data + QStringLiteral("/param.ini"), shippedCatalogue()));
    SetSettingsFileOverride(data + QStringLiteral("/settings.ini"));
    SetCatalogueFolderOverride(data);
    {
        TFHART w(QStringList {QStringLiteral("hartconf")});
        QStringList red;
        for (QTextBlock b = w.RELog->document()->begin(); b.isValid(); b = b.next()) {
            if (b.text().isEmpty())
                continue;
            QVERIFY(b.begin() != b.end());
            if (b.begin().fragment().charFormat().foreground().color() == QColor(255, 0, 0))
                red << b.text().mid(b.text().indexOf(QStringLiteral(" - ")) + 3);
        }
        for (QString& line : redLines)
            line.replace(QStringLiteral("%1"), data).replace(QStringLiteral("data/settings.ini"), SettingsFilePath());
        QCOMPARE(red, redLines);
        QCOMPARE(w.ComPort().Port, settings == QLatin1String("file") ? QStringLiteral("/dev/ttyS5") : TComPort().Port);
        QCOMPARE(w.Catalogue().Count(), catalogue == QLatin1String("file") ? 27 : 0);
    }
    SetCatalogueFolderOverride(QString());
    SetSettingsFileOverride(QString());
}

void TestFiles::portDialogShowsAFailedSave_data()
{
    QTest::addColumn<bool>("fifo");   // else a regular file under a file-size limit of 0
    QTest::addColumn<QString>("reason");
    QTest::newRow("settings a FIFO") << true << "Файл data/settings.ini не является обычным файлом; он не перезаписан.";
    QTest::newRow("no room for the file")
        << false
        << "Не удалось записать файл data/settings.ini: превышен допустимый размер файла. Прежний файл не изменён.";
}

void TestFiles::portDialogShowsAFailedSave()
{
    QFETCH(bool, fifo);
    QFETCH(QString, reason);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("data")));
    const QString path = work.filePath(QStringLiteral("data/settings.ini"));
    const QByteArray old("[ComPort]\nPort=/dev/ttyS5\n");
    if (fifo)
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
        writeBytes(path, old);
    SetSettingsFileOverride(path);

    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalWatcher watcher([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            icon = box->icon();
        }
        modal->close();
    });
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    {
        TFCom form;
        form.show();
        const rlimit none {0, saved.rlim_max};
        if (!fifo)
            QVERIFY(setrlimit(RLIMIT_FSIZE, &none) == 0);
        form.accept();   // "ОК" stores
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    std::signal(SIGXFSZ, oldHandler);
    SetSettingsFileOverride(QString());

    QCOMPARE(watcher.Seen(), 1);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(shown,
        QStringLiteral("Настройки порта не сохранены.\n") + reason.replace(QStringLiteral("data/settings.ini"), path));
    if (fifo)
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    else
        QCOMPARE(readAll(path), old);
}

void TestFiles::repeatedByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("\uFEFF\uFEFF[ComPort]\r\nPort=/dev/ttyS3\r\n");
    QTest::newRow("UTF-8") << text.toUtf8();
    QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16") << utf16;
}

void TestFiles::repeatedByteOrderMark()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir_.filePath(QStringLiteral("marks.ini"));
    writeBytes(path, bytes);
    TComPort port;
    port.LoadSettings(path);
    QCOMPARE(port.Port, QStringLiteral("/dev/ttyS3"));
    port.Port = QStringLiteral("/dev/ttyUSB1");
    port.StoreSettings(path);
    TComPort again;
    again.LoadSettings(path);
    QCOMPARE(again.Port, QStringLiteral("/dev/ttyUSB1"));
}

void TestFiles::truncatedCatalogue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("units");
    const QByteArray whole = shippedCatalogue();
    const auto at = [&](const char* text) { return int(whole.indexOf(text)); };
    QVERIFY(at("Property5=") > 0 && at("[Lists]") > 0 && at("Unit3=") > 0);
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("inside the header") << whole.left(at("[Properties]") + 5) << 0 << 0;
    QTest::newRow("at a line end") << whole.left(at("Property5=")) << 4 << 0;
    QTest::newRow("inside a number") << whole.left(at("Property5=") + 11) << 4 << 0;
    // Cut inside a two-byte letter: no longer UTF-8, read as the Windows code page, same entries.
    const int letter = at("Property5=4;float32;") + int(qstrlen("Property5=4;float32;")) + 1;
    QTest::newRow("inside a letter") << whole.left(letter) << 4 << 0;
    QTest::newRow("before its semicolon") << whole.left(at("Property6=") - 2) << 4 << 0;
    QTest::newRow("inside the units") << whole.left(at("Unit3=") + 3) << 27 << 2;
    QTest::newRow("whole") << whole << 27 << 11;
}

void TestFiles::truncatedCatalogue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(int, units);
    const QString path = dir_.filePath(QStringLiteral("cut.ini"));
    writeBytes(path, bytes);
    const clProperties catalogue(path);
    QCOMPARE(catalogue.LoadError(), QString());
    QCOMPARE(catalogue.Count(), entries);
    QCOMPARE(UnitTable().size(), units);
}

void TestFiles::hugeCatalogue_data()
{
    constexpr int Limit = int(IniFile::MaxFileSize);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");   // -1: empty with a load error
    QTest::addColumn<int>("units");

    QByteArray many("[Properties]\r\n");
    int n = 0;
    while (many.size() < Limit - 200)
        many += (++n, QStringLiteral("Property%1=%2;float32;Параметр %1;P%1;45;%3;\r\n").arg(n).arg(n % 256).arg(n % 5))
                    .toUtf8();
    many += "[Lists]\r\nProperty1=7;45=м,49=мм;\r\n[Units]\r\nUnit1=45;м;\r\n";
    QTest::newRow("entries up to the size limit") << many << n << 1;

    const QByteArray longLine
        = "[Properties]\nProperty1=1;long;" + QByteArray(Limit - 100, 'x') + ";D;250;1;\n[Units]\nUnit1=250;;\n";
    QTest::newRow("one line up to the size limit") << longLine << 0 << 1;   // cut at 2047 characters: too few fields

    QByteArray noise(Limit, Qt::Uninitialized);
    QRandomGenerator rng(8);
    rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("binary") << noise << 0 << 0;

    // Binary after a valid head: the head's entries stand; the noise holds no section of ours.
    const QByteArray head = shippedCatalogue().left(shippedCatalogue().indexOf("Property12="));
    QTest::newRow("valid head, binary tail") << head + noise.left(Limit - head.size()) << 11 << 0;

    QByteArray badNumber = many;
    badNumber.replace("Property7=7;", "Property7=z;");
    QTest::newRow("bad number among many") << badNumber << -1 << 0;

    QTest::newRow("one byte above the size limit") << many + QByteArray(Limit + 1 - many.size(), '\n') << -1 << 0;
}

void TestFiles::hugeCatalogue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(int, units);
    const QString path = dir_.filePath(QStringLiteral("huge.ini"));
    writeBytes(path, bytes);
    SetCatalogueFolderOverride(dir_.path());   // no general catalogue to fall back on
    QElapsedTimer timer;
    timer.start();
    const clProperties catalogue(path);
    qInfo("%s: loaded in %lld ms", QTest::currentDataTag(), timer.elapsed());
    SetCatalogueFolderOverride(QString());
    if (entries < 0) {
        QVERIFY(!catalogue.LoadError().isEmpty());
        QCOMPARE(catalogue.Count(), 0);
    } else {
        QCOMPARE(catalogue.LoadError(), QString());
        QCOMPARE(catalogue.Count(), entries);
    }
    QCOMPARE(UnitTable().size(), units);
}

int main(int argc, char** argv)
{
    if (argc == 6 && qstrcmp(argv[1], "--save-kind-on-full-tmpfs") == 0)
        return SaveKindOnFullTmpfs(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--save-on-full-tmpfs") == 0)
        return SaveOnFullTmpfs(argv[2]);
    if (argc == 4 && qstrcmp(argv[1], "--save-limited") == 0) {
        QCoreApplication app(argc, argv);
        return SaveWithSizeLimit(QString::fromLocal8Bit(argv[2]), rlim_t(QByteArray(argv[3]).toLongLong()));
    }
    if (argc == 4 && qstrcmp(argv[1], "--save-limited-reported") == 0) {
        QCoreApplication app(argc, argv);
        return SaveWithSizeLimitReported(QString::fromLocal8Bit(argv[2]), rlim_t(QByteArray(argv[3]).toLongLong()));
    }
    QApplication app(argc, argv);
    TestFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_files.moc"

// The checked save and the guarded load on their own: what a replaced file keeps, what is never
// replaced, and what a recording leaves on disk while it runs, after a failure and after its end.
#include "platform/CheckedSave.h"
#include "platform/GuardedLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Everything in the folder but `kept`: what a save left behind.
QStringList Others(const QTemporaryDir& dir, const QStringList& kept)
{
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& k : kept)
        names.removeAll(k);
    return names;
}

}   // namespace

class TestCheckedSave : public QObject {
    Q_OBJECT
private slots:
    void replacesKeepingPermissions();
    void writesThroughALink();
    void refusedTargets_data();
    void refusedTargets();
    void recordingIsOnDiskWhileItRuns();
    void failedRecordingPutsTheOldFileBack();
    void loadCapsWhatItReads_data();
    void loadCapsWhatItReads();
};

void TestCheckedSave::replacesKeepingPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.csv");
    QVERIFY(WriteAll(path, "old"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QString reason;
    QVERIFY2(SaveFileChecked(path, "new", &reason), qPrintable(reason));
    QCOMPARE(ReadAll(path), QByteArray("new"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(Others(dir, {"a.csv"}), QStringList());
}

void TestCheckedSave::writesThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(WriteAll(dir.filePath("target.json"), "old"));
    QVERIFY(QFile::link(dir.filePath("target.json"), dir.filePath("link.json")));
    QString reason;
    QVERIFY2(SaveFileChecked(dir.filePath("link.json"), "new", &reason), qPrintable(reason));
    QVERIFY(QFileInfo(dir.filePath("link.json")).isSymLink());
    QCOMPARE(ReadAll(dir.filePath("target.json")), QByteArray("new"));
}

void TestCheckedSave::refusedTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << int(SaveStep::Create) << "это не обычный файл";
    QTest::newRow("folder") << "folder" << int(SaveStep::Create) << "это не обычный файл";
    QTest::newRow("no such folder") << "absent" << int(SaveStep::Create) << QString::fromLocal8Bit(strerror(ENOENT));
    // The file-size limit of a process: the same refusal as a full disk, with its own reason.
    QTest::newRow("size limit") << "limit" << int(SaveStep::Write) << "превышен допустимый размер файла";
}

void TestCheckedSave::refusedTargets()
{
    QFETCH(QString, kind);
    QFETCH(int, step);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("out.pdf");
    if (kind == QLatin1String("fifo"))
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("absent"))
        path = dir.filePath("absent/out.pdf");
    else
        QVERIFY(WriteAll(path, "old"));

    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit tiny {2, saved.rlim_max};
    if (kind == QLatin1String("limit"))
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tiny) == 0);
    CheckedSave file(path);
    const bool done = file.Open() && file.Write("more than two bytes") && file.Commit();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!done);
    QCOMPARE(int(file.FailedStep()), step);
    QCOMPARE(file.Reason(), reason);
    QCOMPARE(file.ErrorText(), QStringLiteral("Не удалось записать файл %1: %2. Прежний файл не изменён.").arg(path, reason));
    if (kind == QLatin1String("limit"))
        QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(Others(dir, {"out.pdf"}), QStringList());
}

void TestCheckedSave::recordingIsOnDiskWhileItRuns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("trend.csv");
    QVERIFY(WriteAll(path, "old recording\n"));
    {
        CheckedSave file(path, CheckedSave::Mode::Recording);
        QVERIFY(file.Open());
        QVERIFY(file.Write("line 1\n"));
        // What a crash now would leave: the new lines at the path, the old file beside it.
        QCOMPARE(ReadAll(path), QByteArray("line 1\n"));
        const QStringList aside = Others(dir, {"trend.csv"});
        QCOMPARE(aside.size(), 1);
        QVERIFY(aside.first().startsWith(QStringLiteral("trend.csv.")));
        QCOMPARE(ReadAll(dir.filePath(aside.first())), QByteArray("old recording\n"));
        QVERIFY(file.Write("line 2\n"));
        QVERIFY2(file.Commit(), qPrintable(file.Reason()));
    }
    QCOMPARE(ReadAll(path), QByteArray("line 1\nline 2\n"));
    QCOMPARE(Others(dir, {"trend.csv"}), QStringList());
}

void TestCheckedSave::failedRecordingPutsTheOldFileBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("trend.csv");
    QVERIFY(WriteAll(path, "old recording\n"));
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    CheckedSave file(path, CheckedSave::Mode::Recording);
    QVERIFY(file.Open());
    QVERIFY(file.Write("line 1\n"));
    const rlimit reached {7, saved.rlim_max};
    QVERIFY(setrlimit(RLIMIT_FSIZE, &reached) == 0);
    const bool written = file.Write("line 2\n");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!written);
    QCOMPARE(file.Reason(), QStringLiteral("превышен допустимый размер файла"));
    QVERIFY(!file.IsOpen());
    QCOMPARE(ReadAll(path), QByteArray("old recording\n"));
    QCOMPARE(Others(dir, {"trend.csv"}), QStringList());
}

void TestCheckedSave::loadCapsWhatItReads_data()
{
    QTest::addColumn<QString>("path");   // "%dir/..." for a file the test writes
    QTest::addColumn<qint64>("size");   // of that file; -1: none written
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("state");
    using S = LoadedFile::State;
    QTest::newRow("at the limit") << "%dir/f" << qint64(1000) << qint64(1000) << int(S::Read);
    QTest::newRow("above it") << "%dir/f" << qint64(1001) << qint64(1000) << int(S::TooLarge);
    QTest::newRow("empty") << "%dir/f" << qint64(0) << qint64(1000) << int(S::Read);
    // No size given, more bytes than the limit all the same.
    QTest::newRow("a /proc file") << "/proc/self/maps" << qint64(-1) << qint64(16) << int(S::TooLarge);
    QTest::newRow("a device") << "/dev/zero" << qint64(-1) << qint64(16) << int(S::NotRegular);
    QTest::newRow("nothing there") << "%dir/none" << qint64(-1) << qint64(16) << int(S::Missing);
}

void TestCheckedSave::loadCapsWhatItReads()
{
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(int, state);
    QTemporaryDir dir;
    path.replace(QStringLiteral("%dir"), dir.path());
    if (size >= 0)
        QVERIFY(WriteAll(path, QByteArray(int(size), 'x')));
    const LoadedFile loaded = GuardedLoad(path, limit);
    QCOMPARE(int(loaded.Status), state);
    QCOMPARE(loaded.Bytes.size(), state == int(LoadedFile::State::Read) ? size : 0);
    QCOMPARE(loaded.Problem().isEmpty(), loaded.Ok());
    if (!loaded.Ok())
        QVERIFY2(loaded.Problem().contains(path), qPrintable(loaded.Problem()));
}

QTEST_GUILESS_MAIN(TestCheckedSave)
#include "test_checked_save.moc"

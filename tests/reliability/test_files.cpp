// Files under stress: a settings save that dies half-way, and catalogues that are cut short, binary or huge.
#include "catalogue/IniFile.h"
#include "catalogue/clProperties.h"
#include "link/TComPort.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>

namespace {

constexpr int KeptKeys = 40000;   // other content the settings writer must keep

// The child side of crashDuringSettingsSave: the process may not grow a file past `limit` bytes, so
// the kernel kills it (SIGXFSZ) in the middle of writing the settings.
int SaveWithSizeLimit(const QString& path, rlim_t limit)
{
    const rlimit r{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &r) != 0)
        return 2;
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB1");
    port.StoreSettings(path);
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

QByteArray shippedCatalogue() { return readAll(QStringLiteral(HART_TEST_SOURCE_DIR "/../../data/10-3.ini")); }

} // namespace

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void crashDuringSettingsSave_data();
    void crashDuringSettingsSave();
    void repeatedByteOrderMark_data();
    void repeatedByteOrderMark();
    void truncatedCatalogue_data();
    void truncatedCatalogue();
    void hugeCatalogue_data();
    void hugeCatalogue();

private:
    QTemporaryDir dir_;
};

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
    QByteArray kept("[Kept]\n");
    for (int k = 0; k < KeptKeys; ++k)
        kept += QStringLiteral("Key%1=value %1\n").arg(k).toUtf8();
    writeBytes(path, kept);
    TComPort port;
    port.Port = QStringLiteral("/dev/ttyUSB0");
    port.StoreSettings(path);
    const QByteArray before = readAll(path);

    QProcess child;
    const qint64 limit = qMax<qint64>(0, qint64(double(before.size()) * share) - 1);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-limited"), path, QString::number(limit)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readAll(path), before);

    // The next save goes through as usual.
    port.Port = QStringLiteral("/dev/ttyUSB1");
    port.StoreSettings(path);
    const IniFile ini(path);
    QCOMPARE(ini.ReadString(QStringLiteral("ComPort"), QStringLiteral("Port"), QString()), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(ini.ReadString(QStringLiteral("Kept"), QStringLiteral("Key%1").arg(KeptKeys - 1), QString()),
             QStringLiteral("value %1").arg(KeptKeys - 1));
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
    constexpr int TenMegabytes = 10 * 1024 * 1024;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");   // -1: empty with a load error
    QTest::addColumn<int>("units");

    QByteArray many("[Properties]\r\n");
    int n = 0;
    while (many.size() < TenMegabytes - 100)
        many += (++n, QStringLiteral("Property%1=%2;float32;Параметр %1;P%1;45;%3;\r\n").arg(n).arg(n % 256).arg(n % 5)).toUtf8();
    many += "[Lists]\r\nProperty1=7;45=м,49=мм;\r\n[Units]\r\nUnit1=45;м;\r\n";
    QTest::newRow("entries up to 10 MB") << many << n << 1;

    QByteArray longLine = "[Properties]\nProperty1=1;long;" + QByteArray(TenMegabytes, 'x') + ";D;250;1;\n[Units]\nUnit1=250;;\n";
    QTest::newRow("one 10 MB line") << longLine << 0 << 1;   // cut at 2047 characters: too few fields

    QByteArray noise(TenMegabytes, Qt::Uninitialized);
    QRandomGenerator rng(8);
    rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("binary") << noise << 0 << 0;

    // Binary after a valid head: the head's entries stand; the noise holds no section of ours.
    const QByteArray head = shippedCatalogue();
    QTest::newRow("valid head, binary tail") << head.left(head.indexOf("Property12=")) + noise << 11 << 0;

    QByteArray badNumber = many;
    badNumber.replace("Property7=7;", "Property7=z;");
    QTest::newRow("bad number among 10 MB") << badNumber << -1 << 0;
}

void TestFiles::hugeCatalogue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(int, units);
    const QString path = dir_.filePath(QStringLiteral("huge.ini"));
    writeBytes(path, bytes);
    QElapsedTimer timer;
    timer.start();
    const clProperties catalogue(path);
    qInfo("%s: loaded in %lld ms", QTest::currentDataTag(), timer.elapsed());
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
    if (argc == 4 && qstrcmp(argv[1], "--save-limited") == 0) {
        QCoreApplication app(argc, argv);
        return SaveWithSizeLimit(QString::fromLocal8Bit(argv[2]), rlim_t(QByteArray(argv[3]).toLongLong()));
    }
    QCoreApplication app(argc, argv);
    TestFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_files.moc"

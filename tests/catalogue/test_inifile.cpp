#include "catalogue/IniFile.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

namespace {
QByteArray utf16(const QString& text, QStringConverter::Encoding enc)
{
    QStringEncoder e(enc, QStringConverter::Flag::WriteBom);
    return e(text);
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("t.ini"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}
}   // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void missingFile();
    void keys_data();
    void keys();
    void readStates_data();
    void readStates();
    void writeKeepsOtherContent();
    void writeRoundTripsAwkwardValues_data();
    void writeRoundTripsAwkwardValues();
    void saveFailureThrows();
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString ru = QStringLiteral("[Порт]\nИмя=Модем\n");
    QTest::newRow("case") << QByteArray("[ComPort]\nPort=/dev/ttyS1\n") << "comport"
                          << "PORT"
                          << "/dev/ttyS1";
    QTest::newRow("first key wins") << QByteArray("[A]\nk=1\nK=2\n") << "a"
                                    << "k"
                                    << "1";
    QTest::newRow("first section wins") << QByteArray("[A]\nk=1\n[a]\nk=2\nj=3\n") << "A"
                                        << "j"
                                        << "def";
    QTest::newRow("later section") << QByteArray("[A]\nk=1\n[B]\nk=2\n") << "B"
                                   << "k"
                                   << "2";
    QTest::newRow("blanks") << QByteArray("  [ A ]  \n \t k  =   v  v \t\n") << "A"
                            << "k"
                            << "v  v";
    QTest::newRow("double quotes") << QByteArray("[A]\nk= \" v; \" \n") << "A"
                                   << "k"
                                   << " v; ";
    QTest::newRow("single quotes") << QByteArray("[A]\nk='x'\n") << "A"
                                   << "k"
                                   << "x";
    QTest::newRow("unmatched quotes") << QByteArray("[A]\nk=\"x'\n") << "A"
                                      << "k"
                                      << "\"x'";
    QTest::newRow("lone quote") << QByteArray("[A]\nk=\"\n") << "A"
                                << "k"
                                << "\"";
    QTest::newRow("semicolons are text") << QByteArray("[A]\nk=1;float32;a b;;\n") << "A"
                                         << "k"
                                         << "1;float32;a b;;";
    QTest::newRow("comment line") << QByteArray("[A]\n ;k=1\nk=2\n") << "A"
                                  << "k"
                                  << "2";
    QTest::newRow("comment only") << QByteArray("[A]\n;k=1\n") << "A"
                                  << "k"
                                  << "def";
    QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << "A"
                                 << "k"
                                 << "";
    QTest::newRow("equals in value") << QByteArray("[A]\nk=0=Off,1=On\n") << "A"
                                     << "k"
                                     << "0=Off,1=On";
    QTest::newRow("key before any section") << QByteArray("k=1\n[A]\n") << "A"
                                            << "k"
                                            << "def";
    QTest::newRow("missing key") << QByteArray("[A]\nk=1\n") << "A"
                                 << "x"
                                 << "def";
    QTest::newRow("cut at 2047") << ("[A]\nk=" + QByteArray(3000, 'a') + "\n") << "A"
                                 << "k" << QString(2047, 'a');
    QTest::newRow("2047 kept") << ("[A]\nk=" + QByteArray(2047, 'b') + "\n") << "A"
                               << "k" << QString(2047, 'b');
    QTest::newRow("crlf") << QByteArray("[A]\r\nk=v\r\n") << "A"
                          << "k"
                          << "v";
    QTest::newRow("utf-8") << ru.toUtf8() << "порт"
                           << "ИМЯ"
                           << "Модем";
    QTest::newRow("utf-8 bom") << ("\xEF\xBB\xBF" + ru.toUtf8()) << "Порт"
                               << "Имя"
                               << "Модем";
    QTest::newRow("utf-16le bom") << utf16(ru, QStringConverter::Utf16LE) << "Порт"
                                  << "имя"
                                  << "Модем";
    QTest::newRow("utf-16be bom") << utf16(ru, QStringConverter::Utf16BE) << "ПОРТ"
                                  << "Имя"
                                  << "Модем";
    // "[Порт]", "Имя=Модем" in the Windows Cyrillic code page.
    QTest::newRow("windows-1251") << QByteArray("[\xCF\xEE\xF0\xF2]\r\n\xC8\xEC\xFF=\xCC\xEE\xE4\xE5\xEC\r\n") << "порт"
                                  << "имя"
                                  << "Модем";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, file));
    QVERIFY(ini.Exists());
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("def")), expected);
}

void TestIniFile::missingFile()
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(!ini.Exists());
    QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
}

void TestIniFile::keys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("file order, first spelling")
        << QByteArray("[A]\nb=1\n; c=comment\nA = 2\nB=3\nnot a key\n[B]\nx=1\n[a]\nd=4\n") << QStringList {"b", "A"};
    QTest::newRow("no section") << QByteArray("[B]\nx=1\n") << QStringList();
}

void TestIniFile::keys()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const IniFile ini(writeFile(dir, file));
    QTEST(ini.Keys(QStringLiteral("a")), "expected");
}

using MakePath = std::function<bool(const QString& path)>;
Q_DECLARE_METATYPE(MakePath)
Q_DECLARE_METATYPE(IniFile::ReadState)

void TestIniFile::readStates_data()
{
    QTest::addColumn<MakePath>("make");
    QTest::addColumn<IniFile::ReadState>("state");
    QTest::addColumn<QString>("problem");   // after "Файл <path> "
    const auto sized = [](qint64 size) {
        return MakePath([size](const QString& p) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write("[A]\nk=v\n") > 0 && f.resize(size);   // sparse
        });
    };
    using S = IniFile::ReadState;
    QTest::newRow("nothing there") << MakePath([](const QString&) { return true; }) << S::Missing << "";
    QTest::newRow("dangling link") << MakePath([](const QString& p) {
        return QFile::link(p + QStringLiteral(".gone"), p);
    }) << S::Missing << "";
    QTest::newRow("regular file") << sized(100) << S::Read << "";
    QTest::newRow("at the size limit") << sized(IniFile::MaxFileSize) << S::Read << "";
    QTest::newRow("one byte above it") << sized(IniFile::MaxFileSize + 1) << S::TooLarge << "больше 4 МБ";
    QTest::newRow("folder") << MakePath([](const QString& p) { return QDir().mkdir(p); }) << S::NotRegular
                            << "не является обычным файлом";
    QTest::newRow("FIFO") << MakePath([](const QString& p) {
        return mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
    }) << S::NotRegular << "не является обычным файлом";
    QTest::newRow("link to /dev/zero") << MakePath([](const QString& p) {
        return QFile::link(QStringLiteral("/dev/zero"), p);
    }) << S::NotRegular << "не является обычным файлом";
}

void TestIniFile::readStates()
{
    QFETCH(MakePath, make);
    QFETCH(IniFile::ReadState, state);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QVERIFY(make(path));
    const IniFile ini(path);
    QCOMPARE(ini.State(), state);
    QCOMPARE(ini.Exists(), state == IniFile::ReadState::Read);
    QCOMPARE(ini.ReadProblem(), problem.isEmpty() ? QString() : QStringLiteral("Файл %1 %2").arg(path, problem));
    QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def")),
        state == IniFile::ReadState::Read ? QStringLiteral("v") : QStringLiteral("def"));
}

void TestIniFile::writeKeepsOtherContent()
{
    QTemporaryDir dir;
    // Windows-1251 source: the saved file is UTF-8 and still reads the same texts.
    const QByteArray before("; port settings\r\n[ComPort]\r\nPort=/dev/ttyS0\r\nBaud=1200\r\n\r\n"
                            "[\xCF\xEE\xF0\xF2]\r\n\xC8\xEC\xFF=\xCC\xEE\xE4\xE5\xEC\r\n");
    const QString path = writeFile(dir, before);
    {
        IniFile ini(path);
        ini.WriteString(QStringLiteral("comport"), QStringLiteral("PORT"), QStringLiteral("/dev/ttyUSB0"));
        ini.WriteString(QStringLiteral("ComPort"), QStringLiteral("Parity"), QStringLiteral("Odd"));
        ini.WriteString(QStringLiteral("New"), QStringLiteral("x"), QStringLiteral("1"));
        ini.Save();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    QCOMPARE(QString::fromUtf8(after),
        QStringLiteral("; port settings\r\n[ComPort]\r\nPort=/dev/ttyUSB0\r\nBaud=1200\r\nParity=Odd\r\n\r\n"
                       "[Порт]\r\nИмя=Модем\r\n\r\n[New]\r\nx=1\r\n"));
    const IniFile again(path);
    QCOMPARE(again.ReadString(QStringLiteral("порт"), QStringLiteral("имя"), QString()), QStringLiteral("Модем"));
    QCOMPARE(again.ReadString(QStringLiteral("ComPort"), QStringLiteral("Baud"), QString()), QStringLiteral("1200"));
}

void TestIniFile::writeRoundTripsAwkwardValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "COM1";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks at the ends") << "  a b ";
    QTest::newRow("quoted") << "\"q\"";
    QTest::newRow("semicolon") << "a;b";
}

void TestIniFile::writeRoundTripsAwkwardValues()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/settings.ini"));
    IniFile ini(path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), value);
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("def")), value);
    ini.Save();
    QCOMPARE(IniFile(path).ReadString(QStringLiteral("s"), QStringLiteral("K"), QStringLiteral("def")), value);
}

void TestIniFile::saveFailureThrows()
{
    QTemporaryDir dir;
    // A regular file where the folder should be.
    const QString blocker = writeFile(dir, "x", QStringLiteral("blocker"));
    IniFile ini(blocker + QStringLiteral("/settings.ini"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    try {
        ini.Save();
        QFAIL("saved under a file");
    } catch (const FileSaveError& e) {
        QCOMPARE(e.Text(), QStringLiteral("Не удалось создать папку %1.").arg(blocker));
    }
    QCOMPARE(QFileInfo(blocker).size(), 1);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"

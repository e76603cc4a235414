#include "LinkStoredSettings.h"
#include "PtyPair.h"

#include "catalogue/IniFile.h"
#include "link/TComPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using Baud = TComPort::Baud;
using ParityBits = TComPort::ParityBits;
using StopBitCount = TComPort::StopBitCount;
using FlowPreset = TComPort::FlowPreset;
using linktest::Absent;
using linktest::CompareStoredKeys;

class TestComPort : public QObject {
    Q_OBJECT
private slots:
    void devicePath_data();
    void devicePath();
    void loadSettings_data();
    void loadSettings();
    void loadWithoutFileKeepsValues();
    void storeKeepsOtherSections();
    void storeRoundTrip();
    void openNamesTheReason_data();
    void openNamesTheReason();
    void openIsExclusive();
    void reopensAtHartLineSettings();
    void bytesBothWays();
    void xonXoffNeverOnTheLine_data();
    void xonXoffNeverOnTheLine();
    void abortCancelsPendingWrite();
    void writeOnClosedPortThrows();

private:
    QTemporaryDir dir_;
    QString writeIni(const QByteArray& text)
    {
        const QString path = dir_.filePath(QStringLiteral("settings.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
};

void TestComPort::devicePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("path") << "/dev/ttyUSB0"
                          << "/dev/ttyUSB0";
    QTest::newRow("by-id") << "/dev/serial/by-id/usb-modem"
                           << "/dev/serial/by-id/usb-modem";
    QTest::newRow("bare") << "ttyACM1"
                          << "/dev/ttyACM1";
    QTest::newRow("COM1") << "COM1"
                          << "/dev/ttyS0";
    QTest::newRow("COM4") << "COM4"
                          << "/dev/ttyS3";
    QTest::newRow("com12") << "com12"
                           << "/dev/ttyS11";
    QTest::newRow("COM0 is a name") << "COM0"
                                    << "/dev/COM0";
    QTest::newRow("empty") << ""
                           << "";
}

void TestComPort::devicePath()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(TComPort::DevicePath(name), path);
}

void TestComPort::loadSettings_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("custom");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("flow");

    const int none = int(FlowPreset::None);
    QTest::newRow("exact") << QByteArray(
        "Port=COM4\nBaudRate=19200\nStopBits=2\nDataBits=7\nParity=Even\nFlowControl=Hardware\n")
                           << "COM4" << int(Baud::br19200) << 9600 << 7 << int(StopBitCount::Two)
                           << int(ParityBits::Even) << int(FlowPreset::Hardware);
    QTest::newRow("other case") << QByteArray(
        "port=/dev/ttyUSB0\nbaudrate=CUSTOM\nCustomBaudRate=1234\nstopbits=1.5\nparity=odd\nflowcontrol=software\n")
                                << "/dev/ttyUSB0" << int(Baud::Custom) << 1234 << 6 << int(StopBitCount::OneAndHalf)
                                << int(ParityBits::Odd) << int(FlowPreset::Software);
    QTest::newRow("unknown values") << QByteArray(
        "BaudRate=fast\nCustomBaudRate=x\nStopBits=3\nDataBits=9\nParity=Ungerade\nFlowControl=Magic\n")
                                    << "/dev/ttyS0" << int(Baud::br9600) << 9600 << 8 << int(StopBitCount::One)
                                    << int(ParityBits::None) << none;
    QTest::newRow("mark, space") << QByteArray("Parity=MARK\nDataBits=5\n") << "/dev/ttyS0" << int(Baud::br1200) << 9600
                                 << 5 << int(StopBitCount::One) << int(ParityBits::Mark) << none;
    QTest::newRow("keys missing") << QByteArray("") << "/dev/ttyS0" << int(Baud::br1200) << 9600 << 6
                                  << int(StopBitCount::One) << int(ParityBits::Space) << none;
}

void TestComPort::loadSettings()
{
    QFETCH(QByteArray, section);
    TComPort port;
    // Values that a missing key must keep.
    port.BaudRate = Baud::br1200;
    port.DataBits = 6;
    port.Parity = ParityBits::Space;
    const QString path = writeIni("[Other]\nPort=COM9\n\n[ComPort]\n" + section);
    port.LoadSettings(path);

    QTEST(port.Port, "port");
    QTEST(int(port.BaudRate), "baud");
    QTEST(port.CustomBaudRate, "custom");
    QTEST(port.DataBits, "dataBits");
    QTEST(int(port.StopBits), "stopBits");
    QTEST(int(port.Parity), "parity");
    QTEST(int(port.CurrentFlowPreset()), "flow");
    QCOMPARE(int(port.FlowControl.Dtr), int(TComPort::DtrControl::Disable));
}

void TestComPort::loadWithoutFileKeepsValues()
{
    TComPort port;
    port.LoadSettings(dir_.filePath(QStringLiteral("missing.ini")));
    QCOMPARE(port.Port, QStringLiteral("/dev/ttyS0"));
    QCOMPARE(port.BaudRate, Baud::br9600);
    QCOMPARE(port.DataBits, 8);
    QCOMPARE(port.StopBits, StopBitCount::One);
    QCOMPARE(port.Parity, ParityBits::None);
    QCOMPARE(port.CurrentFlowPreset(), FlowPreset::None);
}

void TestComPort::storeKeepsOtherSections()
{
    const QString path = writeIni("; kept\n[Before]\nA=1\n[comport]\nPort=COM2\nExtra=yes\n[After]\nB=2\n");
    TComPort port;
    port.LoadSettings(path);
    port.Port = QStringLiteral("COM4");
    port.StoreSettings(path);

    CompareStoredKeys(path, "Before", {{"A", "1"}});
    CompareStoredKeys(path, "After", {{"B", "2"}});
    CompareStoredKeys(path, "ComPort",
        {{"Extra", "yes"}, {"Port", "COM4"}, {"BaudRate", "9600"}, {"StopBits", "1"}, {"DataBits", "8"},
            {"Parity", "None"}, {"FlowControl", "None"}, {"CustomBaudRate", Absent}});
}

void TestComPort::storeRoundTrip()
{
    const QString path = dir_.filePath(QStringLiteral("roundtrip.ini"));
    TComPort a;
    a.Port = QStringLiteral("/dev/ttyUSB1");
    a.BaudRate = Baud::Custom;
    a.CustomBaudRate = 31250;
    a.StopBits = StopBitCount::OneAndHalf;
    a.DataBits = 7;
    a.Parity = ParityBits::Mark;
    a.ApplyFlowPreset(FlowPreset::Software);
    a.StoreSettings(path);
    QCOMPARE(IniFile(path).ReadString("ComPort", "CustomBaudRate", ""), QStringLiteral("31250"));

    TComPort b;
    b.LoadSettings(path);
    QCOMPARE(b.Port, a.Port);
    QCOMPARE(b.BaudRate, a.BaudRate);
    QCOMPARE(b.CustomBaudRate, a.CustomBaudRate);
    QCOMPARE(b.StopBits, a.StopBits);
    QCOMPARE(b.DataBits, a.DataBits);
    QCOMPARE(b.Parity, a.Parity);
    QCOMPARE(b.CurrentFlowPreset(), FlowPreset::Software);
}

void TestComPort::openNamesTheReason_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing device") << "/dev/hart-no-such-port" << int(StopBitCount::One)
                                    << QString::fromLocal8Bit(strerror(ENOENT));
    QTest::newRow("not a tty") << "/dev/null" << int(StopBitCount::One) << "not a serial port";
    QTest::newRow("1.5 stop bits") << "pty" << int(StopBitCount::OneAndHalf) << "1.5 stop bits";
}

void TestComPort::openNamesTheReason()
{
    QFETCH(QString, port);
    QFETCH(int, stop);
    QFETCH(QString, reason);
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort p;
    p.Port = port == QLatin1String("pty") ? pty.path : port;
    p.StopBits = StopBitCount(stop);
    try {
        p.Open();
        QFAIL("Open succeeded");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromLocal8Bit(e.what()).contains(reason), e.what());
    }
    QVERIFY(!p.Connected());
}

void TestComPort::openIsExclusive()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort a, b;
    a.Port = b.Port = pty.path;
    a.Open();
    QVERIFY(a.Connected());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, b.Open());
    QVERIFY(!b.Connected());
    a.Close();
    QVERIFY(!a.Connected());
    b.Open();   // free again once closed
    QVERIFY(b.Connected());
}

void TestComPort::reopensAtHartLineSettings()
{
    // Every exchange opens the port again at 1200 baud, odd parity: the second open must work too.
    PtyPair pty;
    QVERIFY(pty.ok());
    for (int round = 0; round < 3; ++round) {
        TComPort port;
        port.Port = pty.path;
        port.BaudRate = Baud::br1200;
        port.Parity = ParityBits::Odd;
        port.Open();
        QVERIFY2(port.Connected(), qPrintable(QString("round %1").arg(round)));
        port.Close();
    }
}

void TestComPort::bytesBothWays()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort port;
    port.Port = pty.path;
    port.BaudRate = Baud::br1200;
    port.Parity = ParityBits::Odd;
    QByteArray received;
    QList<int> counts;
    QObject receiver;
    port.SetOnRxChar(&receiver, [&](TComPort& p, int count) {
        counts.append(count);
        QByteArray chunk(count, '\0');
        received.append(chunk.left(p.Read(reinterpret_cast<uint8_t*>(chunk.data()), count)));
    });
    port.Open();
    port.Open();   // opening an open port does nothing

    const QByteArray frame = QByteArray::fromHex("ffffffffff820a0b0c0d0e0000d1");
    QCOMPARE(port.Write(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size())), int(frame.size()));
    QByteArray sent;
    QTRY_VERIFY((sent += pty.read(50)).size() >= frame.size());
    QCOMPARE(sent, frame);

    const QByteArray reply = QByteArray::fromHex("ffffff06800004000000aa");
    pty.write(reply);
    QTRY_COMPARE(received, reply);
    QVERIFY(!counts.isEmpty());
    for (int c : counts)
        QVERIFY(c > 0);
}

void TestComPort::xonXoffNeverOnTheLine_data()
{
    QTest::addColumn<QByteArray>("flowControl");
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("warned");
    QTest::newRow("software") << QByteArray("Software") << int(FlowPreset::Software) << true;
    QTest::newRow("none") << QByteArray("None") << int(FlowPreset::None) << false;
}

void TestComPort::xonXoffNeverOnTheLine()
{
    QFETCH(QByteArray, flowControl);
    QFETCH(bool, warned);
    PtyPair pty;
    QVERIFY(pty.ok());
    const QString path = writeIni("[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nFlowControl=" + flowControl + "\n");
    TComPort port;
    port.LoadSettings(path);
    port.UseHartLine();
    QCOMPARE(port.LineWarning().isEmpty(), !warned);
    // The settings still say what the file says, so a store writes it back unchanged.
    QTEST(int(port.CurrentFlowPreset()), "preset");
    QByteArray received;
    QObject receiver;
    port.SetOnRxChar(&receiver, [&](TComPort& p, int count) {
        QByteArray chunk(count, '\0');
        received.append(chunk.left(p.Read(reinterpret_cast<uint8_t*>(chunk.data()), count)));
    });
    port.Open();
    // Bytes 17 and 19 are data in a HART frame (here in a long address and a float).
    const QByteArray frame = QByteArray::fromHex("ffffffffff82a613111313000000");
    port.Write(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
    QByteArray sent;
    QTRY_VERIFY((sent += pty.read(50)).size() >= frame.size());
    QCOMPARE(sent, frame);
    const QByteArray reply = QByteArray::fromHex("ffffff86a613111313000004000041131100e5");
    pty.write(reply);
    QTRY_COMPARE(received, reply);
}

void TestComPort::abortCancelsPendingWrite()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort port;
    port.Port = pty.path;
    port.Open();
    // Far more than the pseudo-terminal buffers while nobody reads the far end: the write blocks.
    const QByteArray big(1 << 20, 'x');
    std::atomic<int> outcome {0};   // 1 returned, 2 threw
    std::thread writer([&] {
        try {
            port.Write(reinterpret_cast<const uint8_t*>(big.constData()), int(big.size()));
            outcome = 1;
        } catch (const std::runtime_error&) {
            outcome = 2;
        }
    });
    QTRY_VERIFY(([&] {
        port.AbortAllAsync();
        return outcome.load() != 0;
    })());
    writer.join();
    QCOMPARE(outcome.load(), 2);
    QVERIFY(port.Connected());
}

void TestComPort::writeOnClosedPortThrows()
{
    TComPort port;
    const uint8_t b = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, port.Write(&b, 1));
}

QTEST_GUILESS_MAIN(TestComPort)
#include "test_comport.moc"

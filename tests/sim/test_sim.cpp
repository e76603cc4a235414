// The simulator seen from the serial end of its pty, with frames written out by hand.
#include "SimOptions.h"
#include "SimPort.h"
#include "Simulator.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sys/stat.h>

using namespace simtest;

namespace {

// Gauge at polling address 0: long address A6 0A 0A 10 00.
const char* const kIdentityShort = "FF FF FF FF FF 02 80 00 00 82";
const char* const kIdentityLong = "FF FF FF FF FF 82 A6 0A 0A 10 00 00 00 34";
const char* const kIdentityLongReply
    = "FF FF FF FF FF 86 A6 0A 0A 10 00 00 0E 00 20 FE E6 0A 05 05 01 03 08 00 0A 10 00 1C";
const char* const kRead13 = "FF FF FF FF FF 82 A6 0A 0A 10 00 0D 00 39";
const char* const kRange4to0 = "FF FF FF FF FF 82 A6 0A 0A 10 00 23 09 2D 40 80 00 00 00 00 00 00 F3";
const char* const kAllow1234 = "FF FF FF FF FF 82 A6 0A 0A 10 00 B6 07 E7 F5 FA 44 9A 40 00 F3";
const char* const kAllow1111 = "FF FF FF FF FF 82 A6 0A 0A 10 00 B6 07 E7 F5 FA 44 8A E0 00 43";
const char* const kForbid = "FF FF FF FF FF 82 A6 0A 0A 10 00 B6 07 E6 F4 FA 00 00 00 00 6D";
const char* const kResetChanged = "FF FF FF FF FF 82 A6 0A 0A 10 00 26 00 12";

}   // namespace

class TestSim : public QObject {
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void ignoredFrames_data();
    void ignoredFrames();
    void readVariables();
    void writeNeedsAccess();
    void statusBits();
    void burstFrames();
    void calibrationTable();
    void faults_data();
    void faults();
    void lineGoesAway();
    void stateKept();
    void stateFileRefused_data();
    void stateFileRefused();
    void devsimProgram();
    void devsimForeignDevice();
    void devsimRejects_data();
    void devsimRejects();
    void devsimHelpNamesNewOptions();
};

void TestSim::identity_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("gauge, short address 0")
        << hex(kIdentityShort) << hex("FF FF FF FF FF 06 80 00 0E 00 20 FE E6 0A 05 05 01 03 08 00 0A 10 00 AA");
    QTest::newRow("gauge, long address") << hex(kIdentityLong) << hex(kIdentityLongReply);
    QTest::newRow("gas detector, short address 3")
        << hex("FF FF FF FF FF 02 83 00 00 81")
        << hex("FF FF FF FF FF 06 83 00 0E 00 20 FE E6 0B 05 05 01 01 08 00 0B 10 03 A8");
}

void TestSim::identity()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    auto sim = hartsim::Simulator::Start(FastGaugeAndGasDetector());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QVERIFY(port.IsOpen());
    port.Send(request);
    QCOMPARE(port.Read(1), reply);
}

void TestSim::ignoredFrames_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("short address, not command 0") << hex("FF FF FF FF FF 02 80 0D 00 8F");
    QTest::newRow("nobody at polling address 5") << hex("FF FF FF FF FF 02 85 00 00 87");
    QTest::newRow("other device id") << hex("FF FF FF FF FF 82 A6 0A 0A 10 01 00 00 35");
    QTest::newRow("other manufacturer") << hex("FF FF FF FF FF 82 A5 0A 0A 10 00 00 00 37");
    QTest::newRow("bad checksum") << hex("FF FF FF FF FF 82 A6 0A 0A 10 00 0D 00 38");
    QTest::newRow("one preamble") << hex("FF 82 A6 0A 0A 10 00 0D 00 39");
}

void TestSim::ignoredFrames()
{
    QFETCH(QByteArray, request);
    auto sim = hartsim::Simulator::Start(FastGauge());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    // Replies go out in order, so the first frame back shows whether the odd one was answered.
    port.Send(request + hex(kIdentityLong));
    const QList<QByteArray> frames = Frames(port.Read(1));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0], hex(kIdentityLongReply));
}

void TestSim::readVariables()
{
    auto sim = hartsim::Simulator::Start(FastGauge());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    // Level 2.5 m in 0..5 m: 12 mA, 50 %, and the timer code between table points 2 and 3.
    QCOMPARE(port.Transact("FF FF FF FF FF 82 A6 0A 0A 10 00 21 04 00 02 03 C7 D7"),
        hex("FF FF FF FF FF 86 A6 0A 0A 10 00 21 1A 00 20 00 2D 40 20 00 00 02 27 41 40 00 00"
            " 03 39 42 48 00 00 C7 FA 45 95 D8 00 47"));
    // A code the device does not have: its code, unit 250 and a NaN.
    QCOMPARE(port.Transact("FF FF FF FF FF 82 A6 0A 0A 10 00 21 01 4D 59"),
        hex("FF FF FF FF FF 86 A6 0A 0A 10 00 21 08 00 00 4D FA 7F C0 00 00 11"));
}

void TestSim::writeNeedsAccess()
{
    auto sim = hartsim::Simulator::Start(FastGauge());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QCOMPARE(port.Codes(kRange4to0).first, 7);
    QCOMPARE(port.Codes(kAllow1111).first, 16);
    QCOMPARE(port.Codes(kRange4to0).first, 7);
    QCOMPARE(port.Codes(kAllow1234).first, 0);
    QCOMPARE(sim->AccessLevel(0), 231);
    QCOMPARE(sim->LongAddress(0), hartsim::Bytes({0x26, 0x0A, 0x0A, 0x10, 0x00}));
    QCOMPARE(
        port.Transact(kRange4to0), hex("FF FF FF FF FF 86 A6 0A 0A 10 00 23 0B 00 40 2D 40 80 00 00 00 00 00 00 B5"));
    QCOMPARE(port.Codes(kForbid).first, 0);
    QCOMPARE(port.Codes(kRange4to0).first, 7);

    // The password never shows in the trace, in neither direction.
    bool seen = false;
    for (const hartsim::TraceEntry& e : sim->Trace()) {
        QVERIFY(!QByteArray::fromStdString(e.hex).contains("44 9A 40 00"));
        if (!e.out && e.command == 182) {
            QVERIFY(QByteArray::fromStdString(e.hex).endsWith("E7 F5 FA ** ** ** ** **")
                || QByteArray::fromStdString(e.hex).endsWith("E6 F4 FA ** ** ** ** **"));
            seen = true;
        }
    }
    QVERIFY(seen);
}

void TestSim::statusBits()
{
    hartsim::Options o = FastGauge();
    o.devices[0].password = 55;
    auto sim = hartsim::Simulator::Start(o);
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QCOMPARE(port.Codes(kRead13), qMakePair(0, 0x20));   // cold start, once
    QCOMPARE(port.Codes(kRead13), qMakePair(0, 0x00));
    // Fixed current 12 mA, then back to the measured current.
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 28 04 41 40 00 00 19"), qMakePair(0, 0x08));
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 28 04 00 00 00 00 18"), qMakePair(0, 0x00));
    sim->SetLevel(0, 6.0f);   // above the 5 m upper range value
    QCOMPARE(port.Codes(kRead13), qMakePair(0, 0x04));
    sim->SetLevel(0, 2.5f);
    hartsim::Faults f;
    f.malfunction = true;
    sim->SetFaults(f);
    QCOMPARE(port.Codes(kRead13), qMakePair(0, 0x80));
    sim->SetFaults(hartsim::Faults());
    // Burst settings are configuration: the changed flag stays until command 38.
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 6C 01 21 78"), qMakePair(0, 0x40));
    QCOMPARE(port.Codes(kRead13), qMakePair(0, 0x40));
    QCOMPARE(port.Codes(kResetChanged), qMakePair(0, 0x00));
    // Restart: its own reply as before, the next one with cold start.
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 2A 00 1E"), qMakePair(0, 0x00));
    QCOMPARE(port.Codes(kRead13), qMakePair(0, 0x20));
}

void TestSim::burstFrames()
{
    hartsim::Options o = FastGauge();
    o.burstPeriodMs = 50;
    o.burstQuietMs = 20;
    auto sim = hartsim::Simulator::Start(o);
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 6B 04 00 02 03 C7 9D").first, 0);
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 6C 01 21 78").first, 0);
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 6D 01 01 59").first, 0);
    QVERIFY(sim->BurstMode(0));

    // The master bit alternates from one burst frame to the next; the burst bit stays.
    const QList<QByteArray> bursts = Frames(port.Read(3));
    QCOMPARE(bursts.size(), 3);
    for (int i = 0; i < bursts.size(); ++i) {
        const QByteArray b = Body(bursts[i]);
        QCOMPARE(b.left(9), hex(i % 2 ? "81 E6 0A 0A 10 00 21 1A 00" : "81 66 0A 0A 10 00 21 1A 00"));
        QCOMPARE(b.mid(10, 2), hex("00 2D"));
        QCOMPARE(b.mid(28, 2), hex("C7 FA"));
    }
    // Requests are still answered between burst frames.
    port.Send(hex(kIdentityLong));
    bool answered = false;
    for (int i = 0; i < 5 && !answered; ++i)
        for (const QByteArray& frame : Frames(port.Read(1)))
            answered = answered || Body(frame).startsWith(hex("86 E6 0A 0A 10 00 00 0E 00"));
    // A bursting device says so in its replies, too.
    QVERIFY(answered);
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 6D 01 00 58").first, 0);
    QVERIFY(!sim->BurstMode(0));
}

void TestSim::calibrationTable()
{
    auto sim = hartsim::Simulator::Start(FastGauge());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    const char* header = "FF FF FF FF FF 82 A6 0A 0A 10 00 B8 08 01 03 00 00 00 18 0C 7E EC";
    const char* readHeader = "FF FF FF FF FF 82 A6 0A 0A 10 00 B7 01 01 83";
    QCOMPARE(port.Codes(header).first, 7);
    QCOMPARE(port.Codes(kAllow1234).first, 0);

    QByteArray r = Body(Frames(port.Transact(header)).value(0));
    QCOMPARE(r.mid(8, 6), hex("00 00 03 00 00 00"));
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 B8 0A 00 00 00 00 00 00 E8 03 00 00 6D").first, 0);
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 B8 0A 00 01 40 00 00 00 A0 0F 00 00 68").first, 0);
    // Until the last point is in, the old table of 6 points stays in effect.
    r = Body(Frames(port.Transact(readHeader)).value(0));
    QCOMPARE(r.mid(10, 4), hex("06 00 00 00"));
    r = Body(Frames(port.Transact("FF FF FF FF FF 82 A6 0A 0A 10 00 B8 0A 00 02 40 90 00 00 28 23 00 00 5F")).value(0));
    QCOMPARE(r.mid(7, 4), hex("03 00 40 02"));   // the new table is a configuration change

    r = Body(Frames(port.Transact(readHeader)).value(0));
    QCOMPARE(r.mid(10, 4), hex("03 00 00 00"));
    r = Body(Frames(port.Transact("FF FF FF FF FF 82 A6 0A 0A 10 00 B7 02 00 02 83")).value(0));
    QCOMPARE(r.mid(7, 12), hex("0B 00 40 02 40 90 00 00 28 23 00 00"));
    // Point 3 of 3 does not exist.
    QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 B7 02 00 03 82").first, 2);
}

void TestSim::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("received");
    const QByteArray identity = hex(kIdentityLong);
    const QByteArray reply = hex(kIdentityLongReply);
    QTest::newRow("no answer to command 13") << "silent13" << hex(kRead13) + identity << reply;
    QTest::newRow("error code for command 13")
        << "error13" << hex(kRead13) << hex("FF FF FF FF FF 86 A6 0A 0A 10 00 0D 02 06 20 19");
    QTest::newRow("echo") << "echo" << identity << identity + reply;
    QTest::newRow("noise") << "noise" << identity << hex("00 55 FF 13") + reply;
    QTest::newRow("bad checksum once")
        << "checksum" << identity + identity
        << hex("FF FF FF FF FF 86 A6 0A 0A 10 00 00 0E 00 20 FE E6 0A 05 05 01 03 08 00 0A 10 00 46"
               " FF FF FF FF FF 86 A6 0A 0A 10 00 00 0E 00 00 FE E6 0A 05 05 01 03 08 00 0A 10 00 3C");
    QTest::newRow("reply for another command")
        << "other" << identity
        << hex("FF FF FF FF FF 86 A6 0A 0A 10 00 01 0E 00 20 FE E6 0A 05 05 01 03 08 00 0A 10 00 1D");
    QTest::newRow("reply too short")
        << "short" << identity
        << hex("FF FF FF FF FF 86 A6 0A 0A 10 00 00 0D 00 20 FE E6 0A 05 05 01 03 08 00 0A 10 1F");
    QTest::newRow("answer after 2 requests") << "after2" << identity + identity + identity << reply;
    // Each command is busy twice, counted apart: the third 0 is carried out, the first 13 is busy.
    QTest::newRow("busy twice for each command")
        << "busyEach2" << identity + identity + identity + hex(kRead13)
        << hex("FF FF FF FF FF 86 A6 0A 0A 10 00 00 02 20 20 32 FF FF FF FF FF 86 A6 0A 0A 10 00 00 02 20 00 12"
               " FF FF FF FF FF 86 A6 0A 0A 10 00 00 0E 00 00 FE E6 0A 05 05 01 03 08 00 0A 10 00 3C"
               " FF FF FF FF FF 86 A6 0A 0A 10 00 0D 02 20 00 1F");
    // A delayed command met by the same command with other data while it is pending.
    QTest::newRow("delayed response conflict")
        << "delayed33"
        << hex("FF FF FF FF FF 82 A6 0A 0A 10 00 21 01 00 14 FF FF FF FF FF 82 A6 0A 0A 10 00 21 01 02 16")
        << hex("FF FF FF FF FF 86 A6 0A 0A 10 00 21 02 21 20 12 FF FF FF FF FF 86 A6 0A 0A 10 00 21 02 24 00 37");
}

void TestSim::faults()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, received);
    hartsim::Faults f;
    if (fault == "silent13")
        f.silentCommand = 13;
    else if (fault == "error13")
        f.errorCommand = 13;
    else if (fault == "echo")
        f.echo = true;
    else if (fault == "noise")
        f.noiseBytes = 4;
    else if (fault == "checksum")
        f.checksum = hartsim::Faults::Checksum::BadOnce;
    else if (fault == "other")
        f.otherCommand = 0;
    else if (fault == "short")
        f.shortReply = hartsim::kAnyCommand;
    else if (fault == "after2")
        f.answerAfter = 2;
    else if (fault == "delayed33")
        f.delayedCommand = 33;
    else if (fault == "busyEach2")
        f.busyEachCommand = 2;
    hartsim::Options o = FastGauge();
    o.faults = f;
    auto sim = hartsim::Simulator::Start(o);
    QVERIFY(sim);
    Port port(sim->SlavePath());
    port.Send(request);
    int replies = 0;
    Frames(received, &replies);
    QCOMPARE(port.Read(replies), received);
}

void TestSim::lineGoesAway()
{
    hartsim::Options o = FastGauge();
    o.faults.closeAfterFrames = 2;
    auto sim = hartsim::Simulator::Start(o);
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QCOMPARE(port.Transact(kIdentityLong), hex(kIdentityLongReply));
    port.Send(hex(kIdentityLong));
    QCOMPARE(port.Read(1), QByteArray());
    QVERIFY(port.HungUp());
    QVERIFY(sim->LineClosed());
}

void TestSim::stateKept()
{
    QTemporaryDir dir;
    hartsim::Options o = FastGauge();
    o.stateFile = dir.filePath("state.json").toStdString();
    const char* readUpper = "FF FF FF FF FF 82 A6 0A 0A 10 00 21 01 8C 98";
    {
        auto sim = hartsim::Simulator::Start(o);
        QVERIFY(sim);
        Port port(sim->SlavePath());
        QCOMPARE(port.Codes(kAllow1234).first, 0);
        QCOMPARE(port.Codes(kRange4to0).first, 0);
        QCOMPARE(port.Codes("FF FF FF FF FF 82 A6 0A 0A 10 00 13 03 12 34 56 54").first, 0);
    }
    auto sim = hartsim::Simulator::Start(o);
    QVERIFY(sim);
    Port port(sim->SlavePath());
    const QByteArray r = Body(Frames(port.Transact(readUpper)).value(0));
    QCOMPARE(r.mid(8, 8), hex("00 60 8C 2D 40 80 00 00"));   // configuration changed, upper 4.0 m
    QCOMPARE(sim->AccessLevel(0), 230);   // access is not kept
    QCOMPARE(
        Body(Frames(port.Transact("FF FF FF FF FF 82 A6 0A 0A 10 00 10 00 24")).value(0)).mid(10, 3), hex("12 34 56"));
}

void TestSim::stateFileRefused_data()
{
    QTest::addColumn<QByteArray>("contents");   // "fifo" and "zero": a FIFO and a link to /dev/zero
    QTest::addColumn<QString>("problem");
    QTest::newRow("FIFO") << QByteArray("fifo") << "state.json не является обычным файлом";
    QTest::newRow("link to /dev/zero") << QByteArray("zero") << "state.json не является обычным файлом";
    QTest::newRow("above 4 MB") << QByteArray(4 * 1024 * 1024 + 1, ' ') << "state.json больше 4 МБ";
    QTest::newRow("not JSON") << QByteArray("{\"devices\": [") << "state.json не является документом JSON";
    QTest::newRow("no devices") << QByteArray("{\"device\": []}") << "state.json нет массива «devices»";
    QTest::newRow("beyond a single") << QByteArray("{\"devices\": [{\"upper\": 1e40}]}")
                                     << "поле «devices[0].upper» не является конечным числом";
}

// A state file that is there but cannot be used stops the start with the reason, rather than
// starting the devices as built as if there had been none.
void TestSim::stateFileRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath("state.json");
    if (contents == "fifo") {
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (contents == "zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), qint64(contents.size()));
    }
    hartsim::Options o = FastGauge();
    o.stateFile = path.toStdString();
    std::string why;
    QVERIFY(!hartsim::Simulator::Start(o, &why));
    const QString said = QString::fromStdString(why);
    QVERIFY2(said.contains(problem), qPrintable(said));
}

void TestSim::devsimProgram()
{
    QProcess devsim;
    // Busy once, configuration changed from the start, HART-IP on a free port.
    devsim.start(HART_DEVSIM, {"--fast", "--fault-busy", "1", "--config-changed", "--hart-ip", "127.0.0.1:0"});
    QVERIFY(devsim.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(devsim.waitForReadyRead(1000));
    const QByteArray path = devsim.readLine().trimmed();
    QVERIFY(path.startsWith("/dev/"));
    Port port(path.toStdString());
    QVERIFY(port.IsOpen());
    port.Send(hex(kIdentityShort));
    const int left = int(std::max<qint64>(0, 1000 - timer.elapsed()));
    QCOMPARE(Frames(port.Read(1, left)).value(0), hex("FF FF FF FF FF 06 80 00 02 20 60 C4"));
    port.Send(hex(kIdentityShort));
    QCOMPARE(Frames(port.Read(1)).value(0).mid(5, 6), hex("06 80 00 0E 00 40"));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += devsim.readAllStandardError()).contains("HART-IP on port "), 2000);
    QVERIFY(said.split(' ').value(4).toInt() > 0);
    devsim.terminate();
    QVERIFY(devsim.waitForFinished(2000));
    QCOMPARE(devsim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(devsim.exitCode(), 0);
}

void TestSim::devsimForeignDevice()
{
    QProcess devsim;
    // The foreign device at polling address 63, each command busy once, an I/O system on HART-IP.
    devsim.start(HART_DEVSIM,
        {"--fast", "--device", "foreign:63", "--busy", "1", "--hart-ip", "127.0.0.1:0", "--io-system"});
    QVERIFY(devsim.waitForStarted());
    QVERIFY(devsim.waitForReadyRead(5000));
    Port port(devsim.readLine().trimmed().toStdString());
    QVERIFY(port.IsOpen());
    port.Send(hex("FF FF FF FF FF 02 BF 00 00 BD"));
    QCOMPARE(Frames(port.Read(1)).value(0), hex("FF FF FF FF FF 06 BF 00 02 20 20 BB"));
    port.Send(hex("FF FF FF FF FF 02 BF 00 00 BD"));
    QCOMPARE(Body(Frames(port.Read(1)).value(0)).mid(0, 9), hex("06 BF 00 18 00 00 FE E1 A3"));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += devsim.readAllStandardError()).contains("HART-IP on port "), 2000);
    devsim.terminate();
    QVERIFY(devsim.waitForFinished(2000));
    QCOMPARE(devsim.exitCode(), 0);
}

void TestSim::devsimRejects_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("HART 5 device at polling address 16") << QStringList {"--device", "gauge:16"};
    QTest::newRow("foreign device at polling address 64") << QStringList {"--device", "foreign:64"};
    QTest::newRow("unknown kind") << QStringList {"--device", "valve:1"};
    QTest::newRow("negative busy count") << QStringList {"--busy", "-1"};
    QTest::newRow("busy count not a number") << QStringList {"--busy", "x"};
    QTest::newRow("I/O system without HART-IP") << QStringList {"--io-system"};
}

void TestSim::devsimRejects()
{
    QFETCH(QStringList, arguments);
    QProcess devsim;
    devsim.start(HART_DEVSIM, QStringList {"--fast"} + arguments);
    QVERIFY(devsim.waitForFinished(5000));
    QCOMPARE(devsim.exitCode(), 2);
    QVERIFY(devsim.readAllStandardError().startsWith("hart-devsim: "));
    QCOMPARE(devsim.readAllStandardOutput(), QByteArray());
}

void TestSim::devsimHelpNamesNewOptions()
{
    QProcess devsim;
    devsim.start(HART_DEVSIM, {"--help"});
    QVERIFY(devsim.waitForFinished(5000));
    const QByteArray help = devsim.readAllStandardOutput();
    for (const char* word : {"--busy <n>", "--io-system", "gauge|gas|foreign", "0-63"})
        QVERIFY2(help.contains(word), word);
}

QTEST_GUILESS_MAIN(TestSim)
#include "test_sim.moc"

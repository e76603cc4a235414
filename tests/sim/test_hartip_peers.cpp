// hart-devsim's HART-IP server as a program, over real sockets: hostile clients' probes, the
// password in its trace file, the public `hartip` Python client, and the FieldComm Group flow
// device answering the same probes beside it.
#include "DevsimProgram.h"
#include "FieldCommServer.h"
#include "HartIpClient.h"
#include "SimFrames.h"
#include "SimPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace simtest;
using testsupport::DevsimProgram;
using testsupport::FieldCommServer;

namespace {

const char* const kIdentityShort = "02 80 00 00 82";

QByteArray WithChecksum(QByteArray frame)
{
    char checksum = 0;
    for (char b : frame)
        checksum ^= b;
    return frame + checksum;
}

QString StatusOf(const QByteArray& reply)
{
    return reply.size() < 8 ? QStringLiteral("no reply") : QStringLiteral("status %1").arg(uint8_t(reply[3]));
}

// The device at polling address 0 as a client sees it: its unique ID (the long address without
// the master and burst bits) and its universal revision.
struct Device {
    QByteArray uniqueId;
    int revision = 0;
};

Device Identify(Client& c, int sequence)
{
    const QByteArray reply = c.Exchange(Request(3, sequence, hex(kIdentityShort)));
    // Header, delimiter, address, command, byte count, response code, status, then the identity.
    if (reply.size() < 14 + 12)
        return {};
    const QByteArray id = reply.mid(14);
    Device d;
    d.uniqueId = QByteArray(1, char(uint8_t(id[1]) & 0x3F)) + id.mid(2, 1) + id.mid(9, 3);
    d.revision = uint8_t(id[4]);
    return d;
}

QByteArray ToDevice(const Device& d, int command, const QByteArray& data)
{
    return WithChecksum(
        hex("82") + char(d.uniqueId[0] | char(0x80)) + d.uniqueId.mid(1) + char(command) + char(data.size()) + data);
}

// A probe of one server, answered as one line of text that can be compared between servers.
using Probe = QString (*)(int port, bool tcp);

QString SecondInitiate(int port, bool tcp)
{
    Client c(tcp, port);
    if (!c.Connected())
        return QStringLiteral("no connection");
    if (c.Exchange(Request(0, 1, Initiate(1, 30000))).size() < 8)
        return QStringLiteral("no session");
    const QString answer = StatusOf(c.Exchange(Request(0, 2, Initiate(1, 30000))));
    c.Exchange(Request(1, 3));
    return answer;
}

QString Version2(int port, bool tcp)
{
    Client c(tcp, port);
    QByteArray initiate = Request(0, 1, Initiate(1, 30000));
    initiate[0] = 2;
    const QByteArray reply = c.Exchange(initiate);
    if (reply.size() >= 8 && reply[3] == 0)
        c.Exchange(Request(1, 2));
    return StatusOf(reply);
}

QString TimerZero(int port, bool tcp)
{
    Client c(tcp, port);
    const QByteArray reply = c.Exchange(Request(0, 1, Initiate(1, 0)));
    if (reply.size() < 13)
        return StatusOf(reply);
    c.Exchange(Request(1, 2));
    const uint32_t timer
        = uint32_t(uint8_t(reply[9])) << 24 | uint8_t(reply[10]) << 16 | uint8_t(reply[11]) << 8 | uint8_t(reply[12]);
    return StatusOf(reply) + QStringLiteral(", timer %1").arg(timer);
}

// Twelve bytes: a token-passing header that announces 12 and four bytes of a frame, without a
// session. A server that reads the frame's address or command from it reads past the message.
QString TwelveBytes(int port, bool tcp)
{
    QString answer;
    {
        Client hostile(tcp, port);
        answer = StatusOf(hostile.Exchange(hex("01 00 03 00 00 05 00 0C 82 A6 0A 0A"), 500));
    }
    // The server lives on: a good client gets its session and the identity.
    Client good(tcp, port);
    const QByteArray session = good.Exchange(Request(0, 1, Initiate(1, 30000)));
    const bool identified = !Identify(good, 2).uniqueId.isEmpty();
    good.Exchange(Request(1, 3));
    return answer + (session.size() >= 8 && session[3] == 0 && identified ? ", then served" : ", then refused");
}

// Nine TCP connections that never initiate a session, then a client that means business: it gets
// its session within a second, and the device's identity.
QString NineIdleConnections(int port, bool tcp)
{
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 9; ++i)
        idle.push_back(std::make_unique<Client>(true, port));
    Client good(tcp, port);
    const QString answer = StatusOf(good.Exchange(Request(0, 1, Initiate(1, 30000)), 1000));
    const bool identified = !Identify(good, 2).uniqueId.isEmpty();
    good.Exchange(Request(1, 3));
    return answer + (identified ? ", identified" : ", no identity");
}

// One client subscribes to the device's process data, the other switches its burst mode on:
// only the subscriber gets publish PDUs.
QString PublishToSubscribers(int port, bool tcp)
{
    Client subscriber(tcp, port), other(tcp, port);
    for (Client* c : {&subscriber, &other})
        if (StatusOf(c->Exchange(Request(0, 1, Initiate(1, 30000)))) != "status 0")
            return QStringLiteral("no session");
    const Device d = Identify(subscriber, 2);
    if (d.uniqueId.isEmpty())
        return QStringLiteral("no identity");
    const QByteArray subscribed
        = subscriber.Exchange(Request(3, 3, ToDevice(d, 31, hex("02 15") + d.uniqueId + hex("00 01"))));
    // Burst mode control: HART 7 names the burst message too.
    const QByteArray on = d.revision >= 7 ? hex("01 00") : hex("01");
    const QByteArray off = d.revision >= 7 ? hex("00 00") : hex("00");
    const QByteArray burst = other.Exchange(Request(3, 2, ToDevice(d, 109, on)));
    QString answer;
    if (subscribed.size() < 17 || subscribed[16] != 0)
        answer = QStringLiteral("533 refused");
    else if (burst.size() < 17 || burst[16] != 0)
        answer = QStringLiteral("109 refused");
    else {
        const QByteArray first = subscriber.Receive(3000);
        const bool published = first.size() > 8 && first[1] == 2 && first[2] == 3;
        // By the time the subscriber has its frame, the other would have had one too.
        const QByteArray stray = other.Receive(1000);
        answer = QStringLiteral("subscriber: %1, other: %2")
                     .arg(published ? "publish" : "none", stray.isEmpty() ? "none" : "publish");
    }
    // Burst mode off again; the other's reply may come after publish PDUs sent meanwhile.
    other.Exchange(Request(3, 4, ToDevice(d, 109, off)));
    for (Client* c : {&subscriber, &other})
        c->Exchange(Request(1, 9));
    return answer;
}

struct ProbeRow {
    const char* name;
    Probe probe;
    bool tcp;
    const char* ours;
    const char* theirs;   // the FieldComm flow device's answer
};

// Where the two servers differ, ours keeps to version 1 of HART-IP and lets no session live for
// ever: FieldComm's server speaks version 2 as well (there it asks for security first, 9), over
// TCP takes a timer of 0 as "never", and gives 90 s where ours gives 60 s.
const ProbeRow kProbes[] = {
    {"second initiate, UDP", SecondInitiate, false, "status 16", "status 16"},
    {"second initiate, TCP", SecondInitiate, true, "status 16", "status 16"},
    {"version 2 initiate, UDP", Version2, false, "status 14", "status 9"},
    {"version 2 initiate, TCP", Version2, true, "status 14", "status 9"},
    {"inactivity timer 0, UDP", TimerZero, false, "status 8, timer 60000", "status 8, timer 90000"},
    {"inactivity timer 0, TCP", TimerZero, true, "status 8, timer 60000", "status 0, timer 0"},
    {"12-byte PDU without a session, UDP", TwelveBytes, false, "no reply, then served", "no reply, then served"},
    {"12-byte PDU without a session, TCP", TwelveBytes, true, "no reply, then served", "no reply, then served"},
    {"nine idle TCP connections, then a UDP client", NineIdleConnections, false, "status 0, identified",
        "status 0, identified"},
    {"nine idle TCP connections, then a TCP client", NineIdleConnections, true, "status 0, identified",
        "status 0, identified"},
    {"publish only to subscribers, UDP", PublishToSubscribers, false, "subscriber: publish, other: none",
        "subscriber: publish, other: none"},
    {"publish only to subscribers, TCP", PublishToSubscribers, true, "subscriber: publish, other: none",
        "subscriber: publish, other: none"},
};

void AddProbeRows()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kProbes)); ++i)
        QTest::newRow(kProbes[i].name) << i;
}

// The public hartip package: $HARTIP_CLIENT_DIR, else /tmp/hartconf-peers/hartip (a checkout of
// github.com/f0rw4rd/hartip); empty when neither holds it.
QString HartIpClientDir()
{
    QString dir = qEnvironmentVariable("HARTIP_CLIENT_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/hartconf-peers/hartip");
    return QFileInfo::exists(dir + "/hartip/client.py") ? dir : QString();
}

// Debian's python3 carries python3-construct; $HARTIP_PYTHON names another.
QString Python()
{
    const QString chosen = qEnvironmentVariable("HARTIP_PYTHON");
    if (!chosen.isEmpty())
        return chosen;
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

}   // namespace

class TestHartIpPeers : public QObject {
    Q_OBJECT
private slots:
    void programAnswersProbes_data() { AddProbeRows(); }
    void programAnswersProbes();
    void passwordMaskedInTraceFile();
    void pythonClient_data();
    void pythonClient();
    void fieldCommAnswersProbes_data() { AddProbeRows(); }
    void fieldCommAnswersProbes();
    void cleanupTestCase() { fieldComm_.reset(); }

private:
    std::unique_ptr<FieldCommServer> fieldComm_;
    QString fieldCommWhy_;
};

void TestHartIpPeers::programAnswersProbes()
{
    QFETCH(int, row);
    DevsimProgram devsim;
    QString why;
    QVERIFY2(devsim.Start(HART_DEVSIM, {}, &why), qPrintable(why));
    QCOMPARE(kProbes[row].probe(devsim.HartIpPort(), kProbes[row].tcp), QString::fromLatin1(kProbes[row].ours));
}

void TestHartIpPeers::passwordMaskedInTraceFile()
{
    QTemporaryDir dir;
    const QString trace = dir.filePath("trace.jsonl");
    DevsimProgram devsim;
    QString why;
    QVERIFY2(devsim.Start(HART_DEVSIM, {"--io-system", "--trace", trace}, &why), qPrintable(why));
    // Command 182 with the password 1234 (44 9A 40 00): on the line, over UDP and TCP to the
    // gauge's long address, and over TCP inside command 77 through the I/O system.
    const QByteArray allow = hex("82 A6 0A 0A 10 00 B6 07 E7 F5 FA 44 9A 40 00");
    Port line(devsim.SerialPath().toStdString());
    QVERIFY(line.IsOpen());
    line.Send(hex("FF FF FF FF FF") + WithChecksum(allow));
    QCOMPARE(Frames(line.Read(1)).size(), 1);
    for (bool tcp : {false, true}) {
        Client c(tcp, devsim.HartIpPort());
        QCOMPARE(StatusOf(c.Exchange(Request(0, 1, Initiate(1, 30000)))), QStringLiteral("status 0"));
        QCOMPARE(c.Exchange(Request(3, 2, WithChecksum(allow))).mid(16, 1), hex("00"));
        if (tcp) {
            const QByteArray through = WithChecksum(hex("82 A6 F0 F0 10 00 4D 12 00 00 05") + allow);
            QCOMPARE(c.Exchange(Request(3, 3, through)).mid(16, 1), hex("00"));
        }
    }
    // Every request with the password is in the file, masked.
    auto contents = [&trace] {
        QFile file(trace);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY(contents().count("B6 07 E7 F5 FA ** ** ** **") >= 4);
    QMap<QString, int> masked;
    for (const QByteArray& line : contents().split('\n')) {
        QVERIFY2(!line.contains("44 9A 40 00"), line.constData());
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        if (e.value("dir") == "in" && e.value("hex").toString().contains("B6 07 E7 F5 FA ** ** ** **"))
            ++masked[e.value("kind").toString() + '/' + QString::number(e.value("cmd").toInt())];
    }
    const QMap<QString, int> expected = {{"request/182", 1}, {"ip-request/182", 2}, {"ip-request/77", 1}};
    QCOMPARE(masked, expected);
}

void TestHartIpPeers::pythonClient_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("ioSystem");
    // Each step's response code and data as the library hands them over; "??" any byte.
    QTest::addColumn<QStringList>("steps");
    const QString identity = "0 0 FE E6 0A 05 05 01 03 08 00 0A 10 00";
    const QString tagDate = "13 0 31 4B 71 C3 18 20 30 55 85 32 01 C1 54 71 60 82 08 20 18 0C 7E";
    const QStringList plain = {identity, tagDate, "20 64", "1 0 2D ?? ?? ?? ??", "533 0 02 15 26 0A 0A 10 00 00 01",
        "532 0 02 14 26 0A 0A 10 00 00 01"};
    const QStringList io = {"0 0 FE E6 F0 05 07 01 01 08 00 F0 10 00 05 00 00 00 00 00 E6 00 E6 04",
        "13 0 24 F4 D9 4E 08 20 26 F3 E0 4D 94 D4 14 D8 20 82 08 20 01 01 7C",
        "20 0 48 41 52 54 2D 44 45 56 53 49 4D 20 49 2F 4F 20 53 59 53 54 45 4D 00 00 00 00 00 00 00 00 00 00",
        "74 0 01 01 40 00 02 01 01 00",
        // The long tag of a HART 5 device is its tag, NUL-padded to 32.
        "84/1 0 00 01 00 00 00 E6 E6 0A 0A 10 00 05 4C 54 2D 31 30 31 " + QString("00 ").repeated(26) + "01 01 00 E6",
        "77 0 00 00 06 80 00 0E 00 ?? FE E6 0A 05 05 01 03 08 00 0A 10 00"};
    for (const char* protocol : {"udp", "tcp"}) {
        QTest::addRow("%s", protocol) << protocol << false << plain;
        QTest::addRow("%s, I/O system", protocol) << protocol << true << io;
    }
}

void TestHartIpPeers::pythonClient()
{
    QFETCH(QString, protocol);
    QFETCH(bool, ioSystem);
    QFETCH(QStringList, steps);
    const QString library = HartIpClientDir();
    if (library.isEmpty())
        QSKIP("the public hartip client is not here: put a checkout of github.com/f0rw4rd/hartip in "
              "/tmp/hartconf-peers/hartip or name it in HARTIP_CLIENT_DIR");
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", library);
    probe.setProcessEnvironment(env);
    probe.start(Python(), {"-c", "import construct, hartip"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QSKIP(qPrintable(Python() + " cannot load the hartip client (python3-construct from scripts/install-deps.sh): "
            + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()));

    DevsimProgram devsim;
    QString why;
    QVERIFY2(devsim.Start(HART_DEVSIM, ioSystem ? QStringList {"--io-system"} : QStringList {}, &why), qPrintable(why));
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(Python(),
        {QStringLiteral(HART_TEST_SOURCE_DIR "/peers/hartip_client.py"), "127.0.0.1",
            QString::number(devsim.HartIpPort()), protocol, ioSystem ? "io-system" : "plain"});
    QVERIFY(client.waitForFinished(60000));
    const QByteArray err = client.readAllStandardError();
    QStringList got;
    for (const QByteArray& line : client.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject step = QJsonDocument::fromJson(line).object();
        QVERIFY2(
            !step.contains("error"), qPrintable(step.value("step").toString() + ": " + step.value("error").toString()));
        const QByteArray payload = QByteArray::fromHex(step.value("payload").toString().toLatin1());
        got << (step.value("step").toString() + ' ' + QString::number(step.value("code").toInt())
            + (payload.isEmpty() ? QString() : ' ' + QString::fromLatin1(payload.toHex(' ').toUpper())))
                   .trimmed();
    }
    QVERIFY2(client.exitCode() == 0, err.constData());
    QCOMPARE(got.size(), steps.size());
    for (int i = 0; i < steps.size(); ++i) {
        const int space = steps[i].indexOf(' ', steps[i].indexOf(' ') + 1);
        QCOMPARE(got[i].left(space), steps[i].left(space));
        QVERIFY2(
            Matches(hex(got[i].mid(space + 1).toLatin1().constData()), steps[i].mid(space + 1).toLatin1().constData()),
            qPrintable(got[i] + "\n   expected " + steps[i]));
    }
}

void TestHartIpPeers::fieldCommAnswersProbes()
{
    QFETCH(int, row);
    if (FieldCommServer::BuiltDir().isEmpty())
        QSKIP(qPrintable(FieldCommServer::NotBuilt()));
    // One server for every row: it takes seconds to come up.
    if (!fieldComm_ && fieldCommWhy_.isEmpty()) {
        auto server = std::make_unique<FieldCommServer>();
        if (server->Start(20094, &fieldCommWhy_))
            fieldComm_ = std::move(server);
    }
    if (!fieldComm_)
        QSKIP(qPrintable("the FieldComm flow device cannot run here: " + fieldCommWhy_));
    const ProbeRow& probe = kProbes[row];
    QCOMPARE(probe.probe(fieldComm_->Port(), probe.tcp), QString::fromLatin1(probe.theirs));
    // Ours beside it, in its sandbox's network: the same probe, our answer.
    DevsimProgram devsim;
    QString why;
    QVERIFY2(devsim.Start(HART_DEVSIM, {}, &why), qPrintable(why));
    QCOMPARE(probe.probe(devsim.HartIpPort(), probe.tcp), QString::fromLatin1(probe.ours));
}

QTEST_GUILESS_MAIN(TestHartIpPeers)
#include "test_hartip_peers.moc"

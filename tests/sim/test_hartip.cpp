// The simulator over HART-IP, driven by a minimal client of this test's own on UDP and TCP;
// a capture on the loopback interface checks the PDUs against Wireshark's dissector.
#include "HartIpClient.h"
#include "SimFrames.h"
#include "SimOptions.h"
#include "Simulator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace simtest;
using simtest::Client;

namespace {

// A gauge at polling address 0 and a gas detector at 3, served over HART-IP on a free port.
std::unique_ptr<hartsim::Simulator> StartServer()
{
    hartsim::Options o = FastGaugeAndGasDetector();
    o.hartIp = "127.0.0.1:0";
    return hartsim::Simulator::Start(o);
}

// A request frame written without its checksum, with it.
QByteArray WithChecksum(const char* text)
{
    QByteArray frame = hex(text);
    char checksum = 0;
    for (char b : frame)
        checksum ^= b;
    return frame + checksum;
}

// A gauge at 0, a gas detector at 3 and the foreign device at 20 behind the I/O system.
std::unique_ptr<hartsim::Simulator> StartIoSystem()
{
    hartsim::Options o = FastGaugeAndGasDetector();
    hartsim::DeviceOptions foreign;
    foreign.kind = hartsim::DeviceKind::Foreign;
    foreign.pollingAddress = 20;
    o.devices.push_back(foreign);
    o.hartIp = "127.0.0.1:0";
    o.hartIpIoSystem = true;
    return hartsim::Simulator::Start(o);
}

// A request to the I/O system at its long address 26 F0 F0 10 00, from the primary master.
QByteArray ToIoSystem(int command, const QByteArray& data)
{
    QByteArray frame = hex("82 A6 F0 F0 10 00") + char(command) + char(data.size()) + data;
    char checksum = 0;
    for (char b : frame)
        checksum ^= b;
    return frame + checksum;
}

QByteArray LongTag(const char* text)
{
    QByteArray tag(text);
    tag.resize(32, '\0');
    return tag;
}

QString Hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

// Command 31 carrying 533 to the gauge: publish the burst frames of the device with the unique ID
// 26 0A 0A 10 00 (the gauge) to this client (flag 0x0001).
const char* const kSubscribe = "82 A6 0A 0A 10 00 1F 09 02 15 26 0A 0A 10 00 00 01";

const char* const kIdentityPrimary = "82 A6 0A 0A 10 00 00 00 34";
// "??": the status byte (cold start only in a device's first reply) and the checksum that follows
// from it.
const char* const kIdentityReply = "86 A6 0A 0A 10 00 00 0E 00 ?? FE E6 0A 05 05 01 03 08 00 0A 10 00 ??";

// One whole session: initiate, keep-alive, frames of both masters and of the second device, close.
void RunSession(Client& c)
{
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))), hex("01 01 00 00 00 01 00 0D 01 00 00 75 30"));
    QCOMPARE(c.Exchange(Request(2, 2)), hex("01 01 02 00 00 02 00 08"));
    const QByteArray identity = c.Exchange(Request(3, 3, hex(kIdentityPrimary)));
    QCOMPARE(identity.left(8), hex("01 01 03 00 00 03 00 1F"));
    QVERIFY(Matches(identity.mid(8), kIdentityReply));
    // Secondary master, command 13: the master bit stays clear in the reply.
    const QByteArray tag = c.Exchange(Request(3, 4, hex("82 26 0A 0A 10 00 0D 00 B9")));
    QCOMPARE(tag.left(17), hex("01 01 03 00 00 04 00 28 86 26 0A 0A 10 00 0D 17 00"));
    // Preambles in the PDU are allowed; multidrop: the gas detector at short address 3.
    QCOMPARE(c.Exchange(Request(3, 5, hex("FF FF 02 83 00 00 81"))).mid(8, 4), hex("06 83 00 0E"));
    // Nobody at short address 5: no PDU back.
    QCOMPARE(c.Exchange(Request(3, 6, hex("02 85 00 00 87")), 300), QByteArray());
    QCOMPARE(c.Exchange(Request(1, 7)), hex("01 01 01 00 00 07 00 08"));
}

}   // namespace

class TestHartIp : public QObject {
    Q_OBJECT
private slots:
    void sessionRoundTrip_data();
    void sessionRoundTrip();
    void sessionRules();
    void sessionsRunTogether();
    void everyCommandFromBothMasters();
    void burstFramesArePublished();
    void publishOnlyToSubscribers();
    void subscriptionCommands_data();
    void subscriptionCommands();
    void hostileMessages_data();
    void hostileMessages();
    void statusCodes_data();
    void statusCodes();
    void idleConnectionsDoNotLockOut();
    void ioSystem_data();
    void ioSystem();
    void ioSystemRoutesAndPublishes();
    void passwordMaskedOnEveryCarrier_data();
    void passwordMaskedOnEveryCarrier();
    void dissectorReadsEveryPdu();
    void dissectorReadsIoSystemAndSubscriptions();
};

void TestHartIp::sessionRoundTrip_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("UDP") << false;
    QTest::newRow("TCP") << true;
}

void TestHartIp::sessionRoundTrip()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    QVERIFY(sim->HartIpPort() > 0);
    Client c(tcp, sim->HartIpPort());
    QVERIFY(c.Connected());
    RunSession(c);
    // After the close a frame finds no session: nothing back, and TCP is hung up.
    QCOMPARE(c.Exchange(Request(3, 8, hex(kIdentityPrimary)), 300), QByteArray());
    QCOMPARE(c.Closed(), tcp);
}

void TestHartIp::sessionRules()
{
    auto sim = StartServer();
    QVERIFY(sim);
    const int port = sim->HartIpPort();
    Client c(false, port);
    // A frame before the session, a short initiate, an unknown master type.
    QCOMPARE(c.Exchange(Request(3, 1, hex(kIdentityPrimary)), 300), QByteArray());
    QCOMPARE(c.Exchange(Request(0, 2, hex("01 00 00"))), hex("01 01 00 05 00 02 00 08"));
    QCOMPARE(c.Exchange(Request(0, 3, Initiate(2, 1000))), hex("01 01 00 02 00 03 00 08"));
    // The inactivity close timer ends a quiet session.
    QCOMPARE(c.Exchange(Request(0, 4, Initiate(0, 200))).mid(3, 1), hex("00"));
    QTest::qWait(400);
    QCOMPARE(c.Exchange(Request(3, 5, hex(kIdentityPrimary)), 300), QByteArray());
    // Eight sessions at most.
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<Client>(false, port));
        QCOMPARE(clients.back()->Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    }
    QCOMPARE(c.Exchange(Request(0, 6, Initiate(1, 30000))), hex("01 01 00 0F 00 06 00 08"));
}

void TestHartIp::sessionsRunTogether()
{
    auto sim = StartServer();
    QVERIFY(sim);
    Client udp(false, sim->HartIpPort()), tcp(true, sim->HartIpPort());
    QCOMPARE(udp.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    QCOMPARE(tcp.Exchange(Request(0, 1, Initiate(0, 30000))).mid(3, 1), hex("00"));
    // Each session gets its own replies, the secondary master's with its master bit clear.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(Matches(udp.Exchange(Request(3, 2 + i, hex(kIdentityPrimary))).mid(8), kIdentityReply));
        QCOMPARE(tcp.Exchange(Request(3, 2 + i, hex("82 26 0A 0A 10 00 00 00 B4"))).mid(8, 9),
            hex("86 26 0A 0A 10 00 00 0E 00"));
    }
}

void TestHartIp::everyCommandFromBothMasters()
{
    auto sim = StartServer();
    QVERIFY(sim);
    Client c(true, sim->HartIpPort());
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    // Command, request data, response code (34 and 44 are metrological: 7 at access level 230).
    const QList<std::tuple<int, QByteArray, int>> commands
        = {{0, {}, 0}, {1, {}, 0}, {2, {}, 0}, {3, {}, 0}, {7, {}, 0}, {12, {}, 0}, {13, {}, 0}, {14, {}, 0},
            {15, {}, 0}, {16, {}, 0}, {17, QByteArray(24, char(0x82)), 0},
            {18, hex("31 4B 71 C3 18 20") + QByteArray(12, char(0x82)) + hex("01 01 7E"), 0}, {19, hex("00 00 07"), 0},
            {33, hex("00 02"), 0}, {34, hex("3F 80 00 00"), 7}, {38, {}, 0}, {44, hex("2D"), 7}, {48, {}, 0},
            {183, hex("01"), 0}, {6, hex("00"), 0}};
    int sequence = 2;
    for (uint8_t master : {uint8_t(0x80), uint8_t(0x00)}) {
        for (const auto& [command, data, code] : commands) {
            QByteArray frame
                = hex("82") + char(0x26 | master) + hex("0A 0A 10 00") + char(command) + char(data.size()) + data;
            char checksum = 0;
            for (char b : frame)
                checksum ^= b;
            const QByteArray reply = c.Exchange(Request(3, sequence++, frame + checksum));
            const QString what = QStringLiteral("command %1, master bit %2").arg(command).arg(master, 0, 16);
            QVERIFY2(reply.size() > 18, qPrintable(what));
            QCOMPARE(reply.mid(8, 2), QByteArray("\x86") + char(0x26 | master));
            QVERIFY2(uint8_t(reply[14]) == command && uint8_t(reply[16]) == code, qPrintable(what));
        }
    }
}

void TestHartIp::burstFramesArePublished()
{
    auto sim = StartServer();
    QVERIFY(sim);
    Client c(false, sim->HartIpPort());
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    // Subscribed to the gauge's burst frames; 532 reads the flags back.
    QCOMPARE(c.Exchange(Request(3, 2, WithChecksum(kSubscribe))).mid(8, 19),
        hex("86 A6 0A 0A 10 00 1F 0B 00 20 02 15 26 0A 0A 10 00 00 01"));
    QCOMPARE(c.Exchange(Request(3, 3, WithChecksum("82 A6 0A 0A 10 00 1F 07 02 14 26 0A 0A 10 00"))).mid(8, 19),
        hex("86 A6 0A 0A 10 00 1F 0B 00 00 02 14 26 0A 0A 10 00 00 01"));
    // Burst mode on: its own reply already carries the burst bit.
    QCOMPARE(c.Exchange(Request(3, 4, hex("82 A6 0A 0A 10 00 6D 01 01 59"))).mid(8, 11),
        hex("86 E6 0A 0A 10 00 6D 03 00 40 01"));
    // Publish PDUs (type 2, id 3) with their own sequence numbers; the master bit alternates.
    const QByteArray first = c.Receive(2000), second = c.Receive(2000);
    QCOMPARE(first.left(6), hex("01 02 03 00 00 00"));
    QCOMPARE(first.mid(8, 9), hex("81 66 0A 0A 10 00 21 1A 00"));
    QCOMPARE(second.left(6), hex("01 02 03 00 00 01"));
    QCOMPARE(second.mid(8, 9), hex("81 E6 0A 0A 10 00 21 1A 00"));
}

void TestHartIp::publishOnlyToSubscribers()
{
    auto sim = StartServer();
    QVERIFY(sim);
    Client subscriber(true, sim->HartIpPort()), other(false, sim->HartIpPort()), unsubscribed(true, sim->HartIpPort());
    for (Client* c : {&subscriber, &other, &unsubscribed})
        QCOMPARE(c->Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    QCOMPARE(subscriber.Exchange(Request(3, 2, WithChecksum(kSubscribe))).mid(16, 1), hex("00"));
    // Subscribed and then unsubscribed (flags 0): no publish PDUs either.
    QCOMPARE(unsubscribed.Exchange(Request(3, 2, WithChecksum(kSubscribe))).mid(16, 1), hex("00"));
    QCOMPARE(unsubscribed.Exchange(Request(3, 3, WithChecksum("82 A6 0A 0A 10 00 1F 09 02 15 26 0A 0A 10 00 00 00")))
                 .mid(18, 9),
        hex("02 15 26 0A 0A 10 00 00 00"));
    // A write of 533 too short for its flags changes nothing.
    QCOMPARE(other.Exchange(Request(3, 2, WithChecksum("82 A6 0A 0A 10 00 1F 08 02 15 26 0A 0A 10 00 00"))).mid(16, 1),
        hex("05"));
    // Burst mode switched on by the client that did not subscribe.
    QCOMPARE(other.Exchange(Request(3, 3, hex("82 A6 0A 0A 10 00 6D 01 01 59"))).mid(16, 1), hex("00"));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(subscriber.Receive(2000).left(3), hex("01 02 03"));
    // The frames went to every session at once: by now the others would have theirs.
    QCOMPARE(other.Receive(200), QByteArray());
    QCOMPARE(unsubscribed.Receive(200), QByteArray());
    int publishes = 0;
    for (const hartsim::TraceEntry& e : sim->Trace())
        publishes += e.kind == "ip-publish";
    QVERIFY(publishes >= 2);
    QCOMPARE(other.Exchange(Request(3, 4, hex("82 A6 0A 0A 10 00 6D 01 00 58"))).mid(16, 1), hex("00"));
}

void TestHartIp::subscriptionCommands_data()
{
    // Command 31's data after its command number; requests go to the gauge.
    QTest::addColumn<QByteArray>("before");   // a 533 sent first, its reply not looked at
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reply");   // the reply's data after response code and status
    const QByteArray none;
    const QList<std::tuple<const char*, QByteArray, QByteArray, int, QByteArray>> rows = {
        {"532 every device, nothing yet", none, hex("02 14 00 00 00 00 00"), 0, hex("02 14 00 00 00 00 00 00 00")},
        {"532 the gauge, nothing yet", none, hex("02 14 26 0A 0A 10 00"), 0, hex("02 14 26 0A 0A 10 00 00 00")},
        // The request names the device; the one addressed only carries the reply.
        {"533 the gas detector, through the gauge", none, hex("02 15 26 0B 0B 10 03 00 01"), 0,
            hex("02 15 26 0B 0B 10 03 00 01")},
        {"532 after 533", hex("02 15 26 0B 0B 10 03 00 01"), hex("02 14 26 0B 0B 10 03"), 0,
            hex("02 14 26 0B 0B 10 03 00 01")},
        {"532 of another device after 533", hex("02 15 26 0B 0B 10 03 00 01"), hex("02 14 26 0A 0A 10 00"), 0,
            hex("02 14 26 0A 0A 10 00 00 00")},
        {"532 without a unique ID", none, hex("02 14"), 5, hex("02 14")},
        {"533 without its flags", none, hex("02 15 26 0A 0A 10 00 00"), 5, hex("02 15")},
        {"533 of a device not served", none, hex("02 15 01 02 03 04 05 00 01"), 65, hex("02 15")},
        {"533 of one device beside every device", hex("02 15 00 00 00 00 00 00 01"), hex("02 15 26 0A 0A 10 00 00 01"),
            9, hex("02 15")},
        {"533 every device after one", hex("02 15 26 0A 0A 10 00 00 01"), hex("02 15 00 00 00 00 00 00 01"), 0,
            hex("02 15 00 00 00 00 00 00 01")},
        {"532 every device after 533", hex("02 15 00 00 00 00 00 00 01"), hex("02 14 00 00 00 00 00"), 0,
            hex("02 14 00 00 00 00 00 00 01")},
    };
    for (const auto& [name, before, request, code, reply] : rows)
        QTest::newRow(name) << before << request << code << reply;
}

void TestHartIp::subscriptionCommands()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, request);
    QFETCH(int, code);
    QFETCH(QByteArray, reply);
    auto sim = StartServer();
    QVERIFY(sim);
    Client c(false, sim->HartIpPort());
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    auto toGauge = [](const QByteArray& data) {
        QByteArray frame = hex("82 A6 0A 0A 10 00 1F") + char(data.size()) + data;
        char checksum = 0;
        for (char b : frame)
            checksum ^= b;
        return frame + checksum;
    };
    if (!before.isEmpty())
        QCOMPARE(c.Exchange(Request(3, 2, toGauge(before))).mid(16, 1), hex("00"));
    const QByteArray pdu = c.Exchange(Request(3, 3, toGauge(request)));
    QVERIFY(pdu.size() > 18);
    QCOMPARE(pdu.mid(8, 7), hex("86 A6 0A 0A 10 00 1F"));
    QCOMPARE(int(uint8_t(pdu[16])), code);
    QCOMPARE(pdu.mid(18, pdu.size() - 19), reply);
}

void TestHartIp::hostileMessages_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("session");
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<QByteArray>("reply");   // empty: none
    const QByteArray twelve = hex("01 00 03 00 00 05 00 0C 82 A6 0A 0A");
    for (bool tcp : {false, true}) {
        const char* carrier = tcp ? "TCP" : "UDP";
        QTest::addRow("%s: 12-byte token-passing PDU, no session", carrier) << tcp << false << twelve << QByteArray();
        QTest::addRow("%s: 12-byte token-passing PDU in a session", carrier)
            << tcp << true << twelve << hex("01 01 03 05 00 05 00 08");
        QTest::addRow("%s: preambles only", carrier)
            << tcp << true << hex("01 00 03 00 00 05 00 0B FF FF FF") << hex("01 01 03 05 00 05 00 08");
        QTest::addRow("%s: a reply frame", carrier)
            << tcp << true << Request(3, 5, WithChecksum("86 A6 0A 0A 10 00 00 02 00 00")) << QByteArray();
    }
    // A datagram is one message: its length field cannot reach past it, nor fall short of the header.
    QTest::newRow("UDP: length beyond the datagram")
        << false << true << hex("01 00 02 00 00 05 00 20") << hex("01 01 02 05 00 05 00 08");
    QTest::newRow("UDP: length below the header") << false << true << hex("01 00 02 00 00 05 00 03") << QByteArray();
    QTest::newRow("UDP: half a header") << false << false << hex("01 00 00 00") << QByteArray();
    QTest::newRow("UDP: a response") << false << true << hex("01 01 02 00 00 05 00 08") << QByteArray();
}

void TestHartIp::hostileMessages()
{
    QFETCH(bool, tcp);
    QFETCH(bool, session);
    QFETCH(QByteArray, pdu);
    QFETCH(QByteArray, reply);
    auto sim = StartServer();
    QVERIFY(sim);
    Client c(tcp, sim->HartIpPort());
    if (session)
        QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    QCOMPARE(c.Exchange(pdu, reply.isEmpty() ? 300 : 1000), reply);
    // The server lives on: this client, or a new one, still gets its identity.
    Client good(tcp, sim->HartIpPort());
    QCOMPARE(good.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    QVERIFY(Matches(good.Exchange(Request(3, 2, hex(kIdentityPrimary))).mid(8), kIdentityReply));
}

void TestHartIp::statusCodes_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QByteArray>("first");   // sent before, its reply not looked at
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<QByteArray>("reply");
    for (bool tcp : {false, true}) {
        const char* carrier = tcp ? "TCP" : "UDP";
        QTest::addRow("%s: second session initiate", carrier)
            << tcp << Request(0, 1, Initiate(1, 30000)) << Request(0, 2, Initiate(0, 1000))
            << hex("01 01 00 10 00 02 00 08");
        // Answered in version 1, the one the server speaks.
        QTest::addRow("%s: version 2", carrier)
            << tcp << QByteArray() << hex("02 00 00 00 00 01 00 0D 01 00 00 75 30") << hex("01 01 00 0E 00 01 00 08");
        // Never: the default of 60 s instead, with "set to nearest possible value".
        QTest::addRow("%s: inactivity timer 0", carrier)
            << tcp << QByteArray() << Request(0, 1, Initiate(1, 0)) << hex("01 01 00 08 00 01 00 0D 01 00 00 EA 60");
        QTest::addRow("%s: initiate too short", carrier)
            << tcp << QByteArray() << Request(0, 1, hex("01 00")) << hex("01 01 00 05 00 01 00 08");
    }
}

void TestHartIp::statusCodes()
{
    QFETCH(bool, tcp);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, pdu);
    QFETCH(QByteArray, reply);
    auto sim = StartServer();
    QVERIFY(sim);
    Client c(tcp, sim->HartIpPort());
    if (!first.isEmpty())
        QVERIFY(!c.Exchange(first).isEmpty());
    QCOMPARE(c.Exchange(pdu), reply);
}

void TestHartIp::idleConnectionsDoNotLockOut()
{
    auto sim = StartServer();
    QVERIFY(sim);
    const int port = sim->HartIpPort();
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 9; ++i) {
        idle.push_back(std::make_unique<Client>(true, port));
        QVERIFY(idle.back()->Connected());
    }
    // Sessions with the timer 0 get the default timer; they take seven of the eight places.
    std::vector<std::unique_ptr<Client>> never;
    for (int i = 0; i < 7; ++i) {
        never.push_back(std::make_unique<Client>(false, port));
        QCOMPARE(never.back()->Exchange(Request(0, 1, Initiate(1, 0))).mid(3, 1), hex("08"));
    }
    // A client that means business gets the last place within a second, and its identity.
    Client good(true, port);
    QCOMPARE(good.Exchange(Request(0, 1, Initiate(1, 30000)), 1000), hex("01 01 00 00 00 01 00 0D 01 00 00 75 30"));
    QVERIFY(Matches(good.Exchange(Request(3, 2, hex(kIdentityPrimary))).mid(8), kIdentityReply));
    // With all eight in use, the next is told so, and its connection closed.
    Client late(true, port);
    QCOMPARE(late.Exchange(Request(0, 1, Initiate(1, 30000))), hex("01 01 00 0F 00 01 00 08"));
    QCOMPARE(late.Receive(3000), QByteArray());
    QVERIFY(late.Closed());
    // The idle ones are hung up: one gave way to the newcomers, the rest time out.
    for (auto& c : idle) {
        QCOMPARE(c->Receive(5000), QByteArray());
        QVERIFY(c->Closed());
    }
}

void TestHartIp::ioSystem_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reply");   // the reply's data; "??" any byte
    const QString self = "FE E6 F0 05 07 01 01 08 00 F0 10 00 05 00 00 00 00 00 E6 00 E6 04";
    const QList<std::tuple<const char*, int, QByteArray, int, QString>> rows = {
        {"0 identity, profile I/O system", 0, {}, 0, self},
        {"20 long tag", 20, {}, 0, Hex(LongTag("HART-DEVSIM I/O SYSTEM"))},
        // One card, one channel of up to 64, four devices with itself, one delayed response,
        // primary master, no retries.
        {"74 capabilities", 74, {}, 0, "01 01 40 00 04 01 01 00"},
        {"84 itself", 84, hex("00 00"), 0,
            "00 00 FA FA 00 E6 E6 F0 F0 10 00 07 " + Hex(LongTag("HART-DEVSIM I/O SYSTEM")) + " 01 04 00 E6"},
        // HART 5: manufacturer E6, expanded device type E6 0A, the tag for the long tag.
        {"84 the gauge", 84, hex("00 01"), 0,
            "00 01 00 00 00 E6 E6 0A 0A 10 00 05 " + Hex(LongTag("LT-101")) + " 01 01 00 E6"},
        {"84 the gas detector", 84, hex("00 02"), 0,
            "00 02 00 00 00 E6 E6 0B 0B 10 03 05 " + Hex(LongTag("GD-201")) + " 01 01 00 E6"},
        {"84 the foreign device", 84, hex("00 03"), 0,
            "00 03 00 00 60 52 E1 A3 30 10 14 07 " + Hex(LongTag("PT-301 PRESSURE TRANSMITTER")) + " 01 01 60 52"},
        {"84 past the last", 84, hex("00 04"), 2, ""},
        {"84 too short", 84, hex("00"), 5, ""},
        {"77 command 0 to the gauge", 77, hex("00 00 05 82 A6 0A 0A 10 00 00 00"), 0,
            "00 00 86 A6 0A 0A 10 00 00 0E 00 ?? FE E6 0A 05 05 01 03 08 00 0A 10 00"},
        {"77 command 0 at polling address 20", 77, hex("00 00 05 02 94 00 00"), 0,
            "00 00 06 94 00 18 00 ?? FE E1 A3 05 07 01 02 08 00 30 10 14 05 04 ?? ?? 00 60 52 60 52 01"},
        {"77 the sub-device's own code", 77, hex("00 00 05 82 A6 0A 0A 10 00 22 04 40 00 00 00"), 0,
            "00 00 86 A6 0A 0A 10 00 22 02 07 ??"},
        {"77 card 1", 77, hex("01 00 05 82 A6 0A 0A 10 00 00 00"), 21, ""},
        {"77 channel 1", 77, hex("00 01 05 82 A6 0A 0A 10 00 00 00"), 22, ""},
        {"77 nobody at that address", 77, hex("00 00 05 82 A6 0A 0A 10 07 00 00"), 35, ""},
        {"77 a reply frame", 77, hex("00 00 05 86 A6 0A 0A 10 00 00 00"), 2, ""},
        {"77 data short of its byte count", 77, hex("00 00 05 82 A6 0A 0A 10 00 11 18 00"), 5, ""},
        {"77 too short", 77, hex("00 00 05"), 5, ""},
        {"a family command", 182, hex("E6 F4 FA 00 00 00 00"), 64, ""},
    };
    for (const auto& [name, command, data, code, reply] : rows)
        QTest::newRow(name) << command << data << code << reply;
}

void TestHartIp::ioSystem()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    QFETCH(QString, reply);
    auto sim = StartIoSystem();
    QVERIFY(sim);
    Client c(true, sim->HartIpPort());
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    const QByteArray pdu = c.Exchange(Request(3, 2, ToIoSystem(command, data)));
    QCOMPARE(pdu.mid(8, 7), hex("86 A6 F0 F0 10 00") + char(command));
    QVERIFY(pdu.size() > 17);
    QCOMPARE(int(uint8_t(pdu[16])), code);
    const QByteArray got = pdu.mid(18, pdu.size() - 19);
    QVERIFY2(Matches(got, reply), qPrintable(Hex(got) + "\n   expected " + reply));
}

void TestHartIp::ioSystemRoutesAndPublishes()
{
    auto sim = StartIoSystem();
    QVERIFY(sim);
    Client c(false, sim->HartIpPort());
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    // Polling address 0 is the I/O system's; the line's devices are reached by their long address.
    QCOMPARE(c.Exchange(Request(3, 2, hex("02 80 00 00 82"))).mid(8, 7), hex("06 80 00 18 00 20 FE"));
    QVERIFY(Matches(c.Exchange(Request(3, 3, hex(kIdentityPrimary))).mid(8), kIdentityReply));
    QCOMPARE(c.Exchange(Request(3, 4, hex("02 83 00 00 81")), 300), QByteArray());
    // Subscribed to the I/O system: the bursts of the devices behind it come, too.
    QCOMPARE(c.Exchange(Request(3, 5, ToIoSystem(31, hex("02 15 26 F0 F0 10 00 00 01")))).mid(16, 11),
        hex("00 00 02 15 26 F0 F0 10 00 00 01"));
    QCOMPARE(
        c.Exchange(Request(3, 6, ToIoSystem(77, hex("00 00 05 82 A6 0A 0A 10 00 6D 01 01")))).mid(16, 1), hex("00"));
    const QByteArray publish = c.Receive(2000);
    QCOMPARE(publish.left(3), hex("01 02 03"));
    QCOMPARE(publish.mid(8, 1), hex("81"));
    QCOMPARE(publish.mid(10, 6), hex("0A 0A 10 00 21 1A"));
}

void TestHartIp::passwordMaskedOnEveryCarrier_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("ioSystem");
    QTest::newRow("UDP") << false << false;
    QTest::newRow("TCP") << true << false;
    QTest::newRow("UDP, command 77 through the I/O system") << false << true;
    QTest::newRow("TCP, command 77 through the I/O system") << true << true;
}

void TestHartIp::passwordMaskedOnEveryCarrier()
{
    QFETCH(bool, tcp);
    QFETCH(bool, ioSystem);
    auto sim = ioSystem ? StartIoSystem() : StartServer();
    QVERIFY(sim);
    Client c(tcp, sim->HartIpPort());
    QCOMPARE(c.Exchange(Request(0, 1, Initiate(1, 30000))).mid(3, 1), hex("00"));
    // 182 with the password 1234 (44 9A 40 00): access level 231.
    const QByteArray allow = ioSystem ? ToIoSystem(77, hex("00 00 05 82 A6 0A 0A 10 00 B6 07 E7 F5 FA 44 9A 40 00"))
                                      : WithChecksum("82 A6 0A 0A 10 00 B6 07 E7 F5 FA 44 9A 40 00");
    QCOMPARE(c.Exchange(Request(3, 2, allow)).mid(16, 1), hex("00"));
    QCOMPARE(sim->AccessLevel(0), 231);
    bool seen = false;
    for (const hartsim::TraceEntry& e : sim->Trace()) {
        const QByteArray text = QByteArray::fromStdString(e.hex);
        QVERIFY2(!text.contains("44 9A 40 00"), text.constData());
        if (e.kind == "ip-request" && e.command == (ioSystem ? 77 : 182)) {
            // Through the I/O system the last ** is the checksum of the frame around command 77.
            QVERIFY2(text.endsWith("B6 07 E7 F5 FA ** ** ** ** **"), text.constData());
            seen = true;
        }
    }
    QVERIFY(seen);
}

namespace {

// PDUs captured on the loopback interface while `exchanges` run, read back by Wireshark's HART-IP
// dissector: one line a PDU, its `fields` joined by '/', several values of one field by '+'.
// Returns why it cannot be done here, or an empty text.
QString Dissect(int port, const std::function<void()>& exchanges, const QStringList& fields, QStringList& lines)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer cannot follow a fork from a threaded process; the ordinary build dissects.
    return QStringLiteral("tshark cannot run under ThreadSanitizer");
#endif
    const QString tshark = QStandardPaths::findExecutable("tshark");
    if (tshark.isEmpty())
        return QStringLiteral("tshark is not installed (scripts/install-deps.sh installs it)");
    const QString portText = QString::number(port);
    QTemporaryDir dir;
    const QString pcap = dir.filePath("hartip.pcapng");
    QProcess capture;
    capture.setReadChannel(QProcess::StandardError);
    capture.start(tshark, {"-i", "lo", "-f", "port " + portText, "-w", pcap});
    QElapsedTimer timer;
    timer.start();
    QByteArray said;
    while (!said.contains("Capturing on") && capture.state() != QProcess::NotRunning && !timer.hasExpired(15000)) {
        capture.waitForReadyRead(100);
        said += capture.readAllStandardError();
    }
    if (!said.contains("Capturing on")) {
        capture.kill();
        capture.waitForFinished();
        return "capture on the loopback interface is not permitted here: " + QString::fromLocal8Bit(said).trimmed();
    }
    QTest::qWait(300);   // the capture filter is in place once tshark says so; leave it a moment
    exchanges();
    QTest::qWait(300);
    capture.terminate();
    if (!capture.waitForFinished(10000))
        return QStringLiteral("tshark did not stop");

    QStringList arguments
        = {"-r", pcap, "-d", "udp.port==" + portText + ",hart_ip", "-d", "tcp.port==" + portText + ",hart_ip", "-Y",
            "hart_ip", "-T", "fields", "-E", "separator=,", "-E", "aggregator=+"};
    for (const QString& field : fields)
        arguments << "-e" << field;
    QProcess read;
    read.start(tshark, arguments);
    if (!read.waitForFinished(30000))
        return QStringLiteral("tshark did not read the capture");
    lines = QString::fromLatin1(read.readAllStandardOutput())
                .replace(QLatin1Char(','), QLatin1Char('/'))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return {};
}

}   // namespace

void TestHartIp::dissectorReadsEveryPdu()
{
    auto sim = StartServer();
    QVERIFY(sim);
    QStringList lines;
    const QString skip = Dissect(
        sim->HartIpPort(),
        [&sim] {
            for (bool tcp : {false, true}) {
                Client c(tcp, sim->HartIpPort());
                RunSession(c);
            }
        },
        {"hart_ip.message_type", "hart_ip.message_id", "hart_ip.status", "hart_ip.pt.command",
            "hart_ip.pt.response_code"},
        lines);
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    // Type / id / status / command / response code; requests carry no response code.
    const QStringList session = {"0/0/0//", "1/0/0//", "0/2/0//", "1/2/0//", "0/3/0/0/", "1/3/0/0/0", "0/3/0/13/",
        "1/3/0/13/0", "0/3/0/0/", "1/3/0/0/0", "0/3/0/0/", "0/1/0//", "1/1/0//"};
    QCOMPARE(lines, session + session);
}

void TestHartIp::dissectorReadsIoSystemAndSubscriptions()
{
    auto sim = StartIoSystem();
    QVERIFY(sim);
    QStringList lines;
    const QString skip = Dissect(
        sim->HartIpPort(),
        [&sim] {
            Client c(true, sim->HartIpPort());
            c.Exchange(Request(0, 1, Initiate(1, 30000)));
            c.Exchange(Request(3, 2, ToIoSystem(74, {})));
            c.Exchange(Request(3, 3, ToIoSystem(84, hex("00 01"))));
            c.Exchange(Request(3, 4, ToIoSystem(77, hex("00 00 05 82 A6 0A 0A 10 00 00 00"))));
            c.Exchange(Request(3, 5, ToIoSystem(31, hex("02 15 26 0A 0A 10 00 00 01"))));
            c.Exchange(Request(3, 6, ToIoSystem(31, hex("02 14 26 0A 0A 10 00"))));
            c.Exchange(Request(1, 7));
        },
        {"hart_ip.message_type", "hart_ip.pt.command", "hart_ip.pt.response_code", "hart_ip.pt.rsp.io_card",
            "hart_ip.pt.rsp.channel", "hart_ip.pt.rsp.tx_preamble_count", "hart_ip.pt.rsp.embedded_command_delimiter",
            "hart_ip.pt.rsp.unique_id", "hart_ip.pt.rsp.embedded_command", "hart_ip.pt.rsp.command_byte_count",
            "hart_ip.pt.rsp.command_number", "hart_ip.pt.rsp.data", "hart_ip.pt.payload"},
        lines);
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    // Type / command / response codes / card / channel / preambles / delimiter / unique ID /
    // embedded command / its byte count / expanded command / data / payload. The dissector takes
    // command 77 apart: the frame inside, the sub-device's response code and status among the
    // data; 74 and 84 it shows as payload, 532 and 533 as command 31 with their number.
    const QString tag = QString::fromLatin1(QByteArray("LT-101").toHex()) + QString("00").repeated(26);
    const QStringList expected
        = {"0////////////", "1////////////", "0/74///////////", "1/74/0//////////0101400004010100",
            "0/84///////////0001", "1/84/0//////////0001000000e6e60a0a100005" + tag + "010100e6",
            "0/77//0/0/5/0x82/a60a0a1000/0/0///", "1/77/0+0/0/0//0x86/a60a0a1000/0/14//fee60a0505010308000a1000/",
            "0/31/////////533/260a0a10000001/", "1/31/0////////533/260a0a10000001/", "0/31/////////532/260a0a1000/",
            "1/31/0////////532/260a0a10000001/", "0////////////", "1////////////"};
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(TestHartIp)
#include "test_hartip.moc"

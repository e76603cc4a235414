// The transaction over HART-IP against the simulator's own server, over UDP and TCP: the
// session, the request and its reply, sessions refused, a session opened again after it expired,
// and the HART-IP headers the capture keeps.
#include "../worker/RecordingView.h"
#include "ScriptedThread.h"
#include "HartIpServer.h"
#include "SimulatorStart.h"
#include "TestSetup.h"

#include "hartip/HartIpTransport.h"
#include "link/FrameRecorder.h"
#include "link/PcapngWriter.h"
#include "worker/Timing.h"

#include <QtTest>
#include <memory>
#include <thread>

namespace timing = hart::timing;

namespace {

std::unique_ptr<hartsim::Simulator> StartServer(bool ioSystem = false)
{
    hartsim::Options options;
    options.hartIp = "127.0.0.1:0";
    options.hartIpIoSystem = ioSystem;
    return StartFastSimulator(options);
}

hart::ip::Address AddressOf(const hartsim::Simulator& sim, bool tcp)
{
    hart::ip::Address a;
    a.Host = QStringLiteral("127.0.0.1");
    a.Port = sim.HartIpPort();
    a.Tcp = tcp;
    return a;
}

// One command on a worker over `line`: its response code (-1 for none) and the reply's data.
struct Sent {
    int code = -2;
    QByteArray data;
};
Sent Send(LineTransport& line, SessionFrontEnd& view, const std::function<void(ScriptedThread&)>& build)
{
    ScriptedThread worker(&line, &view);
    worker.SetOperation(opCommand);
    Sent sent;
    worker.body = [&](ScriptedThread& t) {
        build(t);
        sent.code = t.Transact();
        sent.data = QByteArray(reinterpret_cast<const char*>(t.ReplySnapshot().Data()), t.ReplySnapshot().DataLength());
    };
    worker.start();
    worker.WaitDispatching();
    return sent;
}

Sent PollAddress(LineTransport& line, SessionFrontEnd& view, uint8_t address)
{
    return Send(line, view, [address](ScriptedThread& t) { t.BuildShort(address, 0); });
}

}   // namespace

class TestHartIpTransport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void identity_data();
    void identity();
    void silenceThenAnswer_data();
    void silenceThenAnswer();
    void sessionRefusedIsSaid();
    void expiredSessionIsOpenedAgain_data();
    void expiredSessionIsOpenedAgain();
    void restartedServerIsReachedAgain_data();
    void restartedServerIsReachedAgain();
    void noServerIsSaid();
    void captureKeepsTheHeaders();

private:
    RecordingView view_;
};

void TestHartIpTransport::initTestCase()
{
    testsupport::UseRussianLocaleAndShippedCatalogues();
}

void TestHartIpTransport::init()
{
    timing::Values v;
    v.ReplyWaitMs = 1000;
    v.Attempts = 2;
    timing::OverrideForTests(v);
    view_.Reset();
}

void TestHartIpTransport::identity_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("udp") << false;
    QTest::newRow("tcp") << true;
}

void TestHartIpTransport::identity()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    HartIpTransport line(AddressOf(*sim, tcp));
    line.Open();
    QVERIFY(line.Connected());
    const Sent zero = PollAddress(line, view_, 0);
    QCOMPARE(zero.code, 0);
    QVERIFY(zero.data.size() >= 12);
    QCOMPARE(uint8_t(zero.data[0]), uint8_t(254));
    QCOMPARE(uint8_t(zero.data[1]), uint8_t(0xE6));
    // A long frame to the device learnt from command 0: its tag and descriptor.
    const auto address = SimulatedAddress(*sim);
    const Sent tag = Send(line, view_, [&](ScriptedThread& t) {
        t.SetAddress(address);
        t.BuildLong(13);
    });
    QCOMPARE(tag.code, 0);
    QCOMPARE(tag.data.size(), 21);
    QCOMPARE(line.SessionsOpened(), 1);
    QVERIFY(line.GrantedTimerMs() > 0);
    line.Close();
    QVERIFY(!line.Connected());
}

void TestHartIpTransport::silenceThenAnswer_data()
{
    identity_data();
}

void TestHartIpTransport::silenceThenAnswer()
{
    // A polling address nobody has is silence; the next request is answered all the same.
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    HartIpTransport line(AddressOf(*sim, tcp));
    line.Open();
    QCOMPARE(PollAddress(line, view_, 7).code, -1);
    QCOMPARE(view_.finished.LastFailure->Type, hart::EventType::NoReply);
    QCOMPARE(PollAddress(line, view_, 0).code, 0);
}

void TestHartIpTransport::sessionRefusedIsSaid()
{
    auto sim = StartServer();
    QVERIFY(sim);
    std::vector<std::unique_ptr<HartIpTransport>> lines;
    for (size_t i = 0; i < hartsim::HartIpServer::kMaxSessions; ++i) {
        lines.push_back(std::make_unique<HartIpTransport>(AddressOf(*sim, false)));
        lines.back()->Open();
    }
    HartIpTransport oneTooMany(AddressOf(*sim, false));
    try {
        oneTooMany.Open();
        QFAIL("a session beyond the server's limit was opened");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Сервер HART-IP отклонил сеанс: все сеансы заняты."));
    }
    QVERIFY(!oneTooMany.Connected());
}

void TestHartIpTransport::expiredSessionIsOpenedAgain_data()
{
    identity_data();
}

void TestHartIpTransport::expiredSessionIsOpenedAgain()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    HartIpTransport line(AddressOf(*sim, tcp));
    line.SetInactivityMs(100);
    line.Open();
    QCOMPARE(line.GrantedTimerMs(), 100u);
    QCOMPARE(PollAddress(line, view_, 0).code, 0);
    // Nothing is sent while no exchange runs: the server closes the session.
    QTRY_COMPARE_WITH_TIMEOUT(sim->HartIpSessions(), size_t(0), 5000);
    QCOMPARE(PollAddress(line, view_, 0).code, 0);
    QCOMPARE(line.SessionsOpened(), 2);
}

void TestHartIpTransport::restartedServerIsReachedAgain_data()
{
    identity_data();
}

void TestHartIpTransport::restartedServerIsReachedAgain()
{
    // The server goes away (its TCP connection drops, its UDP sessions are gone) and comes back on
    // the same port: the next request opens a new session with it.
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    const hart::ip::Address address = AddressOf(*sim, tcp);
    HartIpTransport line(address);
    line.Open();
    QCOMPARE(PollAddress(line, view_, 0).code, 0);
    sim.reset();
    hartsim::Options options;
    options.hartIp = "127.0.0.1:" + std::to_string(address.Port);
    sim = StartFastSimulator(options);
    QVERIFY(sim);
    // The first request may be lost with the old session; the worker's own attempts cover it.
    QCOMPARE(PollAddress(line, view_, 0).code, 0);
    QCOMPARE(line.SessionsOpened(), 2);
    QCOMPARE(sim->HartIpSessions(), size_t(1));
}

void TestHartIpTransport::noServerIsSaid()
{
    hart::ip::Address a;
    a.Host = QStringLiteral("127.0.0.1");
    a.Port = 9;   // discard: nobody serves HART-IP there
    a.Tcp = true;
    HartIpTransport line(a);
    try {
        line.Open();
        QFAIL("a connection to a closed port was made");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromStdString(e.what()).startsWith(QStringLiteral("Нет соединения с сервером HART-IP "
                                                                            "hart-ip+tcp://127.0.0.1:9")),
            e.what());
    }
}

void TestHartIpTransport::captureKeepsTheHeaders()
{
    auto sim = StartServer();
    QVERIFY(sim);
    HartIpTransport line(AddressOf(*sim, false));
    line.Open();
    QCOMPARE(PollAddress(line, view_, 0).code, 0);   // before the capture
    FrameRecorder& recorder = FrameRecorder::Instance();
    recorder.Clear();
    recorder.Acquire();
    const Sent zero = PollAddress(line, view_, 0);
    recorder.Release();
    QCOMPARE(zero.code, 0);
    const QList<TraceEvent> events = recorder.Events();
    QCOMPARE(events.size(), 2);
    const QByteArray request = events[0].IpHeader, reply = events[1].IpHeader;
    QCOMPARE(request.size(), 8);
    QCOMPARE(reply.size(), 8);
    QCOMPARE(int(request[1]), 0);   // request
    QCOMPARE(int(reply[1]), 1);   // response
    QCOMPARE(int(reply[2]), 3);   // pass-through
    QCOMPARE(reply.mid(4, 2), request.mid(4, 2));   // one sequence number
    // The line's own sequence number (initiate 0, an exchange before the capture 1), not one
    // counted from the capture's start.
    QCOMPARE(request.mid(4, 2), QByteArray::fromHex("0002"));
    const QByteArray file = hart::pcapng::Encode(events);
    QVERIFY(file.contains(request + events[0].Bytes.mid(events[0].Bytes.lastIndexOf(char(0xFF)) + 1)));
}

QTEST_GUILESS_MAIN(TestHartIpTransport)
#include "test_hartip_transport.moc"

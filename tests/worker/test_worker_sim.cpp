#include "RecordingView.h"
#include "SimLineWorker.h"

#include "Simulator.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QtTest>

namespace timing = hart::timing;
using Log = QList<QPair<int, QString>>;

// The transaction against the simulated level gauge, paced at line speed.
class TestWorkerSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void identity_data();
    void identity();
    void burstModeIsSwitchedOffWhenTheLoopStops();

private:
    RecordingView view_;
};

void TestWorkerSim::init()
{
    timing::OverrideForTests(timing::Values());
    view_.Reset();
}

void TestWorkerSim::identity_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<int>("noise");
    QTest::addColumn<bool>("badChecksumOnce");
    QTest::newRow("clean line") << false << 0 << false;
    QTest::newRow("modem echo and noise") << true << 3 << false;
    QTest::newRow("one bad checksum") << false << 0 << true;
}

void TestWorkerSim::identity()
{
    QFETCH(bool, echo);
    QFETCH(int, noise);
    QFETCH(bool, badChecksumOnce);
    timing::Values v;
    v.ReplyWaitMs = 800;   // a paced reply takes about 300 ms
    timing::OverrideForTests(v);
    hartsim::Options options;
    options.faults.echo = echo;
    options.faults.noiseBytes = noise;
    if (badChecksumOnce)
        options.faults.checksum = hartsim::Faults::Checksum::BadOnce;
    std::string error;
    auto sim = hartsim::Simulator::Start(options, &error);
    QVERIFY2(sim, error.c_str());

    SimLineWorker line(*sim, &view_);
    int result = 99;
    QByteArray data;
    line.worker.body = [&](ScriptedThread& t) {
        t.BuildShort(0, 0);
        result = t.Transact();
        data = SimReplyData(t);
    };
    line.worker.SetOperation(opDeviceFound);
    line.worker.start();
    line.worker.WaitDispatching();
    QCOMPARE(result, 0);
    QVERIFY(data.size() >= 12);
    QCOMPARE(uint8_t(data[0]), uint8_t(254));
    QCOMPARE(uint8_t(data[1]), uint8_t(0xE6));
    QCOMPARE(uint8_t(data[2]), uint8_t(10));
    QCOMPARE(view_.log, Log());
}

void TestWorkerSim::burstModeIsSwitchedOffWhenTheLoopStops()
{
    hartsim::Options options;
    options.burstPeriodMs = 200;
    auto sim = hartsim::Simulator::Start(options);
    QVERIFY(sim);
    SimLineWorker line(*sim, &view_);
    std::atomic<bool> bursting {false};
    int switchedOn = 99, afterBurst = 99;
    line.worker.body = [&](ScriptedThread& t) {
        const uint8_t on = 1;
        t.BuildLong(109, &on, 1);
        switchedOn = t.Transact();
        // Burst frames from now on (the device needs a quiet line for them); a request then waits
        // for one before it goes out.
        while (!t.BurstFlag && !t.AbortRequested())
            t.Pause(20);
        t.BuildLong(0);
        afterBurst = t.Transact();
        bursting = true;
        for (;;) {
            t.Pause(60000);
            t.CheckAbort();
        }
    };
    line.worker.SetOperation(opRunStop);
    line.worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(bursting.load() || line.worker.isFinished(), 5000);
    const bool burstOn = sim->BurstMode(0);
    line.worker.Abort();
    line.worker.WaitDispatching();
    QCOMPARE(switchedOn, 0);
    QVERIFY(bursting.load());
    QVERIFY(burstOn);
    QCOMPARE(afterBurst, 0);
    QVERIFY(!sim->BurstMode(0));
    QCOMPARE(view_.log, (Log {{2, QStringLiteral("Пакетный режим выключен.")}}));
    QCOMPARE(view_.loopStopped, 1);
    QVERIFY(!line.port.Connected());
}

QTEST_GUILESS_MAIN(TestWorkerSim)
#include "test_worker_sim.moc"

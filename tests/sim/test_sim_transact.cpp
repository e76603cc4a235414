// Busy and delayed-response devices as the program's transaction meets them: a reply with any
// response code ends the transaction with that code, and 32, 33 and 34 read as unknown codes.
#include "../worker/RecordingView.h"
#include "SimLineWorker.h"

#include "Simulator.h"
#include "worker/EventText.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QtTest>

namespace timing = hart::timing;

class TestSimTransact : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sequences_data();
    void sequences();

private:
    RecordingView view_;
};

void TestSimTransact::init()
{
    timing::Values v;
    v.ReplyWaitMs = 800;   // a reply paced at 1200 baud takes about 300 ms
    timing::OverrideForTests(v);
    view_.Reset();
}

void TestSimTransact::sequences_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QList<int>>("results");
    QTest::newRow("busy for 2 requests") << "busy" << QList<int> {32, 32, 0};
    QTest::newRow("delayed response, one 34") << "delayed1" << QList<int> {33, 34, 0};
    QTest::newRow("delayed response, three 34") << "delayed3" << QList<int> {33, 34, 34, 34, 0};
    QTest::newRow("slow device") << "slow" << QList<int> {0, 0, 0, 0, 0, 0, 0, 0};
}

void TestSimTransact::sequences()
{
    QFETCH(QString, fault);
    QFETCH(QList<int>, results);
    hartsim::Options options;
    options.devices[0].level = 2.5f;
    if (fault == "busy")
        options.faults.busyReplies = 2;
    if (fault.startsWith("delayed")) {
        options.faults.delayedCommand = 1;
        options.faults.delayedRunning = fault.right(1).toInt();
    }
    options.faults.slowReplies = fault == "slow";
    auto sim = hartsim::Simulator::Start(options);
    QVERIFY(sim);

    SimLineWorker line(*sim, &view_);
    QList<int> got;
    QByteArray lastData;
    line.worker.body = [&](ScriptedThread& t) {
        for (int i = 0; i < results.size(); ++i) {
            t.BuildLong(1);
            got.append(t.Transact());
        }
        lastData = SimReplyData(t);
    };
    line.worker.SetOperation(opDownload);
    line.worker.start();
    line.worker.WaitDispatching();
    QCOMPARE(got, results);
    // The result of command 1 at last: metres (45) and 2.5.
    QCOMPARE(lastData.right(5), QByteArray::fromHex("2d40200000"));
    // One request per transaction: a coded reply is an answer, never a reason to repeat.
    int requests = 0;
    for (const hartsim::TraceEntry& e : sim->Trace())
        requests += !e.out && e.kind == "request";
    QCOMPARE(requests, int(results.size()));
    QCOMPARE(view_.log, (QList<QPair<int, QString>>()));
    for (int code : {32, 33, 34, 36})
        QCOMPARE(ResponseCodeText(code), QStringLiteral("[Неизвестный код ошибки]"));
}

QTEST_GUILESS_MAIN(TestSimTransact)
#include "test_sim_transact.moc"

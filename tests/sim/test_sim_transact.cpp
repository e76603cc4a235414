// Busy and delayed-response devices as the program's transaction meets them: 32, 33 and 34 are
// asked again within the transaction (three more asks at most, each logged), any other response
// code ends it with that code, and a device still busy after the last ask is said to be busy.
#include "../worker/RecordingView.h"
#include "SimLineWorker.h"

#include "Simulator.h"
#include "worker/EventText.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QtTest>

namespace timing = hart::timing;

namespace {

int RequestsOf(const hartsim::Simulator& sim, int command)
{
    int n = 0;
    for (const hartsim::TraceEntry& e : sim.Trace())
        n += !e.out && e.kind == "request" && e.command == command;
    return n;
}

}   // namespace

class TestSimTransact : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sequences_data();
    void sequences();
    void familyCommandsKeptFromAForeignDevice_data();
    void familyCommandsKeptFromAForeignDevice();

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
    using Log = QList<QPair<int, QString>>;
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QList<int>>("results");   // of each transaction
    QTest::addColumn<int>("requests");   // on the line, asks again included
    QTest::addColumn<Log>("log");
    const auto ask = [](int code, const char* text, int n) {
        return qMakePair(int(rkInfo),
            QStringLiteral("Команда: 1; Код ошибки: %1 [%2]; повторный запрос %3.")
                .arg(code)
                .arg(QString::fromUtf8(text))
                .arg(n));
    };
    const QPair<int, QString> stillRunning {int(rkError),
        QStringLiteral("Устройство занято; команда: 1; код ошибки: 34 [Отложенное выполнение продолжается]")};
    QTest::newRow("busy for 2 requests") << "busy" << QList<int> {0} << 3
                                         << Log {ask(32, "Устройство занято", 1), ask(32, "Устройство занято", 2)};
    QTest::newRow("delayed response, one 34")
        << "delayed1" << QList<int> {0} << 3
        << Log {ask(33, "Начато отложенное выполнение", 1), ask(34, "Отложенное выполнение продолжается", 2)};
    // Three more asks and still running: the transaction gives up; the next one gets the result.
    QTest::newRow("delayed response, three 34")
        << "delayed3" << QList<int> {-1, 0} << 5
        << Log {ask(33, "Начато отложенное выполнение", 1), ask(34, "Отложенное выполнение продолжается", 2),
               ask(34, "Отложенное выполнение продолжается", 3), stillRunning};
    QTest::newRow("slow device") << "slow" << QList<int> {0, 0, 0, 0, 0, 0, 0, 0} << 8 << Log {};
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
    // Busy and delayed replies are asked again, within bounds; nothing else is repeated.
    int requests = 0;
    for (const hartsim::TraceEntry& e : sim->Trace())
        requests += !e.out && e.kind == "request";
    QTEST(requests, "requests");
    QTEST(view_.log, "log");
}

// Once command 0 has shown another manufacturer's device, the transaction sends it no command of
// the family's own numbers, whichever operation asks; the universal and common ones go.
void TestSimTransact::familyCommandsKeptFromAForeignDevice_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("sent");
    QTest::newRow("48") << 48 << true;
    QTest::newRow("127") << 127 << true;
    QTest::newRow("128") << 128 << false;
    QTest::newRow("183") << 183 << false;
    QTest::newRow("253") << 253 << false;
}

void TestSimTransact::familyCommandsKeptFromAForeignDevice()
{
    QFETCH(int, command);
    QFETCH(bool, sent);
    hartsim::Options options;
    options.devices[0].kind = hartsim::DeviceKind::Foreign;
    auto sim = hartsim::Simulator::Start(options);
    QVERIFY(sim);
    SimLineWorker line(*sim, &view_);
    int found = -2;
    int result = -2;
    line.worker.body = [&](ScriptedThread& t) {
        t.BuildShort(0, 0);
        found = t.Transact();
        t.Synchronize([&] {
            t.ShowReply();
            t.SelectDeviceCatalogue();
        });
        t.BuildLong(uint8_t(command));
        result = t.Transact();
    };
    line.worker.SetOperation(opDownload);
    line.worker.start();
    line.worker.WaitDispatching();
    QCOMPARE(found, 0);
    QCOMPARE(result == -1, !sent);   // an unknown command of the foreign device answers 64
    QCOMPARE(RequestsOf(*sim, command), sent ? 1 : 0);
    const QString refusal
        = QStringLiteral("Команда %1 не отправлена: она не предназначена для устройства другого производителя.")
              .arg(command);
    QCOMPARE(view_.log.contains(qMakePair(int(rkError), refusal)), !sent);
    if (!sent)
        QCOMPARE(view_.finished.Result, hart::Outcome::NotSupported);
}

QTEST_GUILESS_MAIN(TestSimTransact)
#include "test_sim_transact.moc"

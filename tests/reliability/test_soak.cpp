// Many transactions through the worker against the fast simulated gauge: none lost, none mismatched,
// and no memory growth once warm.
#include "../worker/RecordingView.h"
#include "ScriptedThread.h"
#include "SimulatorStart.h"

#include "Simulator.h"
#include "link/TComPort.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QtTest>
#include <atomic>
#include <unistd.h>

namespace {

constexpr int Transactions = 10000;
constexpr int WarmUp = 1000;
constexpr long MaxGrowthBytes = 1024 * 1024;

// Sanitizer builds keep freed memory in quarantine and shadow it, so their resident size says
// nothing about leaks; LeakSanitizer watches those builds instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool MeasureMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool MeasureMemory = false;
#else
constexpr bool MeasureMemory = true;
#endif
#else
constexpr bool MeasureMemory = true;
#endif

long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Device variables the gauge knows; each request asks for four of them, a different four each time.
const uint8_t Codes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 140, 141, 199, 200};
constexpr int CodeCount = int(sizeof Codes);

}   // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void tenThousandTransactions();
};

void TestSoak::tenThousandTransactions()
{
    hart::timing::Values timing;
    timing.RequestPauseMs = 1;   // the fast simulator needs no quiet line; a lost reply still costs the full wait
    hart::timing::OverrideForTests(timing);

    std::atomic<int> requestsSeen {0};
    hartsim::Options options;
    options.fast = true;
    options.traceMemory = 8;   // full within the warm-up
    options.onTrace = [&](const hartsim::TraceEntry& e) {
        if (!e.out && e.kind == "request")
            ++requestsSeen;
    };
    std::string error;
    auto sim = hartsim::Simulator::Start(options, &error);
    QVERIFY2(sim, error.c_str());
    RecordingView view;
    AddressSimulatedDevice(*sim, view.Session());
    TComPort port;
    port.Port = QString::fromStdString(sim->SlavePath());
    ScriptedThread worker(&port, &view);
    port.Open();

    int failed = 0, mismatched = 0, done = 0;
    long warmRss = 0, endRss = 0;
    worker.body = [&](ScriptedThread& t) {
        for (int i = 0; i < Transactions; ++i) {
            uint8_t request[4];
            for (int k = 0; k < 4; ++k)
                request[k] = Codes[(i + k * 5) % CodeCount];
            t.BuildLong(33, request, 4);
            const int16_t result = t.Transact();
            const clReceive& reply = t.ReplySnapshot();
            if (result != 0) {
                ++failed;
            } else {
                bool same = reply.Command() == 33 && reply.DataLength() >= 24;
                for (int k = 0; same && k < 4; ++k)
                    same = reply.Data()[6 * k] == request[k];
                mismatched += same ? 0 : 1;
            }
            ++done;
            if (i + 1 == WarmUp)
                warmRss = ResidentBytes();
        }
        endRss = ResidentBytes();
    };
    worker.SetOperation(opUpload);
    worker.start();
    worker.WaitDispatching();
    port.Close();

    QCOMPARE(done, Transactions);
    QCOMPARE(failed, 0);
    QCOMPARE(mismatched, 0);
    // One request per transaction: no reply was lost and retried.
    QCOMPARE(requestsSeen.load(), Transactions);
    QVERIFY(view.log.isEmpty());
    QVERIFY(warmRss > 0 && endRss > 0);
    qInfo("resident after warm-up %ld KiB, at the end %ld KiB, growth %ld KiB", warmRss / 1024, endRss / 1024,
        (endRss - warmRss) / 1024);
    if (MeasureMemory)
        QVERIFY2(
            endRss - warmRss < MaxGrowthBytes, qPrintable(QStringLiteral("grew by %1 bytes").arg(endRss - warmRss)));
}

QTEST_GUILESS_MAIN(TestSoak)
#include "test_soak.moc"

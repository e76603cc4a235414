// The main window over HART-IP: discovery with its parameter read (F3) and the readout, against
// the simulator's HART-IP server on UDP and TCP, and nothing on its serial line.
#include "../integration/Harness.h"
#include "GuiReadoutBench.h"
#include "TestSetup.h"

#include <QtTest>

using namespace harness;

namespace {

std::unique_ptr<hartsim::Simulator> StartServer()
{
    hartsim::Options options;
    options.hartIp = "127.0.0.1:0";
    options.devices[0].level = 2.5f;
    return StartFastSimulator(options);
}

QString Url(const hartsim::Simulator& sim, bool tcp)
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(tcp ? "hart-ip+tcp" : "hart-ip").arg(sim.HartIpPort());
}

int IpRequests(const hartsim::Simulator& sim)
{
    int n = 0;
    for (const hartsim::TraceEntry& e : sim.Trace())
        n += e.kind == "ip-request" && e.command >= 0 ? 1 : 0;
    return n;
}

}   // namespace

class TestWindowHartIp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(1000); }
    void discoversAndReads_data();
    void discoversAndReads();
    void readoutRuns_data();
    void readoutRuns();
    void unreachableServerIsSaid();
};

void TestWindowHartIp::discoversAndReads_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("udp") << false;
    QTest::newRow("tcp") << true;
}

void TestWindowHartIp::discoversAndReads()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    TFHART w;
    w.UsePortPath(Url(*sim, tcp));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F3);   // returns when the progress dialog has closed
    QCOMPARE(LogTexts(w), QStringList({"Устройство найдено.", "Параметры успешно считаны."}));
    QCOMPARE(w.SummaryText(8), QStringLiteral("260a0a1000"));
    QCOMPARE(w.SummaryText(11), QStringLiteral("LT-101").leftJustified(8));
    QVERIFY(w.Catalogue().LoadedPath().endsWith(QStringLiteral("/10-3.ini")));
    QCOMPARE(ShownNumber(w.Ehbp->text()), 5.0f);
    QVERIFY(IpRequests(*sim) >= 8);
    QCOMPARE(Requests(*sim), QStringList());   // nothing went over the serial line
}

void TestWindowHartIp::readoutRuns_data()
{
    discoversAndReads_data();
}

void TestWindowHartIp::readoutRuns()
{
    QFETCH(bool, tcp);
    hart::timing::OverrideForTests(ReadoutTimings());
    auto sim = StartServer();
    QVERIFY(sim);
    auto w = ReadoutWindowOn(Url(*sim, tcp), hartsim::DeviceKind::LevelGauge);
    AddressSimulatedDevice(*sim, w->Session());
    QTest::mouseClick(w->BRunStop, Qt::LeftButton);
    QVERIFY(w->LoopRunning);
    QTRY_VERIFY2_WITH_TIMEOUT(w->Edit1->text() != QLatin1String("-"), qPrintable(w->RELog->toPlainText()), 5000);
    QCOMPARE(ShownNumber(w->var1->text()), 2.5f);
    QCOMPARE(ShownNumber(w->var3->text()), 12.0f);
    QTest::mouseClick(w->BRunStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w->LoopRunning, 5000);
    QCOMPARE(Requests(*sim), QStringList());
}

void TestWindowHartIp::unreachableServerIsSaid()
{
    TFHART w;
    w.UsePortPath(QStringLiteral("hart-ip+tcp://127.0.0.1:9"));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F3);
    const QStringList log = LogTexts(w);
    QVERIFY2(log.size() >= 2, qPrintable(log.join('\n')));
    QCOMPARE(log[0], QStringLiteral("Невозможно открыть порт hart-ip+tcp://127.0.0.1:9."));
    QVERIFY2(log[1].startsWith(QStringLiteral("Нет соединения с сервером HART-IP hart-ip+tcp://127.0.0.1:9")),
        qPrintable(log[1]));
}

QTEST_MAIN(TestWindowHartIp)
#include "test_window_hartip.moc"

// The main window over HART-IP: discovery with its parameter read (F3) and the readout, against
// the simulator's HART-IP server on UDP and TCP, and nothing on its serial line.
#include "../integration/Harness.h"
#include "GuiReadoutBench.h"
#include "TestSetup.h"

#include <QInputDialog>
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
    void subDeviceChosenThenDiscovered();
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

void TestWindowHartIp::subDeviceChosenThenDiscovered()
{
    hartsim::Options options;
    options.hartIp = "127.0.0.1:0";
    options.hartIpIoSystem = true;
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    gas.pollingAddress = 3;
    options.devices.push_back(gas);
    auto sim = StartFastSimulator(options);
    QVERIFY(sim);
    TFHART w;
    w.UsePortPath(Url(*sim, false));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList offered;
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pick.stop();
        offered = dialog->comboBoxItems();
        dialog->setTextValue(offered.value(2));
        dialog->accept();
    });
    pick.start();
    w.SubDevices->trigger();
    QCOMPARE(offered.size(), 3);
    QVERIFY2(
        offered[0].startsWith(QStringLiteral("Система ввода-вывода: HART-DEVSIM I/O SYSTEM")), qPrintable(offered[0]));
    QCOMPARE(offered[2], QStringLiteral("2: GD-201 (260b0b1003), карта 0, канал 0"));
    QCOMPARE(LogTexts(w).last(), QStringLiteral("Выбрано подустройство 2 (GD-201); найдите его поиском устройства."));
    const int before = int(LogTexts(w).size());
    w.DeviceFoundExecute();
    QCOMPARE(LogTexts(w).mid(before), QStringList({"Устройство найдено.", "Параметры успешно считаны."}));
    QCOMPARE(w.SummaryText(1), QStringLiteral("11"));   // the gas detector, not the gauge at the line's address 0
    QCOMPARE(w.SummaryText(8), QStringLiteral("260b0b1003"));
    // Every exchange after the listing went through the I/O system.
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim->Trace())
        if (e.kind == "ip-request" && e.command >= 0 && e.command != 31)
            commands << e.command;
    const int listing = int(commands.lastIndexOf(84)) + 1;
    QVERIFY(listing > 0 && listing < commands.size());
    for (int command : commands.mid(listing))
        QCOMPARE(command, 77);
}

QTEST_MAIN(TestWindowHartIp)
#include "test_window_hartip.moc"

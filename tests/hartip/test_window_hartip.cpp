// The main window over HART-IP: discovery with its parameter read (F3) and the readout, against
// the simulator's HART-IP server on UDP and TCP, and nothing on its serial line.
#include "../integration/Harness.h"
#include "GuiReadoutBench.h"
#include "LinkStoredSettings.h"
#include "TestSetup.h"
#include "hartip/HartIpTransport.h"
#include "hartip/PortLine.h"
#include "link/gui/TFCom.h"
#include "platform/AppPaths.h"
#include "worker/gui/TFWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QtTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

int IpRequests(const hartsim::Simulator& sim, int command = -1)
{
    int n = 0;
    for (const hartsim::TraceEntry& e : sim.Trace())
        n += e.kind == "ip-request" && e.command >= 0 && (command < 0 || e.command == command) ? 1 : 0;
    return n;
}

// A HART-IP server that takes every datagram and answers none; `notifier` tells when one came.
struct SilentServer {
    int fd = -1;
    int port = 0;
    int datagrams = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    ~SilentServer()
    {
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
    bool Bind()
    {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
            || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return false;
        port = ntohs(a.sin_port);
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        return true;
    }
    QString Url() const { return QStringLiteral("hart-ip://127.0.0.1:%1").arg(port); }
    int Take()
    {
        char buffer[2048];
        while (::recv(fd, buffer, sizeof buffer, 0) >= 0)
            ++datagrams;
        return datagrams;
    }
};

hartsim::Options IoSystemWithGasDetector()
{
    hartsim::Options options;
    options.hartIp = "127.0.0.1:0";
    options.hartIpIoSystem = true;
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    gas.pollingAddress = 3;
    options.devices.push_back(gas);
    return options;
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
    void silentServerLeavesWindowFree();
    void readoutSetUpStopsAndFails();
    void replyWaitFromPortDialog_data();
    void replyWaitFromPortDialog();
    void subDeviceChosenThenDiscovered();
    void discoveryOffersSubDevices_data();
    void discoveryOffersSubDevices();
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
    // Over HART-IP the device found is asked once whether it is an I/O system; a plain device says
    // it has no command 74, and the search goes on as before.
    QCOMPARE(IpRequests(*sim, 74), 1);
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
    // The connection line says it too, as for a serial port that does not open.
    QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт hart-ip+tcp://127.0.0.1:9: не открывается"));
}

void TestWindowHartIp::silentServerLeavesWindowFree()
{
    // Every attempt of the session set-up waits long: a window that waited with the set-up would
    // see the first request only once every attempt had gone out.
    hart::timing::Values v;
    v.RequestPauseMs = 1;
    v.ReplyWaitMs = 5000;
    hart::timing::OverrideForTests(v);
    SilentServer server;
    QVERIFY(server.Bind());
    TFHART w;
    w.UsePortPath(server.Url());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TFWait* wait = w.Wait();
    QStringList seen;
    QObject::connect(server.notifier.get(), &QSocketNotifier::activated, [&] {
        const int got = server.Take();
        if (!seen.isEmpty())
            return;
        // The window's own loop runs while the worker waits for the server: the dialog is up and
        // its cancel button is pressed.
        seen << QStringLiteral("request %1, progress dialog %2").arg(got).arg(wait->isVisible() ? "shown" : "hidden");
        QTimer::singleShot(0, wait->findChild<QPushButton*>(QStringLiteral("BCancel")), &QPushButton::click);
    });
    QTest::keyClick(&w, Qt::Key_F3);   // returns when the progress dialog has closed
    QCOMPARE(seen, QStringList({"request 1, progress dialog shown"}));
    QCOMPARE(LogTexts(w), QStringList({"Операция прервана."}));
    QCoreApplication::processEvents();
    QCOMPARE(server.Take(), 1);   // the set-up stopped at its first attempt
}

void TestWindowHartIp::readoutSetUpStopsAndFails()
{
    hart::timing::Values v;
    v.RequestPauseMs = 1;
    v.ReplyWaitMs = 5000;
    hart::timing::OverrideForTests(v);
    // Stopped while the session waits for a silent server: the loop ends at once, and a stopped
    // loop says nothing.
    SilentServer server;
    QVERIFY(server.Bind());
    auto w = ReadoutWindowOn(server.Url(), hartsim::DeviceKind::LevelGauge);
    QStringList seen;
    QObject::connect(server.notifier.get(), &QSocketNotifier::activated, [&] {
        const int got = server.Take();
        if (!seen.isEmpty())
            return;
        seen << QStringLiteral("request %1, running %2").arg(got).arg(w->LoopRunning);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
    });
    QTest::mouseClick(w->BRunStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty() && !w->LoopRunning, 15000);
    QCOMPARE(seen, QStringList({"request 1, running 1"}));
    QCOMPARE(LogTexts(*w), QStringList());
    QCOMPARE(server.Take(), 1);

    // A server that refuses the connection: the port is said not to open, as a serial port is.
    auto refused = ReadoutWindowOn(QStringLiteral("hart-ip+tcp://127.0.0.1:9"), hartsim::DeviceKind::LevelGauge);
    QTest::mouseClick(refused->BRunStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!refused->LoopRunning, 15000);
    const QStringList log = LogTexts(*refused);
    QVERIFY2(log.size() == 2, qPrintable(log.join('\n')));
    QCOMPARE(log[0], QStringLiteral("Невозможно открыть порт hart-ip+tcp://127.0.0.1:9."));
    QVERIFY2(log[1].startsWith(QStringLiteral("Нет соединения с сервером HART-IP hart-ip+tcp://127.0.0.1:9")),
        qPrintable(log[1]));
    QCOMPARE(refused->BRunStop->text(), QStringLiteral("Запустить"));
}

void TestWindowHartIp::replyWaitFromPortDialog_data()
{
    QTest::addColumn<QString>("inFile");   // empty: the settings file names no wait
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");   // 0: the wait shown is left as it is
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("used");
    const QString absent = QString::fromLatin1(linktest::Absent);
    QTest::newRow("set") << QString() << 400 << 250 << QStringLiteral("250") << 250;
    QTest::newRow("left") << QString() << 400 << 0 << absent << 400;
    QTest::newRow("kept") << QStringLiteral("700") << 700 << 0 << QStringLiteral("700") << 700;
    // No wait the dialog stores: the program's, and stored as that.
    QTest::newRow("unreadable") << QStringLiteral("50") << 400 << 0 << QStringLiteral("0") << 400;
}

void TestWindowHartIp::replyWaitFromPortDialog()
{
    QFETCH(QString, inFile);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(QString, stored);
    QFETCH(int, used);
    QuickTimings(400);
    QTemporaryDir dir;
    SetSettingsFileOverride(dir.filePath(QStringLiteral("settings.ini")));
    auto restore = qScopeGuard([] { SetSettingsFileOverride(QString()); });
    SilentServer server;
    QVERIFY(server.Bind());
    if (!inFile.isEmpty()) {
        QFile file(SettingsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ComPort]\nHartIpReplyWaitMs=" + inFile.toLatin1() + "\n");
    }
    TFHART w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    int seen = -1;
    OnNextDialog<TFCom>(
        [&](TFCom* dialog) {
            dialog->findChild<QGroupBox*>(QStringLiteral("HartIpBox"))->setChecked(true);
            dialog->findChild<QLineEdit*>(QStringLiteral("eHost"))->setText(QStringLiteral("127.0.0.1"));
            dialog->findChild<QSpinBox*>(QStringLiteral("sePort"))->setValue(server.port);
            dialog->findChild<QComboBox*>(QStringLiteral("cbProtocol"))->setCurrentIndex(0);
            auto* replyWait = dialog->findChild<QSpinBox*>(QStringLiteral("seReplyWait"));
            seen = replyWait->value();
            if (chosen > 0)
                replyWait->setValue(chosen);
            dialog->accept();
        },
        &w);
    w.ComSet->trigger();
    QCOMPARE(seen, shown);
    QCOMPARE(w.ComPort().Port, server.Url());
    linktest::CompareStoredKeys(
        SettingsFilePath(), "ComPort", {{"Port", qPrintable(server.Url())}, {"HartIpReplyWaitMs", qPrintable(stored)}});

    // What the worker and its HART-IP line wait for, read while the session set-up waits.
    QStringList waits;
    QObject::connect(server.notifier.get(), &QSocketNotifier::activated, [&] {
        if (server.datagrams == 0 && w.Wait()->Worker() && w.Wait()->Line().Network())
            waits << QStringLiteral("worker %1, session %2")
                         .arg(w.Wait()->Worker()->ReplyWaitMs())
                         .arg(w.Wait()->Line().Network()->ReplyWaitMs());
        server.Take();
    });
    w.DeviceFoundExecute();
    QCOMPARE(waits, QStringList({QStringLiteral("worker %1, session %1").arg(used)}));
    QCoreApplication::processEvents();
    QCOMPARE(server.Take(), hart::timing::Attempts());   // each attempt waited its time out
    QCOMPARE(LogTexts(w),
        QStringList({QStringLiteral("Невозможно открыть порт %1.").arg(server.Url()),
            QStringLiteral("Сервер HART-IP %1 не отвечает.").arg(server.Url()), "Операция прервана."}));

    // The dialog shows what is kept.
    OnNextDialog<TFCom>(
        [&](TFCom* dialog) {
            seen = dialog->findChild<QSpinBox*>(QStringLiteral("seReplyWait"))->value();
            dialog->reject();
        },
        &w);
    w.ComSet->trigger();
    QCOMPARE(seen, used);
}

void TestWindowHartIp::subDeviceChosenThenDiscovered()
{
    auto sim = StartFastSimulator(IoSystemWithGasDetector());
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

void TestWindowHartIp::discoveryOffersSubDevices_data()
{
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("tag");
    QTest::newRow("gauge") << 1 << QStringLiteral("10") << QStringLiteral("260a0a1000") << QStringLiteral("/10-3.ini")
                           << QStringLiteral("LT-101");
    QTest::newRow("gas detector") << 2 << QStringLiteral("11") << QStringLiteral("260b0b1003")
                                  << QStringLiteral("/11-1.ini") << QStringLiteral("GD-201");
}

void TestWindowHartIp::discoveryOffersSubDevices()
{
    QFETCH(int, pick);
    QFETCH(QString, deviceType);
    QFETCH(QString, address);
    QFETCH(QString, catalogue);
    QFETCH(QString, tag);
    auto sim = StartFastSimulator(IoSystemWithGasDetector());
    QVERIFY(sim);
    TFHART w;
    w.UsePortPath(Url(*sim, false));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList offered;
    OnNextDialog<QInputDialog>(
        [&](QInputDialog* dialog) {
            offered = dialog->comboBoxItems();
            dialog->setTextValue(offered.value(pick));
            dialog->accept();
        },
        &w);
    QTest::keyClick(&w, Qt::Key_F3);   // returns when the chosen device has been read
    QVERIFY2(offered.size() == 3, qPrintable(LogTexts(w).join('\n')));
    QVERIFY2(
        offered[0].startsWith(QStringLiteral("Система ввода-вывода: HART-DEVSIM I/O SYSTEM")), qPrintable(offered[0]));
    QCOMPARE(offered[2], QStringLiteral("2: GD-201 (260b0b1003), карта 0, канал 0"));
    QCOMPARE(LogTexts(w),
        QStringList({"Устройство является системой ввода-вывода; подустройств: 2.",
            QStringLiteral("Выбрано подустройство %1 (%2).").arg(pick).arg(tag), "Устройство найдено.",
            "Параметры успешно считаны."}));
    // The parameters are the sub-device's, read through the I/O system.
    QCOMPARE(w.SummaryText(1), deviceType);
    QCOMPARE(w.SummaryText(8), address);
    QCOMPARE(w.SummaryText(11), tag.leftJustified(8));
    QVERIFY2(w.Catalogue().LoadedPath().endsWith(catalogue), qPrintable(w.Catalogue().LoadedPath()));
    QVERIFY(w.Wait()->Line().SubDeviceIndex() == pick);
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim->Trace())
        if (e.kind == "ip-request" && e.command >= 0 && e.command != 31)
            commands << e.command;
    const int listing = int(commands.lastIndexOf(84)) + 1;
    QVERIFY(listing > 0 && listing < commands.size());
    for (int command : commands.mid(listing))
        QCOMPARE(command, 77);
    QCOMPARE(commands.count(74), 1);
}

QTEST_MAIN(TestWindowHartIp)
#include "test_window_hartip.moc"

// "Найти все устройства" on a multidrop line: every device listed, the chosen one read, F3 as before;
// over HART-IP the devices behind an I/O system listed too, and the one chosen read through it.
#include "TestSetup.h"
#include "Harness.h"

#include "hartip/PortLine.h"
#include "ui/gui/TFDeviceList.h"

#include <QDir>
#include <QTreeWidget>
#include <atomic>

using namespace harness;

namespace {

// The gauge at polling address 0 and the gas detector at 3.
hartsim::Options TwoDevices()
{
    hartsim::Options options;
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    gas.pollingAddress = 3;
    options.devices.push_back(gas);
    return options;
}

QStringList Rows(const QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << item->text(column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The polling addresses command 0 was sent to, each once (a silent one is asked again), in order.
QList<int> PolledAddresses(const hartsim::Simulator& sim)
{
    QList<int> addresses;
    for (const QString& frame : Requests(sim)) {
        const QStringList bytes = frame.split(QLatin1Char(' '));
        const int start = int(bytes.indexOf(QStringLiteral("02")));
        if (start < 0 || start + 2 >= bytes.size() || bytes[start + 2] != QLatin1String("00"))
            continue;
        const int address = bytes[start + 1].toInt(nullptr, 16) & 0x3F;
        if (addresses.isEmpty() || addresses.last() != address)
            addresses << address;
    }
    return addresses;
}

// The commands of the frames the device received on the serial line, in order.
QList<int> SerialCommands(const hartsim::Simulator& sim)
{
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim.Trace())
        if (!e.out && e.kind == "request")
            commands << e.command;
    return commands;
}

// The HART commands that reached the HART-IP server, session keeping (31) left out.
QList<int> IpCommands(const hartsim::Simulator& sim)
{
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim.Trace())
        if (e.kind == "ip-request" && e.command >= 0 && e.command != 31)
            commands << e.command;
    return commands;
}

QString Url(const hartsim::Simulator& sim)
{
    return QStringLiteral("hart-ip://127.0.0.1:%1").arg(sim.HartIpPort());
}

// HART-IP with an I/O system at polling address 0 and, behind it, the gauge and the gas detector.
hartsim::Options IoSystemOptions()
{
    hartsim::Options options = TwoDevices();
    options.hartIp = "127.0.0.1:0";
    options.hartIpIoSystem = true;
    return options;
}

}   // namespace

class TestDeviceList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(200); }   // a silent address costs four of these

    void listsBothDevicesAndReadsTheChosenOne()
    {
        auto sim = StartSim(TwoDevices());
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.FindAll->isEnabled());
        QVERIFY(w.N1->actions().contains(w.FindAll));

        QStringList listed;
        QList<int> scanned;
        OnNextDialog<TFDeviceList>([&](TFDeviceList* dialog) {
            scanned = SerialCommands(*sim);
            listed = Rows(dialog->List());
            // For a person to look at: the list as the user meets it.
            QDir().mkpath(QStringLiteral("screenshots"));
            dialog->grab().save(QStringLiteral("screenshots/device-list.png"));
            dialog->List()->setCurrentItem(dialog->List()->topLevelItem(1));
            dialog->accept();
        });
        w.FindAll->trigger();   // returns once the chosen device has been read

        QCOMPARE(listed, (QStringList {QStringLiteral("0|LT-101|230|10"), QStringLiteral("3|GD-201|230|11")}));
        // On a serial line the scan asks for nothing but the identities and the tags.
        scanned.removeAll(0);
        QCOMPARE(scanned, (QList<int> {13, 13}));
        // Every address of the range was polled: the scan does not stop at the first; then the
        // chosen device alone, at its own address.
        QList<int> polled;
        for (int a = 0; a <= 15; ++a)
            polled << a;
        polled << 3;
        QCOMPARE(PolledAddresses(*sim), polled);
        // The gas detector is the device now: its identity, its catalogue, its address.
        QCOMPARE(w.SummaryText(1), QStringLiteral("11"));
        QCOMPARE(w.SummaryText(11).trimmed(), QStringLiteral("GD-201"));
        QCOMPARE(w.Session().Address(), SimulatedAddress(*sim, 1));
        QVERIFY(w.Catalogue().LoadedPath().endsWith(QStringLiteral("/11-1.ini")));
        QCOMPARE(w.ChosenPollingAddress, 3);
        const QStringList log = LogTexts(w);
        QVERIFY2(log.size() >= 3, qPrintable(log.join(QLatin1Char('\n'))));
        QCOMPARE(log.mid(0, 3),
            (QStringList {QStringLiteral("Найдено устройств: 2."), QStringLiteral("Устройство найдено."),
                QStringLiteral("Параметры успешно считаны.")}));
        QVERIFY(w.Download->isEnabled());

        // The choice is remembered: the next list opens on it.
        QString selected;
        OnNextDialog<TFDeviceList>([&](TFDeviceList* dialog) {
            selected = dialog->List()->currentItem()->text(0);
            dialog->reject();
        });
        w.FindAll->trigger();
        QCOMPARE(selected, QStringLiteral("3"));
        QCOMPARE(w.SummaryText(1), QStringLiteral("11"));   // a list left without a choice reads nothing

        // F3 still stops at the first device.
        sim->ClearTrace();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(PolledAddresses(*sim), QList<int> {0});
        QCOMPARE(w.SummaryText(1), QStringLiteral("10"));
        QCOMPARE(w.Session().Address(), SimulatedAddress(*sim, 0));
    }

    void listsDevicesBehindIoSystem_data()
    {
        QTest::addColumn<int>("pick");   // the row chosen
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("tag");
        QTest::newRow("gauge") << 1 << QStringLiteral("10") << QStringLiteral("260a0a1000")
                               << QStringLiteral("/10-3.ini") << QStringLiteral("LT-101");
        QTest::newRow("gas detector") << 2 << QStringLiteral("11") << QStringLiteral("260b0b1003")
                                      << QStringLiteral("/11-1.ini") << QStringLiteral("GD-201");
    }

    void listsDevicesBehindIoSystem()
    {
        QFETCH(int, pick);
        QFETCH(QString, deviceType);
        QFETCH(QString, address);
        QFETCH(QString, catalogue);
        QFETCH(QString, tag);
        QuickTimings(50);
        auto sim = StartSim(IoSystemOptions());
        QVERIFY(sim);
        TFHART w;
        w.UsePortPath(Url(*sim));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList listed;
        QString tip;
        QList<int> scanned;
        OnNextDialog<TFDeviceList>(
            [&](TFDeviceList* dialog) {
                scanned = IpCommands(*sim);
                sim->ClearTrace();
                listed = Rows(dialog->List());
                if (dialog->List()->topLevelItemCount() > pick) {
                    tip = dialog->List()->topLevelItem(pick)->toolTip(0);
                    dialog->List()->setCurrentItem(dialog->List()->topLevelItem(pick));
                }
                QDir().mkpath(QStringLiteral("screenshots"));
                dialog->grab().save(QStringLiteral("screenshots/device-list-io-system.png"));
                dialog->accept();
            },
            &w);
        w.FindAll->trigger();   // returns once the chosen device has been read

        // The I/O system at its polling address, then the devices behind it, by their index there.
        QCOMPARE(listed,
            (QStringList {QStringLiteral("0|IOSYS|230|59120"), QStringLiteral("0 / 1|LT-101|230|10"),
                QStringLiteral("0 / 2|GD-201|230|11")}));
        QCOMPARE(tip,
            QStringLiteral("Подустройство %1 системы ввода-вывода по адресу 0; обмен с ним идет через нее.").arg(pick));
        QCOMPARE(LogTexts(w),
            (QStringList {QStringLiteral("Найдено устройств: 3."),
                QStringLiteral("Выбрано подустройство %1 (%2).").arg(pick).arg(tag),
                QStringLiteral("Устройство найдено."), QStringLiteral("Параметры успешно считаны.")}));
        // The parameters are the sub-device's, read through the I/O system.
        QCOMPARE(w.SummaryText(1), deviceType);
        QCOMPARE(w.SummaryText(8), address);
        QCOMPARE(w.SummaryText(11), tag.leftJustified(8));
        QVERIFY2(w.Catalogue().LoadedPath().endsWith(catalogue), qPrintable(w.Catalogue().LoadedPath()));
        QVERIFY(w.Wait()->Line().SubDeviceIndex() == pick);
        // The scan asked the one device it found once for its devices, and for each of them once
        // (the I/O system itself first); every exchange after the choice went in command 77.
        QCOMPARE(scanned.mid(0, 6), (QList<int> {0, 13, 74, 84, 84, 84}));
        QCOMPARE(scanned.count(74), 1);
        QCOMPARE(scanned.count(84), 3);
        const QList<int> commands = IpCommands(*sim);
        QVERIFY(commands.size() >= 8);
        for (int command : commands)
            QVERIFY2(command == 77, qPrintable(QDebug::toString(commands)));
        QCOMPARE(Requests(*sim), QStringList());   // nothing on the serial line

        // The next scan lists the network's devices again and opens on the sub-device chosen; a
        // list left without a choice keeps it.
        sim->ClearTrace();
        QString selected;
        int rows = 0;
        OnNextDialog<TFDeviceList>(
            [&](TFDeviceList* dialog) {
                rows = dialog->List()->topLevelItemCount();
                selected = dialog->List()->currentItem()->text(0);
                dialog->reject();
            },
            &w);
        w.FindAll->trigger();
        QCOMPARE(rows, 3);
        QCOMPARE(selected, QStringLiteral("0 / %1").arg(pick));
        QCOMPARE(IpCommands(*sim).count(77), 0);   // the scan went to the network's own devices
        QVERIFY(w.Wait()->Line().SubDeviceIndex() == pick);
        sim->ClearTrace();
        w.DownloadExecute();
        QVERIFY(!IpCommands(*sim).isEmpty());
        for (int command : IpCommands(*sim))
            QCOMPARE(command, 77);
    }

    void plainDeviceOverHartIpHasNoExtraRows()
    {
        QuickTimings(50);
        hartsim::Options options = TwoDevices();
        options.hartIp = "127.0.0.1:0";
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        w.UsePortPath(Url(*sim));
        QStringList listed;
        OnNextDialog<TFDeviceList>(
            [&](TFDeviceList* dialog) {
                listed = Rows(dialog->List());
                dialog->List()->setCurrentItem(dialog->List()->topLevelItem(1));
                dialog->accept();
            },
            &w);
        w.FindAll->trigger();
        QCOMPARE(listed, (QStringList {QStringLiteral("0|LT-101|230|10"), QStringLiteral("3|GD-201|230|11")}));
        // Each device found is asked once whether it is an I/O system, and says it has no command 74.
        QCOMPARE(IpCommands(*sim).count(74), 2);
        QCOMPARE(IpCommands(*sim).count(77), 0);
        QCOMPARE(w.SummaryText(1), QStringLiteral("11"));
        QVERIFY(!w.Wait()->Line().SubDeviceIndex());
    }

    // While the scan lists an I/O system's devices, the time it shows still has room for every
    // request it sends at that address: command 0, the tag, 74 and each 84.
    void timeLeftCountsTheListing()
    {
        QuickTimings(50);
        std::atomic<FindThread*> worker {nullptr};
        std::atomic<int> atAddress {0};
        std::atomic<int> fewest {1000}, most {0};
        std::atomic<int> short84 {0};
        hartsim::Options options = IoSystemOptions();
        options.onTrace = [&](const hartsim::TraceEntry& e) {
            FindThread* scan = worker.load();
            if (e.kind != "ip-request" || !scan || e.command < 0 || e.command == 31)
                return;
            atAddress = e.command == 0 ? 1 : atAddress + 1;
            if (e.command != 84)
                return;
            const int planned = scan->AddressRequests.load();
            fewest = std::min(fewest.load(), planned);
            most = std::max(most.load(), planned);
            if (planned < atAddress)
                ++short84;
        };
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        w.UsePortPath(Url(*sim));
        w.Wait()->SetWorkerFactory([&](LineTransport* line, SessionFrontEnd* main, ExchangeObserver* progress) {
            auto* made = new FindThread(line, main, progress);
            worker = made;
            return made;
        });
        bool listShown = false;
        OnNextDialog<TFDeviceList>(
            [&](TFDeviceList* dialog) {
                listShown = true;
                worker = nullptr;
                dialog->reject();
            },
            &w);
        w.FindAll->trigger();
        QVERIFY(listShown);
        QCOMPARE(short84.load(), 0);
        // Command 0, 13, 74 and three 84 (the I/O system itself and its two devices).
        QCOMPARE(fewest.load(), 6);
        QCOMPARE(most.load(), 6);
    }

    void aSilentLineListsNothing()
    {
        hartsim::Options options;
        options.faults.silent = true;
        auto sim = StartSim(options);
        QVERIFY(sim);
        QuickTimings(20);
        TFHART w;
        UseLine(w, *sim);
        bool listShown = false;
        OnNextDialog<TFDeviceList>(
            [&](TFDeviceList* dialog) {
                listShown = true;
                dialog->reject();
            },
            &w);
        w.FindAll->trigger();
        QVERIFY(!listShown);
        QCOMPARE(LogTexts(w), QStringList {QStringLiteral("Устройство не найдено.")});
        QCOMPARE(PolledAddresses(*sim).size(), 16);
    }
};

QTEST_MAIN(TestDeviceList)
#include "test_device_list.moc"

// "Найти все устройства" on a multidrop line: every device listed, the chosen one read, F3 as before.
#include "TestSetup.h"
#include "Harness.h"

#include "ui/gui/TFDeviceList.h"

#include <QDir>
#include <QTreeWidget>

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
        OnNextDialog<TFDeviceList>([&](TFDeviceList* dialog) {
            listed = Rows(dialog->List());
            // For a person to look at: the list as the user meets it.
            QDir().mkpath(QStringLiteral("screenshots"));
            dialog->grab().save(QStringLiteral("screenshots/device-list.png"));
            dialog->List()->setCurrentItem(dialog->List()->topLevelItem(1));
            dialog->accept();
        });
        w.FindAll->trigger();   // returns once the chosen device has been read

        QCOMPARE(listed, (QStringList {QStringLiteral("0|LT-101|230|10"), QStringLiteral("3|GD-201|230|11")}));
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

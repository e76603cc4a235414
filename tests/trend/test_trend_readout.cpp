// The readout against the simulated gauge with the trend open: every read reaches the series and
// the recording, polled or in burst mode, and a selector change starts the slot over.
#include "GuiReadoutBench.h"
#include "TestSetup.h"
#include "Simulator.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/TComPort.h"
#include "trend/gui/TrendChart.h"
#include "trend/gui/TrendPanel.h"
#include "trend/gui/TrendWindow.h"
#include "ui/gui/TFHART.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include <QDockWidget>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window as discovery leaves it, on the calibration page with the trend dock shown.
std::unique_ptr<TFHART> Window(const hartsim::Simulator& sim, bool service = false)
{
    auto w = ReadoutWindow(sim, hartsim::DeviceKind::LevelGauge, service);
    w->show();
    w->Trend()->Open();
    return w;
}

void StopReadout(TFHART& w)
{
    if (w.LoopRunning)
        QTest::mouseClick(w.BRunStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.LoopRunning, 5000);
}

}   // namespace

class TestTrendReadout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::UseRussianLocaleAndShippedCatalogues();
        hart::timing::OverrideForTests(ReadoutTimings());
    }

    void readsReachTheSeriesAndTheFile()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = Window(*sim);
        TrendPanel* trend = w->TrendPanelWidget();
        QVERIFY(trend->isVisible());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("readout.csv"));
        QVERIFY(trend->StartRecording(path));

        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QVERIFY(w->LoopRunning);
        QTRY_VERIFY_WITH_TIMEOUT(trend->Model().Series(3).Points.size() >= 5, 10000);
        StopReadout(*w);

        // The first read of a run (trim points and range) is not a reading of the slots.
        const int reads = trend->Model().Series(0).Points.size();
        QLineSeries* level = trend->Chart()->Line(0);
        QCOMPARE(level->count(), reads);
        QCOMPARE(level->name(), w->cb1->itemText(w->cb1->currentIndex()) + QStringLiteral(", ") + w->ei1->text());
        QCOMPARE(float(level->at(reads - 1).y()), ShownNumber(w->var1->text()));
        QCOMPARE(float(level->at(reads - 1).y()), 2.5f);
        for (int slot = 0; slot < TrendSlots; ++slot)
            QCOMPARE(trend->Chart()->Line(slot)->count(), reads);
        QVERIFY(trend->Model().ReadsPerSecond() > 0.0);

        trend->StopRecording();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + reads * TrendSlots);
        QCOMPARE(lines.first(), QStringLiteral("time,code,name,value,unit"));
        const QStringList first = lines.at(1).split(QLatin1Char(','));
        QCOMPARE(first.size(), 5);
        QVERIFY(QDateTime::fromString(first.at(0), Qt::ISODateWithMs).isValid());
        QCOMPARE(first.at(2), w->cb1->currentText());
        QCOMPARE(first.at(3), QStringLiteral("2.5"));
    }

    void selectorChangeStartsANewSeries()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = Window(*sim);
        TrendPanel* trend = w->TrendPanelWidget();
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(trend->Model().Series(1).Points.size() >= 3, 10000);
        const int generation = trend->Model().Series(1).Generation;
        const int kept = trend->Model().Series(0).Points.size();

        // cb2 takes the variable of cb4, as a user picks it.
        w->cb2->setCurrentIndex(3);
        emit w->cb2->activated(3);
        QTRY_VERIFY_WITH_TIMEOUT(trend->Model().Series(1).Generation > generation, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(trend->Model().Series(1).Points.size() >= 2, 10000);
        StopReadout(*w);
        QCOMPARE(trend->Model().Series(1).Name, w->cb4->currentText());
        QVERIFY(trend->Model().Series(1).Points.size() < trend->Model().Series(0).Points.size());
        QVERIFY(trend->Model().Series(0).Points.size() > kept);
        QCOMPARE(trend->Chart()->Line(1)->name().section(QStringLiteral(", "), 0, 0), w->cb4->currentText());
    }

    // In burst mode the device sends the values by itself; they reach the trend all the same.
    void burstValuesToo()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = Window(*sim, true);
        TrendPanel* trend = w->TrendPanelWidget();
        w->chbBurst->setChecked(true);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sim->BurstMode(0), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(trend->Model().Series(0).Points.size() >= 5, 10000);
        StopReadout(*w);
        QCOMPARE(trend->Chart()->Line(0)->at(0).y(), 2.5);
    }

    // Hidden, the trend still takes every read, and draws them when shown again.
    void hiddenTrendKeepsReading()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = Window(*sim);
        auto* dock = w->findChild<QDockWidget*>(QStringLiteral("TrendDock"));
        QVERIFY(dock);
        dock->hide();
        TrendPanel* trend = w->TrendPanelWidget();
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(trend->Model().Series(0).Points.size() >= 3, 10000);
        StopReadout(*w);
        QCOMPARE(trend->Chart()->Line(0)->count(), 0);
        dock->show();
        QCOMPARE(trend->Chart()->Line(0)->count(), trend->Model().Series(0).Points.size());
    }

    // Never opened, the trend is not made, yet it keeps the reads and draws them when first opened.
    void readsBeforeTheFirstOpeningAreKept()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, hartsim::DeviceKind::LevelGauge, false);
        w->show();
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->Trend()->Model().Series(0).Points.size() >= 3, 10000);
        StopReadout(*w);
        QVERIFY(!w->TrendPanelWidget());
        QVERIFY(!w->findChild<QDockWidget*>(QStringLiteral("TrendDock")));
        w->Trend()->Open();
        TrendPanel* trend = w->TrendPanelWidget();
        QVERIFY(trend && trend->isVisible());
        QCOMPARE(trend->Model().Series(0).Points.size(), w->Trend()->Model().Series(0).Points.size());
        QCOMPARE(trend->Chart()->Line(0)->count(), w->Trend()->Model().Series(0).Points.size());
    }
};

QTEST_MAIN(TestTrendReadout)
#include "test_trend_readout.moc"

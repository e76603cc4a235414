// The window on screens of a laptop's and a desktop's size: it starts without the trend or any
// chart, opens the trend on the screen when asked, and comes back where the user left it.
#include "TestSetup.h"
#include "platform/AppPaths.h"
#include "trend/gui/TrendWindow.h"
#include "ui/gui/TFHART.h"
#include "ui/gui/WindowPlace.h"

#include <QAction>
#include <QChartView>
#include <QDockWidget>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {
QDockWidget* TrendDock(const TFHART& w)
{
    return w.findChild<QDockWidget*>(QStringLiteral("TrendDock"));
}

QString Shown(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}   // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init()
    {
        QVERIFY(folder_.isValid());
        settings_ = folder_.filePath(QStringLiteral("settings.ini"));
        QFile::remove(settings_);
        SetSettingsFileOverride(settings_);
    }
    void cleanupTestCase() { SetSettingsFileOverride(QString()); }

    // Nothing of the trend exists at start, and no chart anywhere in the window.
    void startsWithoutTrendOrCharts()
    {
        TFHART w({"hartconf", "-qk"});
        w.UseRememberedPlace(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!TrendDock(w));
        QVERIFY(!w.Trend()->ToggleAction()->isChecked());
        QCOMPARE(w.findChildren<QChartView*>().size(), 0);
        QVERIFY(w.screen()->availableGeometry().contains(w.geometry()));
    }

    // Asked for, the trend opens inside the screen and not over the window: beside it where
    // there is room, docked in it where there is none.
    void trendOpensOnTheScreen()
    {
        TFHART w({"hartconf"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Trend()->ToggleAction()->trigger();
        QDockWidget* dock = TrendDock(w);
        QVERIFY(dock && dock->isVisible());
        QVERIFY(w.Trend()->ToggleAction()->isChecked());
        const QRect available = w.screen()->availableGeometry();
        if (dock->isFloating()) {
            QTRY_VERIFY2(available.contains(dock->frameGeometry()), qPrintable(Shown(dock->frameGeometry())));
            QVERIFY2(!dock->frameGeometry().intersects(w.frameGeometry()),
                qPrintable(Shown(dock->frameGeometry()) + QStringLiteral(" over ") + Shown(w.frameGeometry())));
        } else {
            QCOMPARE(w.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
        }
        // Closed by its own button, the menu entry follows.
        dock->close();
        QVERIFY(!w.Trend()->ToggleAction()->isChecked());
    }

    // The window's size and place and the trend's dock come back at the next start; the trend
    // itself opens only when asked, also after a session in which it was never opened.
    void placeIsRemembered()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QSize border;
        QRect place(available.topLeft() + QPoint(20, 30), QSize(900, 640).boundedTo(available.size() - QSize(40, 60)));
        {
            TFHART w({"hartconf"});
            w.UseRememberedPlace(true);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.setGeometry(place);
            w.Trend()->Open();
            w.addDockWidget(Qt::LeftDockWidgetArea, TrendDock(w));
            TrendDock(w)->setFloating(false);
            place = w.geometry();   // no smaller than the window can be
            border = w.frameGeometry().size() - w.geometry().size();
            QVERIFY(w.close());
        }
        QVERIFY(QFile::exists(settings_));
        for (bool saveOnClose : {true, false}) {
            TFHART w({"hartconf"});
            w.UseRememberedPlace(saveOnClose);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // The size kept, as far as this screen holds it.
            QCOMPARE(w.geometry().size(), place.size().boundedTo(available.size() - border));
            QVERIFY(!TrendDock(w));
            if (saveOnClose) {
                QVERIFY(w.close());   // a session without the trend keeps its place
                continue;
            }
            w.Trend()->Open();
            QVERIFY(!TrendDock(w)->isFloating());
            QCOMPARE(w.dockWidgetArea(TrendDock(w)), Qt::LeftDockWidgetArea);
        }
    }

    // A place kept from a larger screen, or a trend left off it, comes back inside this one.
    void keptPlaceStaysOnTheScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        WindowPlace far;
        {
            TFHART w({"hartconf"});
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.Trend()->Open();
            QDockWidget* dock = TrendDock(w);
            dock->setFloating(true);
            dock->setGeometry(QRect(available.bottomRight() - QPoint(50, 40), QSize(700, 400)));
            w.setGeometry(QRect(available.topLeft() + QPoint(available.width() / 2, available.height() / 2),
                available.size() + QSize(300, 200)));
            far.Geometry = w.saveGeometry();
            far.State = w.saveState();
        }
        QVERIFY(SaveWindowPlace(settings_, far));
        TFHART w({"hartconf"});
        w.UseRememberedPlace(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY2(available.contains(w.frameGeometry()), qPrintable(Shown(w.frameGeometry())));
        w.Trend()->Open();
        QDockWidget* dock = TrendDock(w);
        QVERIFY(dock->isFloating());
        QTRY_VERIFY2(available.contains(dock->frameGeometry()), qPrintable(Shown(dock->frameGeometry())));
    }

private:
    QTemporaryDir folder_;
    QString settings_;
};

QTEST_MAIN(TestWindowPlace)
#include "test_windowplace.moc"

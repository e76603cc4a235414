// Every value box, header, list and caption shows its widest text whole at the desktop's font,
// and the window fits a small screen.
#include "SimulatorStart.h"
#include "TestSetup.h"
#include "Simulator.h"
#include "caltable/gui/CalTablePage.h"
#include "caltable/gui/TFormSCalibr.h"
#include "catalogue/clProperties.h"
#include "catalogue/gui/ParamPage.h"
#include "catalogue/gui/TFParam.h"
#include "ui/gui/QtRussian.h"
#include "trend/gui/TrendChart.h"
#include "trend/gui/TrendPanel.h"
#include "trend/gui/TrendWindow.h"
#include "ui/gui/TFHART.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"
#include "link/TComPort.h"
#include "link/gui/TFMonitor.h"
#include "platform/InterfaceLanguage.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// What a line edit leaves for its text: the style's contents rectangle less the text margins and
// the two pixels QLineEdit keeps at each side.
int LineEditRoom(const QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents
        = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
    return contents.width() - 2 * 2;
}

// What a selector leaves for its current text.
int ComboRoom(const QComboBox* combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    return field.width() - 2;   // the label is drawn one pixel in from each side
}

int HeaderRoom(const QHeaderView* header, int section)
{
    return header->sectionSize(section) - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

int Advance(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

// The widgets Tab reaches in `window`, in order: their names, or their classes where they have none.
QStringList TabOrder(QWidget* window)
{
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return names;
}

#define VERIFY_WHOLE(widget, room, text)                                                                               \
    QVERIFY2(Advance(widget, text) <= (room),                                                                          \
        qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")                                                    \
                       .arg((widget)->objectName(), text)                                                              \
                       .arg(Advance(widget, text))                                                                     \
                       .arg(room)))

// The page's widgets laid out as the user sees them.
void ShowPage(TFHART& w, int index)
{
    w.PageControl1->setCurrentIndex(index);
    QApplication::processEvents();
    QApplication::processEvents();
}

const QString Level = QStringLiteral("-1234,5678");

std::unique_ptr<hartsim::Simulator> StartSimulator()
{
    hartsim::Options options;
    return StartFastSimulator(options);
}

}   // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::UseRussianLocaleAndShippedCatalogues();
        hart::timing::ShortenPausesForTests(100, 300);
        defaultFont_ = QApplication::font();
    }

    void cleanup() { QApplication::setFont(defaultFont_); }

    void everyValueShowsWhole_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("service");
        QTest::newRow("8 pt") << 8 << false;
        QTest::newRow("8 pt -qk") << 8 << true;
        QTest::newRow("11 pt") << 11 << false;
        QTest::newRow("11 pt -qk") << 11 << true;
    }

    void everyValueShowsWhole()
    {
        QFETCH(int, pointSize);
        QFETCH(bool, service);
        QFont font = defaultFont_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);

        const QStringList arguments = service ? QStringList {"hartconf", "-qk"} : QStringList {"hartconf"};
        TFHART w(arguments);
        w.SelectDeviceVariant(10, 3);
        QCOMPARE(w.PageControl1->isTabVisible(3), service);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The smallest window the layouts allow is as much a case as the start size.
        for (const QSize size : {w.size(), w.minimumSizeHint()}) {
            w.resize(size);
            ShowPage(w, 2);
            const std::pair<QLineEdit*, QStringList> boxes[] = {
                {w.var1, {Level}},
                {w.var2, {Level}},
                {w.var3, {Level}},
                {w.var4, {Level}},
                {w.ei1, {"дюйм", "мА"}},
                {w.ei2, {"дюйм", "мА"}},
                {w.ei3, {"дюйм", "мА"}},
                {w.ei4, {"дюйм", "мА"}},
                {w.Edit1, {"23:59:59.999"}},
                {w.eLL, {Level}},
                {w.eLH, {Level}},
                {w.Elbp, {Level}},
                {w.Ehbp, {Level}},
                {w.EFixed, {"20,0000"}},
                {w.eCL, {"20,0000"}},
                {w.eCH, {"20,0000"}},
            };
            for (const auto& [box, texts] : boxes) {
                for (const QString& text : texts)
                    VERIFY_WHOLE(box, LineEditRoom(box), text);
            }
            for (QComboBox* cb : {w.cb1, w.cb2, w.cb3, w.cb4}) {
                QVERIFY(cb->count() > 0);
                for (int i = 0; i < cb->count(); ++i)
                    VERIFY_WHOLE(cb, ComboRoom(cb), cb->itemText(i));
            }

            ShowPage(w, 0);
            const int itemMargin = 2 * (w.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w.LVSummary) + 1);
            for (int row = 0; row < w.LVSummary->rowCount(); ++row)
                VERIFY_WHOLE(w.LVSummary, w.LVSummary->columnWidth(0) - itemMargin, w.LVSummary->item(row, 0)->text());

            ShowPage(w, 1);
            QTreeWidget* list = w.ParamPageWidget()->LVparam();
            for (int c = 1; c < list->columnCount(); ++c)
                VERIFY_WHOLE(list->header(), HeaderRoom(list->header(), c), list->headerItem()->text(c));

            // The five device status rows, whole, without a scroll bar, on every page.
            QVERIFY(!w.LVStatus->verticalScrollBar()->isVisible());
            QVERIFY(!w.LVStatus->horizontalScrollBar()->isVisible());
            const int indicator = w.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w.LVStatus);
            for (int row = 0; row < 5; ++row) {
                const QRect item = w.LVStatus->visualItemRect(w.LVStatus->item(row));
                QVERIFY2(w.LVStatus->viewport()->rect().contains(item), qPrintable(w.LVStatus->item(row)->text()));
                VERIFY_WHOLE(w.LVStatus, item.width() - indicator, w.LVStatus->item(row)->text());
            }

            if (service) {
                ShowPage(w, 3);
                auto* grid = w.CalTablePageWidget()->findChild<QTableWidget*>(QStringLiteral("SGCalTable"));
                const QString samples[]
                    = {QStringLiteral("51"), QStringLiteral("1234,5678"), QStringLiteral("2147483647")};
                for (int c = 0; c < 3; ++c) {
                    VERIFY_WHOLE(grid, grid->columnWidth(c) - itemMargin, samples[c]);
                    VERIFY_WHOLE(grid->horizontalHeader(), HeaderRoom(grid->horizontalHeader(), c),
                        grid->horizontalHeaderItem(c)->text());
                }
                QVERIFY(grid->rowHeight(0) >= grid->fontMetrics().height());
                // The timer code is a 32-bit number; its time of day has milliseconds.
                const std::pair<const char*, QString> fields[]
                    = {{"edCurCode", QStringLiteral("2147483647")}, {"ledTimeUpdate", QStringLiteral("23:59:59.999")}};
                for (const auto& [name, text] : fields) {
                    auto* box = w.CalTablePageWidget()->findChild<QLineEdit*>(QLatin1String(name));
                    VERIFY_WHOLE(box, LineEditRoom(box), text);
                }
            }
        }

        // The wizard's caption and fields.
        TFormSCalibr wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        VERIFY_WHOLE(&wizard, wizard.width(), wizard.windowTitle());

        // The value dialog shows the longest parameter name of the catalogue from its first letter.
        QString longest;
        ParamPage* page = w.ParamPageWidget();
        for (int row = 0; row < page->RowCount(); ++row)
            longest = std::max(longest, page->RowItem(row)->text(0),
                [&](const QString& a, const QString& b) { return Advance(&w, a) < Advance(&w, b); });
        TFParam edit;
        edit.EParam()->setText(longest);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTRY_VERIFY2(Advance(edit.EParam(), longest) <= LineEditRoom(edit.EParam()), qPrintable(longest));
    }

    void smallScreen_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("8 pt") << 8;
        QTest::newRow("11 pt") << 11;
    }

    // A 1024x768 screen holds the window with its log and the five status rows.
    void smallScreen()
    {
        QFETCH(int, pointSize);
        QFont font = defaultFont_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        TFHART w({"hartconf", "-qk"});
        w.SelectDeviceVariant(10, 3);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int page = 0; page < 4; ++page) {
            ShowPage(w, page);
            const QSize minimum = w.minimumSizeHint().expandedTo(w.minimumSize());
            QVERIFY2(minimum.width() <= 1000 && minimum.height() <= 700,
                qPrintable(QStringLiteral("page %1: %2x%3").arg(page).arg(minimum.width()).arg(minimum.height())));
        }
        w.resize(1024, 700);
        QApplication::processEvents();
        QCOMPARE(w.size(), QSize(1024, 700));
        QVERIFY(w.RELog->viewport()->height() >= 2 * w.RELog->fontMetrics().height());
        for (int row = 0; row < 5; ++row)
            QVERIFY(w.LVStatus->viewport()->rect().contains(w.LVStatus->visualItemRect(w.LVStatus->item(row))));
    }

    void monitorFitsTheScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("ru") << "ru";
        QTest::newRow("en") << "en";
    }

    // The frame monitor opens inside the screen, its buttons within reach, in either language.
    void monitorFitsTheScreen()
    {
        QFETCH(QString, language);
        QVERIFY(ApplyInterfaceLanguage(language));
        auto back = qScopeGuard([] { ApplyInterfaceLanguage(QStringLiteral("ru")); });
        TFMonitor monitor;
        monitor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor));
        const QRect available = monitor.screen()->availableGeometry();
        QVERIFY2(available.width() >= monitor.width() && available.height() >= monitor.height(),
            qPrintable(QStringLiteral("%1x%2 on %3x%4")
                           .arg(monitor.width())
                           .arg(monitor.height())
                           .arg(available.width())
                           .arg(available.height())));
        for (const char* name : {"btnSave", "btnClear"}) {
            const auto* button = monitor.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(monitor.rect().contains(QRect(button->mapTo(&monitor, QPoint(0, 0)), button->size())));
        }
        // Each column's caption whole; the last one stretches.
        const QHeaderView* header = monitor.findChild<QTableView*>(QStringLiteral("LVframes"))->horizontalHeader();
        for (int c = 0; c + 1 < header->count(); ++c)
            VERIFY_WHOLE(header, HeaderRoom(header, c), header->model()->headerData(c, Qt::Horizontal).toString());
    }

    // The trend opens when asked, on the screen: floating where there is room beside the window,
    // docked in it where there is none (this screen).
    void trendDockStaysOnTheScreen()
    {
        TFHART w({"hartconf"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.findChild<QDockWidget*>(QStringLiteral("TrendDock")));
        w.Trend()->ToggleAction()->trigger();
        auto* dock = w.findChild<QDockWidget*>(QStringLiteral("TrendDock"));
        QVERIFY(dock && dock->isVisible());
        QVERIFY(!dock->isFloating());
        dock->setFloating(true);
        dock->move(w.screen()->availableGeometry().bottomRight() - QPoint(10, 10));
        w.Trend()->ToggleAction()->trigger();
        QVERIFY(!dock->isVisible());
        w.Trend()->ToggleAction()->trigger();
        const QRect available = w.screen()->availableGeometry();
        QTRY_VERIFY2(available.contains(dock->frameGeometry()),
            qPrintable(QStringLiteral("dock at %1,%2 %3x%4 on %5x%6")
                           .arg(dock->x())
                           .arg(dock->y())
                           .arg(dock->width())
                           .arg(dock->height())
                           .arg(available.width())
                           .arg(available.height())));
    }

    // Tab goes through a page before the log below it, the trend's controls before its chart, and along a
    // row of buttons left to right.
    void tabOrderFollowsTheLayout()
    {
        TFHART w({"hartconf", "-qk"});
        w.SelectDeviceVariant(10, 3);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The universal page is built when first turned to: it joins the order before the log too.
        for (const auto& [page, first] :
            {std::pair {1, "LVparam"}, std::pair {3, "SGCalTable"}, std::pair {4, "UniversalRead"}}) {
            ShowPage(w, page);
            const QStringList order = TabOrder(&w);
            QVERIFY2(order.contains(QLatin1String(first)) && order.last() == QLatin1String("RELog"),
                qPrintable(order.join(QLatin1Char(' '))));
        }
        w.Trend()->Open();
        auto* trend = w.findChild<QDockWidget*>(QStringLiteral("TrendDock"));
        QVERIFY(trend);
        trend->setFloating(true);
        const QStringList trendOrder = TabOrder(trend);
        QVERIFY2(trendOrder.indexOf(QLatin1String("TrendChart")) > trendOrder.lastIndexOf(QLatin1String("QPushButton")),
            qPrintable(trendOrder.join(QLatin1Char(' '))));

        TFMonitor monitor;
        monitor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&monitor));
        QCOMPARE(TabOrder(&monitor), (QStringList {"LVframes", "btnClear", "btnSave"}));
    }

    // A refused page change leaves the window as wide as it was.
    void refusedPageChangeKeepsTheSize()
    {
        TFHART w({"hartconf", "-qk"});
        w.SelectDeviceVariant(10, 3);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ShowPage(w, 3);
        const QSize before = w.size();
        w.LoopRunning = true;   // a run holds the page
        w.PageControl1->setCurrentIndex(2);
        QApplication::processEvents();
        QCOMPARE(w.PageControl1->currentIndex(), 3);
        QCOMPARE(w.size(), before);
        w.LoopRunning = false;
    }

    // Screenshots for a reviewer, every page after a search, at two screen sizes (not checked in).
    void screenshotsAfterSearch()
    {
        InstallQtRussian(*qApp);
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w({"hartconf", "-qk"});
        w.UsePortPath(QString::fromStdString(sim->SlavePath()));
        w.DeviceFound->setEnabled(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QTRY_COMPARE_WITH_TIMEOUT(w.SummaryText(1), QStringLiteral("10"), 20000);
        QVERIFY(w.PageControl1->isTabVisible(3));

        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
            w.resize(size);
            for (int page = 0; page < w.PageControl1->count(); ++page) {
                ShowPage(w, page);
                QCOMPARE(w.size(), size);
                const QString name = folder.filePath(
                    QStringLiteral("page%1-%2x%3.png").arg(page).arg(size.width()).arg(size.height()));
                QVERIFY2(w.grab().save(name), qPrintable(name));
            }
        }
        // After the search the values on the calibration page are whole too.
        ShowPage(w, 2);
        for (QLineEdit* box : {w.var1, w.var2, w.var3, w.var4, w.ei1, w.ei2, w.ei3, w.ei4})
            VERIFY_WHOLE(box, LineEditRoom(box), box->text());

        // The parameter values as read, at the small screen: a selector's choice ("Многоточечный")
        // is read, not guessed from its first letters.
        w.resize(1024, 768);
        ShowPage(w, 1);
        ParamPage* page = w.ParamPageWidget();
        QTreeWidget* list = page->LVparam();
        const int valueColumn = 3;
        QTRY_VERIFY_WITH_TIMEOUT(!page->RowItem(page->RowCount() - 1)->text(valueColumn).isEmpty(), 20000);
        const int itemMargin = 2 * (w.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int row = 0; row < page->RowCount(); ++row)
            VERIFY_WHOLE(list, list->columnWidth(valueColumn) - itemMargin, page->RowItem(row)->text(valueColumn));
    }

    // A laptop's 1024x768 with the trend docked below the pages: every page, the log and the status
    // rows keep room to be read, and the chart its own (screenshots for a reviewer, not checked in).
    void trendDockedOnASmallScreen()
    {
        InstallQtRussian(*qApp);
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w({"hartconf", "-qk"});
        w.UsePortPath(QString::fromStdString(sim->SlavePath()));
        w.DeviceFound->setEnabled(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QTRY_COMPARE_WITH_TIMEOUT(w.SummaryText(1), QStringLiteral("10"), 20000);
        w.resize(1024, 768);
        w.Trend()->Open();
        auto* dock = w.findChild<QDockWidget*>(QStringLiteral("TrendDock"));
        QVERIFY(dock);
        dock->setFloating(false);
        QApplication::processEvents();

        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QFontMetrics metrics = w.fontMetrics();
        for (int page = 0; page < w.PageControl1->count(); ++page) {
            ShowPage(w, page);
            QCOMPARE(w.size(), QSize(1024, 768));
            QVERIFY(dock->isVisible() && !dock->isFloating());
            const QWidget* shown = w.PageControl1->currentWidget();
            QVERIFY2(shown->width() >= metrics.averageCharWidth() * 60 && shown->height() >= metrics.height() * 12,
                qPrintable(QStringLiteral("page %1: %2x%3").arg(page).arg(shown->width()).arg(shown->height())));
            QVERIFY(w.RELog->viewport()->height() >= 2 * w.RELog->fontMetrics().height());
            for (int row = 0; row < 5; ++row)
                QVERIFY(w.LVStatus->viewport()->rect().contains(w.LVStatus->visualItemRect(w.LVStatus->item(row))));
            const QString name = folder.filePath(QStringLiteral("page%1-1024x768-trend.png").arg(page));
            QVERIFY2(w.grab().save(name), qPrintable(name));
        }
        QVERIFY(w.TrendPanelWidget()->Chart()->height() >= metrics.height() * 10);
    }

private:
    QFont defaultFont_;
};

QTEST_MAIN(TestWindowFit)
#include "test_windowfit.moc"

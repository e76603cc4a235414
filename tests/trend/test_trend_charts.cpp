// The trend panel and the calibration curve on the offscreen platform: what reaches their series,
// and a screenshot of each in the build folder.
#include "caltable/gui/CalTablePage.h"
#include "trend/gui/CalCurveView.h"
#include "trend/gui/TrendChart.h"
#include "trend/gui/TrendPanel.h"

#include <QApplication>
#include <QChartView>
#include <QSet>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

namespace {

const QDateTime Start = QDateTime::currentDateTime().addSecs(-120);

QVector<TrendReading> Read(int i)
{
    return {{0, 0, QStringLiteral("Уровень"), QStringLiteral("м"), 2.5f + float(i % 10) / 20},
        {1, 1, QStringLiteral("Ток"), QStringLiteral("мА"), 12.0f + float(i % 7) / 10},
        {2, 2, QStringLiteral("Процент диапазона"), QStringLiteral("%"), 50.0f},
        {3, 3, QStringLiteral("Код таймера"), QString(), 3000.0f + float(i)}};
}

void FeedPanel(TrendPanel& panel, int count)
{
    for (int i = 0; i < count; ++i)
        panel.AddRead(Start.addMSecs(qint64(i) * 570), Read(i));
}

// Pixels near `colour` in an image: whether the chart drew something in it.
int PixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40;
        }
    return count;
}

QImage Screenshot(QWidget& widget, const QString& name)
{
    // The chart lays itself out from the event loop.
    QTest::qWait(50);
    const QImage image = widget.grab().toImage();
    const QString path = QDir::current().filePath(name);
    image.save(path);
    return image;
}

void FillGrid(QTableWidget& grid, const QList<QPair<QString, QString>>& rows)
{
    grid.setColumnCount(3);
    grid.setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid.setItem(r, 1, new QTableWidgetItem(rows.at(r).first));
        grid.setItem(r, 2, new QTableWidgetItem(rows.at(r).second));
    }
}

// A panel wide enough for every axis, on screen, with `reads` reads in it.
bool ShowFedPanel(TrendPanel& panel, int reads)
{
    panel.resize(900, 420);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return false;
    FeedPanel(panel, reads);
    return true;
}

// A shown calibration curve watching a grid of `rows` and the live code, which is off outside a run.
struct CurveOnGrid {
    explicit CurveOnGrid(const QList<QPair<QString, QString>>& rows)
    {
        code.setEnabled(false);
        FillGrid(grid, rows);
        view.resize(520, 420);
        view.Watch(&grid, &code);
        view.show();
    }
    QTableWidget grid;
    QLineEdit code;
    CalCurveView view;   // last: it goes before what it watches
};

using GridRows = QList<QPair<QString, QString>>;

// The code axis's labels where Qt Charts places them: evenly for fixed ticks, at the anchor plus
// whole intervals for dynamic ones.
QStringList CodeAxisLabels(const CalCurveView& view)
{
    const auto* axis = qobject_cast<QValueAxis*>(view.ChartView()->chart()->axes(Qt::Horizontal).value(0));
    QList<double> at;
    if (axis && axis->tickType() == QValueAxis::TicksDynamic && axis->tickInterval() > 0) {
        const double step = axis->tickInterval();
        for (double v = axis->tickAnchor() + std::ceil((axis->min() - axis->tickAnchor()) / step) * step;
             v <= axis->max(); v += step)
            at << v;
    } else if (axis && axis->tickCount() > 1) {
        for (int i = 0; i < axis->tickCount(); ++i)
            at << axis->min() + (axis->max() - axis->min()) * i / (axis->tickCount() - 1);
    }
    QStringList labels;
    for (double v : at)
        labels << QString::asprintf(axis->labelFormat().toLatin1().constData(), v);
    return labels;
}

}   // namespace

class TestTrendCharts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void trendDrawsEachSlotOnItsOwnAxis()
    {
        TrendPanel panel;
        QVERIFY(ShowFedPanel(panel, 60));
        TrendChart* chart = panel.Chart();
        for (int slot = 0; slot < TrendSlots; ++slot) {
            QCOMPARE(chart->Line(slot)->count(), 60);
            QVERIFY(chart->ValueAxis(slot)->isVisible());
        }
        QCOMPARE(chart->Line(0)->name(), QStringLiteral("Уровень, м"));
        QCOMPARE(chart->Line(3)->name(), QStringLiteral("Код таймера"));
        // A current and a level each fill their own scale.
        QVERIFY(chart->ValueAxis(0)->max() < 4.0);
        QVERIFY(chart->ValueAxis(1)->min() > 11.0);
        QVERIFY(chart->ValueAxis(3)->max() > 3000.0);
        QCOMPARE(panel.RateText(), QStringLiteral("Опросов в секунду: 1,75"));

        const QImage image = Screenshot(panel, QStringLiteral("trend-chart.png"));
        QVERIFY(QFile::exists(QStringLiteral("trend-chart.png")));
        QVERIFY(PixelsNear(image, QColor(0, 90, 200)) > 50);
        QVERIFY(PixelsNear(image, QColor(200, 60, 0)) > 50);
    }

    void windowLimitsWhatIsDrawn()
    {
        TrendPanel panel;
        panel.show();
        FeedPanel(panel, 200);   // about 114 s
        panel.SetWindowMinutes(1);
        const QLineSeries* line = panel.Chart()->Line(0);
        const QDateTimeAxis* time = panel.Chart()->TimeAxis();
        QCOMPARE(time->max().msecsTo(time->min()), qint64(-60000));
        // The axis steps on by 5 s: the last read stands inside its last step, the first drawn
        // point inside the window.
        const qint64 last = panel.Model().LastMsecs();
        QVERIFY(time->max().toMSecsSinceEpoch() >= last && time->max().toMSecsSinceEpoch() < last + 5000);
        QVERIFY(line->count() < 200);
        QVERIFY(line->count() >= 55000 / 570);
        QVERIFY(line->at(0).x() >= double(time->min().toMSecsSinceEpoch()));
        QCOMPARE(line->at(line->count() - 1).x(), double(last));
        panel.SetWindowMinutes(5);
        QCOMPARE(panel.Chart()->Line(0)->count(), 200);
    }

    // Paused, the chart stands while the model goes on; resumed, it catches up.
    void pauseFreezesTheView()
    {
        TrendPanel panel;
        panel.show();
        FeedPanel(panel, 10);
        panel.SetPaused(true);
        for (int i = 10; i < 15; ++i)
            panel.AddRead(Start.addMSecs(qint64(i) * 570), Read(i));
        QCOMPARE(panel.Chart()->Line(0)->count(), 10);
        QCOMPARE(panel.Model().Series(0).Points.size(), 15);
        panel.SetPaused(false);
        QCOMPARE(panel.Chart()->Line(0)->count(), 15);
    }

    // A NaN from the device stays in the model and the file but is no point on a scale.
    void nanIsKeptButNotDrawn()
    {
        TrendPanel panel;
        panel.show();
        FeedPanel(panel, 3);
        QVector<TrendReading> read = Read(3);
        read[0].Value = NAN;
        panel.AddRead(Start.addSecs(10), read);
        QCOMPARE(panel.Model().Series(0).Points.size(), 4);
        QCOMPARE(panel.Chart()->Line(0)->count(), 3);
        QCOMPARE(panel.Chart()->Line(1)->count(), 4);
        QVERIFY(panel.Model().CsvLines().join(QLatin1Char('\n')).contains(QStringLiteral(",Уровень,nan,м")));
    }

    void cursorShowsTheValuesAtItsTime()
    {
        TrendPanel panel;
        QVERIFY(ShowFedPanel(panel, 20));
        TrendChart* chart = panel.Chart();
        const QRectF area = chart->chart()->plotArea();
        const QPoint at = chart->mapFromScene(chart->chart()->mapToScene(area.center()));
        QTest::mouseMove(chart->viewport(), at);
        QTRY_VERIFY(chart->CursorTime() > 0);
        const QString text = panel.CursorText();
        QVERIFY2(text.contains(QStringLiteral("Уровень: ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Процент диапазона: 50 %")), qPrintable(text));
        // The values are the nearest read's, in the user's notation.
        const QVector<double> values = panel.Model().ValuesAt(chart->CursorTime());
        QVERIFY2(text.contains(QLocale().toString(values.at(1), 'g', 6) + QStringLiteral(" мА")), qPrintable(text));
    }

    void exportHoldsWhatTheChartHolds()
    {
        QTemporaryDir dir;
        TrendPanel panel;
        FeedPanel(panel, 3);
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        QVERIFY(panel.SaveTrend(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, panel.Model().CsvLines());
        QCOMPARE(lines.size(), 1 + 3 * 4);
    }

    // A name typed without an extension is saved as a CSV file by its name.
    void savedTrendGetsTheCsvExtension()
    {
        QTemporaryDir dir;
        TrendPanel panel;
        panel.show();
        FeedPanel(panel, 3);
        auto* save = panel.findChild<QPushButton*>(QStringLiteral("BSaveTrend"));
        QVERIFY(save);
        // The real file dialog, as the user meets it: a name without an extension typed in.
        QTimer typing;
        typing.setInterval(5);
        QObject::connect(&typing, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            typing.stop();
            dialog->setDirectory(dir.path());
            dialog->selectFile(QStringLiteral("trend"));
            static_cast<QDialog*>(dialog)->accept();
        });
        typing.start();
        save->click();
        QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("trend.csv"))),
            qPrintable(QDir(dir.path()).entryList().join(' ')));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("trend"))));
    }

    void curveMarksBadPointsRed()
    {
        CurveOnGrid curve(
            {{"0,0000", "1000"}, {"1,0000", "2000"}, {"0,8000", "3000"}, {"3,0000", "4000"}, {"4,0000", "3900"}});
        QVERIFY(QTest::qWaitForWindowExposed(&curve.view));
        QCOMPARE(curve.view.BadPoints()->count(), 2);
        QCOMPARE(curve.view.BadRowsText(), QStringLiteral("Уровень или код не возрастает в строках: 3, 5"));
        const QImage image = Screenshot(curve.view, QStringLiteral("calibration-curve.png"));
        QVERIFY(PixelsNear(image, Qt::red) > 20);

        // Mended in the grid, the curve follows.
        curve.grid.item(2, 1)->setText(QStringLiteral("2,0000"));
        curve.grid.item(4, 2)->setText(QStringLiteral("5000"));
        QTRY_COMPARE(curve.view.BadPoints()->count(), 0);
        QVERIFY(curve.view.BadRowsText().isEmpty());
        curve.grid.insertRow(5);
        curve.grid.setItem(5, 1, new QTableWidgetItem(QStringLiteral("3,5000")));
        curve.grid.setItem(5, 2, new QTableWidgetItem(QStringLiteral("4500")));
        QTRY_COMPARE(curve.view.Curve().BadRows, QList<int> {6});
    }

    void curveCodeLabelsDiffer_data()
    {
        QTest::addColumn<GridRows>("rows");
        QTest::newRow("empty grid") << GridRows {};
        QTest::newRow("one point") << GridRows {{"1,0000", "1000"}};
        QTest::newRow("two close codes") << GridRows {{"1,0000", "1000"}, {"2,0000", "1002"}};
        QTest::newRow("whole timer range") << GridRows {{"0,0000", "1"}, {"6,0000", "65535"}};
    }

    // Codes are whole numbers; a narrow range must not print the same label twice.
    void curveCodeLabelsDiffer()
    {
        QFETCH(GridRows, rows);
        CurveOnGrid curve(rows);
        QVERIFY(QTest::qWaitForWindowExposed(&curve.view));
        curve.view.Redraw();
        const QStringList labels = CodeAxisLabels(curve.view);
        QVERIFY2(labels.size() >= 2 && labels.size() <= 12, qPrintable(labels.join(QLatin1Char(' '))));
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    }

    void curveCodeLabelsFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<GridRows>("rows");
        const GridRows table {{"0,0000", "6200"}, {"2,0000", "30000"}, {"6,0000", "65000"}};
        QTest::newRow("narrow, five-digit codes") << 260 << table;
        QTest::newRow("wide, five-digit codes") << 700 << table;
        QTest::newRow("narrow, whole timer range") << 260 << GridRows {{"0,0000", "1"}, {"6,0000", "65535"}};
        QTest::newRow("narrow, close codes") << 260 << GridRows {{"1,0000", "1000"}, {"2,0000", "1002"}};
    }

    // Each code label has the room of its interval on the plot: none runs into the next or is cut
    // short, whatever the width of the page.
    void curveCodeLabelsFit()
    {
        QFETCH(int, width);
        QFETCH(GridRows, rows);
        CurveOnGrid curve(rows);
        curve.view.resize(width, 420);
        QVERIFY(QTest::qWaitForWindowExposed(&curve.view));
        curve.view.Redraw();
        QApplication::processEvents();
        const QChart* chart = curve.view.ChartView()->chart();
        const auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(axis && axis->tickType() == QValueAxis::TicksDynamic);
        const QStringList labels = CodeAxisLabels(curve.view);
        QVERIFY2(!labels.isEmpty(), qPrintable(labels.join(QLatin1Char(' '))));
        const double room = chart->plotArea().width() * axis->tickInterval() / (axis->max() - axis->min());
        const QFontMetricsF metrics(axis->labelsFont());
        for (const QString& label : labels) {
            const QString shown = chart->locale().toString(label.toDouble(), 'f', 0);
            QVERIFY2(metrics.horizontalAdvance(shown) < room,
                qPrintable(QStringLiteral("%1 in %2 px").arg(shown).arg(room)));
        }
    }

    // The level axis ticks on round levels: a 1-2-5 step, the ends on whole steps.
    void curveLevelTicksAreRound()
    {
        CurveOnGrid curve({{"0,25", "900"}, {"0,75", "950"}, {"1,5", "1000"}, {"4,9", "8600"}});
        QVERIFY(QTest::qWaitForWindowExposed(&curve.view));
        curve.view.Redraw();
        const auto* axis = qobject_cast<QValueAxis*>(curve.view.ChartView()->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis && axis->tickCount() > 1);
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
        QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0)
                || qFuzzyCompare(mantissa, 2.5),
            qPrintable(QString::number(step)));
        const double ends = axis->min() / step;
        QVERIFY2(qFuzzyCompare(ends + 1.0, std::round(ends) + 1.0), qPrintable(QString::number(axis->min())));
        QVERIFY(axis->min() <= 0.25 && axis->max() >= 4.9);
    }

    // During a run the current code moves along the curve at the level the table maps it to.
    void runMarkerFollowsTheCurrentCode()
    {
        CurveOnGrid curve({{"0,0000", "1000"}, {"2,0000", "2000"}, {"5,0000", "5000"}});
        curve.code.setText(QStringLiteral("1500"));
        QCOMPARE(curve.view.Marker()->count(), 0);   // no run
        curve.code.setEnabled(true);
        QCOMPARE(curve.view.Marker()->count(), 1);
        QCOMPARE(curve.view.Marker()->at(0), QPointF(1500, 1.0));
        QCOMPARE(curve.view.MarkerText(), QStringLiteral("Код 1500: уровень 1,0000 м"));
        curve.code.setText(QStringLiteral("3500"));
        QCOMPARE(curve.view.Marker()->at(0), QPointF(3500, 3.5));
        Screenshot(curve.view, QStringLiteral("calibration-curve-run.png"));
        curve.code.setText(QStringLiteral("9000"));
        QCOMPARE(curve.view.Marker()->count(), 0);
        QCOMPARE(curve.view.MarkerText(), QStringLiteral("Код 9000: вне таблицы"));
        curve.code.setEnabled(false);
        QVERIFY(curve.view.MarkerText().isEmpty());
    }

    // On the table page the curve watches the page's own grid.
    void tablePageShowsTheCurve()
    {
        CalTablePage page;
        auto* view = page.findChild<CalCurveView*>();
        QVERIFY(view);
        page.SetCalGridRowCount(4);
        const QList<QPair<QString, QString>> rows = {{"0,0000", "100"}, {"1,0000", "90"}, {"2,0000", "300"}};
        for (int r = 0; r < rows.size(); ++r) {
            page.SetCalGridCell(r + 1, 1, rows.at(r).first);
            page.SetCalGridCell(r + 1, 2, rows.at(r).second);
        }
        QTRY_COMPARE(view->Curve().BadRows, QList<int> {2});
        QCOMPARE(view->Curve().Points.size(), 3);
    }
};

QTEST_MAIN(TestTrendCharts)
#include "test_trend_charts.moc"

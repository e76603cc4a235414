#include "trend/gui/TrendChart.h"

#include <QDateTimeAxis>
#include <QGraphicsLineItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor SlotColours[TrendSlots]
    = {QColor(0, 90, 200), QColor(200, 60, 0), QColor(0, 140, 60), QColor(140, 0, 160)};

QString LegendText(const TrendSeries& series)
{
    return series.Unit.isEmpty() ? series.Name : series.Name + QStringLiteral(", ") + series.Unit;
}

// Ends on round numbers, so that a value moving a little inside them leaves the axis (and the
// chart's layout) as it is; a value standing still still gets a span.
std::pair<double, double> RoundRange(double low, double high)
{
    if (!(high > low)) {
        const double pad = std::max(std::abs(low) * 0.05, 0.5);
        low -= pad;
        high += pad;
    }
    const double rough = (high - low) / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * magnitude;
        if (step >= rough)
            break;
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

}   // namespace

// Given its chart at once: a chart set later leaves the view's own first chart behind.
TrendChart::TrendChart(QWidget* parent)
    : QChartView(new QChart, parent)
{
    QChart* chart = QChartView::chart();
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins());
    timeAxis_ = new QDateTimeAxis;
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(5);
    chart->addAxis(timeAxis_, Qt::AlignBottom);
    for (int slot = 0; slot < TrendSlots; ++slot) {
        lines_[slot] = new QLineSeries;
        lines_[slot]->setColor(SlotColours[slot]);
        lines_[slot]->setUseOpenGL(false);
        chart->addSeries(lines_[slot]);
        valueAxes_[slot] = new QValueAxis;
        valueAxes_[slot]->setLinePenColor(SlotColours[slot]);
        valueAxes_[slot]->setLabelsColor(SlotColours[slot]);
        valueAxes_[slot]->setTickCount(5);
        valueAxes_[slot]->setGridLineVisible(slot == 0);
        chart->addAxis(valueAxes_[slot], slot % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
        lines_[slot]->attachAxis(timeAxis_);
        lines_[slot]->attachAxis(valueAxes_[slot]);
        valueAxes_[slot]->setVisible(false);
        chart->legend()->markers(lines_[slot]).value(0)->setVisible(false);
    }
    // Redrawn at each read: lines without smoothing and a square background cost the least.
    chart->setBackgroundRoundness(0);
    setMouseTracking(true);
    cursor_ = new QGraphicsLineItem(chart);
    cursor_->setPen(QPen(palette().color(QPalette::WindowText), 0, Qt::DashLine));
    cursor_->setZValue(10);
    cursor_->hide();
}

// The view does not free its chart (Qt 6.4, seen by LeakSanitizer).
TrendChart::~TrendChart()
{
    delete chart();
}

void TrendChart::ShowModel(const TrendModel& model)
{
    // The time axis moves on in steps of a twelfth of the window, not at every read: its labels
    // are laid out again only then, which is most of what a redraw would cost.
    const qint64 span = model.LastMsecs() - model.WindowStartMsecs();
    const qint64 step = std::max<qint64>(span / 12, 1000);
    const qint64 end = (model.LastMsecs() + step - 1) / step * step;
    const qint64 start = end - span;
    for (int slot = 0; slot < TrendSlots; ++slot) {
        const TrendSeries& series = model.Series(slot);
        QLineSeries* line = lines_[slot];
        const bool shown = series.Active && !series.Points.isEmpty();
        QList<QPointF> points;
        double low = 0.0;
        double high = 0.0;
        bool first = true;
        // Only the window's points go to the chart; the model keeps the rest for a longer window.
        auto from = std::lower_bound(series.Points.begin(), series.Points.end(), start,
            [](const TrendPoint& p, qint64 t) { return p.Msecs < t; });
        points.reserve(int(series.Points.end() - from));
        for (auto p = from; p != series.Points.end(); ++p) {
            // A NaN from the device has no place on a scale; the file keeps it.
            if (!std::isfinite(p->Value))
                continue;
            points.append(QPointF(double(p->Msecs), p->Value));
            low = first ? p->Value : std::min(low, p->Value);
            high = first ? p->Value : std::max(high, p->Value);
            first = false;
        }
        line->replace(points);
        if (line->name() != LegendText(series))
            line->setName(LegendText(series));
        if (valueAxes_[slot]->isVisible() != shown) {
            valueAxes_[slot]->setVisible(shown);
            chart()->legend()->markers(line).value(0)->setVisible(shown);
        }
        if (!first) {
            const auto [a, b] = RoundRange(low, high);
            if (a != valueAxes_[slot]->min() || b != valueAxes_[slot]->max())
                valueAxes_[slot]->setRange(a, b);
        }
    }
    if (model.LastMsecs() > 0
        && (timeAxis_->min().toMSecsSinceEpoch() != start || timeAxis_->max().toMSecsSinceEpoch() != end))
        timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(end));
    PlaceCursor();
}

void TrendChart::SetCursorTime(qint64 msecs)
{
    cursorMsecs_ = msecs;
    PlaceCursor();
}

void TrendChart::PlaceCursor()
{
    const QRectF area = chart()->plotArea();
    const qint64 start = timeAxis_->min().toMSecsSinceEpoch();
    const qint64 end = timeAxis_->max().toMSecsSinceEpoch();
    if (cursorMsecs_ < 0 || end <= start || cursorMsecs_ < start || cursorMsecs_ > end) {
        cursor_->hide();
        return;
    }
    const double x = area.left() + area.width() * double(cursorMsecs_ - start) / double(end - start);
    cursor_->setLine(x, area.top(), x, area.bottom());
    cursor_->show();
}

void TrendChart::mouseMoveEvent(QMouseEvent* event)
{
    QChartView::mouseMoveEvent(event);
    const QRectF area = chart()->plotArea();
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (!area.contains(at))
        return;
    const qint64 start = timeAxis_->min().toMSecsSinceEpoch();
    const qint64 end = timeAxis_->max().toMSecsSinceEpoch();
    const qint64 msecs = start + qint64(double(end - start) * (at.x() - area.left()) / area.width());
    SetCursorTime(msecs);
    emit cursorMoved(msecs);
}

void TrendChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    PlaceCursor();
}

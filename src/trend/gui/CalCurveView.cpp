#include "trend/gui/CalCurveView.h"

#include "catalogue/ValueFormats.h"

#include <QChartView>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The range [low, high] with a margin; a single value gets room around it.
QPair<double, double> Spread(double low, double high)
{
    if (!(high > low)) {
        low -= 1.0;
        high += 1.0;
    }
    const double pad = (high - low) * 0.05;
    return {low - pad, high + pad};
}

// Codes are whole numbers: ticks at multiples of a 1-2-5 step of at least 1, so no two labels
// read the same however narrow the range; the step is at least `least`.
double WholeNumberStep(double least)
{
    for (double decade = 1;; decade *= 10)
        for (double multiple : {1.0, 2.0, 5.0})
            if (multiple * decade >= least)
                return multiple * decade;
}

const QColor GoodColour(0, 90, 200);
const QColor BadColour(Qt::red);
const QColor MarkerColour(0, 140, 60);

QString BadName()
{
    return CalCurveView::tr("Нарушение монотонности");
}

}   // namespace

CalCurveView::CalCurveView(QWidget* parent)
    : QWidget(parent)
{
    badRows_ = new QLabel(this);
    badRows_->setWordWrap(true);
    QPalette red = badRows_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    badRows_->setPalette(red);
    markerText_ = new QLabel(this);
    auto* legend = new QLabel(this);
    legend->setObjectName(QStringLiteral("LCurveLegend"));
    legend->setWordWrap(true);
    QStringList names;
    for (const auto& [colour, name] : {std::pair {GoodColour, tr("Точки")}, std::pair {BadColour, BadName()},
             std::pair {MarkerColour, tr("Текущий код")}})
        names << QStringLiteral("<span style=\"color:%1\">\u25A0</span>&nbsp;%2")
                     .arg(colour.name(), name.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    legend->setText(names.join(QStringLiteral(" &nbsp; ")));

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    layout_->addWidget(legend);
    layout_->addWidget(badRows_);
    layout_->addWidget(markerText_);
    // The chart takes its room now, so that the page is laid out as it will be drawn.
    const QSize chartRoom(fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 16);
    placeholder_ = new QWidget(this);
    placeholder_->setMinimumSize(chartRoom);
    layout_->insertWidget(0, placeholder_, 1);
    Redraw();
}

void CalCurveView::showEvent(QShowEvent* event)
{
    MakeChart();
    QWidget::showEvent(event);
}

// Made when first shown: a table page never opened costs no chart.
void CalCurveView::MakeChart()
{
    if (view_)
        return;
    auto* chart = new QChart;
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);
    chart->setMargins(QMargins());
    chart->legend()->setAlignment(Qt::AlignBottom);
    codeAxis_ = new QValueAxis;
    codeAxis_->setTitleText(tr("Код"));
    codeAxis_->setLabelFormat(QStringLiteral("%.0f"));
    SetCodeRange(codeAxis_->min(), codeAxis_->max());
    levelAxis_ = new QValueAxis;
    levelAxis_->setTitleText(tr("Уровень, м"));
    chart->addAxis(codeAxis_, Qt::AlignBottom);
    chart->addAxis(levelAxis_, Qt::AlignLeft);

    line_ = new QLineSeries;
    line_->setName(tr("Таблица"));
    good_ = new QScatterSeries;
    good_->setName(tr("Точки"));
    bad_ = new QScatterSeries;
    bad_->setName(BadName());
    bad_->setColor(BadColour);
    bad_->setBorderColor(BadColour);
    marker_ = new QScatterSeries;
    marker_->setName(tr("Текущий код"));
    marker_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    marker_->setColor(MarkerColour);
    const int dot = fontMetrics().height() / 2 + 2;
    good_->setMarkerSize(dot);
    bad_->setMarkerSize(dot + 2);
    marker_->setMarkerSize(dot + 4);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*> {line_, good_, bad_, marker_}) {
        chart->addSeries(series);
        series->attachAxis(codeAxis_);
        series->attachAxis(levelAxis_);
    }
    line_->setColor(palette().color(QPalette::Mid));
    good_->setColor(GoodColour);
    good_->setBorderColor(GoodColour);
    // Qt Charts cuts a legend name short where its row has no room ("Нарушение монот…"); a label
    // below the chart wraps instead. The line only joins the points and is not named.
    chart->legend()->hide();

    view_ = new QChartView(chart, this);
    // The labels' room changes with the plot's width: the step follows it.
    connect(chart, &QChart::plotAreaChanged, this, [this] { FitCodeTicks(); });
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(placeholder_->minimumSize());
    delete layout_->replaceWidget(placeholder_, view_);   // the old item is ours to free
    // Into the focus chain where it would have been, had it been made with the view.
    // Qt orders only widgets that take the focus: the first such one before this view leads.
    QWidget* before = previousInFocusChain();
    while (before != this && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    QList<QWidget*> chain {view_};
    chain += view_->findChildren<QWidget*>();
    for (QWidget* widget : chain) {
        if (before == this || widget->focusPolicy() == Qt::NoFocus)
            continue;
        setTabOrder(before, widget);
        before = widget;
    }
    delete placeholder_;
    placeholder_ = nullptr;
    Redraw();
}

QChartView* CalCurveView::ChartView() const
{
    const_cast<CalCurveView*>(this)->MakeChart();
    return view_;
}

QScatterSeries* CalCurveView::BadPoints() const
{
    const_cast<CalCurveView*>(this)->MakeChart();
    return bad_;
}

QScatterSeries* CalCurveView::Marker() const
{
    const_cast<CalCurveView*>(this)->MakeChart();
    return marker_;
}

void CalCurveView::SetCodeRange(double low, double high)
{
    // Fixed ticks while the range moves: a dynamic axis would lay out a label per old interval
    // across the new range first, thousands of them when the range widens.
    codeAxis_->setTickType(QValueAxis::TicksFixed);
    codeAxis_->setRange(low, high);
    codeAxis_->setTickAnchor(0);
    codeAxis_->setTickInterval(CodeStep());
    codeAxis_->setTickType(QValueAxis::TicksDynamic);
}

double CalCurveView::CodeLabelRoom() const
{
    // The axis prints whole numbers in the chart's locale; the widest is at one of the ends.
    const QFontMetricsF metrics(codeAxis_->labelsFont());
    const QLocale locale = view_ ? view_->chart()->locale() : QLocale();
    double widest = 0;
    for (double end : {codeAxis_->min(), codeAxis_->max()})
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(std::round(end), 'f', 0)));
    return widest + 2 * metrics.horizontalAdvance(QLatin1Char('0'));   // a gap of two digits
}

double CalCurveView::CodeStep() const
{
    constexpr double MostIntervals = 8;   // more labels than this tell nothing more
    const double span = codeAxis_->max() - codeAxis_->min();
    double least = span / MostIntervals;
    if (view_) {
        double width = view_->chart()->plotArea().width();
        if (width <= 0)
            width = view_->width() * 0.8;
        // Qt Charts gives each label the width of its interval and cuts a longer one short.
        if (width > 0)
            least = std::max(least, span * CodeLabelRoom() / width);
    }
    return WholeNumberStep(least);
}

void CalCurveView::FitCodeTicks()
{
    if (CodeStep() != codeAxis_->tickInterval())
        SetCodeRange(codeAxis_->min(), codeAxis_->max());
}

// The view does not free its chart (Qt 6.4, seen by LeakSanitizer).
CalCurveView::~CalCurveView()
{
    if (view_)
        delete view_->chart();
}

void CalCurveView::Watch(QTableWidget* grid, QLineEdit* currentCode)
{
    grid_ = grid;
    currentCode_ = currentCode;
    QAbstractItemModel* model = grid->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &CalCurveView::ScheduleRedraw);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CalCurveView::ScheduleRedraw);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CalCurveView::ScheduleRedraw);
    connect(model, &QAbstractItemModel::modelReset, this, &CalCurveView::ScheduleRedraw);
    connect(currentCode, &QLineEdit::textChanged, this, &CalCurveView::ShowMarker);
    currentCode->installEventFilter(this);
    Redraw();
}

// A table read or a new run rewrites every cell: one redraw after them, not one per cell.
void CalCurveView::ScheduleRedraw()
{
    if (redrawPending_)
        return;
    redrawPending_ = true;
    QTimer::singleShot(0, this, [this] {
        redrawPending_ = false;
        Redraw();
    });
}

void CalCurveView::Redraw()
{
    QVector<QPair<QString, QString>> rows;
    if (grid_) {
        for (int r = 0; r < grid_->rowCount(); ++r) {
            const QTableWidgetItem* level = grid_->item(r, 1);
            const QTableWidgetItem* code = grid_->item(r, 2);
            rows.append({level ? level->text() : QString(), code ? code->text() : QString()});
        }
    }
    curve_ = CalCurveFromRows(rows);
    QList<QPointF> all, good, bad;
    double codeLow = 0, codeHigh = 0, levelLow = 0, levelHigh = 0;
    for (const CalCurvePoint& p : curve_.Points) {
        const QPointF at(double(p.Code), p.Level);
        all << at;
        (p.Bad ? bad : good) << at;
        if (all.size() == 1) {
            codeLow = codeHigh = at.x();
            levelLow = levelHigh = at.y();
        }
        codeLow = std::min(codeLow, at.x());
        codeHigh = std::max(codeHigh, at.x());
        levelLow = std::min(levelLow, at.y());
        levelHigh = std::max(levelHigh, at.y());
    }
    if (view_) {
        line_->replace(all);
        good_->replace(good);
        bad_->replace(bad);
    }
    if (view_ && !all.isEmpty()) {
        const QPair<double, double> codes = Spread(codeLow, codeHigh);
        SetCodeRange(codes.first, codes.second);
        const QPair<double, double> levels = Spread(levelLow, levelHigh);
        levelAxis_->setRange(levels.first, levels.second);
        levelAxis_->applyNiceNumbers();   // ticks on round levels, not on the padded ends
    }
    badRows_->setText(curve_.BadRows.isEmpty()
            ? QString()
            : tr("Уровень или код не возрастает в строках: %1").arg(CalCurveRowList(curve_.BadRows)));
    badRows_->setVisible(!curve_.BadRows.isEmpty());
    ShowMarker();
}

void CalCurveView::ShowMarker()
{
    QList<QPointF> at;
    QString text;
    if (currentCode_ && currentCode_->isEnabled()) {
        try {
            const int64_t code = ParseInteger(currentCode_->text());
            const std::optional<double> level = curve_.LevelAtCode(code);
            if (level) {
                at << QPointF(double(code), *level);
                text = tr("Код %1: уровень %2 м").arg(code).arg(QLocale().toString(*level, 'f', 4));
            } else {
                text = tr("Код %1: вне таблицы").arg(code);
            }
        } catch (const ConversionError&) {
            // Not a code (yet): no marker.
        }
    }
    if (view_)
        marker_->replace(at);
    markerText_->setText(text);
    markerText_->setVisible(!text.isEmpty());
}

QString CalCurveView::BadRowsText() const
{
    return badRows_->text();
}

QString CalCurveView::MarkerText() const
{
    return markerText_->text();
}

bool CalCurveView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == currentCode_ && event->type() == QEvent::EnabledChange)
        ShowMarker();
    return QWidget::eventFilter(watched, event);
}

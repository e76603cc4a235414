#pragma once
// The calibration table drawn as level against code beside its grid, redrawn as the grid changes:
// points that do not rise are red and their rows listed; during the calibration run the current
// timer code is a marker on the curve at the level the table maps it to.
#include "trend/CalCurve.h"

#include <QWidget>

class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QScatterSeries;
class QTableWidget;
class QVBoxLayout;
class QValueAxis;

class CalCurveView : public QWidget {
    Q_OBJECT
public:
    explicit CalCurveView(QWidget* parent = nullptr);
    ~CalCurveView() override;

    // The grid (one row per point, column 1 level, column 2 code) and the current-code box,
    // which is enabled while a calibration run is on.
    void Watch(QTableWidget* grid, QLineEdit* currentCode);

    const CalCurve& Curve() const { return curve_; }
    // The chart is made when the view is first shown, or here when asked for before.
    QChartView* ChartView() const;
    QScatterSeries* BadPoints() const;
    QScatterSeries* Marker() const;
    QString BadRowsText() const;
    QString MarkerText() const;

    void Redraw();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeChart();
    void ScheduleRedraw();
    // The code axis's range, its ticks on a whole-number step whose labels fit the plot's width.
    void SetCodeRange(double low, double high);
    void FitCodeTicks();
    // Width of one code label with the gap to the next, and the step whose interval holds it.
    double CodeLabelRoom() const;
    double CodeStep() const;
    void ShowMarker();

    QTableWidget* grid_ = nullptr;
    QLineEdit* currentCode_ = nullptr;
    bool redrawPending_ = false;
    CalCurve curve_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* placeholder_ = nullptr;   // the chart's room until it is made
    QChartView* view_ = nullptr;
    QLineSeries* line_ = nullptr;
    QScatterSeries* good_ = nullptr;
    QScatterSeries* bad_ = nullptr;
    QScatterSeries* marker_ = nullptr;
    QValueAxis* codeAxis_ = nullptr;
    QValueAxis* levelAxis_ = nullptr;
    QLabel* badRows_ = nullptr;
    QLabel* markerText_ = nullptr;
};

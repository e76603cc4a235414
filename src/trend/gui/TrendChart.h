#pragma once
// The chart of the four readout slots against time: one line and one value axis per slot, so a
// 4-20 mA current is not flattened against a level in metres; a cursor line follows the mouse.
#include "trend/TrendModel.h"

#include <QChartView>

class QDateTimeAxis;
class QGraphicsLineItem;
class QLineSeries;
class QValueAxis;

class TrendChart : public QChartView {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);
    ~TrendChart() override;

    // Redraws every series and the axes from the model.
    void ShowModel(const TrendModel& model);

    QLineSeries* Line(int slot) const { return lines_[slot]; }
    QValueAxis* ValueAxis(int slot) const { return valueAxes_[slot]; }
    QDateTimeAxis* TimeAxis() const { return timeAxis_; }

    // The cursor at a time of the shown span (milliseconds since the epoch); hidden when -1.
    void SetCursorTime(qint64 msecs);
    qint64 CursorTime() const { return cursorMsecs_; }

signals:
    void cursorMoved(qint64 msecs);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceCursor();

    QLineSeries* lines_[TrendSlots] = {};
    QValueAxis* valueAxes_[TrendSlots] = {};
    QDateTimeAxis* timeAxis_ = nullptr;
    QGraphicsLineItem* cursor_ = nullptr;
    qint64 cursorMsecs_ = -1;
};

#pragma once
// The trend of the readout: the chart with its time window, pause, cursor and read rate, the
// recording of every read to a CSV file and the export of what the chart holds.
#include "trend/TrendModel.h"
#include "trend/TrendRecorder.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TrendChart;

class TrendPanel : public QWidget {
    Q_OBJECT
public:
    explicit TrendPanel(QWidget* parent = nullptr);
    // Draws and adds to `model`, which outlives the panel (reads taken before it was made).
    explicit TrendPanel(TrendModel* model, QWidget* parent = nullptr);

    // One read of the readout, on the window thread; drawn at once unless paused or hidden.
    void AddRead(const QDateTime& when, const QVector<TrendReading>& readings);

    // Recording and export without their file dialogs; false after a message box said why.
    bool StartRecording(const QString& path);
    void StopRecording();
    bool SaveTrend(const QString& path);

    void SetPaused(bool paused);
    bool Paused() const;
    void SetWindowMinutes(int minutes);

    const TrendModel& Model() const { return *model_; }
    TrendChart* Chart() const { return chart_; }
    QString RateText() const;
    QString CursorText() const;
    bool Recording() const { return recorder_.IsOpen(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Redraw();
    void ShowCursorValues(qint64 msecs);
    void RecordClicked(bool checked);
    void SaveClicked();
    void Warn(const QString& text);

    TrendModel ownModel_;
    TrendModel* model_ = &ownModel_;
    TrendRecorder recorder_;
    TrendChart* chart_ = nullptr;
    QComboBox* window_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* cursor_ = nullptr;
};

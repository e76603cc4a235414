#pragma once
// The trend of the readout as the main window offers it: a menu entry that opens it, the reads
// kept from the start, and the dock with its panel and chart made only when first opened. It
// opens where the user last had it, docked or floating, and a floating one inside the screen.
#include "trend/TrendModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVector>

class QAction;
class QDockWidget;
class QMainWindow;
class TrendPanel;

class TrendWindow : public QObject {
    Q_OBJECT
public:
    explicit TrendWindow(QMainWindow* window);

    // "Тренд": checked while the trend is shown; checking it opens the trend.
    QAction* ToggleAction() const { return action_; }

    // One read of the readout; kept while the trend has never been opened, drawn once it is.
    void AddRead(const QDateTime& when, const QVector<TrendReading>& readings);

    // Shows the trend, making it first if need be.
    void Open();
    // Null until the trend is first opened.
    TrendPanel* Panel() const;
    QDockWidget* Dock() const;
    const TrendModel& Model() const { return model_; }

    // A floating trend moved inside the available area of its screen.
    static void KeepInsideScreen(QDockWidget* dock);

private:
    void Create();
    void PlaceFirst(QDockWidget* dock, const TrendPanel* panel);
    void SetShown(bool shown);

    QMainWindow* window_;
    QAction* action_;
    TrendModel model_;
    QPointer<QDockWidget> dock_;
    QPointer<TrendPanel> panel_;
};

#include "trend/gui/TrendWindow.h"

#include "trend/gui/TrendPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>

TrendWindow::TrendWindow(QMainWindow* window)
    : QObject(window)
    , window_(window)
    , action_(new QAction(tr("Тренд"), window))
{
    setObjectName(QStringLiteral("TrendWindow"));
    action_->setObjectName(QStringLiteral("ActTrend"));
    action_->setCheckable(true);
    action_->setStatusTip(tr("График опроса прибора во времени."));
    connect(action_, &QAction::toggled, this, &TrendWindow::SetShown);
}

TrendPanel* TrendWindow::Panel() const
{
    return panel_;
}

QDockWidget* TrendWindow::Dock() const
{
    return dock_;
}

void TrendWindow::AddRead(const QDateTime& when, const QVector<TrendReading>& readings)
{
    if (panel_)
        panel_->AddRead(when, readings);
    else
        model_.AddRead(when, readings);
}

void TrendWindow::Open()
{
    if (action_->isChecked())
        SetShown(true);   // already checked: shown again where it was, in case it was hidden by other means
    else
        action_->setChecked(true);
}

void TrendWindow::SetShown(bool shown)
{
    if (!shown) {
        if (dock_)
            dock_->hide();
        return;
    }
    if (!dock_)
        Create();
    dock_->show();
    dock_->raise();
    KeepInsideScreen(dock_);
    // The window manager frames a floating dock after it is shown; the frame may take it past the edge.
    QTimer::singleShot(0, dock_, [dock = dock_] {
        if (dock)
            KeepInsideScreen(dock);
    });
}

void TrendWindow::Create()
{
    auto* dock = new QDockWidget(tr("Тренд"), window_);
    dock->setObjectName(QStringLiteral("TrendDock"));
    auto* panel = new TrendPanel(&model_, dock);
    dock->setWidget(panel);
    dock_ = dock;
    panel_ = panel;
    // Where the kept state of the window had it, else first opened.
    if (!window_->restoreDockWidget(dock)) {
        window_->addDockWidget(Qt::BottomDockWidgetArea, dock);
        PlaceFirst(dock, panel);
    }
    // Closed by its own title bar button: the menu entry follows.
    connect(dock->toggleViewAction(), &QAction::toggled, action_, &QAction::setChecked);
    connect(dock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating && dock_)
            KeepInsideScreen(dock_);
    });
}

void TrendWindow::PlaceFirst(QDockWidget* dock, const TrendPanel* panel)
{
    // Each read repaints the chart: its area is what the trend costs, so it starts no bigger than
    // it needs to be read.
    const QFontMetrics metrics = panel->fontMetrics();
    const QSize size = panel->sizeHint().expandedTo(QSize(metrics.averageCharWidth() * 90, metrics.height() * 20));
    // Floating beside the window where the screen has room for it, so that the pages keep the room
    // they were laid out for; on a screen without that room (a laptop's) docked below the pages,
    // never over it or past the screen's edge.
    const QScreen* screen = window_->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window_->frameGeometry();
    const QRect right(frame.topRight() + QPoint(1, 0), size);
    QRect left(QPoint(), size);
    left.moveTopRight(frame.topLeft() - QPoint(1, 0));
    for (const QRect& place : {right, left}) {
        if (room.contains(place)) {
            dock->setFloating(true);
            dock->resize(size);
            dock->move(place.topLeft());
            return;
        }
    }
}

void TrendWindow::KeepInsideScreen(QDockWidget* dock)
{
    if (!dock || !dock->isFloating())
        return;
    const QScreen* screen = dock->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect frame = dock->frameGeometry();
    if (room.contains(frame))
        return;
    const QSize border = frame.size() - dock->geometry().size();
    const QSize size = dock->size().boundedTo(room.size() - border).expandedTo(dock->minimumSizeHint());
    if (size != dock->size())
        dock->resize(size);
    frame = dock->frameGeometry();
    // Into the room; the title bar wins over the bottom edge, it is what the user drags.
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    dock->move(frame.topLeft());
}

#include "ui/gui/FrameOnScreen.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
        // A window manager that never reports a frame leaves the first placement as it was.
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame arrives without a move or resize of the window itself; activation or the next
        // paint are the first events that see it. A resize is the program's or the user's choice.
        const bool arrival = event->type() == QEvent::WindowActivate || event->type() == QEvent::Paint;
        if (watched == window_ && arrival && window_->frameGeometry() != window_->geometry()) {
            Fit();
            window_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void Fit()
    {
        const QScreen* screen = window_->screen();
        if (!screen || window_->isMaximized() || window_->isFullScreen())
            return;
        const QRect available = screen->availableGeometry();
        if (available.contains(window_->frameGeometry()))
            return;
        const QSize frame = window_->frameGeometry().size() - window_->geometry().size();
        window_->resize(window_->size().boundedTo(available.size() - frame).expandedTo(window_->minimumSizeHint()));
        QRect placed = window_->frameGeometry();
        placed.moveCenter(available.center());
        // The title bar wins over the bottom edge: it is what the user drags.
        placed.moveTopLeft(QPoint(qMax(placed.left(), available.left()), qMax(placed.top(), available.top())));
        window_->move(placed.topLeft());
    }

    QWidget* window_;
};

}   // namespace

void KeepFrameOnScreen(QWidget* window)
{
    new FrameWatcher(window);
}

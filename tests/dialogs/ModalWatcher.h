#pragma once
// Acts on the modal dialogs and message boxes that a test's action opens, from inside their event loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalWatcher {
public:
    // handler must close the modal widget it is given.
    explicit ModalWatcher(std::function<void(QWidget*)> handler)
        : handler_(std::move(handler))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_ || !modal->isVisible())
                return;
            last_ = modal;
            ++seen_;
            handler_(modal);
            last_ = nullptr;
        });
        timer_.start();
    }
    int Seen() const { return seen_; }

private:
    std::function<void(QWidget*)> handler_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    int seen_ = 0;
};

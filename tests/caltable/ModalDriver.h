#pragma once
// Answers the message boxes a handler opens and drives the dialogs it runs modally.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;   // what Enter presses
};

class ModalDriver : public QObject {
public:
    explicit ModalDriver(QMessageBox::StandardButton answer = QMessageBox::Yes)
        : answer(answer)
    {
        connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
        timer_.start(5);
    }

    QMessageBox::StandardButton answer;
    // Runs once on the next modal dialog that is not a message box.
    std::function<void(QDialog*)> onDialog;
    QList<SeenBox> boxes;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!box->isVisible() || handled_.contains(box))
                return;
            handled_.append(box);
            boxes.append({box->windowTitle(), box->text(), box->icon(),
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton});
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->buttons().value(0);
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && dialog->isVisible() && onDialog) {
            auto action = std::move(onDialog);
            onDialog = nullptr;
            // Run outside this timer's slot so boxes the action opens are still answered.
            QTimer::singleShot(0, dialog, [action, dialog] { action(dialog); });
        }
    }

    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

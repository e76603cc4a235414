#pragma once
// Answers every message box opened while it lives, from inside the box's own event loop, as a
// user who reads the question and presses one button; the questions are kept for the test.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class QuestionAnswerer : public QObject {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer = QMessageBox::Yes)
        : answer(answer)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Marked on the box itself: a later box may well be made at the same address.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            questions.append(box->text());
            QAbstractButton* button = box->button(this->answer);
            if (!button)
                button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
            QTimer::singleShot(0, button, &QAbstractButton::click);
        });
        timer_.start(5);
    }

    QMessageBox::StandardButton answer;
    QStringList questions;

private:
    QTimer timer_;
};

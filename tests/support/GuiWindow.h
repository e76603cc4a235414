#pragma once
// A top-level widget brought up as a user meets it: shown, and holding the keyboard.
#include <QApplication>
#include <QTest>
#include <QWidget>

// False when the window did not become active; keys sent to it would then go nowhere.
[[nodiscard]] inline bool ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

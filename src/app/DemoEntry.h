#pragma once
// "Демо-режим" in the window started on a modem: a second copy of the program on the built-in
// simulated gauge, so that a user without a modem can try it from the menu.
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

// The second copy's arguments after the program name: --demo, with this one's service switch
// (first, where it must be) and interface language.
QStringList DemoInstanceArguments(const QStringList& arguments);

// Adds the entry to `menu`; it starts `program` detached. A start that fails is said in a box over `window`.
QAction* AddDemoEntry(QMenu* menu, QWidget* window, const QString& program, const QStringList& arguments);

#pragma once
// Where the main window and its docks were when it last closed, kept in the settings file under
// [Window] as Qt's own geometry and state records.
#include <QByteArray>
#include <QString>

class QWidget;

struct WindowPlace {
    QByteArray Geometry;   // QWidget::saveGeometry; empty when none is kept
    QByteArray State;   // QMainWindow::saveState: the docks; empty when none is kept
};

// Nothing kept, or a file that does not read, gives an empty place.
WindowPlace ReadWindowPlace(const QString& settingsPath);
// Through the settings file's checked save; false with the reason (a whole sentence) when not saved.
bool SaveWindowPlace(const QString& settingsPath, const WindowPlace& place, QString* error = nullptr);

// Shrinks and moves a top-level window so that it lies inside the available area of its screen
// (of the primary screen when it is on none): a place kept from a larger or a second monitor.
void KeepWindowInsideScreen(QWidget* window);

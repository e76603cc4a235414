#pragma once
// A window placed before the window manager has framed it can end up with its title bar above the
// screen's top edge: the frame is only known once the window is mapped.
class QWidget;

// When the frame first becomes known, shrinks and moves the window so that the frame lies inside
// the screen's available area; later moves by the user are left alone.
void KeepFrameOnScreen(QWidget* window);

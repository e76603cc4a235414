#pragma once
// Widths from the font and the style, so the widest value a box or header can hold stays whole
// whatever the desktop's font and dpi.
#include <QString>
#include <QStringList>

class QComboBox;
class QHeaderView;
class QLineEdit;
class QListWidget;
class QWidget;

// The width an edit box needs to show each of `texts` whole.
int LineEditWidthFor(const QLineEdit* edit, const QStringList& texts);
// Sets the box's minimum width to that and lifts any maximum below it.
void FitLineEdit(QLineEdit* edit, const QStringList& texts);

// A header section wide enough for its caption (never narrower than `atLeast`).
int HeaderSectionWidthFor(const QHeaderView* header, int section, int atLeast = 0);

// A selector as wide as its longest item.
void FitComboBox(QComboBox* combo);

// A list that shows every row whole without scroll bars.
void FitListRows(QListWidget* list);

// A window whose title bar shows its caption.
void FitWindowTitle(QWidget* window);

// The decimal texts the program writes, in the user's notation.
QString DecimalSample(double value, int decimals);

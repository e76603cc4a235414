#include "ui/gui/TextFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>

namespace {
// QLineEdit keeps this much empty space at each side of its text, plus one pixel for the cursor.
constexpr int LineEditTextMargin = 2;
}   // namespace

int LineEditWidthFor(const QLineEdit* edit, const QStringList& texts)
{
    const QFontMetrics fm = edit->fontMetrics();
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, fm.horizontalAdvance(text));
    const QMargins text = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    const int width
        = widest + 2 * LineEditTextMargin + 1 + text.left() + text.right() + contents.left() + contents.right();
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(width, fm.height()), edit).width();
}

void FitLineEdit(QLineEdit* edit, const QStringList& texts)
{
    const int width = LineEditWidthFor(edit, texts);
    edit->setMinimumWidth(width);
    if (edit->maximumWidth() < width)
        edit->setMaximumWidth(QWIDGETSIZE_MAX);
}

int HeaderSectionWidthFor(const QHeaderView* header, int section, int atLeast)
{
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = section;
    opt.text = header->model() ? header->model()->headerData(section, header->orientation()).toString() : QString();
    opt.fontMetrics = header->fontMetrics();
    const QSize size = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header);
    // The style's size holds the caption and its margins; one more margin keeps it off the grip.
    return qMax(atLeast, size.width() + header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header));
}

void FitComboBox(QComboBox* combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumWidth(0);
    combo->setMinimumWidth(combo->sizeHint().width());
}

void FitListRows(QListWidget* list)
{
    int width = 0;
    int height = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QSize hint = list->sizeHintForIndex(list->model()->index(row, 0));
        width = qMax(width, hint.width());
        height += hint.height() + 2 * list->spacing();
    }
    const int frame = 2 * list->frameWidth();
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFixedWidth(width + frame + 2 * list->spacing());
    list->setMinimumHeight(height + frame);
}

void FitWindowTitle(QWidget* window)
{
    // Room for the caption and the title bar's buttons, whatever the window manager draws.
    const int buttons = 4 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    int width = window->fontMetrics().horizontalAdvance(window->windowTitle()) + buttons;
    if (const QScreen* screen = window->screen())
        width = qMin(width, screen->availableGeometry().width());
    // A layout that fixes the size to its contents would take the width back: the size stays
    // fixed, at the contents' height and a width with room for the title.
    if (QLayout* layout = window->layout(); layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        const QSize contents = window->sizeHint();
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        window->setFixedSize(qMax(contents.width(), width), contents.height());
        return;
    }
    // A dialog of fixed size (a message box) grows too.
    if (window->maximumWidth() < width)
        window->setMaximumWidth(width);
    window->setMinimumWidth(qMax(window->minimumWidth(), width));
    if (window->width() < width)
        window->resize(width, window->height());
}

QString DecimalSample(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

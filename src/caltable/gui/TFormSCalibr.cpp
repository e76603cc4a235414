#include "caltable/gui/TFormSCalibr.h"

#include "ui_TFormSCalibr.h"

#include "caltable/TCalPoint.h"
#include "catalogue/ValueFormats.h"
#include "ui/gui/TextFit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

namespace {
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Typed characters a field accepts; keys without a character are not its business.
bool CharactersPass(const QString& text, bool allowDecimalSeparator)
{
    const QString separator = QLocale().decimalPoint();
    for (QChar c : text) {
        if (c == QLatin1Char('\b') || IsAsciiDigit(c))
            continue;
        if (allowDecimalSeparator && QString(c) == separator)
            continue;
        return false;
    }
    return true;
}
}   // namespace

TFormSCalibr::TFormSCalibr(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormSCalibr>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (QWidget* w : {static_cast<QWidget*>(ui->LENumCalibrPoint), static_cast<QWidget*>(ui->LELowCalibrPoint),
             static_cast<QWidget*>(ui->LEHighCalibrPoint), static_cast<QWidget*>(ui->btnNext)})
        w->installEventFilter(this);
    // Written with the decimal separator the field accepts: a fixed "5,0" would not parse where
    // the separator is a point.
    ui->LEHighCalibrPoint->setText(QLocale().toString(5.0, 'f', 1));
    connect(ui->btnNext, &QPushButton::clicked, this, &TFormSCalibr::btnNextClick);
    FitWindowTitle(this);
}

TFormSCalibr::~TFormSCalibr() = default;

QString TFormSCalibr::NumCalibrPointText() const
{
    return ui->LENumCalibrPoint->text();
}
QString TFormSCalibr::LowCalibrPointText() const
{
    return ui->LELowCalibrPoint->text();
}
QString TFormSCalibr::HighCalibrPointText() const
{
    return ui->LEHighCalibrPoint->text();
}

bool TFormSCalibr::CheckPointCount()
{
    bool inRange = false;
    try {
        const int32_t count = ParseInteger(ui->LENumCalibrPoint->text());
        inRange = count >= MinPoints && count <= MaxCalPoints;
    } catch (const ConversionError&) {
        // An empty or non-numeric count is as unusable as one out of range.
    }
    if (inRange)
        return true;
    checking_ = true;
    QMessageBox box(QMessageBox::Warning, tr("Ошибка ввода "),
        tr("Количество точек должно находится в диапазоне от %1 до %2.").arg(MinPoints).arg(MaxCalPoints),
        QMessageBox::Ok, this);
    box.exec();
    ui->LENumCalibrPoint->setFocus(Qt::OtherFocusReason);
    checking_ = false;
    return false;
}

bool TFormSCalibr::FormKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (CheckPointCount())
            accept();
        return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false;
    default: break;
    }
    // Only typed characters go on, and only through the field's own filter.
    const QString text = event->text();
    if (text.isEmpty() || (!text.at(0).isPrint() && text.at(0) != QLatin1Char('\b')))
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    QObject* field = focusWidget();
    if (field == ui->LENumCalibrPoint)
        return !CharactersPass(text, false);
    if (field == ui->LELowCalibrPoint || field == ui->LEHighCalibrPoint)
        return !CharactersPass(text, true);
    return false;
}

void TFormSCalibr::LENumCalibrPointExit()
{
    CheckPointCount();
}

void TFormSCalibr::btnNextClick()
{
    if (CheckPointCount())
        accept();
}

bool TFormSCalibr::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        typedOver_ = nullptr;
        return FormKeyDown(static_cast<QKeyEvent*>(event));
    }
    // A field entered is typed over: "52" typed into "6" gives 52, not 652. That holds for the first
    // click into it too, which would otherwise place the caret and drop the selection.
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            typedOver_ = field;
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut) {
            typedOver_ = nullptr;
        } else if (event->type() == QEvent::MouseButtonRelease && typedOver_ == field) {
            typedOver_ = nullptr;
            if (!field->hasSelectedText())   // not a selection the user dragged
                field->selectAll();
        }
    }
    if (event->type() == QEvent::FocusOut && watched == ui->LENumCalibrPoint && !checking_ && isVisible()) {
        // Losing focus to a message box or another window is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            LENumCalibrPointExit();
    }
    return QDialog::eventFilter(watched, event);
}

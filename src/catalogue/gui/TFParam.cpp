#include "catalogue/gui/TFParam.h"

#include "catalogue/ValueFormats.h"
#include "ui/gui/TextFit.h"
#include "ui_TFParam.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <algorithm>

TFParam::TFParam(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFParam)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->BOK, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog sees every key before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    ShowInput(Input::Number);
    nameWidth_ = ui->EParam->minimumWidth();
}

TFParam::~TFParam()
{
    delete ui;
}

QLineEdit* TFParam::EParam() const
{
    return ui->EParam;
}
QLineEdit* TFParam::ECode() const
{
    return ui->ECode;
}
QLineEdit* TFParam::EValue() const
{
    return ui->EValue;
}
QLineEdit* TFParam::EHValue() const
{
    return ui->EHValue;
}
QComboBox* TFParam::CBParam() const
{
    return ui->CBParam;
}

void TFParam::ShowInput(Input input)
{
    input_ = input;
    switch (input) {
    case Input::Number: ui->stackValue->setCurrentWidget(ui->EValue); break;
    case Input::Hex: ui->stackValue->setCurrentWidget(ui->EHValue); break;
    case Input::List: ui->stackValue->setCurrentWidget(ui->CBParam); break;
    }
}

QString TFParam::ValueText() const
{
    switch (input_) {
    case Input::List: return ui->CBParam->currentIndex() < 0 ? QString() : ui->CBParam->currentText();
    case Input::Hex: return ui->EHValue->text();
    case Input::Number: break;
    }
    return ui->EValue->text();
}

void TFParam::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFParam::FormShow()
{
    // The parameter's name shows whole from its first letter at any font and dpi.
    ui->EParam->setMinimumWidth(std::max(nameWidth_, LineEditWidthFor(ui->EParam, {ui->EParam->text()})));
    ui->EParam->setCursorPosition(0);
    if (input_ == Input::Number) {
        ui->EValue->setFocus();
        ui->EValue->selectAll();
    } else if (input_ == Input::Hex) {
        ui->EHValue->setFocus();
        ui->EHValue->selectAll();
    } else {
        ui->CBParam->setFocus();
    }
}

bool TFParam::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyPress(key->key()))
            return true;
        if (watched == ui->EValue) {
            if (EValueKeyDown(key->key(), key->modifiers()))
                return true;
            // A Ctrl chord types a control character, which the filter drops.
            const bool control = key->modifiers().testFlag(Qt::ControlModifier) && !key->text().isEmpty();
            if (control || (!key->text().isEmpty() && !EValueKeyPress(key->text())))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFParam::FormKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

// True when the typed text may go into EValue.
bool TFParam::EValueKeyPress(const QString& typed)
{
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b'))
        return true;
    // Qt reports Delete and Tab with a text; neither types a character into the edit.
    if (c == QChar(0x7F) || c == QLatin1Char('\t'))
        return true;

    QLineEdit* edit = ui->EValue;
    const QString text = edit->text();
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int selLength = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;

    if (c == QLatin1Char('-')) {
        if (text.isEmpty())
            return true;
        const int at = std::max(selLength, 1) - 1;
        return selStart == 0 && at < text.size() && text.at(at) != QLatin1Char('-');
    }
    const QString separator = QLocale().decimalPoint();
    if (typed == separator) {
        const QString rest = text.left(selStart) + text.mid(selStart + selLength);
        return !rest.contains(separator) && selStart != 0;
    }
    return false;
}

// Clipboard chords; true when the key was handled here.
bool TFParam::EValueKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    QLineEdit* edit = ui->EValue;
    if ((key == Qt::Key_V && ctrl) || (key == Qt::Key_Insert && shift)) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (data && data->hasText()) {
            const QString saved = edit->text();
            edit->insert(QApplication::clipboard()->text());
            float value = 0.0f;
            if (!ParseFloat(edit->text(), value)) {
                edit->setText(saved);
                QMessageBox::warning(this, tr("Предупреждение"), tr("Буфер обмена содержит некорректное значение."));
            }
        }
        return true;
    }
    if ((key == Qt::Key_C && ctrl) || (key == Qt::Key_Insert && ctrl)) {
        if (edit->hasSelectedText())
            QApplication::clipboard()->setText(edit->selectedText());
        return true;
    }
    return false;
}

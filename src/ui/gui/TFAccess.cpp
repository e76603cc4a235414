#include "ui/gui/TFAccess.h"

#include "ui_TFAccess.h"
#include "worker/Operation.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <cmath>

TFAccess::TFAccess(bool serviceSwitch, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFAccess)
    , serviceSwitch_(serviceSwitch)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The designed client size, widened where this platform's font needs more room.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    ui->RadioButton3->setVisible(false);
    ui->RadioButton3->setEnabled(false);

    connect(ui->RadioButton1, &QRadioButton::clicked, this, &TFAccess::RadioButton1Click);
    connect(ui->RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(ui->RadioButton2); });
    connect(ui->RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton2Click(ui->RadioButton3); });
    connect(ui->BEnter, &QPushButton::clicked, this, &TFAccess::BEnterClick);
    // Key preview: the dialog sees Enter and Escape before any of its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TFAccess::~TFAccess()
{
    delete ui;
}

QRadioButton* TFAccess::RadioButton1() const
{
    return ui->RadioButton1;
}
QRadioButton* TFAccess::RadioButton2() const
{
    return ui->RadioButton2;
}
QRadioButton* TFAccess::RadioButton3() const
{
    return ui->RadioButton3;
}
QLineEdit* TFAccess::LEPas() const
{
    return ui->LEPas;
}
QPushButton* TFAccess::BEnter() const
{
    return ui->BEnter;
}

bool TFAccess::ServiceSwitchGiven(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    QString first = arguments.at(1);
    while (!first.isEmpty() && first.front().unicode() <= 0x20)
        first.remove(0, 1);
    while (!first.isEmpty() && first.back().unicode() <= 0x20)
        first.chop(1);
    return first == QLatin1String("-qk");
}

bool TFAccess::ParseNumber(const QString& text, double& value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double parsed = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

int TFAccess::Execute()
{
    ui->LEPas->setText(QStringLiteral("0"));
    return exec();
}

uint8_t TFAccess::Level() const
{
    if (ui->RadioButton1->isChecked())
        return 230;
    if (ui->RadioButton2->isChecked())
        return 231;
    return 232;
}

void TFAccess::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFAccess::FormShow()
{
    if (serviceSwitch_) {
        ui->RadioButton3->setVisible(true);
        ui->RadioButton3->setEnabled(true);
    }
    if (ui->LEPas->isEnabled())
        FocusPassword();
}

void TFAccess::FocusPassword()
{
    ui->LEPas->setFocus();
    ui->LEPas->selectAll();
}

void TFAccess::RadioButton1Click()
{
    ui->LEPas->setEnabled(!ui->RadioButton1->isChecked());
    if (ui->LEPas->isEnabled())
        FocusPassword();
}

void TFAccess::RadioButton2Click(QRadioButton* clicked)
{
    ui->LEPas->setEnabled(clicked->isChecked());
    if (ui->LEPas->isEnabled())
        FocusPassword();
}

void TFAccess::BEnterClick()
{
    if (!ui->RadioButton1->isChecked() && !ParseNumber(ui->LEPas->text(), password_)) {
        QMessageBox::critical(this, tr("Ошибка ввода"), tr("Некорректно введен пароль!"));
        return;
    }
    if (onExecute)
        onExecute();
    accept();
}

bool TFAccess::FormKeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        BEnterClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

bool TFAccess::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFAccess::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyPress(event->key()))
        QDialog::keyPressEvent(event);
}

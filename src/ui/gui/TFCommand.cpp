#include "ui/gui/TFCommand.h"

#include "ui/gui/TFAccess.h"
#include "ui_TFCommand.h"
#include "worker/Operation.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <cmath>

namespace {

// A single-precision field takes numbers within the range a single is trusted for.
bool ParseSingle(const QString& text, float& value)
{
    double parsed = 0.0;
    if (!TFAccess::ParseNumber(text, parsed) || std::fabs(parsed) > 3.4e38)
        return false;
    value = float(parsed);
    return true;
}

}   // namespace

TFCommand::TFCommand(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TFCommand)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The designed client size, widened where this platform's font needs more room.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    connect(ui->btnRun, &QPushButton::clicked, this, &TFCommand::btnRunClick);
}

TFCommand::~TFCommand()
{
    delete ui;
}

QLineEdit* TFCommand::edCommand() const
{
    return ui->edCommand;
}
QLineEdit* TFCommand::edParam() const
{
    return ui->edParam;
}
QPushButton* TFCommand::btnRun() const
{
    return ui->btnRun;
}

int TFCommand::Execute()
{
    ui->edParam->setText(QStringLiteral("0"));
    return exec();
}

uint8_t TFCommand::SubCommand() const
{
    // Beyond the 64-bit range the truncation gives the most negative integer, whose low byte is 0.
    const double v = std::trunc(double(commandNumber_));
    if (!(v >= -9.2233720368547758e18 && v < 9.2233720368547758e18))
        return 0;
    return uint8_t(uint64_t(int64_t(v)) & 0xFF);
}

void TFCommand::btnRunClick()
{
    if (!ParseSingle(ui->edCommand->text(), commandNumber_) || !ParseSingle(ui->edParam->text(), parameter_)) {
        QMessageBox::critical(this, tr("Ошибка ввода"), tr("Некорректно введена команда!"));
        return;
    }
    if (onExecute)
        onExecute();
    accept();
}

void TFCommand::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
}

// Without key preview only keys that no control takes reach the dialog: Escape closes it then.
void TFCommand::FormKeyDown(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    if (event->key() == Qt::Key_Escape && (!focus || focus == this)) {
        reject();
        return;
    }
    event->ignore();
}

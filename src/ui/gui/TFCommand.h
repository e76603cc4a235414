#pragma once
// "Выполнить команду": a free sub-command of the device's service command and its number.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace Ui {
class TFCommand;
}

class TFCommand : public QDialog {
    Q_OBJECT
public:
    explicit TFCommand(QWidget* parent = nullptr);
    ~TFCommand() override;

    // Resets the parameter box to "0" and shows the dialog modally.
    int Execute();

    float CommandNumber() const { return commandNumber_; }
    float Parameter() const { return parameter_; }
    // The sub-command byte: CommandNumber truncated toward zero, low 8 bits.
    uint8_t SubCommand() const;

    // Shows the progress dialog modally once OperationType is set; the window supplies it.
    std::function<void()> onExecute;

    QLineEdit* edCommand() const;
    QLineEdit* edParam() const;
    QPushButton* btnRun() const;

    void btnRunClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormKeyDown(QKeyEvent* event);

    Ui::TFCommand* ui;
    float commandNumber_ = 0.0f;
    float parameter_ = 0.0f;
};

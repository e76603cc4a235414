#pragma once
// "Управление доступом": the access level and password for the next access change.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFAccess;
}

class TFAccess : public QDialog {
    Q_OBJECT
public:
    // serviceSwitch: the program was started with the service switch, which offers full access.
    explicit TFAccess(bool serviceSwitch = false, QWidget* parent = nullptr);
    ~TFAccess() override;

    // The first argument after the program name, stripped of blanks and control characters, is "-qk".
    static bool ServiceSwitchGiven(const QStringList& arguments);
    // A decimal number as a whole, with the regional separator; never throws.
    static bool ParseNumber(const QString& text, double& value);

    void SetServiceSwitch(bool on) { serviceSwitch_ = on; }

    // Resets the password box to "0" and shows the dialog modally.
    int Execute();

    // Sub-command of the access change: 230 forbid, 231 allow, 232 full access.
    uint8_t Level() const;
    // The last password parsed in this run, 0 before the first.
    double Password() const { return password_; }

    // Shows the progress dialog modally once OperationType is set; the window supplies it.
    std::function<void()> onExecute;

    QRadioButton* RadioButton1() const;
    QRadioButton* RadioButton2() const;
    QRadioButton* RadioButton3() const;
    QLineEdit* LEPas() const;
    QPushButton* BEnter() const;

    void BEnterClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void RadioButton1Click();
    void RadioButton2Click(QRadioButton* clicked);
    bool FormKeyPress(int key);
    void FocusPassword();

    Ui::TFAccess* ui;
    bool serviceSwitch_;
    double password_ = 0.0;
};

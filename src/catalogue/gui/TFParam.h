#pragma once
// "Установка параметра": the modal dialog that takes one new parameter value from the user.
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace Ui {
class TFParam;
}

class TFParam : public QDialog {
    Q_OBJECT
public:
    // Which of the three value controls is shown.
    enum class Input { Number, Hex, List };

    explicit TFParam(QWidget* parent = nullptr);
    ~TFParam() override;

    QLineEdit* EParam() const;
    QLineEdit* ECode() const;
    QLineEdit* EValue() const;
    QLineEdit* EHValue() const;
    QComboBox* CBParam() const;

    void ShowInput(Input input);
    Input ShownInput() const { return input_; }
    // The text of the control that is shown (the selected list item, empty when none is selected).
    QString ValueText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool FormKeyPress(int key);
    bool EValueKeyPress(const QString& typed);
    bool EValueKeyDown(int key, Qt::KeyboardModifiers modifiers);

    Ui::TFParam* ui;
    Input input_ = Input::Number;
    int nameWidth_ = 0;   // the name field's width from the form, the least it keeps
};

#pragma once
// Start parameters of a new calibration run: number of points and the two end levels.
#include <QDialog>
#include <memory>

namespace Ui {
class TFormSCalibr;
}
class QLineEdit;
class QKeyEvent;

class TFormSCalibr : public QDialog {
    Q_OBJECT
public:
    explicit TFormSCalibr(QWidget* parent = nullptr);
    ~TFormSCalibr() override;

    // The count must fit the table: 2 to 51 points. Reports and refocuses the count field otherwise.
    bool CheckPointCount();

    QString NumCalibrPointText() const;
    QString LowCalibrPointText() const;
    QString HighCalibrPointText() const;

    static constexpr int MinPoints = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent* event);
    void LENumCalibrPointExit();
    void btnNextClick();

    std::unique_ptr<Ui::TFormSCalibr> ui;
    bool checking_ = false;
    QLineEdit* typedOver_ = nullptr;   // the field just entered: its first click selects it whole
};

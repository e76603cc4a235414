// The calibration run on the table page: its start parameters, its keys and the buttons of a cycle.
#include "caltable/gui/CalTablePage.h"

#include "ui_CalTablePage.h"

#include "caltable/CalLevelText.h"
#include "caltable/gui/CalInputError.h"
#include "caltable/gui/TFormSCalibr.h"
#include "trend/CalCurve.h"

#include <QMessageBox>

#include <QLocale>
#include <cmath>
#include <utility>

namespace {
// The first command of a run: save the reflected-signal minima, or go straight to reading the code.
constexpr int SaveMinimaCommand = 182;
constexpr int ReadCodeCommand = 33;

constexpr int InfoKind = 2;

// A decimal in the user's notation, as typed into the start-parameters dialog.
bool ParseDecimal(const QString& text, double& value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
}   // namespace

void CalTablePage::SetCalibrRunning()
{
    for (QWidget* w : {static_cast<QWidget*>(ui->GroupBox7), static_cast<QWidget*>(ui->edCurCode),
             static_cast<QWidget*>(ui->btnReadCode), static_cast<QWidget*>(ui->btnClearCode),
             static_cast<QWidget*>(ui->btnBack)})
        w->setEnabled(true);
    ui->ledTimeUpdate->setText(QStringLiteral("-"));
    ui->btnReadCode->setFocus();
    if (!ui->cbEditTable->isChecked())
        ClearCodes();   // a fresh layout: nothing collected yet, nothing to ask about
    ui->btnStartStopCalibr->setText(tr("Остановить"));
}

void CalTablePage::SetCalibrIdle()
{
    for (QWidget* w : {static_cast<QWidget*>(ui->GroupBox7), static_cast<QWidget*>(ui->edCurCode),
             static_cast<QWidget*>(ui->btnReadCode), static_cast<QWidget*>(ui->btnClearCode),
             static_cast<QWidget*>(ui->btnBack)})
        w->setEnabled(false);
    ui->btnStartStopCalibr->setText(tr("Запустить"));
    SayRunSummary();
}

void CalTablePage::btnStartStopCalibrClick()
{
    if (loopRunning && loopRunning()) {
        if (onStopRun)
            onStopRun();
        return;
    }

    int firstCommand = ReadCodeCommand;
    if (ui->cbEditTable->isChecked()) {
        // A run over an edited table keeps its rows and codes.
        if (CalGridRowCount() < 3) {
            Warn(tr("Ошибка редактирования таблицы."),
                tr("Минимальное количество строк в таблице должно быть равно 2."));
            return;
        }
    } else {
        if (!ConfirmDiscard(tr("Начать новую калибровку")))
            return;
        if (formSCalibr_->exec() != QDialog::Accepted)
            return;
        double low = 0.0;
        double high = 0.0;
        const QString lowText = formSCalibr_->LowCalibrPointText();
        const QString highText = formSCalibr_->HighCalibrPointText();
        if (!ParseDecimal(lowText, low)) {
            ShowConversionError(this, lowText);
            return;
        }
        if (!ParseDecimal(highText, high)) {
            ShowConversionError(this, highText);
            return;
        }
        int32_t count = 5;
        try {
            count = ParseInteger(formSCalibr_->NumCalibrPointText());
        } catch (const ConversionError&) {
        }
        // What the run will do to the page and to the device, before anything changes.
        if (Ask(tr("Новая калибровка: точек %1, уровни от %2 до %3 м.\n\n"
                   "Таблица на странице будет заменена новой; прибор сохранит минимумы отраженного сигнала, "
                   "затем код таймера будет считываться непрерывно. Таблица в приборе не меняется до записи. "
                   "Начать?")
                    .arg(count)
                    .arg(CalLevelText(low), CalLevelText(high)))
            != QMessageBox::Yes)
            return;
        CalibrLow = low;
        CalibrHigh = high;
        CalibrNum = count;
        CalibrStep = (CalibrHigh - CalibrLow) / (CalibrNum - 1);

        SetCalGridRowCount(CalibrNum + 1);
        for (int i = 0; i < CalibrNum; ++i) {
            SetCalGridCell(i + 1, 0, QString::number(i + 1));
            SetCalGridCell(i + 1, 1, CalLevelText(CalibrLow + i * CalibrStep));
        }
        tableEdited_ = false;   // levels laid out from the dialog; the codes are yet to come
        if (onLogLine)
            onLogLine(InfoKind, tr("Сохранение минимумов отраженного сигнала..."));
        firstCommand = SaveMinimaCommand;
    }

    if (onStartRun && onStartRun(firstCommand)) {
        SetCalibrRunning();
        runActive_ = true;
    }
}

void CalTablePage::SayPointTaken(int row)
{
    if (runActive_ && onLogLine)
        onLogLine(InfoKind,
            tr("Точка %1 из %2: уровень %3 м, код %4.")
                .arg(row)
                .arg(CalGridRowCount() - 1)
                .arg(CalGridCell(row, 1), CalGridCell(row, 2)));
}

void CalTablePage::SayRunSummary()
{
    if (!std::exchange(runActive_, false) || !onLogLine)
        return;
    int taken = 0;
    for (int r = 1; r < CalGridRowCount(); ++r)
        taken += CalGridCell(r, 2) != QLatin1String("0") && !CalGridCell(r, 2).isEmpty() ? 1 : 0;
    onLogLine(InfoKind,
        tr("Калибровка остановлена: коды есть в %1 из %2 точек. "
           "Далее: «Записать параметры» (F4) на этой странице запишет таблицу в прибор.")
            .arg(taken)
            .arg(CalGridRowCount() - 1));
}

void CalTablePage::btnReadCodeClick()
{
    const int row = CalGridCurrentRow();
    if (CalGridCell(row, 2) != ui->edCurCode->text())
        tableEdited_ = true;
    SetCalGridCell(row, 2, ui->edCurCode->text());
    SayPointTaken(row);
    if (row < CalGridRowCount() - 1)
        SetCalGridCurrentRow(row + 1);
}

void CalTablePage::btnBackClick()
{
    const int row = CalGridCurrentRow();
    if (row > 1)
        SetCalGridCurrentRow(row - 1);
}

void CalTablePage::btnClearCodeClick()
{
    // Collected codes are work done at the tank: they go only when the user says so.
    bool anyCode = false;
    for (int r = 1; r < CalGridRowCount() && !anyCode; ++r)
        anyCode = CalGridCell(r, 2) != QLatin1String("0") && !CalGridCell(r, 2).isEmpty();
    if (anyCode && Ask(tr("Очистить все коды калибровочной таблицы?")) != QMessageBox::Yes)
        return;
    if (anyCode)
        tableEdited_ = true;
    ClearCodes();
}

void CalTablePage::ClearCodes()
{
    const int rows = CalGridRowCount();
    for (int r = 1; r < rows; ++r)
        SetCalGridCell(r, 2, QStringLiteral("0"));
    SetCalGridCurrentRow(1);
}

bool CalTablePage::ConfirmDiscard(const QString& action)
{
    if (!tableEdited_)
        return true;
    return Ask(tr("Изменения таблицы не записаны в прибор. %1 и потерять их?").arg(action)) == QMessageBox::Yes;
}

bool CalTablePage::ConfirmWriteOfUnrisingTable()
{
    QVector<QPair<QString, QString>> rows;
    for (int row = 1; row < CalGridRowCount(); ++row)
        rows.append({CalGridCell(row, 1), CalGridCell(row, 2)});
    const CalCurve curve = CalCurveFromRows(rows);
    if (curve.BadRows.isEmpty())
        return true;
    // The gauge maps codes to levels through a rising table: another one gives wrong levels.
    return Ask(tr("Уровень или код не возрастает в строках: %1. Записать таблицу в прибор?")
                   .arg(CalCurveRowList(curve.BadRows)))
        == QMessageBox::Yes;
}

bool CalTablePage::RunKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace: btnBackClick(); return true;
    case Qt::Key_Insert: btnReadCodeClick(); return true;
    case Qt::Key_Delete: btnClearCodeClick(); return true;
    default: return false;
    }
}

// The calibration run on the table page: its start parameters, its keys and the buttons of a cycle.
#include "caltable/gui/CalTablePage.h"

#include "ui_CalTablePage.h"

#include "caltable/CalLevelText.h"
#include "caltable/gui/CalInputError.h"
#include "caltable/gui/TFormSCalibr.h"
#include "trend/CalCurve.h"

#include <QMessageBox>

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// The first command of a run: save the reflected-signal minima, or go straight to reading the code.
constexpr int SaveMinimaCommand = 182;
constexpr int ReadCodeCommand = 33;

constexpr int FailureKind = 0;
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
    ShowRunProgress();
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
        if (!ConfirmEditRun())
            return;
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
                    .arg(CalLevelText(low), CalLevelText(high)),
                true)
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

    // Counted from before the worker starts: its first events already belong to this run.
    tally_.Start(CalGridRowCount() - 1);
    if (onStartRun && onStartRun(firstCommand)) {
        SetCalibrRunning();
        ShowRunProgress();
    } else {
        tally_.Finish();   // it never ran: nothing to sum up
    }
}

bool CalTablePage::ConfirmEditRun()
{
    const int points = CalGridRowCount() - 1;
    const int from = CalGridCurrentRow();
    // What the run over the page's table will change, before anything is sent.
    return Ask(tr("Калибровка по таблице на странице: точек %1, уровни от %2 до %3 м.\n\n"
                  "Уровни не меняются; коды строк с %4 по %1 будут заменяться кодами, снятыми кнопкой "
                  "«Считать код»; новые точки добавляются кнопкой «Добавить точку». Код таймера будет "
                  "считываться из прибора непрерывно, минимумы отраженного сигнала не сохраняются. "
                  "Таблица в приборе не меняется до записи. Начать?")
                   .arg(points)
                   .arg(CalGridCell(1, 1), CalGridCell(points, 1))
                   .arg(from),
               true)
        == QMessageBox::Yes;
}

void CalTablePage::ShowRunProgress()
{
    const bool shown = tally_.Active();
    ui->lblRunProgress->setVisible(shown);
    ui->prbRunProgress->setVisible(shown);
    if (!shown)
        return;
    const int points = tally_.Points();
    ui->lblRunProgress->setText(tr("Точка %1 из %2").arg(CalGridCurrentRow()).arg(points));
    ui->prbRunProgress->setRange(0, points);
    ui->prbRunProgress->setValue(std::min(tally_.TakenCount(), points));
    ui->prbRunProgress->setFormat(tr("Снято: %v из %m"));
}

int CalTablePage::RowsWithCode() const
{
    int withCode = 0;
    for (int r = 1; r < CalGridRowCount(); ++r)
        withCode += CalGridCell(r, 2) != QLatin1String("0") && !CalGridCell(r, 2).isEmpty() ? 1 : 0;
    return withCode;
}

void CalTablePage::SayPointTaken(int row)
{
    if (tally_.Active() && onLogLine)
        onLogLine(InfoKind,
            tr("Точка %1 из %2: уровень %3 м, код %4.")
                .arg(row)
                .arg(CalGridRowCount() - 1)
                .arg(CalGridCell(row, 1), CalGridCell(row, 2)));
}

void CalTablePage::SayRunSummary()
{
    if (!tally_.Active())
        return;
    const CalRunEnd end = tally_.End();
    tally_.Finish();
    // The codes taken stay in the grid whatever ended the run: they are the work done at the tank.
    if (onLogLine)
        onLogLine(end == CalRunEnd::Stopped ? InfoKind : FailureKind,
            CalRunSummaryText(end, RowsWithCode(), CalGridRowCount() - 1));
}

void CalTablePage::btnReadCodeClick()
{
    const int row = CalGridCurrentRow();
    if (CalGridCell(row, 2) != ui->edCurCode->text())
        tableEdited_ = true;
    SetCalGridCell(row, 2, ui->edCurCode->text());
    if (tally_.Active())
        tally_.Take(row);
    SayPointTaken(row);
    if (row < CalGridRowCount() - 1)
        SetCalGridCurrentRow(row + 1);
    if (tally_.Active())
        ShowRunProgress();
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
    if (tally_.Active()) {
        tally_.ClearTaken();
        ShowRunProgress();
    }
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

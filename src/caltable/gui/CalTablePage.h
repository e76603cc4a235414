#pragma once
// The calibration-table page: the grid SGCalTable with its editor, and the calibration run's controls.
// Grid coordinates are those of the table as the device sees it: row 0 is the header, row r >= 1 is
// point r - 1, column 0 the point number, column 1 the level, column 2 the timer code.
#include "caltable/CalRunTally.h"
#include "caltable/TCalPoint.h"
#include "ui/gui/ViewFields.h"

#include <QClipboard>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class CalTablePage;
}
class QLineEdit;
class QPushButton;
class QMessageBox;
class TFormSCalibr;

class CalTablePage : public QWidget {
    Q_OBJECT
public:
    explicit CalTablePage(QWidget* parent = nullptr);
    ~CalTablePage() override;

    // What the run needs from the window that owns the loop. Unset hooks mean "no loop".
    std::function<bool()> loopRunning;   // TFHART::LoopRunning
    std::function<void()> onStopRun;   // FindThread::Abort on the loop thread
    // Starts opCalibr with this first command; true once the loop runs (then the page turns to
    // its running state itself), false when the port could not be opened.
    std::function<bool(int pendingCommand)> onStartRun;
    std::function<void(int kind, const QString& text)> onLogLine;   // TFHART::AddLogLine
    // Watches the run's worker (the window adds it to the loop it starts for the page): its events
    // tell how the run ends, for the summary.
    ExchangeObserver* RunObserver() const { return runObserver_.get(); }

    // The window's table arrays, filled by the check and by the table read.
    CalTableState& CalTable() { return *calTable_; }
    // The table state the page fills and checks: the session's in the window, its own otherwise.
    void UseCalTable(CalTableState* table) { calTable_ = table ? table : &ownTable_; }

    // Grid access for the exchange's callbacks (the window forwards here).
    int CalGridRowCount() const;
    void SetCalGridRowCount(int rows);
    QString CalGridCell(int row, int column) const;
    void SetCalGridCell(int row, int column, const QString& text);
    int CalGridCurrentRow() const;
    void SetCalGridCurrentRow(int row);

    // edCurCode and ledTimeUpdate; other fields are not on this page.
    void SetFieldText(Field field, const QString& text);
    QString FieldText(Field field) const;

    // Runs the row handler of Insert, Backspace or Delete; false for any other key.
    bool RunKey(int key);

    // Table edits the device has not received (typing, points added or removed, codes collected).
    bool TableEdited() const { return tableEdited_; }
    // The grid now holds what the device holds: read from it or written to it.
    void MarkTableSaved() { tableEdited_ = false; }
    // The grid was filled from elsewhere (a table file): the device does not hold it yet.
    void MarkTableEdited() { tableEdited_ = true; }
    // True when nothing unwritten would be lost, or the user agrees to lose it; `action` is what
    // would discard it, e.g. "Считать таблицу из прибора".
    bool ConfirmDiscard(const QString& action);
    // True when the table rises in level and code, or the user agrees to write it all the same.
    bool ConfirmWriteOfUnrisingTable();

    // Buttons the window binds to its actions Download, Upload and RunStop.
    QPushButton* ReadTableButton() const;
    QPushButton* WriteTableButton() const;
    QPushButton* StartStopButton() const;

    TFormSCalibr* FormSCalibr() const { return formSCalibr_; }

public slots:
    bool ResetCalTable();
    bool CheckCalTable();

    void SetCalibrRunning();
    void SetCalibrIdle();

    // RunStop on this page.
    void btnStartStopCalibrClick();
    // The run's row handlers, also reached by Insert, Backspace and Delete while a loop runs.
    void btnReadCodeClick();
    void btnBackClick();
    void btnClearCodeClick();

public:
    // TFHART::CalSelectedRow: its level and code cells are drawn highlighted.
    int CalSelectedRow = 1;

    // Start parameters of the last new calibration.
    double CalibrLow = 0.0;
    double CalibrHigh = 0.0;
    int32_t CalibrNum = 0;
    double CalibrStep = 0.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SGCalTableSelectCell(int row);
    bool SGCalTableKeyPress(const QString& text);
    void SGCalTablePaste(QLineEdit* editor, QClipboard::Mode mode);
    void SGCalTableFixedCellClick(int column, int row);
    void cbEditTableClick();
    void btnAddPointClick();
    void btnDelPointClick();

    // A question with Yes and No; `defaultNo` when Enter must not say yes to it.
    int Ask(const QString& text, bool defaultNo = false);
    void Warn(const QString& caption, const QString& text);
    void EnsureCurrentCell();
    void ClearCodes();
    void FitToFont();

    bool tableEdited_ = false;
    CalRunTally tally_;   // active from a run's start until its summary is said
    std::unique_ptr<ExchangeObserver> runObserver_;
    // The run's progress and its end in the event log and beside its controls.
    bool ConfirmEditRun();
    void SayPointTaken(int row);
    void SayRunSummary();
    void ShowRunProgress();
    int RowsWithCode() const;

    std::unique_ptr<Ui::CalTablePage> ui;
    CalTableState ownTable_;
    CalTableState* calTable_ = &ownTable_;
    TFormSCalibr* formSCalibr_ = nullptr;

    friend class CalGridDelegate;
};

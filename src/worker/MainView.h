#pragma once
// What the worker's window-thread callbacks may touch. The main window implements MainView,
// the progress dialog ProgressView; tests and headless front ends implement them too.
// Every call happens on the window thread (inside a synchronous call from the worker).
#include "session/DeviceSession.h"

#include <QList>
#include <QString>
#include <cstdint>

// Edit boxes and labels of the calibration and calibration-table pages, by their component names.
enum class Field {
    EFixed,
    Ehbp,
    Elbp,
    eCL,
    eCH,
    eLH,
    eLL,   // edits the loop reads when it builds a request
    Lhbp,
    Llbp,
    Lhl,
    Lll,   // unit labels of the range and trim points
    Edit1,   // time of the last read
    var1,
    var2,
    var3,
    var4,
    ei1,
    ei2,
    ei3,
    ei4,   // the four live variables and their units
    edCurCode,
    ledTimeUpdate   // calibration-table page
};

struct ParamRow {
    bool Checked = false;
    int Group = 0;
    QString CodeText;   // sub-item 1, e.g. "0x8c"
    QString ValueText;   // sub-item 2
};

// The edit texts a one-shot readout command sends, as the user typed them.
struct OneShotInputs {
    QString FixedCurrent;   // command 40
    QString UpperRange;   // command 35
    QString LowerRange;
    QString Trim4;   // command 45
    QString Trim20;   // command 46
    QString UpperLimit;   // command 82, upper
    QString LowerLimit;   // command 82, lower
};

// The sub-command and number of a command-182 exchange, as its dialog holds them.
struct Command182 {
    uint8_t SubCommand = 0;
    float Number = 0.0f;
};

class MainView {
public:
    virtual ~MainView() = default;

    // Event log: one coloured, time-stamped line (kind 0 olive, 1 red, 2 black, 3 green).
    virtual void AddLogLine(int kind, const QString& text) = 0;

    // LVStatus check marks, rows 0..4.
    virtual void SetStatusRow(int row, bool checked) = 0;

    virtual void SetFieldText(Field field, const QString& text) = 0;
    // The older way to read a box; OneShotCommandInputs builds on it where a view does not override it.
    virtual QString FieldText(Field) const { return {}; }
    // What the readout's one-shot commands send, read when the command goes out.
    virtual OneShotInputs OneShotCommandInputs() const
    {
        return {FieldText(Field::EFixed), FieldText(Field::Ehbp), FieldText(Field::Elbp), FieldText(Field::eCL),
            FieldText(Field::eCH), FieldText(Field::eLH), FieldText(Field::eLL)};
    }

    // CBBSbit0..CBBSbit7.
    virtual void SetBurstBit(int index, bool checked) = 0;

    // The device as decoded values; the worker reads it directly, writes only inside callbacks.
    // Front ends observe its signals: the window's summary, pages and trend are views of it.
    virtual DeviceSession& Session() = 0;
    // The window's parts that depend on the device found (its catalogue is loaded after this).
    virtual void SelectDeviceVariant(int deviceType, int softwareRevision) = 0;
    virtual void RefreshParamPage() = 0;
    // The variable selectors' change handling: rewrites var1..var4 and ei1..ei4.
    virtual void ComboBoxChange() = 0;

    // Parameter page rows with their texts, in page order: what a write sends.
    virtual QList<ParamRow> ParamRows() const
    {
        QList<ParamRow> rows;
        for (int row = 0; row < ParamRowCount(); ++row)
            rows.append(ParamRowAt(row));
        return rows;
    }
    // The older way to read the rows; ParamRows builds on it where a view does not override it.
    virtual int ParamRowCount() const { return 0; }
    virtual ParamRow ParamRowAt(int) const { return {}; }
    virtual void SetParamRowChecked(int row, bool checked) = 0;

    // Calibration table: the grid SGCalTable (row 0 is the header).
    virtual void SetCalGridRowCount(int rows) = 0;
    virtual void SetCalGridCell(int row, int column, const QString& text) = 0;
    virtual void SetCalGridCurrentRow(int row) = 0;

    // A loop on the window's port has ended and the port is closed.
    virtual void LoopStopped() = 0;

    // The access change (opModeChange) or free command (opCommand) the open dialog asks for.
    virtual Command182 PendingCommand182() const { return {}; }
};

class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void StepProgress(int step) = 0;   // PrBar advances, stops at 100
    virtual void CloseProgress() = 0;   // OperationDone of a one-shot operation
};

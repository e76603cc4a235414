#pragma once
// The window's boxes that show the device's values, by their component names, and what the
// parameter page and the calibration page hand to the exchanges. Widget side only.
#include <QString>

// Edit boxes and labels of the calibration and calibration-table pages.
enum class Field {
    EFixed,
    Ehbp,
    Elbp,
    eCL,
    eCH,
    eLH,
    eLL,   // edits a one-shot command takes its numbers from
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

// A parameter page row with its texts.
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

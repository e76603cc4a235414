#pragma once
// What a worker is asked to do: the operation's code and the inputs it takes as values.
#include <QString>
#include <cstdint>
#include <optional>

enum OperationCode : int32_t {
    opDeviceFound = 1,
    opDownload = 2,
    opUpload = 3,
    opRunStop = 4,
    opModeChange = 5,
    opCommand = 7,
    opCalibr = 8,
    opReadCalTable = 22,
    opWriteCalTable = 33,
    // Every polling address of the range with command 0: the devices on a multidrop loop.
    opDeviceScan = 39,
    opUniversalRead = 40,   // the universal page: identity, values, range, status
    opUniversalWrite = 41,   // one change of the universal page (a UniversalPlan)
};

// The event log's colours, also the kind of every line an operation logs.
enum ResultKindCode : int32_t {
    rkAborted = 0,   // olive
    rkError = 1,   // red
    rkInfo = 2,   // black
    rkSuccess = 3,   // green
    rkNote = 4,   // grey: what the monitor shows in detail
};

inline bool IsLoopOperation(int32_t code)
{
    return code == opRunStop || code == opCalibr;
}

constexpr int32_t NoPendingCommand = 255;

// A command a running loop sends once between reads, with the numbers it sends. The loop numbers
// of the calibration page: 35 range, 36/37 range from PV, 38, 40 fixed current, 42, 43, 45/46
// trims, 83, 400 fixed current off, 821/822 calibration points; 33 a read; 182 the run's save.
struct LoopCommand {
    int32_t Number = NoPendingCommand;
    float Values[2] = {0.0f, 0.0f};   // 35: upper, lower; 40, 45, 46, 821, 822: the one number
    uint8_t UnitCode = 250;   // 35: the lower range's unit; 821/822: the range's unit
    // A number the user gave that is not one: the loop ends with this text's conversion error.
    std::optional<QString> NotANumber;
};

// The sub-command and number of a command-182 exchange (access change or free command).
struct Command182 {
    uint8_t SubCommand = 0;
    float Number = 0.0f;
};

// One row of a parameter write: command 79 (71 for the lock) with the value's bits.
struct WriteItem {
    enum class Action {
        Write,
        Skip,   // not asked for: a step of the progress bar, nothing sent
        Release,   // asked for but not a value this write sends: handed back done, nothing sent
    };
    Action What = Action::Write;
    int Tag = -1;   // the front end's own index of the row, handed back in the row's result
    uint8_t Code = 0;
    float Value = 0.0f;
    uint8_t UnitCode = 250;
    // The text the user gave did not convert: the write ends at this row with the reason.
    std::optional<QString> Invalid;
};

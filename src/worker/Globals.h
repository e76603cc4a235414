#pragma once
// State shared by the window thread and the worker. Apart from PendingCommand (reached only through
// the functions below, which hold DataLock),
// each is written by one side while the other waits: before a worker starts or inside a
// synchronous call.
#include <QMutex>
#include <QString>
#include <cstdint>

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
};

// ResultKind values, also the first argument of the event log's AddLogLine.
enum ResultKindCode : int32_t {
    rkAborted = 0,   // olive
    rkError = 1,   // red
    rkInfo = 2,   // black
    rkSuccess = 3,   // green
};

constexpr int32_t NoPendingCommand = 255;

// The process-wide state of the exchanges in one object; its fields keep their old names, and
// the names below stay as references to them for the code that reads them directly.
class ExchangeContext {
public:
    int32_t OperationType = 0;
    uint8_t DeviceAddress[5] = {};
    // The last result line (Report and a failed Transact keep it here besides logging it).
    QString ResultMessage;
    int32_t ResultKind = 0;
    QMutex DataLock;

    // The command a button of the calibration pages asks a running loop to send once; a later
    // one replaces it. Take returns NoPendingCommand when none waits.
    void QueuePendingCommand(int32_t command);
    int32_t TakePendingCommand();
    // Read, not taken: the calibration run's save stays pending until the device has confirmed it.
    int32_t PeekPendingCommand();

private:
    int32_t PendingCommand = NoPendingCommand;   // under DataLock
};

// The one context of the program.
extern ExchangeContext ProcessState;

extern int32_t& OperationType;
extern uint8_t (&DeviceAddress)[5];
extern QString& ResultMessage;
extern int32_t& ResultKind;
extern QMutex& DataLock;

inline void QueuePendingCommand(int32_t command)
{
    ProcessState.QueuePendingCommand(command);
}
inline int32_t TakePendingCommand()
{
    return ProcessState.TakePendingCommand();
}
inline int32_t PeekPendingCommand()
{
    return ProcessState.PeekPendingCommand();
}

// Text of a HART response code (the low byte of the status word).
QString ResponseCodeText(int code);
// The event log's line for a device that refused `command` with response code `code`.
QString DeviceErrorText(int command, int code);

inline bool IsLoopOperation(int32_t code)
{
    return code == opRunStop || code == opCalibr;
}

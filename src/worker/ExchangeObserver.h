#pragma once
// How a worker hands what happens to its front ends. Every call runs on the session's (window)
// thread, inside the worker's synchronous hand-over; nothing here names a widget.
#include "worker/ExchangeResult.h"

#include <QString>

class DeviceSession;

// What the front end redraws after a step: which of the session's values are new.
struct RefreshHint {
    bool FirstPass = false;   // the readout's first read: trim points and range only
    bool Readout = false;   // the selected variables
    bool UpperRange = false;
    bool LowerRange = false;
    bool Trim4 = false;
    bool Trim20 = false;
    bool ReadTime = false;   // a read cycle succeeded now
    bool Parameters = false;   // the parameter page
    bool TimerCode = false;   // the calibration run's timer code
    bool RunTime = false;   // a cycle of the calibration run succeeded now
    bool BurstBits = false;   // the burst bits of a command-33 reply in the readout
    bool FixedCurrent = false;   // a command-40 reply
};

// DeviceVariant's type for a device of another manufacturer or type.
constexpr int NoFamilyVariant = -1;

class ExchangeObserver {
public:
    virtual ~ExchangeObserver() = default;
    // One event of the running operation, with its log line (kind: ResultKindCode).
    virtual void OperationEvent(const hart::ExchangeEvent&, int /*kind*/, const QString& /*line*/) { }
    // The progress bar advances by `step` percent.
    virtual void OperationProgress(int /*step*/) { }
    // A row of a write plan is done: the device took it, or it was not for this write.
    virtual void RowDone(const hart::RowResult&) { }
    // The device found before its catalogue loads: its type (NoFamilyVariant for a device not of
    // the family, which gets none of the family's pages) and software revision.
    virtual void DeviceVariant(int /*deviceType*/, int /*softwareRevision*/) { }
    // Session values the front end shows have changed.
    virtual void Refresh(const RefreshHint&) { }
    // The operation has ended (a loop's port is closed by then).
    virtual void OperationFinished(const hart::OperationResult&) { }
};

// The observer that owns the session the worker fills (the window, hartcli, a test's view).
class SessionFrontEnd : public ExchangeObserver {
public:
    virtual DeviceSession& Session() = 0;
    // The event log: every event's line, and the front end's own (a port that does not open).
    virtual void AddLogLine(int /*kind*/, const QString& /*text*/) { }
    // The operation's line did not open (a missing node, no rights, held by another program, no
    // server); the log has the reason by then.
    virtual void LineNotOpened() { }
    void OperationEvent(const hart::ExchangeEvent&, int kind, const QString& line) override { AddLogLine(kind, line); }
};

#pragma once
// One worker per exchange. Constructed = suspended; start() runs Execute() on the worker thread.
// The progress dialog frees its worker with Free(); a loop worker is freed through
// `finished` -> deleteLater (its OperationDone has closed the port and called LoopStopped).
//
// FindThread.cpp: the thread's life, Synchronize and the dispatch of operations; Transaction.cpp:
// requests, the receive path and reply matching; ReplyIntoSession.cpp: a reply into the session.
// For the operations (one Op*.cpp per operation, each defining FindThread members; add the case
// to RunOperation in FindThread.cpp):
//  - BuildLong(command, data, count) / BuildShort(...) fill the request buffer `Send`.
//  - Transact() sends it and returns the response code, or -1 after reporting the failure itself
//    (except during discovery). It throws AbortException when aborted: never catch that.
//  - ReplySnapshot() is the matching reply of the last successful Transact(); it is stable until
//    the next Transact(), for the worker and for the window-thread callbacks alike.
//  - Report(message, kind) logs the line (ShowResult) and keeps it as ResultMessage/ResultKind.
//  - Step() advances the progress bar by ProgressStep.
//  - Synchronize(fn) runs fn on the window thread and waits for it; an exception thrown by fn is
//    re-thrown on the worker. Only inside fn may the window (Main(), Progress()) be touched.
//  - Pause(ms) sleeps but wakes at once on Abort(); CheckAbort() throws when aborted.
#include "link/Frame.h"
#include "worker/AutoResetEvent.h"

#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

// Frames on the line in hex (qCDebug): each request sent, each frame received, and each frame the
// receive path did not take as a reply with the reason. QT_LOGGING_RULES="hart.frames.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFrames)

class LineTransport;
class TComPort;
class DeviceSession;
class MainView;
class ProgressView;

// Carries an abort request out of an operation; thrown and caught inside the worker only.
class AbortException : public std::runtime_error {
public:
    AbortException()
        : std::runtime_error("The request to abort thread.")
    {
    }
};

class FindThread : public QThread {
    Q_OBJECT
public:
    // Sets 1200 baud and odd parity on `line` and binds its receive notification to this worker.
    // `progress` may be null for the loops, which run without the progress dialog.
    FindThread(LineTransport* line, MainView* main, ProgressView* progress = nullptr);
    ~FindThread() override;

    // Window thread. Stops the worker at its next check; returns at once.
    void Abort();
    // Window thread: lets the worker end while its synchronous callbacks keep running, then
    // deletes it. Never QThread::wait() for a worker that may still call Synchronize.
    static void Free(FindThread* worker);
    // Window thread: runs the event loop until the worker thread has ended. A worker that frees
    // itself (a loop's) may be gone when this returns: hold it in a QPointer to know.
    void WaitDispatching();

    // ---- transaction ----
    int16_t Transact();
    void BuildLong(uint8_t command, const uint8_t* data = nullptr, uint8_t count = 0);
    void BuildShort(uint8_t pollingAddress, uint8_t command, const uint8_t* data = nullptr, uint8_t count = 0);
    const clReceive& ReplySnapshot() const { return snapshot_; }
    const clReceive& ReplyBuffer() const { return reply_; }   // window thread: last valid frame of any command
    // Transact() for a reply that ShowReply will store: a reply too short for what ShowReply reads
    // from it counts as response code 5 (wrong byte count), so nothing past its end is ever read.
    int16_t TransactForShow();
    // The same check for the result of any exchange whose frame is now in the reply snapshot.
    int16_t CheckedForShow(int16_t result) const;
    // Data bytes ShowReply reads from `reply` (0 for a command it does not store).
    static int ReplyDataNeeded(const clReceive& reply);

    // ---- window-thread callbacks (call them through Synchronize) ----
    void ShowResult(int kind, const QString& message);
    void StepProgress();
    void OperationDone();
    void ShowDeviceStatus();
    void ComPortRxChar(LineTransport& port, int count);
    // The receive path after the port's read: cuts frames and hands the awaited reply over.
    void ReceiveBytes(const uint8_t* bytes, int count);
    // The line has been quiet longer than a frame may pause.
    void LineQuiet();
    // A frame cut from the line that completes no transaction, and why; the place to watch the line.
    void NoteDroppedFrame(const QByteArray& frame, const char* reason);
    // Calibration table: the reply snapshot into the grid, the table arrays and the catalogue.
    void ShowCalReply();
    void ShowCalReply(const clReceive& reply);   // the same for any frame that answers
    // Calibration table page: parameter page, current timer code and time of the last read.
    void RefreshCalPage();
    void ShowReply();
    // The same for a frame handed in (front ends and tests that have a frame without a line).
    void ShowReply(const clReceive& reply);
    // Redraws the calibration page from the catalogue as the refresh flags below ask.
    void RefreshWindow();
    // Loads the catalogue named by the decoded identity into the session.
    void SelectDeviceCatalogue();

    // ---- helpers for operations ----
    void Synchronize(const std::function<void()>& fn);
    void Report(const QString& message, int kind);
    void Step()
    {
        Synchronize([this] { StepProgress(); });
    }
    void Pause(int ms);
    void CheckAbort() const;
    bool AbortRequested() const { return abort_; }
    // Why the last Transact() returned -1 (said in the log unless discovery keeps quiet).
    const QString& LastFailure() const { return lastFailure_; }

    LineTransport* Line() const { return port_; }
    // The serial port under the line; null when the line is not one (a test's scripted line).
    TComPort* Port() const;
    MainView* Main() const { return main_; }
    // The device model; touched only inside Synchronize, like the window.
    DeviceSession& Session() const;
    ProgressView* Progress() const { return progress_; }

    // ---- worker state ----
    clSend Send;   // request buffer
    int32_t CurrentCommand = 0;   // next command of the loops
    uint32_t StatusWord = 0;   // status bytes of the last reply: code in bits 0-7, device status 8-15
    int32_t ProgressStep = 0;
    std::atomic<uint32_t> PollingAddress {0};   // the progress dialog shows it while discovery polls
    std::atomic<bool> BurstFlag {false};
    // Calibration table exchange and run.
    int32_t ReadHeaderFlag = 0;   // the next command-183 request asks for the point count
    int32_t WriteHeaderFlag = 0;   // the next command-184 request sends the count and date
    int32_t TablePointIndex = 0;   // next point requested or sent
    bool CurrentCodeFlag = false;   // a run cycle read the timer code
    // Readout: the first pass reads the trim points and range; the others say what RefreshWindow redraws.
    bool FirstPass = false;
    bool UpperRangeRefresh = false;
    bool LowerRangeRefresh = false;
    bool Trim4Refresh = false;
    bool Trim20Refresh = false;
    bool UpdateTimeRefresh = false;   // a cycle of the readout or the calibration run succeeded
    // The last Transact() could not write its request: the port is gone or stuck, and the loops end.
    bool WriteFailed = false;

signals:
    // Carries a Synchronize call to the window thread; connected once, queued, in the constructor.
    void SyncRequested(void* call);

protected:
    void run() override { Execute(); }
    void Execute();
    // Runs the operation of `code`; an unknown code returns at once.
    virtual void RunOperation(int32_t code);

    // Burst mode: waits for the next frame of `command` as the reply of this cycle; -1 after
    // reporting that none came.
    int16_t AwaitBurstFrame(uint8_t command);

private:
    friend struct StreamFuzzAccess;   // the stream fuzz target arms waits and reads the hand-over

    void ReportFailure(const QString& message);

    // opReadCalTable, opWriteCalTable, opCalibr.
    void ReadCalTable();
    void WriteCalTable();
    void Calibr();
    // One request of a table exchange; a reply shorter than `needed` counts as response code 5.
    int16_t TableRequest(uint8_t command, const uint8_t* data, uint8_t count, int needed);
    // A table exchange's last lines: the device's refusal (`result`), then `success` or `failure`.
    void EndTableExchange(int16_t result, bool ok, const QString& success, const QString& failure);
    // opDeviceFound: polling, identity, the device's catalogue, then the parameter read.
    void RunDeviceFound();
    // opDownload / opUpload: the catalogue's parameters from / the checked rows to the device.
    void RunDownload();
    void RunUpload();
    // The end of both parameter exchanges: range, trims and the parameter page redrawn.
    void RefreshAfterParameters();
    // opRunStop: the continuous readout with its one-shot commands.
    void RunReadout();
    void StartBurstMode();
    // Builds the request of CurrentCommand; returns its success text (empty for a read).
    QString BuildReadoutRequest();
    // opModeChange and opCommand: one command-182 exchange.
    void RunCommand182();

    FrameAssembler assembler_;
    clReceive reply_;   // window thread only
    clReceive snapshot_;   // written under replyMutex_ while a transaction waits
    AutoResetEvent hWait_ {"hWait"};
    AutoResetEvent hBurst_ {"hBurst"};
    AutoResetEvent wake_ {"abort"};
    std::atomic<bool> abort_ {false};

    // Reply hand-over: the receive path takes the copy before it signals hWait, and only while a
    // transaction waits for that command, so a later frame never replaces a completed reply.
    std::mutex replyMutex_;
    // Opens the hand-over for `command` (a reply, or a burst frame) and resets hWait.
    void ArmCapture(uint8_t command, bool burstFrame);
    // Closes it; true when a frame was taken, whose status is then in StatusWord.
    bool TakeCapture();
    // The frame that completes the wait: what the request asked, copied when the wait is armed.
    struct Expectation {
        uint8_t command = 0;
        bool burst = false;   // AwaitBurstFrame takes burst frames; a request takes only replies
        bool longAddress = false;
        uint8_t address[5] = {};
        uint8_t data[clSend::BufferSize] = {};
        int dataCount = 0;
    };
    // Why `frame` is not the awaited one, or null when it is.
    static const char* Mismatch(const Expectation& expected, const clReceive& frame);
    void OnFrame(const uint8_t* bytes, int length, bool checksumOk);
    QString lastFailure_;
    bool awaiting_ = false;
    bool captured_ = false;
    Expectation expected_;
    // Set when a wait is armed; the receive path then drops what it had gathered before it.
    std::atomic<bool> resetAssembler_ {false};
    QTimer lineQuiet_;   // window thread: runs while a frame is half gathered

    LineTransport* port_;
    MainView* main_;
    ProgressView* progress_;
};

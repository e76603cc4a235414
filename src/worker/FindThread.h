#pragma once
// One worker per exchange. Constructed = suspended; start() runs Execute() on the worker thread.
// The progress dialog frees its worker with Free(); a loop worker is freed through
// `finished` -> deleteLater (its OperationDone has closed the port).
//
// The worker owns the line while it runs: it writes the request, waits for the reply and cuts it
// from the line's bytes on its own thread (Transaction.cpp). What the device said goes into the
// session, and what happened to the front ends, in one synchronous hand-over to the session's
// thread per step (Synchronize); the front ends never hand the worker a widget, and it never
// reads one: its inputs are values (a write plan, a command-182 request, loop commands).
//
// FindThread.cpp: the thread's life, Synchronize and the dispatch of operations; Transaction.cpp:
// requests, the receive path and reply matching; ReplyIntoSession.cpp: a reply into the session.
// For the operations (one Op*.cpp per operation, each defining FindThread members; add the case
// to RunOperation in FindThread.cpp):
//  - BuildLong(command, data, count) / BuildShort(...) fill the request buffer `Send`.
//  - Transact() sends it and returns the response code, or -1 after reporting the failure itself
//    (except during discovery). It throws AbortException when aborted: never catch that.
//  - ReplySnapshot() is the matching reply of the last successful Transact(); it is stable until
//    the next Transact().
//  - Note(event) records what happened in the result and hands it to the observers, who log it.
//  - Step() advances the progress bar by ProgressStep.
//  - Synchronize(fn) runs fn on the session's thread and waits for it; an exception thrown by fn
//    is re-thrown on the worker. Only inside fn may the session and the observers be touched.
//  - Pause(ms) waits, reading the line, and ends at once on Abort(); CheckAbort() throws when aborted.
#include "link/Frame.h"
#include "session/UniversalPlan.h"
#include "session/UniversalValues.h"
#include "worker/AutoResetEvent.h"
#include "worker/ExchangeObserver.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QThread>
#include <QVector>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

// Frames on the line in hex (qCDebug): each request sent, each frame received, and each frame the
// receive path did not take as a reply with the reason. QT_LOGGING_RULES="hart.frames.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFrames)

class LineTransport;
class TComPort;
class DeviceSession;
class clProperties;

// What the loader of `catalogue` had to say: the catalogue it chose instead, why it could not be
// read, each line it did not take.
QVector<hart::ExchangeEvent> CatalogueEvents(const clProperties& catalogue);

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
    // Sets 1200 baud and odd parity on `line`. `main` owns the session the worker fills and
    // observes it; `progress` (the progress dialog) observes too and may be null, as for the loops.
    // The device addressed is the session's, once it has one.
    FindThread(LineTransport* line, SessionFrontEnd* main, ExchangeObserver* progress = nullptr);
    ~FindThread() override;

    // ---- what to do (window thread, before start) ----
    void SetOperation(int32_t code) { operation_ = code; }
    int32_t Operation() const { return operation_; }
    // The long address of the device talked to.
    void SetAddress(const std::array<uint8_t, 5>& address) { address_ = address; }
    const std::array<uint8_t, 5>& Address() const { return address_; }
    // opUpload: the values to write, in order.
    void SetWritePlan(const QVector<WriteItem>& plan) { writePlan_ = plan; }
    // opModeChange / opCommand: the sub-command and number.
    void SetCommand182(const Command182& request) { command182_ = request; }
    // opUniversalWrite: the changes, confirmed by the user before the worker starts.
    void SetUniversalPlan(const hart::UniversalPlan& plan) { universalPlan_ = plan; }
    // Another observer of this worker (a front end beside the one that owns the session).
    void AddObserver(ExchangeObserver* observer);
    // Opens the line on the worker's own thread before the operation (a HART-IP session, whose
    // set-up waits for the server); throws std::runtime_error with the reason in Russian.
    // `stopped` holds once Abort has been asked. A line that does not open is said as a port
    // that does not open (`portName`), and the operation is not run.
    using LineOpening = std::function<void(const std::function<bool()>& stopped)>;
    void SetLineOpening(const QString& portName, LineOpening open)
    {
        openingName_ = portName;
        opening_ = std::move(open);
    }
    // Discovery: the device found is asked whether it is an I/O system (command 74); when it lists
    // devices behind it, the result carries them (SubDevices) and the search ends there, for the
    // front end to choose one. For a line where I/O systems live (HART-IP).
    // The scan asks each device it finds the same, and lists the devices behind an I/O system.
    bool ListsSubDevices = false;

    // The loops' one-shot commands: any thread. A later one replaces one not yet sent. Take
    // returns a command with Number NoPendingCommand when none waits; Peek leaves it waiting.
    void QueueCommand(const LoopCommand& command);
    void QueueCommand(int32_t number);
    LoopCommand TakeCommand();
    LoopCommand PeekCommand();

    // What the operation did; complete once it has ended (OperationFinished has it too).
    const hart::OperationResult& Result() const { return result_; }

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
    const clReceive& ReplyBuffer() const { return reply_; }   // worker: last valid frame of any command
    // Transact() for a reply that ShowReply will store: a reply too short for what ShowReply reads
    // from it counts as response code 5 (wrong byte count), so nothing past its end is ever read.
    int16_t TransactForShow();
    // The same check for the result of any exchange whose frame is now in the reply snapshot.
    int16_t CheckedForShow(int16_t result);
    // A reply too short for what is read from it: response code 5 to the callers, said as short.
    int16_t ShortReply()
    {
        replyShort_ = true;
        return 5;
    }
    // What the last reply's nonzero `result` says: the device's refusal, or a reply shorter than
    // its command's data (the device's own status may well have been 0).
    hart::ExchangeEvent RefusalOfReply(int16_t result) const;
    bool ReplyWasShort() const { return replyShort_; }
    // Data bytes ShowReply reads from `reply` (0 for a command it does not store).
    static int ReplyDataNeeded(const clReceive& reply);

    // ---- session-thread callbacks (call them through Synchronize) ----
    // Hands `event` to the observers with its log line.
    void ShowEvent(const hart::ExchangeEvent& event);
    void StepProgress();
    void OperationDone();
    // The receive path on the worker: cuts frames from the line's bytes and takes the awaited reply.
    void ReceiveBytes(const uint8_t* bytes, int count);
    // The line has been quiet longer than a frame may pause.
    void LineQuiet();
    // A frame cut from the line that completes no transaction, and why; the place to watch the line.
    void NoteDroppedFrame(const QByteArray& frame, const char* reason);
    // Calibration table: the reply snapshot into the session's table and catalogue.
    void ShowCalReply();
    void ShowCalReply(const clReceive& reply);   // the same for any frame that answers
    // Calibration table page: parameter page, current timer code and time of the last read.
    void RefreshCalPage();
    void ShowReply();
    // The same for a frame handed in (front ends and tests that have a frame without a line).
    void ShowReply(const clReceive& reply);
    // Tells the observers which session values are new, as the refresh flags below say.
    void RefreshWindow();
    // Loads the catalogue named by the decoded identity into the session.
    void SelectDeviceCatalogue();

    // ---- helpers for operations ----
    void Synchronize(const std::function<void()>& fn);
    // Records `event` in the result and hands it to the observers.
    void Note(const hart::ExchangeEvent& event);
    void Note(hart::EventType type);
    void Step()
    {
        Synchronize([this] { StepProgress(); });
    }
    void Pause(int ms);
    void CheckAbort() const;
    bool AbortRequested() const { return abort_; }
    // Why the last Transact() returned -1 (said unless discovery keeps quiet).
    const hart::ExchangeEvent& LastFailure() const { return lastFailure_; }
    // Says the last failure now (discovery's own search keeps it until it knows it matters).
    void NoteLastFailure() { Note(lastFailure_); }

    LineTransport* Line() const { return port_; }
    // The serial port under the line; null when the line is not one (a test's scripted line).
    TComPort* Port() const;
    SessionFrontEnd* Main() const { return main_; }
    // The device model; touched only inside Synchronize.
    DeviceSession& Session() const;

    // ---- worker state ----
    clSend Send;   // request buffer
    int32_t CurrentCommand = 0;   // next command of the loops
    uint32_t StatusWord = 0;   // status bytes of the last reply: code in bits 0-7, device status 8-15
    int32_t ProgressStep = 0;
    std::atomic<uint32_t> PollingAddress {0};   // the progress dialog shows it while discovery polls
    // The requests the scan sends at the polling address being tried, those sent included: one
    // while it is polled, more once a device answers (its tag, the I/O system's list).
    std::atomic<int> AddressRequests {1};
    // The device may take the family's commands and catalogue writes (see familyDevice_).
    bool FamilyDevice() const { return familyDevice_; }
    // Discovery and the scan: the first and the last polling address asked (0..15 by default, up to
    // 63 when set; the device chosen from a scan's list is looked for at its own address alone).
    uint32_t FirstPollingAddress = 0;
    uint32_t LastPollingAddress = 15;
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
    // Set before start(): the readout ends with "no answer" after this many failed reads in a row
    // (hartcli monitor); 0 keeps it trying, as the window's readout does until Stop.
    int MaxReadFailures = 0;
    // Failed reads of the readout since its last good one.
    std::atomic<int> ReadFailuresInRow {0};
    // Set before start(): this worker's reply wait and attempts instead of the process's.
    hart::timing::LineLimits Limits;
    int ReplyWaitMs() const;
    int Attempts() const;

signals:
    // Carries a Synchronize call to the window thread; connected once, queued, in the constructor.
    void SyncRequested(void* call);

protected:
    void run() override { Execute(); }
    void Execute();
    // Runs the operation of `code`; an unknown code returns at once.
    virtual void RunOperation(int32_t code);
    // Every observer, in order: the session's owner first.
    template <typename Fn> void ForEachObserver(Fn fn)
    {
        for (ExchangeObserver* o : observers_)
            fn(*o);
    }

    // Burst mode: waits for the next frame of `command` as the reply of this cycle; -1 after
    // reporting that none came.
    int16_t AwaitBurstFrame(uint8_t command);

private:
    friend struct StreamFuzzAccess;   // the stream fuzz target arms waits and reads the hand-over

    // An exception ended the operation (`invalidInput`: a value given to it did not convert).
    void ReportFailure(const QString& message, bool invalidInput = false);

    // opReadCalTable, opWriteCalTable, opCalibr.
    void ReadCalTable();
    void WriteCalTable();
    void Calibr();
    // One request of a table exchange; a reply shorter than `needed` counts as response code 5.
    int16_t TableRequest(uint8_t command, const uint8_t* data, uint8_t count, int needed);
    // A table exchange's last lines: the device's refusal (`result`), then `success` or `failure`.
    void EndTableExchange(int16_t result, bool ok, hart::EventType success, hart::EventType failure);
    // opDeviceFound: polling, identity, the device's catalogue, then the parameter read.
    void RunDeviceFound();
    // Discovery: the devices behind the one found, when it is an I/O system; true when listed.
    bool ListDevicesBehind();
    // opDeviceScan: every address of the range, each device's identity and tag; the session is left as it was.
    void RunDeviceScan();
    // The scan's rows of the devices behind `ioSystem`, when it is an I/O system.
    void ListScanRowsBehind(const hart::FoundDevice& ioSystem);
    // opDownload / opUpload: the catalogue's parameters from / the checked rows to the device.
    void RunDownload();
    void RunUpload();
    // The end of both parameter exchanges: range, trims and the parameter page redrawn.
    void RefreshAfterParameters();
    // opRunStop: the continuous readout with its one-shot commands.
    void RunReadout();
    void StartBurstMode();
    // Builds the request of CurrentCommand; true for a one-shot command, false for a read.
    bool BuildReadoutRequest();
    // The next command of a loop: the one asked for, or a read.
    void TakeLoopCommand();
    LoopCommand currentLoop_;   // the command being sent, with its numbers
    std::optional<std::array<uint8_t, 4>> nextSlots_;   // the readout's next read, taken at the last hand-over
    bool skipRequestPause_ = false;   // the loop has paused for the next request already
    // opModeChange and opCommand: one command-182 exchange.
    void RunCommand182();
    // opUniversalRead / opUniversalWrite (OpUniversal.cpp): universal and common-practice
    // commands only, so that they serve any device.
    void RunUniversalRead();
    void RunUniversalWrite();
    // One request of the universal read: true with the reply in the snapshot, false with the
    // refusal noted in `unread` (a device may lack a command); throws nothing on no reply but
    // sets `lost`.
    bool UniversalRequest(uint8_t command, const uint8_t* data, uint8_t count, int needed,
        QVector<hart::UnreadCommand>& unread, bool& lost);
    // One write request of a plan: true when the device took it; the refusal noted otherwise.
    bool UniversalWriteRequest(uint8_t command, const uint8_t* data, uint8_t count, int needed);
    hart::UniversalPlan universalPlan_;

    FrameAssembler assembler_;
    clReceive reply_;   // the last valid frame cut from the line
    clReceive snapshot_;   // written under replyMutex_ while a transaction waits
    AutoResetEvent wake_ {"abort"};
    std::atomic<bool> abort_ {false};

    // The reply is taken only while a transaction waits for that command, and only the first that
    // answers: a later frame never replaces a completed reply.
    std::mutex replyMutex_;
    // Opens the hand-over for `command` (a reply, or a burst frame); what came before is dropped.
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
    bool awaiting_ = false;
    bool captured_ = false;
    Expectation expected_;
    // Reads the line until the armed wait is completed or `timeoutMs` has passed; true when a
    // frame completed it. Sleeps through a frame by the line's character time.
    // `longReply`: the request's frame format, when the reply is a request's (not a burst frame).
    bool AwaitCapture(int timeoutMs, std::optional<bool> longReply = std::nullopt);
    bool linePaced_ = false;   // the last reply came in pieces: bytes arrive at the line's pace
    int readsOfFrame_ = 0;   // reads that brought bytes while the last reply was awaited
    // Reads and cuts the line's bytes until `done` holds or `timeoutMs` has passed.
    // With `returnOnAbort` an abort ends it quietly (a pause); otherwise it throws.
    bool PumpLine(int timeoutMs, const std::function<bool()>& done, bool returnOnAbort = false);
    // Sleeps without reading the line; wakes at once on Abort().
    void Sleep(int ms);
    bool burstSeen_ = false;   // a burst frame was cut since the flag was cleared
    hart::ExchangeEvent lastFailure_;
    bool replyShort_ = false;   // the last reply was cut short of its command's data
    int droppedFrames_ = 0;   // frames of this operation that answered no request of it
    // The session's device is the family's (or not known yet): commands 128..253 and catalogue
    // writes may go to it. Taken when the worker is made and when discovery has decoded it.
    bool familyDevice_ = true;
    // The status of a reply not yet handed to the session: it goes with the next hand-over.
    std::optional<uint16_t> pendingStatus_;

    // The line opened on this thread before the operation; false (said) when it did not open.
    bool OpenLine();
    QString openingName_;
    LineOpening opening_;

    LineTransport* port_;
    SessionFrontEnd* main_;
    QVector<ExchangeObserver*> observers_;
    int32_t operation_ = 0;
    std::array<uint8_t, 5> address_ {};
    QVector<WriteItem> writePlan_;
    Command182 command182_;
    hart::OperationResult result_;
    QMutex commandLock_;   // only around pendingCommand_
    LoopCommand pendingCommand_;
};

#include "worker/FindThread.h"

#include "catalogue/ValueFormats.h"
#include "link/TComPort.h"
#include "session/DeviceFamily.h"
#include "session/DeviceSession.h"
#include "worker/EventText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

// The cross-thread hand-overs below complete inside the Qt library, which ThreadSanitizer does
// not see; these marks tell it what the blocking call and the thread's end already guarantee.
#if defined(__SANITIZE_THREAD__)
#define HART_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HART_TSAN 1
#endif
#endif
#ifdef HART_TSAN
#include <sanitizer/tsan_interface.h>
#define HART_HAPPENS_BEFORE(addr) __tsan_release(addr)
#define HART_HAPPENS_AFTER(addr) __tsan_acquire(addr)
#else
#define HART_HAPPENS_BEFORE(addr) ((void)(addr))
#define HART_HAPPENS_AFTER(addr) ((void)(addr))
#endif

namespace {

// One Synchronize call on its way to the window thread and back.
struct SyncCall {
    explicit SyncCall(const std::function<void()>* f)
        : fn(f)
    {
    }
    const std::function<void()>* fn;
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable doneCondition;
    bool done = false;
};

void RunSyncCall(void* p)
{
    auto* call = static_cast<SyncCall*>(p);
    HART_HAPPENS_AFTER(call);
    try {
        (*call->fn)();
    } catch (...) {
        call->error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(call->mutex);
    call->done = true;
    call->doneCondition.notify_one();
}
}   // namespace

FindThread::FindThread(LineTransport* line, SessionFrontEnd* main, ExchangeObserver* progress)
    : port_(line)
    , main_(main)
{
    setObjectName(QStringLiteral("FindThread"));
    connect(this, &FindThread::SyncRequested, this, &RunSyncCall, Qt::QueuedConnection);
    // The thread's end reads this object (the signal's meta-object) after Execute has returned;
    // the mark tells ThreadSanitizer that the join the destructor waits for comes after that too.
    connect(
        this, &QThread::finished, this, [this] { HART_HAPPENS_BEFORE(this); }, Qt::DirectConnection);
    port_->UseHartLine();
    observers_.append(main_);
    if (progress)
        observers_.append(progress);
    address_ = main_->Session().Address();
    const DeviceIdentity& identity = main_->Session().Identity();
    familyDevice_ = !identity.Found || IsOurFamily(identity.Ids);
}

FindThread::~FindThread()
{
    HART_HAPPENS_AFTER(this);
}

void FindThread::AddObserver(ExchangeObserver* observer)
{
    if (observer && !observers_.contains(observer))
        observers_.append(observer);
}

void FindThread::QueueCommand(const LoopCommand& command)
{
    QMutexLocker lock(&commandLock_);
    pendingCommand_ = command;
}

void FindThread::QueueCommand(int32_t number)
{
    LoopCommand command;
    command.Number = number;
    QueueCommand(command);
}

LoopCommand FindThread::TakeCommand()
{
    QMutexLocker lock(&commandLock_);
    return std::exchange(pendingCommand_, LoopCommand());
}

LoopCommand FindThread::PeekCommand()
{
    QMutexLocker lock(&commandLock_);
    return pendingCommand_;
}

TComPort* FindThread::Port() const
{
    return dynamic_cast<TComPort*>(port_);
}

void FindThread::Free(FindThread* worker)
{
    if (!worker)
        return;
    worker->WaitDispatching();
    delete worker;
}

void FindThread::WaitDispatching()
{
    // A loop worker frees itself on `finished` (deleteLater), and the loop below may run that
    // deletion: nothing of this object is touched once it is gone. Its destructor has then waited
    // for the thread's end.
    QPointer<FindThread> self(this);
    QEventLoop loop;
    connect(this, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return;
    // `finished` is emitted after the last callback; what is left of the thread does not call back.
    wait();
    HART_HAPPENS_AFTER(this);
}

void FindThread::Abort()
{
    abort_ = true;
    wake_.Set();
    port_->WakeReader();
    if (port_->Connected() && !BurstFlag) {
        try {
            port_->AbortAllAsync();
        } catch (const std::exception&) {
            // the flag alone stops the worker at its next check
        }
    }
}

void FindThread::CheckAbort() const
{
    if (abort_)
        throw AbortException();
}

void FindThread::Pause(int ms)
{
    // The worker listens while it waits: a device's burst frames are noticed, and the frame
    // monitor shows what comes, as it comes.
    if (!abort_)
        PumpLine(ms, {}, true);
}

void FindThread::Sleep(int ms)
{
    if (!abort_)
        wake_.Wait(ms);
}

void FindThread::Synchronize(const std::function<void()>& fn)
{
    // The status of the last reply reaches the session with the first hand-over after it.
    const std::optional<uint16_t> status = std::exchange(pendingStatus_, std::nullopt);
    const std::function<void()> withStatus = [&] {
        if (status)
            Session().SetReplyStatus(uint8_t(*status >> 8), uint8_t(*status & 0xFF));
        fn();
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        withStatus();
        return;
    }
    // A queued signal of our own and our own hand-back rather than a blocking connection: the call
    // object is ours, made before the hand-over, so ThreadSanitizer sees every step of it.
    SyncCall call {&withStatus};
    HART_HAPPENS_BEFORE(&call);
    emit SyncRequested(&call);
    std::unique_lock<std::mutex> lock(call.mutex);
    call.doneCondition.wait(lock, [&] { return call.done; });
    if (call.error)
        std::rethrow_exception(call.error);
}

void FindThread::Note(const hart::ExchangeEvent& event)
{
    hart::Record(result_, event);
    Synchronize([this, &event] { ShowEvent(event); });
}

void FindThread::Note(hart::EventType type)
{
    hart::ExchangeEvent event;
    event.Type = type;
    Note(event);
}

// ---- thread body ---------------------------------------------------------------------------

void FindThread::RunOperation(int32_t code)
{
    // One case per operation; each lives in its own Op*.cpp.
    switch (code) {
    case opReadCalTable: ReadCalTable(); break;
    case opWriteCalTable: WriteCalTable(); break;
    case opCalibr: Calibr(); break;
    case opDeviceFound: RunDeviceFound(); break;
    case opDeviceScan: RunDeviceScan(); break;
    case opDownload: RunDownload(); break;
    case opUpload: RunUpload(); break;
    case opRunStop: RunReadout(); break;
    case opModeChange:
    case opCommand: RunCommand182(); break;
    case opUniversalRead: RunUniversalRead(); break;
    case opUniversalWrite: RunUniversalWrite(); break;
    default: break;
    }
}

void FindThread::ReportFailure(const QString& message, bool invalidInput)
{
    if (!abort_) {
        hart::ExchangeEvent event;
        event.Type = hart::EventType::Exception;
        event.Detail = message;
        Note(event);
        if (invalidInput)
            result_.Result = hart::Outcome::InvalidInput;
    } else if (!IsLoopOperation(operation_)) {
        Note(hart::EventType::Aborted);
    } else {
        // A loop stopped by the user ends as it should: nothing failed.
        if (result_.Result == hart::Outcome::Done)
            result_.Result = hart::Outcome::Cancelled;
        if (BurstFlag) {
            // A device left in burst mode keeps the line busy for whoever talks to it next.
            try {
                const uint8_t off = 0;
                BuildLong(109, &off, 1);
                abort_ = false;
                if (Transact() == 0)
                    Note(hart::EventType::BurstOff);
            } catch (...) {
            }
        }
    }
}

bool FindThread::OpenLine()
{
    if (!opening_ || abort_)
        return true;   // the abort is said as any other
    try {
        opening_([this] { return bool(abort_); });
        return true;
    } catch (const std::exception& e) {
        // A stop that cut the wait short is said as a stop; nothing failed.
        if (!abort_) {
            hart::ExchangeEvent event;
            event.Type = hart::EventType::PortOpenFailed;
            event.Detail = openingName_;
            event.Reason = QString::fromStdString(e.what());
            Note(event);
            event.Type = hart::EventType::PortOpenReason;
            Note(event);
            Synchronize([this] { main_->LineNotOpened(); });
        }
    }
    // As a port that does not open on the window's thread: the one-shot operation ends as
    // stopped, a loop (whose line was never open, so no burst mode to end) without a word more.
    if (IsLoopOperation(operation_)) {
        if (result_.Result == hart::Outcome::Done)
            result_.Result = hart::Outcome::Cancelled;
    } else {
        Note(hart::EventType::Aborted);
    }
    return false;
}

void FindThread::Execute()
{
    result_ = hart::OperationResult();
    result_.Operation = operation_;
    droppedFrames_ = 0;
    try {
        try {
            if (OpenLine()) {
                CheckAbort();
                RunOperation(operation_);
            }
        } catch (const ConversionError& e) {
            ReportFailure(QString::fromLocal8Bit(e.what()), true);
        } catch (const std::exception& e) {
            ReportFailure(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ReportFailure(QStringLiteral("unknown error"));
        }
        // Frames the matching set aside are otherwise seen only in the monitor and the debug log.
        if (droppedFrames_ > 0) {
            hart::ExchangeEvent event;
            event.Type = hart::EventType::FramesDropped;
            event.Parameter = droppedFrames_;
            Note(event);
        }
    } catch (...) {
        // a failing callback must not take the process down with the thread
    }
    Synchronize([this] { OperationDone(); });
    HART_HAPPENS_BEFORE(this);
}

// ---- callbacks -----------------------------------------------------------------------------

DeviceSession& FindThread::Session() const
{
    return main_->Session();
}

void FindThread::ShowEvent(const hart::ExchangeEvent& event)
{
    const LogLine line = EventLine(event);
    ForEachObserver([&](ExchangeObserver& o) { o.OperationEvent(event, line.Kind, line.Text); });
}

void FindThread::StepProgress()
{
    ForEachObserver([&](ExchangeObserver& o) { o.OperationProgress(ProgressStep); });
}

void FindThread::OperationDone()
{
    if (IsLoopOperation(operation_)) {
        try {
            port_->Close();
        } catch (const std::exception&) {
            hart::ExchangeEvent event;
            event.Type = hart::EventType::PortCloseFailed;
            event.Detail = port_->LineName();
            hart::Record(result_, event);
            ShowEvent(event);
        }
    }
    ForEachObserver([&](ExchangeObserver& o) { o.OperationFinished(result_); });
}

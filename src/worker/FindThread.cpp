#include "worker/FindThread.h"

#include "link/TComPort.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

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
// Device status rows and their bit in status byte 2.
const uint8_t StatusRowBits[5] = {0x80, 0x40, 0x08, 0x04, 0x20};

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

FindThread::FindThread(LineTransport* line, MainView* main, ProgressView* progress)
    : port_(line)
    , main_(main)
    , progress_(progress)
{
    setObjectName(QStringLiteral("FindThread"));
    connect(this, &FindThread::SyncRequested, this, &RunSyncCall, Qt::QueuedConnection);
    port_->UseHartLine();
    port_->BindReadable(this, [this](int count) { ComPortRxChar(*port_, count); });
    lineQuiet_.setSingleShot(true);
    connect(&lineQuiet_, &QTimer::timeout, this, &FindThread::LineQuiet);
}

FindThread::~FindThread()
{
    HART_HAPPENS_AFTER(this);
    port_->UnbindReadable(this);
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
    hWait_.Set();
    wake_.Set();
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
    if (!abort_)
        wake_.Wait(ms);
}

void FindThread::Synchronize(const std::function<void()>& fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    // A queued signal of our own and our own hand-back rather than a blocking connection: the call
    // object is ours, made before the hand-over, so ThreadSanitizer sees every step of it.
    SyncCall call {&fn};
    HART_HAPPENS_BEFORE(&call);
    emit SyncRequested(&call);
    std::unique_lock<std::mutex> lock(call.mutex);
    call.doneCondition.wait(lock, [&] { return call.done; });
    if (call.error)
        std::rethrow_exception(call.error);
}

void FindThread::Report(const QString& message, int kind)
{
    ResultMessage = message;
    ResultKind = kind;
    Synchronize([this, &message, kind] { ShowResult(kind, message); });
}

void FindThread::ShowDeviceStatus()
{
    const uint8_t deviceStatus = uint8_t(StatusWord >> 8);
    for (int row = 0; row < 5; ++row)
        main_->SetStatusRow(row, (deviceStatus & StatusRowBits[row]) != 0);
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
    case opDownload: RunDownload(); break;
    case opUpload: RunUpload(); break;
    case opRunStop: RunReadout(); break;
    case opModeChange:
    case opCommand: RunCommand182(); break;
    default: break;
    }
}

void FindThread::ReportFailure(const QString& message)
{
    if (!abort_) {
        Report(QCoreApplication::translate("FindThread", "Возникло исключение. %1").arg(message), rkError);
    } else if (!IsLoopOperation(OperationType)) {
        Report(QCoreApplication::translate("FindThread", "Операция прервана."), rkAborted);
    } else if (BurstFlag) {
        // A device left in burst mode keeps the line busy for whoever talks to it next.
        try {
            const uint8_t off = 0;
            BuildLong(109, &off, 1);
            abort_ = false;
            if (Transact() == 0)
                Report(QCoreApplication::translate("FindThread", "Пакетный режим выключен."), rkInfo);
        } catch (...) {
        }
    }
}

void FindThread::Execute()
{
    try {
        try {
            CheckAbort();
            RunOperation(OperationType);
        } catch (const std::exception& e) {
            ReportFailure(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ReportFailure(QStringLiteral("unknown error"));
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

void FindThread::ShowResult(int kind, const QString& message)
{
    main_->AddLogLine(kind, message);
}

void FindThread::StepProgress()
{
    if (progress_)
        progress_->StepProgress(ProgressStep);
}

void FindThread::OperationDone()
{
    if (!IsLoopOperation(OperationType)) {
        if (progress_)
            progress_->CloseProgress();
        return;
    }
    try {
        port_->Close();
    } catch (const std::exception&) {
        main_->AddLogLine(
            rkError, QCoreApplication::translate("FindThread", "Невозможно закрыть порт %1.").arg(port_->LineName()));
    }
    main_->LoopStopped();
}

#pragma once
// Progress dialog of the one-shot operations: owns their port, starts the worker when shown and
// frees it when closed.
#include "worker/ExchangeObserver.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

class FindThread;
class LineTransport;
class PortLine;
class TComPort;
namespace Ui {
class TFWait;
}

class TFWait : public QDialog, public ExchangeObserver {
    Q_OBJECT
public:
    using WorkerFactory
        = std::function<FindThread*(LineTransport* line, SessionFrontEnd* main, ExchangeObserver* progress)>;
    // Gives the worker its inputs before it starts (a write plan, a command-182 request).
    using Setup = std::function<void(FindThread& worker)>;

    // Creates the port "ComPort" and loads its settings file.
    explicit TFWait(SessionFrontEnd* main, QWidget* parent = nullptr);
    ~TFWait() override;

    TComPort& ComPort() { return *comPort_; }
    // The line the operations run on: the port, its HART-IP server, or a sub-device behind either.
    PortLine& Line() { return *line_; }
    FindThread* Worker() const { return worker_; }
    // Lets a front end or a test choose the worker class; the default is a plain FindThread.
    void SetWorkerFactory(WorkerFactory factory) { factory_ = std::move(factory); }

    // What the next showing runs; the setup is used once.
    void SetOperation(int32_t operation, Setup setup = {});
    int32_t Operation() const { return operation_; }

    void StepProgress(int step);
    void CloseProgress();
    void OperationProgress(int step) override { StepProgress(step); }
    void OperationFinished(const hart::OperationResult&) override { CloseProgress(); }

    // While discovery polls: the address being tried and the most the search can still take.
    QString PollingText() const;
    // Worst case of one polling address: every attempt's pause, request and full reply wait, as
    // `worker` asks (a network line has no pause and no line time, and its own reply wait).
    static int PollingAddressWorstMs(const FindThread& worker);

    void reject() override;   // Esc behaves like the cancel button
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BCancelClick();
    void FormClose();
    void ShowPolling();

    std::unique_ptr<Ui::TFWait> ui;
    std::unique_ptr<TComPort> comPort_;
    std::unique_ptr<PortLine> line_;   // the serial port, or the HART-IP server its setting names
    SessionFrontEnd* main_;
    WorkerFactory factory_;
    int32_t operation_ = 0;
    Setup setup_;
    FindThread* worker_ = nullptr;
    int session_ = 0;   // which showing a queued close belongs to
    int steps_ = 0;   // progress steps of this showing
    QElapsedTimer sinceStep_;
    QTimer pollingTimer_;
    bool closing_ = false;
};

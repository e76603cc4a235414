#include "worker/gui/TFWait.h"

#include "hartip/PortLine.h"
#include "link/PortOpenError.h"
#include "link/TComPort.h"
#include "ui_TFWait.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"
#include "worker/WorkerLineOpening.h"

#include <QShowEvent>

TFWait::TFWait(SessionFrontEnd* main, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFWait>())
    , comPort_(std::make_unique<TComPort>(QStringLiteral("ComPort")))
    , line_(std::make_unique<PortLine>(*comPort_))
    , main_(main)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->BCancel, &QPushButton::clicked, this, &TFWait::BCancelClick);
    pollingTimer_.setInterval(250);
    connect(&pollingTimer_, &QTimer::timeout, this, &TFWait::ShowPolling);
}

TFWait::~TFWait()
{
    if (worker_) {
        worker_->Abort();
        FindThread::Free(worker_);
        worker_ = nullptr;
    }
}

void TFWait::SetOperation(int32_t operation, Setup setup)
{
    operation_ = operation;
    setup_ = std::move(setup);
}

void TFWait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFWait::FormShow()
{
    ++session_;
    closing_ = false;
    LineTransport* line = &line_->Line();
    worker_ = factory_ ? factory_(line, main_, this) : new FindThread(line, main_, this);
    worker_->SetOperation(operation_);
    if (const Setup setup = std::exchange(setup_, Setup()))
        setup(*worker_);
    if (line_->OpensOnWorker()) {
        // The worker sets the session up while this dialog shows and its cancel button works.
        LeaveLineOpeningToWorker(*line_, *worker_, comPort_->Port);
    } else {
        try {
            line_->Open();
        } catch (const std::exception& e) {
            main_->AddLogLine(rkError, tr("Невозможно открыть порт %1.").arg(comPort_->Port));
            main_->AddLogLine(rkError, line_->OpenFailureReason(e));
            main_->LineNotOpened();
            worker_->Abort();
        }
    }
    ui->PrBar->setValue(0);
    steps_ = 0;
    sinceStep_.start();
    worker_->start();
    QString text;
    switch (operation_) {
    case opDeviceFound: text = tr("Ждите, выполняется поиск устройств..."); break;
    case opDeviceScan: text = tr("Ждите, выполняется опрос всех адресов..."); break;
    case opDownload: text = tr("Ждите, выполняется чтение параметров..."); break;
    case opUpload: text = tr("Ждите, выполняется запись параметров..."); break;
    case opReadCalTable: text = tr("Ждите, выполняется чтение калибровочной таблицы..."); break;
    default: text = tr("Ждите, выполняется обмен данными..."); break;
    }
    ui->LComment->setText(text);
    ShowPolling();
    if (operation_ == opDeviceFound || operation_ == opDeviceScan)
        pollingTimer_.start();
}

int TFWait::PollingAddressWorstMs(const FindThread& worker)
{
    // A command-0 request with 5 preambles is 10 characters of 11 bits at 1200 baud.
    constexpr int RequestWriteMs = 10 * 11 * 1000 / 1200;
    const bool modem = worker.Line()->PausesBeforeRequest();
    const int perAttempt = (modem ? hart::timing::RequestPauseMs() + RequestWriteMs : 0) + worker.ReplyWaitMs();
    return worker.Attempts() * perAttempt;
}

QString TFWait::PollingText() const
{
    const bool polling = operation_ == opDeviceFound || operation_ == opDeviceScan;
    if (!polling || !worker_)
        return {};
    const int first = int(worker_->FirstPollingAddress);
    const int last = int(worker_->LastPollingAddress);
    const int addresses = last - first + 1;
    if (addresses <= 0 || steps_ >= addresses)
        return {};
    // Discovery steps the bar once per address polled; once a device answered, the steps run ahead
    // of the address and the polling is over. The scan steps once per address to the end.
    const int address = int(worker_->PollingAddress.load());
    if (address - first < steps_ || address > last)
        return {};
    // The address being tried may still take every request it has to send there, each at its worst
    // (a device's tag, an I/O system's list), less what has passed since it began.
    const qint64 requests = qint64(last - address) + qMax(1, worker_->AddressRequests.load());
    const qint64 leftMs = qMax<qint64>(0, requests * PollingAddressWorstMs(*worker_) - sinceStep_.elapsed());
    const qint64 seconds = (leftMs + 999) / 1000;
    const QString left
        = seconds >= 60 ? tr("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60) : tr("%1 с").arg(seconds);
    return tr("Опрашивается адрес %1 из %2–%3, осталось не более %4").arg(address).arg(first).arg(last).arg(left);
}

void TFWait::ShowPolling()
{
    const QString text = PollingText();
    ui->LPolling->setText(text);
    ui->LPolling->setVisible(!text.isEmpty());
    if (text.isEmpty() && steps_ > 0)
        pollingTimer_.stop();
}

void TFWait::BCancelClick()
{
    if (worker_ && !worker_->isFinished())
        worker_->Abort();
    done(QDialog::Rejected);
}

void TFWait::reject()
{
    BCancelClick();
}

void TFWait::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    FormClose();
    QDialog::done(result);
    closing_ = false;
}

void TFWait::FormClose()
{
    pollingTimer_.stop();
    ui->LPolling->clear();
    ui->LPolling->setVisible(false);
    FindThread* worker = worker_;
    worker_ = nullptr;
    // The worker reads the port while it runs: it ends before the port closes. Its last callbacks
    // (its result line, OperationDone) still run while we wait.
    FindThread::Free(worker);
    try {
        line_->Close();
    } catch (const std::exception&) {
        main_->AddLogLine(rkError, tr("Невозможно закрыть порт %1.").arg(comPort_->Port));
    }
}

void TFWait::StepProgress(int step)
{
    ui->PrBar->setValue(qMin(ui->PrBar->maximum(), ui->PrBar->value() + step));
    ++steps_;
    sinceStep_.restart();
    ShowPolling();
}

void TFWait::CloseProgress()
{
    // Runs inside the worker's synchronous call: freeing the worker here would wait on itself.
    const int session = session_;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session == session_ && worker_ && !closing_)
                done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

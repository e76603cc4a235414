#include "worker/gui/TFWait.h"

#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "ui_TFWait.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"

#include <QShowEvent>

TFWait::TFWait(MainView* main, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFWait>()), comPort_(std::make_unique<TComPort>(QStringLiteral("ComPort"))), main_(main)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->BCancel, &QPushButton::clicked, this, &TFWait::BCancelClick);
    comPort_->LoadSettings(SettingsFilePath());
}

TFWait::~TFWait()
{
    if (worker_) {
        worker_->Abort();
        FindThread::Free(worker_);
        worker_ = nullptr;
    }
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
    worker_ = factory_ ? factory_(comPort_.get(), main_, this) : new FindThread(comPort_.get(), main_, this);
    try {
        comPort_->Open();
    } catch (const std::exception& e) {
        main_->AddLogLine(rkError, QStringLiteral("Невозможно открыть порт ") + comPort_->Port + QStringLiteral("."));
        main_->AddLogLine(rkError, QString::fromLocal8Bit(e.what()));
        worker_->Abort();
    }
    ui->PrBar->setValue(0);
    worker_->start();
    QString text;
    switch (OperationType) {
    case opDeviceFound: text = QStringLiteral("Ждите, выполняется поиск устройств..."); break;
    case opDownload: text = QStringLiteral("Ждите, выполняется чтение параметров..."); break;
    case opUpload: text = QStringLiteral("Ждите, выполняется запись параметров..."); break;
    case opReadCalTable: text = QStringLiteral("Ждите, выполняется чтение калибровочной таблицы..."); break;
    default: text = QStringLiteral("Ждите, выполняется обмен данными..."); break;
    }
    ui->LComment->setText(text);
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
    try {
        comPort_->Close();
    } catch (const std::exception&) {
        main_->AddLogLine(rkError, QStringLiteral("Невозможно закрыть порт ") + comPort_->Port + QStringLiteral("."));
    }
    FindThread* worker = worker_;
    worker_ = nullptr;
    // The worker's last callbacks (its result line, OperationDone) still run while we wait.
    FindThread::Free(worker);
}

void TFWait::StepProgress(int step)
{
    ui->PrBar->setValue(qMin(ui->PrBar->maximum(), ui->PrBar->value() + step));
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

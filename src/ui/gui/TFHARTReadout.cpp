// The window's calibration page: the live readout, its one-shot command buttons and their number boxes.
#include "ui/gui/TFHART.h"

#include "catalogue/ValueFormats.h"
#include "hartip/PortLine.h"
#include "link/PortOpenError.h"
#include "link/TComPort.h"
#include "ui/gui/TFCommand.h"
#include "worker/FindThread.h"
#include "worker/WorkerLineOpening.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QThread>

QList<QPushButton*> TFHART::CommandButtons() const
{
    return {BSet4bp, BSet20, BSet4, Button38, Button40, Button42, Button43, BSetCur4, BSetCur20, Button83, Button400,
        BSetH, BSetL};
}

QList<QLineEdit*> TFHART::NumberBoxes() const
{
    return {eLH, eLL, eCH, eCL, EFixed, Elbp, Ehbp};
}

bool TFHART::eLHKeyPress(const QLineEdit* box, QChar typed)
{
    if (typed >= u'0' && typed <= u'9')
        return true;
    if (typed == u'\b')
        return true;
    const QString text = box->text();
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    if (typed == u'-') {
        if (text.isEmpty())
            return true;
        // A minus only in front, and never in front of another minus.
        const int length = box->hasSelectedText() ? box->selectedText().size() : 1;
        return start == 0 && length <= text.size() && text.at(length - 1) != u'-';
    }
    const QString separator = QLocale().decimalPoint();
    if (QString(typed) == separator) {
        QString rest = text;
        if (box->hasSelectedText())
            rest.remove(box->selectionStart(), box->selectedText().size());
        return !rest.contains(separator) && start != 0;
    }
    return false;
}

bool TFHART::eLHKeyDown(QLineEdit* box, const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool paste = (modifiers == Qt::ControlModifier && key == Qt::Key_V)
        || (modifiers == Qt::ShiftModifier && key == Qt::Key_Insert);
    const bool copy = modifiers == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_Insert);
    if (paste) {
        // Pasted here and only here, so a text that is not a number never stays in the box.
        const QString clip = QGuiApplication::clipboard()->text();
        if (!clip.isEmpty()) {
            const QString remembered = box->text();
            box->paste();
            float value = 0.0f;
            if (!ParseFloat(box->text(), value)) {
                box->setText(remembered);
                QMessageBox::warning(this, tr("Предупреждение"), tr("Буфер обмена содержит некорректное значение."));
            }
        }
        return true;
    }
    if (copy) {
        box->copy();
        return true;
    }
    return false;
}

void TFHART::StartReadout()
{
    if (LoopRunning) {
        RequestLoopStop();
        return;
    }
    FindThread* worker = StartLoop(opRunStop, 33);
    if (!worker)
        return;
    chbBurst->setEnabled(false);
    worker->BurstFlag = chbBurst->isChecked();
    worker->start();
    SetReadoutRunning(chbBurst->isChecked());
}

// Creates the loop's worker on the window's port and opens the port; null when it does not open.
LoopCommand TFHART::TakePendingLoopCommand()
{
    if (LoopRunning && LoopThread)
        return LoopThread->TakeCommand();
    return std::exchange(pendingLoopCommand_, LoopCommand());
}

FindThread* TFHART::StartLoop(int operation, int pendingCommand)
{
    pendingLoopCommand_ = LoopCommand();   // a loop starts with its own command
    LineTransport& line = loopLine_->Line();
    auto* worker = new FindThread(&line, this);
    worker->SetOperation(operation);
    worker->QueueCommand(pendingCommand);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (loopLine_->OpensOnWorker()) {
        LeaveLineOpeningToWorker(*loopLine_, *worker, comPort_->Port);
    } else {
        QString reason;
        try {
            loopLine_->Open();
        } catch (const std::exception& failure) {
            reason = loopLine_->OpenFailureReason(failure);
        }
        if (!line.Connected()) {
            AddLogLine(1, tr("Невозможно открыть порт %1.").arg(comPort_->Port));
            if (!reason.isEmpty())
                AddLogLine(1, reason);
            LineNotOpened();
            // Never started, so it would never free itself.
            delete worker;
            return nullptr;
        }
    }
    LoopThread = worker;
    LoopOperation = operation;
    loopWorker_ = worker;
    return worker;
}

void TFHART::SetLoopRunning()
{
    btnRunCommand->setEnabled(false);
    ComSet->setEnabled(false);
    DeviceFound->setEnabled(false);
    SetDeviceActionsEnabled(false);
    SetActionImage(RunStop, 2);
    LoopRunning = true;
    QThread::yieldCurrentThread();
}

void TFHART::SetReadoutRunning(bool burstRequested)
{
    if (burstRequested) {
        for (QComboBox* cb : {cb1, cb2, cb3, cb4})
            cb->setEnabled(false);
    }
    BRunStop->setText(tr("Остановить"));
    for (QPushButton* button : CommandButtons())
        button->setEnabled(button != Button43 || ZeroAllowed);
    firstPassOver_ = false;
    // The level limits and the trim reset are the family's own commands.
    if (ForeignDevice())
        for (QPushButton* button : {BSetH, BSetL, Button83})
            button->setEnabled(false);
    SetLoopRunning();
}

void TFHART::UpdateValueButtons()
{
    if (!firstPassOver_ || !LoopRunning || LoopOperation != opRunStop)
        return;
    const QString none = QStringLiteral("-");
    const std::pair<QPushButton*, QList<QLineEdit*>> uses[] = {{BSet4bp, {Ehbp, Elbp}}, {BSetH, {eLH}}, {BSetL, {eLL}},
        {BSetCur4, {eCL}}, {BSetCur20, {eCH}}, {Button40, {EFixed}}};
    for (const auto& [button, boxes] : uses) {
        if (ForeignDevice() && (button == BSetH || button == BSetL))
            continue;   // the family's own commands stay off for another device
        bool known = true;
        for (const QLineEdit* box : boxes)
            known = known && box->text().trimmed() != none;
        button->setEnabled(known);
    }
}

void TFHART::QueueCommand(const QString& text, int number)
{
    AddLogLine(2, text);
    // The numbers go as the boxes hold them now; a loop takes the command at its next turn.
    if (LoopRunning && LoopThread)
        LoopThread->QueueCommand(MakeLoopCommand(number));
    else
        pendingLoopCommand_ = MakeLoopCommand(number);
}

void TFHART::BSet4bpClick()
{
    if (!ConfirmLoopCommand(35))
        return;
    QueueCommand(tr("Установка диапазона 4-20 мА..."), 35);
}
void TFHART::BSet20Click()
{
    if (!ConfirmLoopCommand(36))
        return;
    QueueCommand(tr("Установка верхнего предела измерения, соответствующего 20 мА..."), 36);
}
void TFHART::BSet4Click()
{
    if (!ConfirmLoopCommand(37))
        return;
    QueueCommand(tr("Установка нижнего предела измерения, соответствующего 4 мА..."), 37);
}
void TFHART::Button38Click()
{
    QueueCommand(tr("Сброс флага изменения конфигурации..."), 38);
}
void TFHART::Button40Click()
{
    if (!ConfirmLoopCommand(40))
        return;
    QueueCommand(tr("Установка фиксированного тока в петле..."), 40);
}
void TFHART::Button42Click()
{
    if (!ConfirmLoopCommand(42))
        return;
    QueueCommand(tr("Перезапуск устройства..."), 42);
}
void TFHART::Button43Click()
{
    if (!ConfirmLoopCommand(43))
        return;
    QueueCommand(tr("Установка нуля..."), 43);
}
void TFHART::BSetCur4Click()
{
    QueueCommand(tr("Подстройка тока 4 мА..."), 45);
}
void TFHART::BSetCur20Click()
{
    QueueCommand(tr("Подстройка тока 20 мА..."), 46);
}
void TFHART::Button83Click()
{
    QueueCommand(tr("Сброс подстройки первичной переменной..."), 83);
}
void TFHART::Button400Click()
{
    QueueCommand(tr("Выход из режима фиксированного тока..."), 400);
}
void TFHART::BSetHClick()
{
    QueueCommand(tr("Установка верхнего предельного уровня..."), 821);
}
void TFHART::BSetLClick()
{
    QueueCommand(tr("Установка нижнего предельного уровня..."), 822);
}

void TFHART::btnRunCommandClick()
{
    if (!forms_.Command) {
        Forms forms = forms_;
        forms.Command = new TFCommand(this);
        SetForms(forms);
    }
    forms_.Command->Execute();
}

// The window's actions: the exchanges they start, the dialogs they open, the forms they share.
#include "ui/gui/TFHART.h"

#include "caltable/gui/CalTablePage.h"
#include "catalogue/gui/ParamPage.h"
#include "catalogue/gui/TFParam.h"
#include "hartip/PortLine.h"
#include "link/TComPort.h"
#include "link/gui/TFCom.h"
#include "session/DeviceFamily.h"
#include "ui/gui/Icons.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFDeviceList.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextBlock>
#include <cmath>

// ---- Actions ------------------------------------------------------------------

void TFHART::SetDeviceActionsEnabled(bool enabled)
{
    for (QAction* action : {Upload, Download, ModeChange})
        action->setEnabled(enabled);
    // The access word and the catalogue writes are the family's: another device is not offered them.
    if (ForeignDevice()) {
        Upload->setEnabled(false);
        ModeChange->setEnabled(false);
    }
}

bool TFHART::ForeignDevice() const
{
    const DeviceIdentity& identity = session_.Identity();
    return identity.Found && !IsOurFamily(identity.Ids);
}

TFWait* TFHART::Wait()
{
    if (!forms_.Wait) {
        forms_.Wait = new TFWait(this, this);
        forms_.Wait->ComPort().UseSettings(*portSettings_);
    }
    return forms_.Wait;
}

QString TFHART::ScanDurationText() const
{
    const int last = LastScanAddress();
    return tr("Поиск опрашивает адреса 0–%1; без ответа он займет не более %2 с.")
        .arg(last)
        .arg(std::ceil((last + 1) * hart::timing::SilentAddressSeconds()));
}

int TFHART::LastScanAddress() const
{
    return WideScan->isChecked() ? hart::timing::LastPollingAddress : hart::timing::LastShortPollingAddress;
}

void TFHART::DeviceFoundExecute()
{
    const int last = LastScanAddress();
    // I/O systems live on the network: there the device found is asked for the devices behind it.
    const bool listsSubDevices = Wait()->Line().MayLeadToIoSystem();
    LastResult = hart::OperationResult();
    Wait()->SetOperation(opDeviceFound, [last, listsSubDevices](FindThread& worker) {
        worker.LastPollingAddress = uint32_t(last);
        worker.ListsSubDevices = listsSubDevices;
    });
    Wait()->exec();
    const QVector<hart::ip::SubDevice> behind
        = LastResult.Operation == opDeviceFound ? LastResult.SubDevices : QVector<hart::ip::SubDevice>();
    if (behind.size() > 1 && ChooseSubDevice(behind, true)) {
        // The device chosen, found and read as any other (the I/O system itself without asking again).
        Wait()->SetOperation(opDeviceFound, [last](FindThread& worker) { worker.LastPollingAddress = uint32_t(last); });
        Wait()->exec();
    }
    // Whatever the outcome of the search.
    SetDeviceActionsEnabled(true);
    RunStop->setEnabled(true);
    btnRunCommand->setEnabled(!ForeignDevice());   // command 182 is the family's
}

int TFHART::RememberedPollingAddress() const
{
    if (const DeviceIdentity& identity = session_.Identity(); identity.Found && identity.Polling)
        return identity.Polling->Address;
    return ChosenPollingAddress >= 0 ? ChosenPollingAddress : 0;
}

void TFHART::FindAllExecute()
{
    const int last = LastScanAddress();
    // Through a sub-device chosen before, every address would name it: the scan lists the
    // network's own devices, and a list left without a choice keeps that sub-device.
    PortLine& line = Wait()->Line();
    const std::optional<SubDeviceLine::Route> before = line.IsNetwork() ? line.SubDeviceRoute() : std::nullopt;
    auto useRoute = [&](const std::optional<SubDeviceLine::Route>& route) {
        line.UseSubDevice(route);
        loopLine_->UseSubDevice(route);
    };
    if (before)
        useRoute(std::nullopt);
    // I/O systems live on the network: there each device found is asked for the devices behind it.
    const bool listsSubDevices = line.MayLeadToIoSystem();
    LastResult = hart::OperationResult();
    Wait()->SetOperation(opDeviceScan, [last, listsSubDevices](FindThread& worker) {
        worker.FirstPollingAddress = 0;
        worker.LastPollingAddress = uint32_t(last);
        worker.ListsSubDevices = listsSubDevices;
    });
    Wait()->exec();
    if (LastResult.Operation != opDeviceScan || LastResult.Devices.isEmpty()) {
        if (before)
            useRoute(before);
        return;
    }
    TFDeviceList list(LastResult.Devices, ChosenPollingAddress, this, before ? before->Index : -1);
    if (list.exec() != QDialog::Accepted || !list.Chosen()) {
        if (before)
            useRoute(before);
        return;
    }
    const hart::FoundDevice chosenDevice = *list.Chosen();
    int chosen = chosenDevice.PollingAddress;
    ChosenPollingAddress = chosen;
    if (const auto& sub = chosenDevice.Behind) {
        // Every later exchange goes to it through the I/O system; any polling address names it.
        SubDeviceLine::Route route;
        route.IoSystem = chosenDevice.IoSystem;
        route.Card = uint8_t(sub->Card);
        route.Channel = uint8_t(sub->Channel);
        route.Device = sub->Address();
        route.Index = sub->Index;
        useRoute(route);
        AddLogLine(rkInfo, tr("Выбрано подустройство %1 (%2).").arg(sub->Index).arg(sub->LongTag));
        chosen = 0;
    }
    // The search at the chosen address alone: its identity, catalogue and parameters.
    Wait()->SetOperation(opDeviceFound, [chosen](FindThread& worker) {
        worker.FirstPollingAddress = uint32_t(chosen);
        worker.LastPollingAddress = uint32_t(chosen);
    });
    Wait()->exec();
    SetDeviceActionsEnabled(true);
    RunStop->setEnabled(true);
    btnRunCommand->setEnabled(!ForeignDevice());   // command 182 is the family's
}

void TFHART::DownloadExecute()
{
    if (PageControl1->currentIndex() == TablePage) {
        if (!calTablePage_->ConfirmDiscard(tr("Считать таблицу из прибора")))
            return;
        if (LoopRunning)
            RequestLoopStop();
        calTablePage_->ResetCalTable();
        Wait()->SetOperation(opReadCalTable);
        Wait()->exec();
        // Whatever the read left in the grid replaced the edits the user agreed to lose.
        calTablePage_->MarkTableSaved();
        return;
    }
    Wait()->SetOperation(opDownload);
    Wait()->exec();
}

void TFHART::UploadExecute()
{
    if (PageControl1->currentIndex() == TablePage) {
        if (LoopRunning)
            RequestLoopStop();
        if (!calTablePage_->CheckCalTable() || !calTablePage_->ConfirmWriteOfUnrisingTable())
            return;
        LastResult = hart::OperationResult();
        Wait()->SetOperation(opWriteCalTable);
        Wait()->exec();
        if (LastResult.Operation == opWriteCalTable && LastResult.Has(hart::EventType::TableWritten))
            calTablePage_->MarkTableSaved();
        return;
    }
    Wait()->SetOperation(opUpload, [this](FindThread& worker) { worker.SetWritePlan(WritePlan()); });
    Wait()->exec();
}

void TFHART::RunStopExecute()
{
    if (PageControl1->currentIndex() != TablePage)
        StartReadout();
    else
        calTablePage_->btnStartStopCalibrClick();
}

void TFHART::ComSetExecute()
{
    if (!forms_.Com) {
        forms_.Com = new TFCom(this);
        forms_.Com->SharePortSettings(portSettings_);
    }
    forms_.Com->SetPollingAddress(RememberedPollingAddress());
    const QString before = comPort_->Port;
    // A dialog left without "ОК" changed nothing the ports could take.
    if (forms_.Com->exec() != QDialog::Accepted)
        return;
    if (const QString note = forms_.Com->PortReplacementNote(); !note.isEmpty())
        AddLogLine(rkInfo, note);
    SharePortSettings();
    if (comPort_->Port != before)
        LinePortChanged();
}

void TFHART::SharePortSettings()
{
    comPort_->UseSettings(*portSettings_);
    Wait()->ComPort().UseSettings(*portSettings_);
    if (forms_.Com)
        forms_.Com->SharePortSettings(portSettings_);
}

void TFHART::UsePortPath(const QString& path)
{
    portSettings_->Port = path;
    SharePortSettings();
    if (ConnectionLabel)
        ConnectionLabel->setText(ConnectionText());
}

void TFHART::ModeChangeExecute()
{
    if (!forms_.Access) {
        Forms forms = forms_;
        forms.Access = new TFAccess(IsServiceSwitch(arguments_), this);
        SetForms(forms);
    }
    forms_.Access->Execute();
}

void TFHART::AboutExecute()
{
    if (!forms_.About)
        forms_.About = new TAboutBox(this);
    forms_.About->exec();
}

void TFHART::SetForms(const Forms& forms)
{
    if (forms.Param)
        paramPage_->SetDialog(forms.Param);
    // Forms new to the window take the shared port settings; the ones it has keep their ports.
    if (forms.Wait && forms.Wait != forms_.Wait)
        forms.Wait->ComPort().UseSettings(*portSettings_);
    if (forms.Com && forms.Com != forms_.Com)
        forms.Com->SharePortSettings(portSettings_);
    forms_ = forms;
    forms_.Param = nullptr;
    // The access change and the free command run in the progress dialog.
    if (forms_.Access) {
        forms_.Access->onExecute = [this] {
            Wait()->SetOperation(
                opModeChange, [this](FindThread& worker) { worker.SetCommand182(PendingCommand182(opModeChange)); });
            Wait()->exec();
        };
    }
    if (forms_.Command) {
        forms_.Command->onExecute = [this] {
            Wait()->SetOperation(
                opCommand, [this](FindThread& worker) { worker.SetCommand182(PendingCommand182(opCommand)); });
            Wait()->exec();
        };
    }
}

void TFHART::ActClearExecute()
{
    RELog->clear();
}

void TFHART::ApplicationEvents1Hint(const QString& hint)
{
    StatusBar->showMessage(hint);
}

void TFHART::SetActionImage(QAction* action, int index)
{
    action->setProperty("imageIndex", index);
    action->setIcon(ImageIcon(index));
}

int TFHART::ActionImage(const QAction* action)
{
    return action->property("imageIndex").toInt();
}

void TFHART::RequestLoopStop()
{
    if (LoopRunning && LoopThread)
        LoopThread->Abort();
}

// The window's line: which port it works on, whether the device there answers, and a port that
// does not open. The data of a device that does not answer stay shown, greyed; a change of port
// leaves no device chosen.
#include "ui/gui/TFHART.h"

#include "catalogue/gui/ParamPage.h"
#include "link/PortSettings.h"

#include <QLabel>
#include <QStatusBar>

void TFHART::SetUpConnectionLabel()
{
    ConnectionLabel = new QLabel(StatusBar);
    ConnectionLabel->setObjectName(QStringLiteral("LConnection"));
    // Not permanent: a hint the status bar shows takes its place for a while and leaves the
    // permanent ones at the right (the demo's) as they are.
    StatusBar->addWidget(ConnectionLabel, 1);
    connect(&session_, &DeviceSession::StatusReceived, this, [this] { SetLineState(LineState::Answering); });
    SetLineState(LineState::Unknown);
}

QString TFHART::ConnectionText() const
{
    const QString port = portSettings_->Port.isEmpty() ? tr("не выбран") : portSettings_->Port;
    switch (lineState_) {
    case LineState::Answering: return tr("Порт %1: устройство отвечает").arg(port);
    case LineState::Silent: return tr("Порт %1: устройство не отвечает").arg(port);
    case LineState::NotOpening: return tr("Порт %1: не открывается").arg(port);
    case LineState::Unknown: break;
    }
    return tr("Порт %1: устройство не выбрано").arg(port);
}

void TFHART::SetLineState(LineState state)
{
    lineState_ = state;
    ConnectionLabel->setText(ConnectionText());
    // What the window shows of a device stays until another replaces it, but only an answering
    // device's data are drawn as current.
    const bool stale = state != LineState::Answering;
    for (QWidget* view : std::initializer_list<QWidget*> {LVSummary, paramPage_}) {
        view->setPalette(QPalette());   // the window's own again
        if (!stale)
            continue;
        QPalette palette = view->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
        view->setPalette(palette);
    }
    LVSummary->setProperty("stale", stale);
}

void TFHART::NoteLineEvent(const hart::ExchangeEvent& event)
{
    switch (event.Type) {
    case hart::EventType::DeviceNotFound:
    case hart::EventType::NoReply:
    case hart::EventType::SendFailed:
    case hart::EventType::BurstSilent: SetLineState(LineState::Silent); break;
    default: break;
    }
}

void TFHART::LineNotOpened()
{
    SetLineState(LineState::NotOpening);
}

void TFHART::LinePortChanged()
{
    // The device found on the old port is not the one on the new: its actions wait for a search.
    SetDeviceActionsEnabled(false);
    RunStop->setEnabled(false);
    btnRunCommand->setEnabled(false);
    ChosenPollingAddress = -1;
    // The demo's line is the simulator's; on another port its hint would be wrong.
    if (auto* demo = StatusBar->findChild<QLabel*>(QStringLiteral("DemoLabel")))
        demo->setVisible(demo->property("port").toString() == portSettings_->Port);
    SetLineState(LineState::Unknown);
}

// The universal page in the window: its read and its confirmed changes run on the progress
// dialog's port like the other one-shot operations, whatever device answered.
#include "ui/gui/TFHART.h"

#include "universal/gui/UniversalPage.h"
#include "worker/FindThread.h"
#include "worker/gui/TFWait.h"

#include <QScrollArea>

void TFHART::AddUniversalPage()
{
    universalPage_ = new UniversalPage(session_);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollUniversalPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(universalPage_);
    PageControl1->addTab(scroll, tr("Универсальные параметры"));
    universalPage_->onRead = [this] {
        if (LoopRunning)
            RequestLoopStop();
        Wait()->SetOperation(opUniversalRead);
        Wait()->exec();
    };
    universalPage_->onWrite = [this](const hart::UniversalPlan& plan) {
        if (LoopRunning)
            RequestLoopStop();
        Wait()->SetOperation(opUniversalWrite, [plan](FindThread& worker) { worker.SetUniversalPlan(plan); });
        Wait()->exec();
        // What the device holds now, the change included.
        Wait()->SetOperation(opUniversalRead);
        Wait()->exec();
    };
}

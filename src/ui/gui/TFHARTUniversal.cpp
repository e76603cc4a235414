// The universal page in the window: its read and its confirmed changes run on the progress
// dialog's port like the other one-shot operations, whatever device answered.
#include "ui/gui/TFHART.h"

#include "universal/gui/UniversalPage.h"
#include "worker/FindThread.h"
#include "worker/gui/TFWait.h"

#include <QScrollArea>

// The tab is there from the start; the page, which no one sees before turning to it, is built on
// first showing and the window starts without its cost.
void TFHART::AddUniversalPage()
{
    universalScroll_ = new QScrollArea;
    universalScroll_->setObjectName(QStringLiteral("ScrollUniversalPage"));
    universalScroll_->setFrameShape(QFrame::NoFrame);
    universalScroll_->setWidgetResizable(true);
    PageControl1->addTab(universalScroll_, tr("Универсальные параметры"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == universalScroll_)
            UniversalPageWidget();
    });
}

UniversalPage* TFHART::UniversalPageWidget()
{
    if (universalPage_)
        return universalPage_;
    universalPage_ = new UniversalPage(session_);
    if (session_.Universal().Read)
        universalPage_->ShowValues();   // what a read before this showing brought
    universalScroll_->setWidget(universalPage_);
    universalPage_->show();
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
    LogAfterPagesInTabOrder();
    return universalPage_;
}

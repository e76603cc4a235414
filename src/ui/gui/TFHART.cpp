#include "ui/gui/TFHART.h"
#include "snapshot/gui/SnapshotActions.h"

#include "caltable/gui/CalTablePage.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "catalogue/gui/ParamPage.h"
#include "catalogue/gui/TFParam.h"
#include "hartip/PortLine.h"
#include "link/TComPort.h"
#include "link/gui/TFCom.h"
#include "platform/AppPaths.h"
#include "session/SummaryRows.h"
#include "trend/TrendSource.h"
#include "trend/gui/TrendWindow.h"
#include "ui/gui/Icons.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "worker/FindThread.h"
#include "worker/gui/TFWait.h"

#include "ui/gui/FrameOnScreen.h"
#include "ui/gui/TextFit.h"
#include "ui/gui/WindowPlace.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollArea>
#include <QTabBar>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

// Russian texts must be readable: Tahoma where installed, else any family with Cyrillic glyphs;
// never smaller than the desktop's own font, whose size the user chose.
QFont LogFont()
{
    const qreal size = qMax<qreal>(8.0, QApplication::font().pointSizeF());
    const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
    for (const char* family : {"Tahoma", "DejaVu Sans", "Liberation Sans", "Noto Sans"}) {
        if (cyrillic.contains(QLatin1String(family))) {
            QFont font {QString::fromLatin1(family)};
            font.setPointSizeF(size);
            return font;
        }
    }
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return font;
}

// The designed client size, kept when the pages fit in it.
constexpr int StartWidth = 806;
constexpr int StartHeight = 751;

void BindButtonToAction(QAbstractButton* button, QAction* action)
{
    if (!button)
        return;
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

}   // namespace

TFHART::TFHART(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , arguments_(arguments)
{
    setupUi(this);
    setWindowIcon(ProgramIconImage());
    // Qt converts images on a pool of threads, each of which woke at every repaint of the trend;
    // the window's images are small, and one such thread converts them as fast.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The same captions as the command line and the report print, in the interface's language.
    for (int row = 0; row < SummaryRows; ++row) {
        LVSummary->item(row, 0)->setText(IdentityRowCaption(row));
        LVSummary->verticalHeaderItem(row)->setText(IdentityRowCaption(row));
    }
    comPort_ = std::make_unique<TComPort>(QStringLiteral("ComPort"));
    QString settingsProblem;
    portSettings_ = std::make_shared<PortSettings>(
        PortSettings::FromFile(SettingsFilePath(), comPort_->objectName(), &settingsProblem));
    comPort_->UseSettings(*portSettings_);
    loopLine_ = std::make_unique<PortLine>(*comPort_);

    // Pages built by their own widgets.
    paramPage_ = new ParamPage(TabSheet2);
    VLayoutTabSheet2->addWidget(paramPage_);
    calTablePage_ = new CalTablePage(TabSheet4);
    VLayoutTabSheet4->addWidget(calTablePage_);
    // The trend is made when first opened; until then its reads are kept.
    trend_ = new TrendWindow(this);
    N1->addSeparator();
    N1->addAction(trend_->ToggleAction());
    // Addresses 16..63 exist from revision 6 on; polling them makes a search of a silent loop
    // four times as long, so the short range stays the default.
    WideScan = N2->addAction(tr("&Опрашивать адреса 0–63"));
    WideScan->setObjectName(QStringLiteral("WideScan"));
    WideScan->setCheckable(true);
    WideScan->setStatusTip(tr("Адреса 16–63 бывают у приборов HART 6 и 7."));
    // Beside the search, which stops at the first device of a multidrop loop.
    FindAll = new QAction(tr("Найти &все устройства"), this);
    FindAll->setObjectName(QStringLiteral("FindAll"));
    FindAll->setStatusTip(tr("Опросить все адреса и выбрать устройство из списка"));
    N1->insertAction(Download, FindAll);
    SubDevices = N2->addAction(tr("Подустройства..."));
    SubDevices->setObjectName(QStringLiteral("SubDevices"));
    SubDevices->setStatusTip(tr("Устройства за системой ввода-вывода по адресу 0: выбор одного из них."));
    new SnapshotActions(this);   // save, compare, restore, report; table files on the table page

    // Images of the actions.
    const std::pair<QAction*, int> images[] = {{DeviceFound, 0}, {Download, 4}, {Upload, 3}, {RunStop, 1},
        {ModeChange, 5}, {ComSet, 5}, {About, 6}, {ActClear, 7}};
    for (const auto& [action, index] : images)
        SetActionImage(action, index);

    // Bottom panel: the log fills it, the status list keeps its width at the right.
    RELog->setFont(LogFont());
    SetUpLogMenu();
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({height() - 94, 94});
    QPalette white = LVStatus->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        white.setColor(group, QPalette::Base, Qt::white);
    LVStatus->setPalette(white);
    for (int row = 0; row < LVStatus->count(); ++row)
        LVStatusCustomDrawItem(LVStatus->item(row));

    // Actions.
    connect(DeviceFound, &QAction::triggered, this, &TFHART::DeviceFoundExecute);
    connect(FindAll, &QAction::triggered, this, &TFHART::FindAllExecute);
    connect(DeviceFound, &QAction::enabledChanged, FindAll, &QAction::setEnabled);
    LoadWideScan();
    connect(WideScan, &QAction::toggled, this, [this] { AddLogLine(rkInfo, ScanDurationText()); });
    // What the user chose from the menu is kept for the next start.
    connect(WideScan, &QAction::triggered, this, &TFHART::StoreWideScan);
    connect(Download, &QAction::triggered, this, &TFHART::DownloadExecute);
    connect(Upload, &QAction::triggered, this, &TFHART::UploadExecute);
    connect(RunStop, &QAction::triggered, this, &TFHART::RunStopExecute);
    connect(ModeChange, &QAction::triggered, this, &TFHART::ModeChangeExecute);
    connect(ComSet, &QAction::triggered, this, &TFHART::ComSetExecute);
    connect(SubDevices, &QAction::triggered, this, &TFHART::SubDevicesExecute);
    connect(About, &QAction::triggered, this, &TFHART::AboutExecute);
    connect(ActClear, &QAction::triggered, this, &TFHART::ActClearExecute);

    // Pages: leaving the table page is refused while a loop runs.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (pageGuard_)
            return;
        bool allowChange = true;
        PageControl1Changing(allowChange);
        if (!allowChange) {
            QScopedValueRollback<bool> guard(pageGuard_, true);
            PageControl1->setCurrentIndex(activePage_);
            return;
        }
        activePage_ = index;
        PageControl1Change();
    });

    // Calibration-table page: its run is a loop on the window's port like the readout.
    BindButtonToAction(calTablePage_->StartStopButton(), RunStop);
    BindButtonToAction(calTablePage_->ReadTableButton(), Download);
    BindButtonToAction(calTablePage_->WriteTableButton(), Upload);
    calTablePage_->loopRunning = [this] { return LoopRunning; };
    calTablePage_->onStopRun = [this] { RequestLoopStop(); };
    calTablePage_->onStartRun = [this](int pendingCommand) {
        FindThread* worker = StartLoop(opCalibr, pendingCommand);
        if (!worker)
            return false;
        worker->AddObserver(calTablePage_->RunObserver());   // how the run ends, for its summary
        worker->start();
        SetLoopRunning();
        return true;
    };
    calTablePage_->onLogLine = [this](int kind, const QString& text) { AddLogLine(kind, text); };

    // Calibration page.
    BindButtonToAction(BRunStop, RunStop);
    for (QComboBox* cb : {cb1, cb2, cb3, cb4})
        connect(cb, &QComboBox::activated, this, &TFHART::ComboBoxChange);
    connect(BSet4bp, &QPushButton::clicked, this, &TFHART::BSet4bpClick);
    connect(BSet20, &QPushButton::clicked, this, &TFHART::BSet20Click);
    connect(BSet4, &QPushButton::clicked, this, &TFHART::BSet4Click);
    connect(Button38, &QPushButton::clicked, this, &TFHART::Button38Click);
    connect(Button40, &QPushButton::clicked, this, &TFHART::Button40Click);
    connect(Button42, &QPushButton::clicked, this, &TFHART::Button42Click);
    connect(Button43, &QPushButton::clicked, this, &TFHART::Button43Click);
    connect(BSetCur4, &QPushButton::clicked, this, &TFHART::BSetCur4Click);
    connect(BSetCur20, &QPushButton::clicked, this, &TFHART::BSetCur20Click);
    connect(Button83, &QPushButton::clicked, this, &TFHART::Button83Click);
    connect(Button400, &QPushButton::clicked, this, &TFHART::Button400Click);
    connect(BSetH, &QPushButton::clicked, this, &TFHART::BSetHClick);
    connect(BSetL, &QPushButton::clicked, this, &TFHART::BSetLClick);
    connect(btnRunCommand, &QPushButton::clicked, this, &TFHART::btnRunCommandClick);
    // A value typed into a box that showed none makes its command available again.
    for (QLineEdit* box : NumberBoxes())
        connect(box, &QLineEdit::textChanged, this, &TFHART::UpdateValueButtons);
    // Burst mode, the status byte and the free command are service tools.
    if (IsServiceSwitch(arguments_)) {
        for (QWidget* tool : std::initializer_list<QWidget*> {chbBurst, GroupBox8, btnRunCommand})
            tool->setVisible(true);
        // Shown to be used: burst mode can be asked for before the first readout.
        chbBurst->setEnabled(true);
    }

    // F10 opens the menu bar, as it does on the desktops service engineers know.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("MenuKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, [this] { MainMenu1->setActiveAction(N1->menuAction()); });

    // The window sees keys before its controls.
    qApp->installEventFilter(this);

    LoopRunning = false;
    ClosePending = false;
    if (!settingsProblem.isEmpty())
        AddLogLine(1, settingsProblem + tr("; используются параметры по умолчанию."));
    if (const QString warning = portSettings_->LineWarning(); !warning.isEmpty())
        AddLogLine(1, warning);
    calTablePage_->UseCalTable(&session_.CalTable());
    connect(&session_, &DeviceSession::CatalogueLoaded, this, &TFHART::ShowCatalogue);
    connect(&session_, &DeviceSession::IdentityChanged, this, &TFHART::ShowIdentity);
    connect(&session_, &DeviceSession::StatusReceived, this, &TFHART::ShowDeviceStatus);
    connect(&session_, &DeviceSession::TablePointCountRead, this, &TFHART::ShowTablePointCount);
    connect(&session_, &DeviceSession::TablePointRead, this, &TFHART::ShowTablePoint);
    connect(&session_, &DeviceSession::TablePointWritten, this, [this](int index) { SetCalGridCurrentRow(index + 1); });
    // Once per successful read: the moment the trend takes the slots' values.
    connect(&session_, &DeviceSession::ReadoutUpdated, this, [this] {
        trend_->AddRead(QDateTime::currentDateTime(), ReadingsFromSlots(session_.Catalogue(), session_.Slots()));
    });
    LoadCatalogue(CatalogueFile(QStringLiteral("param.ini")));
    SetUpConnectionLabel();
    calTablePage_->SetCalibrIdle();
    PageControl1->setTabVisible(TablePage, false);
    ZeroAllowed = true;

    // The table page scrolls like the calibration page when the window is small.
    calTablePage_->setParent(nullptr);
    auto* tableScroll = new QScrollArea(TabSheet4);
    tableScroll->setObjectName(QStringLiteral("ScrollTabSheet4"));
    tableScroll->setFrameShape(QFrame::NoFrame);
    tableScroll->setWidgetResizable(true);
    tableScroll->setWidget(calTablePage_);
    VLayoutTabSheet4->addWidget(tableScroll);
    VLayoutTabSheet4->setContentsMargins(0, 0, 0, 0);
    AddUniversalPage();
    LogAfterPagesInTabOrder();

    FitToFont();
    ChooseStartSize();
}

void TFHART::LogAfterPagesInTabOrder()
{
    // The pages built by their own widgets join the tab order after the log; the log and the status
    // rows below them follow them.
    QWidget* lastOfPages = nullptr;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (PageControl1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            lastOfPages = w;
    if (!lastOfPages)
        return;
    setTabOrder(lastOfPages, RELog);
    setTabOrder(RELog, LVStatus);
}

void TFHART::FitToFont()
{
    const QStringList level {DecimalSample(-1234.5678, 4)};
    for (QLineEdit* box : {var1, var2, var3, var4, eLL, eLH, Elbp, Ehbp})
        FitLineEdit(box, level);
    // The units come from the catalogue, in its language whatever the interface's.
    for (QLineEdit* box : {ei1, ei2, ei3, ei4})
        FitLineEdit(box, {QStringLiteral("дюйм"), QStringLiteral("мА")});   // notr: catalogue units
    FitLineEdit(Edit1, {QStringLiteral("23:59:59.999")});
    for (QLineEdit* box : {EFixed, eCL, eCH})
        FitLineEdit(box, {DecimalSample(20.0, 4)});
    for (QComboBox* cb : {cb1, cb2, cb3, cb4})
        FitComboBox(cb);
    LVSummary->resizeColumnToContents(0);
    LVSummary->setColumnWidth(0, qMax(150, LVSummary->columnWidth(0)));
    FitListRows(LVStatus);
}

void TFHART::ChooseStartSize()
{
    resize(StartWidth, StartHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFHART::GrowToShowPages()
{
    // The pages scroll rather than push the window past a small screen; at the first showing the
    // window still grows to show a whole page when the screen has room for it.
    const QSize need = CalPageContent->sizeHint().expandedTo(calTablePage_->sizeHint());
    const QSize shown = PageControl1->currentWidget()->size();
    QSize size = this->size() + (need - shown).expandedTo(QSize(0, 0));
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const QSize frame = frameGeometry().size() - geometry().size();
        size = size.boundedTo(available.size() - frame).expandedTo(minimumSizeHint());
        if (size != this->size()) {
            resize(size);
            move(available.center() - rect().center());
        }
    } else if (size != this->size()) {
        resize(size);
    }
}

TrendPanel* TFHART::TrendPanelWidget() const
{
    return trend_->Panel();
}

void TFHART::UseRememberedPlace(bool saveOnClose)
{
    savePlace_ = saveOnClose;
    const WindowPlace place = ReadWindowPlace(SettingsFilePath());
    keptState_ = place.State;
    if (!place.Geometry.isEmpty() && restoreGeometry(place.Geometry)) {
        sizedToPages_ = true;   // the user's size, not the pages'
        KeepWindowInsideScreen(this);
    }
    // The trend's place waits in the main window until the trend is made.
    if (!place.State.isEmpty())
        restoreState(place.State);
}

void TFHART::SavePlace()
{
    WindowPlace place;
    place.Geometry = saveGeometry();
    place.State = trend_->Dock() ? saveState() : keptState_;
    QString error;
    if (!SaveWindowPlace(SettingsFilePath(), place, &error))
        QMessageBox::warning(this, tr("Закрытие программы"), tr("Положение окна не сохранено.\n") + error);
}

void TFHART::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        if (!sizedToPages_) {
            sizedToPages_ = true;
            GrowToShowPages();
        }
        KeepFrameOnScreen(this);
    }
}

TFHART::~TFHART()
{
    qApp->removeEventFilter(this);
    // A loop worker talks to this window and its port: it must be gone before they are.
    // The wait runs the event loop, where the worker's own deleteLater may free it: only the
    // QPointer says whether it is still there to delete.
    if (loopWorker_) {
        if (!loopWorker_->isFinished())
            loopWorker_->Abort();
        loopWorker_->WaitDispatching();
        delete loopWorker_.data();
    }
}

bool TFHART::IsServiceSwitch(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    QString first = arguments.at(1);
    int begin = 0;
    int end = first.size();
    while (begin < end && first.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && first.at(end - 1).unicode() <= 0x20)
        --end;
    return first.mid(begin, end - begin) == QLatin1String("-qk");
}

// ---- Exchanges -------------------------------------------------------------

void TFHART::LoopStopped()
{
    BRunStop->setText(tr("Запустить"));
    for (QComboBox* cb : {cb1, cb2, cb3, cb4})
        cb->setEnabled(true);
    chbBurst->setEnabled(true);
    for (QPushButton* button : CommandButtons())
        button->setEnabled(false);
    btnRunCommand->setEnabled(!ForeignDevice());   // command 182 is the family's
    SetDeviceActionsEnabled(true);
    ComSet->setEnabled(true);
    DeviceFound->setEnabled(true);
    SetActionImage(RunStop, 1);
    Edit1->setText(QStringLiteral("-"));
    calTablePage_->SetCalibrIdle();
    LoopRunning = false;
    LoopOperation = 0;
    LoopThread = nullptr;   // it frees itself as it ends
    if (ClosePending)
        close();
}

// ---- Window events ------------------------------------------------------------

QStringList TFHART::UnwrittenWork() const
{
    QStringList work;
    if (LoopRunning && LoopOperation == opCalibr)
        work << tr("калибровка не закончена");
    if (calTablePage_->TableEdited())
        work << tr("калибровочная таблица изменена");
    for (const ParamRow& row : ParamRows())
        if (row.Checked) {
            work << tr("отмеченные параметры не записаны");
            break;
        }
    return work;
}

void TFHART::FormCloseQuery(bool& canClose)
{
    if (!closeConfirmed_ && !ClosePending) {
        if (const QStringList work = UnwrittenWork(); !work.isEmpty()) {
            QMessageBox box(QMessageBox::Question, tr("Закрытие программы"),
                tr("Не записано в прибор: %1. Закрыть программу?").arg(work.join(QStringLiteral("; "))),
                QMessageBox::Yes | QMessageBox::No, this);
            box.button(QMessageBox::Yes)->setText(tr("Да"));
            box.button(QMessageBox::No)->setText(tr("Нет"));
            box.setDefaultButton(QMessageBox::No);
            if (box.exec() != QMessageBox::Yes) {
                canClose = false;
                return;
            }
            closeConfirmed_ = true;   // the close after the loop's end asks no more
        }
    }
    if (LoopRunning) {
        ClosePending = true;
        StartReadout();
        canClose = false;
    }
}

void TFHART::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose && savePlace_)
        SavePlace();
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TFHART::PageControl1Changing(bool& allowChange)
{
    if (LoopRunning && activePage_ == TablePage)
        allowChange = false;
}

void TFHART::PageControl1Change()
{
    if (LoopRunning && PageControl1->currentIndex() == TablePage)
        RequestLoopStop();
}

void TFHART::FormKeyDown(QKeyEvent* event)
{
    // Only the calibration run's loop: during the readout, Delete or Insert typed on another page
    // would wipe or overwrite the codes collected in the table.
    if (!LoopRunning || LoopOperation != opCalibr)
        return;
    // In an edit box or an open cell editor these keys type; they must not move rows or clear codes.
    QWidget* focus = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
        return;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus); spin && !spin->isReadOnly())
        return;
    if (auto* text = qobject_cast<QTextEdit*>(focus); text && !text->isReadOnly())
        return;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus); plain && !plain->isReadOnly())
        return;
    calTablePage_->RunKey(event->key());
}

// Key preview for the whole window and the key filter of the number boxes, in that order.
bool TFHART::eventFilter(QObject* watched, QEvent* event)
{
    // Every dialog of the window shows its whole title; after the dialog's own sizing on show.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched);
            dialog && dialog->isWindow() && dialog->parentWidget() && dialog->parentWidget()->window() == this)
            QTimer::singleShot(0, dialog, [dialog] { FitWindowTitle(dialog); });
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // A key travels up the parent chain; the window looks at it once, where it is first delivered.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : widget->window();
    if (widget != target || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    // A handler that opened a question may leave the focus on a parent the same key, unused by
    // its first receiver, travels to next.
    if (key == lastKey_ && key->timestamp() == lastKeyTime_ && lastKeyReceiver_ && widget != lastKeyReceiver_
        && widget->isAncestorOf(lastKeyReceiver_))
        return QMainWindow::eventFilter(watched, event);
    lastKey_ = key;
    lastKeyTime_ = key->timestamp();
    lastKeyReceiver_ = widget;

    FormKeyDown(key);
    if (auto* box = qobject_cast<QLineEdit*>(widget); box && NumberBoxes().contains(box)) {
        if (eLHKeyDown(box, key))
            return true;
        // Keys that type nothing (arrows, Delete, Home) are not filtered.
        const QString typed = key->text();
        if (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\b') && !eLHKeyPress(box, typed.at(0)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TFHART::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ApplicationEvents1Hint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFHART::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange && CalPageContent)
        FitToFont();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        for (int row = 0; row < LVStatus->count(); ++row)
            LVStatusCustomDrawItem(LVStatus->item(row));
    }
}

void TFHART::LVStatusCustomDrawItem(QListWidgetItem* item)
{
    const QPalette& palette = QApplication::palette(LVStatus);
    item->setBackground(Qt::white);
    item->setForeground(item->checkState() == Qt::Checked ? palette.color(QPalette::Active, QPalette::WindowText)
                                                          : palette.color(QPalette::Disabled, QPalette::Text));
}

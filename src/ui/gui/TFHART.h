#pragma once
// The program's one window: device summary, parameters, calibration, calibration table, event log.
#include "session/DeviceSession.h"
#include "ui/gui/ViewFields.h"
#include "ui_TFHART.h"
#include "worker/ExchangeObserver.h"
#include "worker/Operation.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLabel;
class QScrollArea;
class QListWidgetItem;
class QKeyEvent;
class TAboutBox;
class TFAccess;
class TFCommand;
class TFParam;
class TFWait;
class TFCom;
class PortLine;
class TComPort;
struct PortSettings;
class ParamPage;
class CalTablePage;
class UniversalPage;
class TrendPanel;
class TrendWindow;
class FindThread;
class clProperties;

// The window is the front end of the device session: it renders the session and the events and
// results of the exchanges it starts, and hands them its inputs as values.
class TFHART : public QMainWindow, public SessionFrontEnd, public Ui::TFHART {
    Q_OBJECT
public:
    // arguments: the command line; only the first argument after the program is looked at.
    explicit TFHART(const QStringList& arguments = QCoreApplication::arguments(), QWidget* parent = nullptr);
    ~TFHART() override;

    // Service switch: the first argument, blanks and control characters trimmed, exactly "-qk".
    static bool IsServiceSwitch(const QStringList& arguments);
    static QColor LogColour(int kind);
    static QString LogLineText(const QDateTime& when, const QString& text);

    // The front end of the session and of the exchanges.
    void AddLogLine(int kind, const QString& text) override;
    DeviceSession& Session() override { return session_; }
    void OperationEvent(const hart::ExchangeEvent& event, int kind, const QString& line) override;
    void RowDone(const hart::RowResult& row) override;
    void DeviceVariant(int deviceType, int softwareRevision) override;
    void Refresh(const RefreshHint& hint) override;
    void OperationFinished(const hart::OperationResult& result) override;
    void LineNotOpened() override;

    // LVSummary value cells, rows 0..13.
    void SetSummaryText(int row, const QString& text);
    QString SummaryText(int row) const;
    // LVStatus rows from the device status byte of the last reply.
    void SetStatusRow(int row, bool checked);
    void SetFieldText(Field field, const QString& text);
    QString FieldText(Field field) const;
    void SetBurstBit(int index, bool checked);
    clProperties& Catalogue() { return session_.Catalogue(); }
    void SelectDeviceVariant(int deviceType, int softwareRevision);
    // The device found is not of the family (manufacturer and type): the universal commands only.
    bool ForeignDevice() const;
    // The search's range (0..15, or 0..63 with WideScan checked) and how long it may take.
    int LastScanAddress() const;
    QString ScanDurationText() const;
    void RefreshParamPage();
    // The variable selectors' change handling: rewrites var1..var4 and ei1..ei4.
    void ComboBoxChange();
    OneShotInputs OneShotCommandInputs() const;
    QList<ParamRow> ParamRows() const;
    // The parameter page's checked rows as the values a write sends, in page order.
    QVector<WriteItem> WritePlan() const;
    void SetParamRowChecked(int row, bool checked);
    void SetCalGridRowCount(int rows);
    void SetCalGridCell(int row, int column, const QString& text);
    void SetCalGridCurrentRow(int row);
    // A loop on the window's port has ended and the port is closed.
    void LoopStopped();
    // The access change or free command the open dialog asks for.
    Command182 PendingCommand182(int32_t operation) const;
    // The loop command of calibration-page number `number`, with the numbers its boxes hold now.
    LoopCommand MakeLoopCommand(int number) const;
    // The command a button has asked for and no loop has taken yet (the running loop's, if any).
    LoopCommand TakePendingLoopCommand();

    // Loads a catalogue into the session; a file that does not load is said in the log.
    void LoadCatalogue(const QString& path);
    void FillParamPage();

    // Calibration page
    void StartReadout();   // BRunStopClick
    void QueueCommand(const QString& text, int number);
    // The buttons of a command that moves the loop current or the device ask first (QueueCommand
    // itself does not); a reversed range is refused.
    // False: nothing is sent.
    bool ConfirmLoopCommand(int number);
    // Shared key filter of eLH, eLL, eCH, eCL, EFixed, Elbp, Ehbp: true when `typed` may go in.
    static bool eLHKeyPress(const QLineEdit* box, QChar typed);
    // Paste and copy keys of the same boxes; true when the key was one of them and is done.
    bool eLHKeyDown(QLineEdit* box, const QKeyEvent* event);

    // Action handlers
    void DeviceFoundExecute();
    // "Найти все устройства": every address of the search's range, the list of the devices that
    // answered, then the one the user picks is read as a search reads the first.
    void FindAllExecute();
    void DownloadExecute();
    void UploadExecute();
    void RunStopExecute();
    void ComSetExecute();
    // Lists the devices behind the I/O system at polling address 0 and lets the user choose one:
    // every later exchange goes to it through command 77 (or, with the first entry, to the line).
    void SubDevicesExecute();
    void AboutExecute();
    void ActClearExecute();
    void ModeChangeExecute();
    void ApplicationEvents1Hint(const QString& hint);
    void SaveLogExecute();
    // The log as UTF-8 text, one line per entry with its date; false with the reason when not written.
    bool SaveLog(const QString& fileName, QString* error = nullptr) const;

    // Image index of an action in the window's image list.
    void SetActionImage(QAction* action, int index);
    static int ActionImage(const QAction* action);

    // Page widgets on TabSheet2 and TabSheet4.
    ParamPage* ParamPageWidget() const { return paramPage_; }
    CalTablePage* CalTablePageWidget() const { return calTablePage_; }
    // The page "Универсальные параметры", shown for every device (TFHARTUniversal.cpp). Its tab
    // is there from the start; the page itself is built when first shown or asked for here.
    UniversalPage* UniversalPageWidget();
    // The readout's trend, in a dock of the window made when first opened.
    TrendWindow* Trend() const { return trend_; }
    // Null until the trend is first opened.
    TrendPanel* TrendPanelWidget() const;

    // The dialogs the start-up code creates after the window; each is created on first use when not set.
    struct Forms {
        TFParam* Param = nullptr;
        TFWait* Wait = nullptr;
        TFCom* Com = nullptr;
        TAboutBox* About = nullptr;
        TFAccess* Access = nullptr;
        TFCommand* Command = nullptr;
    };
    void SetForms(const Forms& forms);
    TFWait* Wait();

    // The port of the readout and the calibration run ("ComPort", settings from the settings file).
    TComPort& ComPort() { return *comPort_; }
    // The port settings, read from the settings file once; the port dialog edits them, and both
    // exchange ports (the window's and the progress dialog's) take them from here.
    const std::shared_ptr<PortSettings>& SharedPortSettings() const { return portSettings_; }
    // Both exchange ports on `path` (the demo's simulated line).
    void UsePortPath(const QString& path);
    // Takes the window's and the trend's place from the settings file, kept inside the screen;
    // with `saveOnClose` they are written back there when the window closes.
    void UseRememberedPlace(bool saveOnClose);

    bool LoopRunning = false;
    bool ClosePending = false;
    bool ZeroAllowed = true;
    // "Опрашивать адреса 0–63": the search polls the addresses of revisions 6 and 7 too.
    QAction* WideScan = nullptr;
    QAction* FindAll = nullptr;
    // The polling address of the device picked from the list, for this run of the program; -1 none.
    int ChosenPollingAddress = -1;
    // The address the device the window talks to answers at (its command 7), else the one chosen, else 0.
    int RememberedPollingAddress() const;
    // The status bar's line: the port and whether the device on it answers, or that it does not open.
    enum class LineState { Unknown, Answering, Silent, NotOpening };
    QLabel* ConnectionLabel = nullptr;
    LineState CurrentLineState() const { return lineState_; }
    QString ConnectionText() const;
    QAction* SubDevices = nullptr;   // "Подключение": the devices behind an I/O system, one chosen
    FindThread* LoopThread = nullptr;   // valid only while LoopRunning
    int32_t LoopOperation = 0;   // opRunStop or opCalibr while LoopRunning
    // The last one-shot exchange's result (the progress dialog's), for what follows it.
    hart::OperationResult LastResult;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int TablePage = 3;   // index of the calibration-table tab
    static constexpr int DeviceStatusRows = 5;
    static constexpr int SummaryRows = 14;

    // The status rows follow each reply's device status.
    void ShowDeviceStatus();
    // The table grid follows a table read and write.
    void ShowTablePointCount(int count);
    void ShowTablePoint(int index);
    // Selectors and parameter page follow the catalogue the session has just loaded.
    void ShowCatalogue();
    // Summary rows from the session's identity.
    void ShowIdentity();
    void FormCloseQuery(bool& canClose);
    void FormKeyDown(QKeyEvent* event);
    void PageControl1Changing(bool& allowChange);
    void PageControl1Change();
    void LVStatusCustomDrawItem(QListWidgetItem* item);
    // Offers the devices an I/O system listed (itself first) and routes the window's exchanges to
    // the one chosen (TFHARTSubDevices.cpp); false when none was chosen. `searchFollows`: the
    // search of the chosen device starts at once.
    bool ChooseSubDevice(const QVector<hart::ip::SubDevice>& rows, bool searchFollows);

    void BSet4bpClick();
    void BSet20Click();
    void BSet4Click();
    void Button38Click();
    void Button40Click();
    void Button42Click();
    void Button43Click();
    void BSetCur4Click();
    void BSetCur20Click();
    void Button83Click();
    void Button400Click();
    void BSetHClick();
    void BSetLClick();
    void btnRunCommandClick();

    void SetUpConnectionLabel();
    void SetLineState(LineState state);
    // An event that says the device did not answer.
    void NoteLineEvent(const hart::ExchangeEvent& event);
    // The user chose another port: no device is chosen on it yet.
    void LinePortChanged();
    LineState lineState_ = LineState::Unknown;

    void FitToFont();
    void ChooseStartSize();
    void GrowToShowPages();
    void SetUpLogMenu();

    FindThread* StartLoop(int operation, int pendingCommand);
    void SetLoopRunning();
    void SetReadoutRunning(bool burstRequested);
    void SetDeviceActionsEnabled(bool enabled);
    void RequestLoopStop();

    QList<QPushButton*> CommandButtons() const;
    // After the readout's first read was refused, a command whose boxes show no value ("-") is
    // off until the user gives one: the loop would end on a number that is not one.
    void UpdateValueButtons();
    bool firstPassOver_ = false;   // the first read has been refused: the values are unknown
    // Unwritten work the window would lose on closing, named for the question; empty when none.
    QStringList UnwrittenWork() const;
    bool closeConfirmed_ = false;
    QList<QLineEdit*> NumberBoxes() const;
    QWidget* FieldWidget(Field field) const;

    std::shared_ptr<PortSettings> portSettings_;
    std::unique_ptr<TComPort> comPort_;
    std::unique_ptr<PortLine> loopLine_;   // comPort_, or the HART-IP server its setting names
    // The shared settings onto the exchange ports and the port dialog.
    void SharePortSettings();
    QPointer<FindThread> loopWorker_;   // until it has freed itself, which may be after LoopStopped
    // A command asked for while no loop runs: the next loop's first, unless it starts with its own.
    LoopCommand pendingLoopCommand_;
    DeviceSession session_;
    QStringList arguments_;
    ParamPage* paramPage_ = nullptr;
    Forms forms_;   // Param stays null: the parameter page holds its dialog
    CalTablePage* calTablePage_ = nullptr;
    TrendWindow* trend_ = nullptr;
    bool savePlace_ = false;
    QByteArray keptState_;   // the docks' place as read, kept when the trend was not opened
    void SavePlace();
    UniversalPage* universalPage_ = nullptr;
    void AddUniversalPage();
    QScrollArea* universalScroll_ = nullptr;   // the tab the page is built into
    // Tab reaches the log and the status rows after every widget of the pages, those built later too.
    void LogAfterPagesInTabOrder();
    // WideScan from and to the settings file (TFHARTSearch.cpp).
    void LoadWideScan();
    void StoreWideScan();
    int activePage_ = 0;
    bool pageGuard_ = false;
    bool sizedToPages_ = false;   // or to the remembered place
    bool shownOnce_ = false;
    const QKeyEvent* lastKey_ = nullptr;   // the key press the window has already looked at
    quint64 lastKeyTime_ = 0;
    QPointer<QWidget> lastKeyReceiver_;
};

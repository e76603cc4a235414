#include "link/gui/TFCom.h"

#include "catalogue/IniFile.h"
#include "hartip/HartIpAddress.h"
#include "hartip/HartIpReplyWait.h"
#include "link/ModemLineSettings.h"
#include "link/PortDiagnosis.h"
#include "link/SerialPortList.h"
#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "ui_TFCom.h"
#include "worker/LinePoll.h"
#include "worker/Timing.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

namespace {
const int DeviceRole = Qt::UserRole + 1;   // the node behind an entry, "/dev/ttyUSB0"
}

TFCom::TFCom(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFCom>())
    , comPort_(std::make_unique<TComPort>(QStringLiteral("ComPort")))
    , watcher_(new QFileSystemWatcher(this))
    , settle_(new QTimer(this))
{
    ui->setupUi(this);
    settle_->setSingleShot(true);
    settle_->setInterval(300);
    connect(settle_, &QTimer::timeout, this, &TFCom::btnRefreshClick);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(ui->btnRefresh, &QPushButton::clicked, this, &TFCom::btnRefreshClick);
    connect(ui->btnCheckPort, &QPushButton::clicked, this, &TFCom::btnCheckPortClick);
    connect(ui->HartIpBox, &QGroupBox::toggled, this, &TFCom::ShowLineKind);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ОК"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &TFCom::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &TFCom::reject);
    ShowLineKind();
    FillPortList();
    ui->ComComboBox1->setCurrentIndex(ui->ComComboBox1->count() ? 0 : -1);
    WatchPortFolders();
}

TFCom::~TFCom() = default;

void TFCom::SetSystemEnvironment(const DiagnosisEnvironment& environment)
{
    environment_ = environment;
    btnRefreshClick();
    WatchPortFolders();
}

void TFCom::ShowLineKind()
{
    // Over HART-IP the serial port and its modem lines are not used.
    const bool serial = !ui->HartIpBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> {
             ui->ComComboBox1, ui->cbDtr, ui->cbRts, ui->LDtr, ui->LRts, ui->btnRefresh, ui->btnCheckPort})
        w->setEnabled(serial);
}

void TFCom::WatchPortFolders()
{
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    // /dev/serial/by-id exists only while an adapter is plugged in; /dev tells when it comes.
    for (const char* folder : {"/dev/serial/by-id", "/dev/serial", "/dev"}) {
        const QString path = hart::ports::Under(environment_.Root, QLatin1String(folder));
        if (QFileInfo(path).isDir())
            watcher_->addPath(path);
    }
}

void TFCom::FillPortList()
{
    QComboBox* list = ui->ComComboBox1;
    list->clear();
    for (const SerialPortEntry& port : hart::ports::List(environment_.Root)) {
        list->addItem(port.Label, port.Path);
        list->setItemData(list->count() - 1, port.Device, DeviceRole);
        list->setItemData(list->count() - 1,
            port.Driver.isEmpty() ? port.Device : port.Device + QStringLiteral(", ") + port.Driver, Qt::ToolTipRole);
    }
    for (const QString& extra : extraPorts_)
        if (list->findData(extra) < 0)
            list->addItem(extra, extra);
}

QString TFCom::SelectedPath() const
{
    const QComboBox* list = ui->ComComboBox1;
    const QString text = list->currentText();
    // An entry as the list shows it stands for its path; any other text is a path typed.
    if (list->currentIndex() >= 0 && text == list->itemText(list->currentIndex()))
        return list->currentData().toString();
    if (const int index = list->findText(text); index >= 0)
        return list->itemData(index).toString();
    return text.trimmed();
}

bool TFCom::Typed(const QString& path) const
{
    return !path.isEmpty() && ui->ComComboBox1->findData(path) < 0;
}

void TFCom::ShowFindings(const QString& text, bool good)
{
    ui->LFindings->setText(text);
    ui->LFindings->setStyleSheet(good ? QString() : QStringLiteral("color: red"));
    // Several lines of reasons need room: the dialog grows to hold them rather than squeezing the
    // fields above (the label's height follows its width, which the layout's minimum misses).
    if (isVisible()) {
        layout()->activate();
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > height())
            resize(width(), needed);
    }
}

void TFCom::btnRefreshClick()
{
    QComboBox* list = ui->ComComboBox1;
    const QString selected = SelectedPath();
    const bool typed = Typed(selected);
    FillPortList();
    const int index = list->findData(selected);
    if (index >= 0) {
        list->setCurrentIndex(index);
    } else if (typed) {
        // What the user typed stays while adapters come and go.
        list->setCurrentIndex(-1);
        list->setEditText(selected);
    } else {
        list->setCurrentIndex(list->count() ? 0 : -1);
    }
    WatchPortFolders();
}

void TFCom::btnCheckPortClick()
{
    const QString path = SelectedPath();
    PortDiagnosis diagnosis = DiagnosePort(path, comPort_->Settings(), environment_);
    if (!diagnosis.Usable())
        warnedPath_ = path;
    // A port the system lets us use is opened and asked once: a bare port is not a working line.
    if (diagnosis.Usable() && !path.isEmpty()) {
        diagnosis.Findings.erase(std::remove_if(diagnosis.Findings.begin(), diagnosis.Findings.end(),
                                     [](const PortFinding& f) { return f.Severity == PortFinding::Level::Good; }),
            diagnosis.Findings.end());
        ui->LFindings->setText(tr("Проверяется порт %1...").arg(path));
        ui->btnCheckPort->setEnabled(false);
        const LinePollResult poll = PollLine(comPort_->Settings(), path, pollingAddress_);
        ui->btnCheckPort->setEnabled(true);
        diagnosis.Findings = LinePollFindings(poll, path, pollingAddress_) + diagnosis.Findings;
    }
    ShowFindings(diagnosis.Text(), diagnosis.Usable());
}

void TFCom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFCom::FormShow()
{
    if (shared_) {
        comPort_->UseSettings(*shared_);
    } else {
        comPort_->LoadSettings(SettingsFilePath());
        LoadModemLines(IniFile(SettingsFilePath()), *comPort_);
    }
    // DTR handshake does not exist on Linux; the list offers what the port can do.
    ui->cbDtr->setCurrentIndex(comPort_->FlowControl.Dtr == TComPort::DtrControl::Enable ? 1 : 0);
    ui->cbRts->setCurrentIndex(int(comPort_->FlowControl.Rts));
    if (!demoPort_.isEmpty())
        comPort_->Port = demoPort_;
    ShowFindings(QString(), true);
    replacementNote_.clear();
    warnedPath_.clear();
    // Nothing typed at an earlier showing stays: the field starts from the remembered port.
    ui->ComComboBox1->setCurrentIndex(-1);
    ui->ComComboBox1->setCurrentIndex(ui->ComComboBox1->count() ? 0 : -1);
    const auto server = hart::ip::IsHartIpPort(comPort_->Port) ? hart::ip::ParseAddress(comPort_->Port) : std::nullopt;
    ui->HartIpBox->setChecked(hart::ip::IsHartIpPort(comPort_->Port));
    // The wait the settings name, or the program's when they name none.
    ui->seReplyWait->setRange(hart::ip::MinReplyWaitMs, hart::ip::MaxReplyWaitMs);
    ui->seReplyWait->setValue(
        comPort_->HartIpReplyWaitMs > 0 ? comPort_->HartIpReplyWaitMs : hart::timing::ReplyWaitMs());
    if (server) {
        ui->eHost->setText(server->Host);
        ui->sePort->setValue(server->Port);
        ui->cbProtocol->setCurrentIndex(server->Tcp ? 1 : 0);
    }
    if (ui->HartIpBox->isChecked()) {
        missingPort_.clear();
        if (!server) {
            ShowFindings(tr("Запомненный адрес HART-IP %1 неверен.").arg(comPort_->Port), false);
        }
        return;
    }
    const QString remembered = TComPort::DevicePath(comPort_->Port);
    missingPort_ = SelectPort(remembered) ? QString() : remembered;
    // "ОК" stores the port that is selected; the user sees before that it is not the remembered one.
    if (!missingPort_.isEmpty()) {
        ui->ComComboBox1->setCurrentIndex(ui->ComComboBox1->count() ? 0 : -1);
        ShowFindings(tr("Запомненный порт %1 не найден.").arg(missingPort_), false);
    }
}

void TFCom::SetDemoPort(const QString& path)
{
    demoPort_ = path;
    comPort_->Port = path;
}

bool TFCom::SelectPort(const QString& path)
{
    QComboBox* list = ui->ComComboBox1;
    for (int i = extraPorts_.size() - 1; i >= 0; --i) {
        if (extraPorts_[i] != path && !QFileInfo::exists(hart::ports::Under(environment_.Root, extraPorts_[i]))) {
            list->removeItem(list->findData(extraPorts_[i]));
            extraPorts_.removeAt(i);
        }
    }
    if (path.isEmpty())
        return true;   // nothing was remembered, so nothing is missing
    int index = list->findData(path);
    if (index < 0) {
        // A port remembered by its node while the list names it by its by-id link.
        const QString device = hart::ports::ResolveDevice(environment_.Root, path);
        for (int i = 0; i < list->count() && index < 0; ++i)
            if (list->itemData(i, DeviceRole).toString() == device)
                index = i;
    }
    if (index < 0 && QFileInfo::exists(hart::ports::Under(environment_.Root, path))) {
        // A pseudo-terminal or another node that is not enumerated, yet the user chose it.
        list->addItem(path, path);
        index = list->count() - 1;
        extraPorts_.append(path);
    }
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

void TFCom::accept()
{
    const QString path = SelectedPath();
    if (!ui->HartIpBox->isChecked() && Typed(path) && path != warnedPath_) {
        const PortDiagnosis diagnosis = DiagnosePort(path, comPort_->Settings(), environment_);
        if (!diagnosis.Usable()) {
            warnedPath_ = path;
            ShowFindings(diagnosis.Text() + QLatin1Char('\n')
                    + tr("Чтобы все же сохранить порт %1, нажмите «ОК» еще раз.").arg(path),
                false);
            return;
        }
    }
    QDialog::accept();
}

void TFCom::done(int result)
{
    // Only "ОК" stores; a dialog left otherwise changes nothing.
    if (result == QDialog::Accepted)
        StoreChoice();
    QDialog::done(result);
}

void TFCom::StoreChoice()
{
    if (ui->HartIpBox->isChecked()) {
        hart::ip::Address server;
        server.Host = ui->eHost->text().trimmed();
        server.Port = ui->sePort->value();
        server.Tcp = ui->cbProtocol->currentIndex() == 1;
        comPort_->Port = server.Text();
        // The program's wait left as it is stays the program's: a later change of it reaches
        // this port too.
        const int wait = ui->seReplyWait->value();
        if (comPort_->HartIpReplyWaitMs > 0 || wait != hart::timing::ReplyWaitMs())
            comPort_->HartIpReplyWaitMs = wait;
    } else {
        comPort_->Port = SelectedPath();
    }
    if (!missingPort_.isEmpty() && comPort_->Port != missingPort_)
        replacementNote_ = comPort_->Port.isEmpty()
            ? tr("Запомненный порт %1 не найден; порт не выбран.").arg(missingPort_)
            : tr("Запомненный порт %1 не найден; сохранен порт %2.").arg(missingPort_, comPort_->Port);
    comPort_->FlowControl.Dtr
        = ui->cbDtr->currentIndex() == 1 ? TComPort::DtrControl::Enable : TComPort::DtrControl::Disable;
    // Handshake needs CTS as well, which the "Hardware" flow-control preset sets.
    comPort_->FlowControl.Rts = TComPort::RtsControl(ui->cbRts->currentIndex());
    comPort_->FlowControl.OutCtsFlow = comPort_->FlowControl.Rts == TComPort::RtsControl::Handshake;
    if (shared_)
        *shared_ = comPort_->Settings();
    if (!demoPort_.isEmpty())
        return;
    try {
        comPort_->StoreSettings(SettingsFilePath());
        IniFile ini(SettingsFilePath());
        StoreModemLines(ini, *comPort_);
        ini.Save();
    } catch (const FileSaveError& e) {
        QMessageBox::critical(
            this, QApplication::applicationDisplayName(), tr("Настройки порта не сохранены.\n") + e.Text());
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(),
            tr("Настройки порта не сохранены.\n") + QString::fromUtf8(e.what()));
    }
}

#include "LinkStoredSettings.h"
#include "PtyPair.h"
#include "SysTree.h"

#include "GuiWindow.h"

#include "catalogue/IniFile.h"
#include "link/PortSettings.h"
#include "link/TComPort.h"
#include "link/gui/TFCom.h"
#include "platform/AppPaths.h"
#include "ui/gui/TFHART.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"
#include "SimulatorStart.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using linktest::Absent;
using linktest::CompareStoredKeys;

class TestTFCom : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void unlistedPortThatExistsIsOffered();
    void vanishedPortIsNotShown();
    void firstStoreMakesTheConfigFolder();
    void adaptersListedByNameAndStoredById();
    void replacedPortIsNamed_data();
    void replacedPortIsNamed();
    void listFollowsAdaptersPluggedInAndOut();
    void modemLinesChosenAndStored();
    void windowSharesOneReadOfTheSettings();
    void checkExplainsBusyAndForbiddenPorts_data();
    void checkExplainsBusyAndForbiddenPorts();
    void checkAsksTheLine_data();
    void checkAsksTheLine();
    void hartIpServerChosenAndRemembered();
    void leavingWithoutOkChangesNothing_data();
    void leavingWithoutOkChangesNothing();
    void typedPortIsCheckedAndStored_data();
    void typedPortIsCheckedAndStored();
    void windowKeepsItsPortWhenTheDialogIsLeft();

private:
    void writeSettings(const QByteArray& text);
    QString storedPort() const { return IniFile(SettingsFilePath()).ReadString("ComPort", "Port", "absent"); }
    QByteArray settingsBytes() const
    {
        QFile f(SettingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestTFCom::init()
{
    // A settings file of the test's own, not the build's.
    dir_ = std::make_unique<QTemporaryDir>();
    SetSettingsFileOverride(dir_->filePath(QStringLiteral("data/settings.ini")));
    QVERIFY(QDir(dir_->path()).mkdir("data"));
}

void TestTFCom::cleanup()
{
    SetSettingsFileOverride(QString());
    dir_.reset();
}

void TestTFCom::writeSettings(const QByteArray& text)
{
    QFile f(SettingsFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TestTFCom::form()
{
    TFCom form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Настройка COM-порта"));
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    QVERIFY(list);
    QVERIFY(list->isEditable());   // a port that is not listed can be typed
    // Each entry names a device node; what is stored is the entry's path.
    for (int i = 0; i < list->count(); ++i)
        QVERIFY(list->itemData(i).toString().startsWith("/dev/"));
    QCOMPARE(form.findChild<QPushButton*>("btnRefresh")->text(), QStringLiteral("Обновить"));
    QCOMPARE(form.findChild<QPushButton*>("btnCheckPort")->text(), QStringLiteral("Проверить порт"));
    auto* buttons = form.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("ОК"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

void TestTFCom::unlistedPortThatExistsIsOffered()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    writeSettings("[Other]\nKey=kept\n[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nBaudRate=19200\nParity=even\n");
    TFCom form;
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    QCOMPARE(list->currentText(), pty.path);
    form.accept();
    QCOMPARE(storedPort(), pty.path);
    CompareStoredKeys(SettingsFilePath(), "Other", {{"Key", "kept"}});
    // What was read is written back as read.
    CompareStoredKeys(SettingsFilePath(), "ComPort",
        {{"BaudRate", "19200"}, {"Parity", "Even"}, {"StopBits", "1"}, {"DataBits", "8"}, {"FlowControl", "None"}});
}

void TestTFCom::vanishedPortIsNotShown()
{
    writeSettings("[ComPort]\nPort=/dev/hart-unplugged-modem\n");
    TFCom form;
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    QCOMPARE(list->findText("/dev/hart-unplugged-modem"), -1);
    const QString shown = list->count() ? list->itemData(0).toString() : QString();
    QCOMPARE(list->currentData().toString(), shown);
    form.accept();
    QCOMPARE(storedPort(), shown);
}

void TestTFCom::firstStoreMakesTheConfigFolder()
{
    // An installed program's first run: ~/.config/hartconf does not exist yet.
    PtyPair pty;
    QVERIFY(pty.ok());
    SetSettingsFileOverride(dir_->filePath(QStringLiteral("config/hartconf/settings.ini")));
    TFCom form;
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    list->addItem(pty.path, pty.path);
    list->setCurrentIndex(list->count() - 1);
    form.accept();
    QCOMPARE(storedPort(), pty.path);
}

namespace {
const char* const FtdiLink = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

// An FTDI adapter as ttyUSB0 with the by-id link udev makes for it; `line` plays its serial line.
void PlugFtdiAdapter(const SysTree& t, const QString& line)
{
    t.usbAdapter("ttyUSB0", "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI", line);
    t.link("../../ttyUSB0", FtdiLink);
}

DiagnosisEnvironment Environment(const SysTree& tree)
{
    DiagnosisEnvironment env = DiagnosisEnvironment::Current();
    env.Root = tree.root();
    env.ProbeLine = false;
    return env;
}
}   // namespace

void TestTFCom::adaptersListedByNameAndStoredById()
{
    PtyPair pty;
    SysTree t;
    PlugFtdiAdapter(t, pty.path);
    // Remembered by its node from an older run: the by-id entry of the same adapter is chosen.
    writeSettings("[ComPort]\nPort=/dev/ttyUSB0\n");
    TFCom form;
    form.SetSystemEnvironment(Environment(t));
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentText(), QStringLiteral("FTDI FT232R USB UART (A50285BI) — /dev/ttyUSB0"));
    form.accept();
    QCOMPARE(storedPort(), QString::fromLatin1(FtdiLink));
}

void TestTFCom::replacedPortIsNamed_data()
{
    QTest::addColumn<QByteArray>("remembered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    QTest::newRow("plugged in") << QByteArray("/dev/ttyUSB0") << QString() << QString();
    QTest::newRow("unplugged") << QByteArray("/dev/ttyUSB5")
                               << QStringLiteral("Запомненный порт /dev/ttyUSB5 не найден.")
                               << QStringLiteral("Запомненный порт /dev/ttyUSB5 не найден; сохранен порт %1.")
                                      .arg(QString::fromLatin1(FtdiLink));
}

void TestTFCom::replacedPortIsNamed()
{
    QFETCH(QByteArray, remembered);
    PtyPair pty;
    SysTree t;
    PlugFtdiAdapter(t, pty.path);
    writeSettings("[ComPort]\nPort=" + remembered + "\n");
    TFCom form;
    form.SetSystemEnvironment(Environment(t));
    form.show();
    // Said before "ОК" stores the port that is selected instead.
    QTEST(form.findChild<QLabel*>("LFindings")->text(), "shown");
    QTest::mouseClick(form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(storedPort(), QString::fromLatin1(FtdiLink));
    QTEST(form.PortReplacementNote(), "note");
}

void TestTFCom::listFollowsAdaptersPluggedInAndOut()
{
    PtyPair a, b;
    SysTree t;
    PlugFtdiAdapter(t, a.path);
    TFCom form;
    form.SetSystemEnvironment(Environment(t));
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    QCOMPARE(list->count(), 1);
    // A second adapter: udev adds its node and its by-id link, and the list follows unasked.
    t.link(b.path, "/dev/ttyACM0");
    QDir().mkpath(t.path("/sys/devices/acm/tty/ttyACM0"));
    t.link(t.path("/sys/devices/acm"), "/sys/devices/acm/tty/ttyACM0/device");
    t.link(t.path("/sys/devices/acm/tty/ttyACM0"), "/sys/class/tty/ttyACM0");
    t.link("../../ttyACM0", "/dev/serial/by-id/usb-Modem_0001-if00");
    QTRY_COMPARE(list->count(), 2);
    QCOMPARE(list->currentData().toString(), QString::fromLatin1(FtdiLink));   // the choice stays
    // Unplugged: the link goes, and "Обновить" shows it at once.
    QVERIFY(QFile::remove(t.path(FtdiLink)));
    QVERIFY(QFile::remove(t.path("/dev/ttyUSB0")));
    QTest::mouseClick(form.findChild<QPushButton*>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentData().toString(), QStringLiteral("/dev/serial/by-id/usb-Modem_0001-if00"));
    form.close();
}

void TestTFCom::modemLinesChosenAndStored()
{
    PtyPair pty;
    writeSettings("[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nFlowControl=None\n");
    {
        TFCom form;
        form.show();
        auto* dtr = form.findChild<QComboBox*>("cbDtr");
        auto* rts = form.findChild<QComboBox*>("cbRts");
        QCOMPARE(dtr->currentText(), QStringLiteral("Выключена"));
        QCOMPARE(rts->currentText(), QStringLiteral("Выключена"));
        form.accept();
        // Lines left off add nothing to the file.
        CompareStoredKeys(SettingsFilePath(), "ComPort", {{"RTS", Absent}});
        form.show();
        dtr->setCurrentIndex(dtr->findText(QStringLiteral("Включена")));
        rts->setCurrentIndex(rts->findText(QStringLiteral("Включена на время передачи")));
        form.accept();
    }
    CompareStoredKeys(SettingsFilePath(), "ComPort", {{"DTR", "Enable"}, {"RTS", "Toggle"}, {"FlowControl", "Custom"}});
    TFCom again;
    again.show();
    QCOMPARE(again.findChild<QComboBox*>("cbRts")->currentText(), QStringLiteral("Включена на время передачи"));
    QCOMPARE(again.ComPort().FlowControl.Rts, TComPort::RtsControl::Toggle);
    QCOMPARE(again.ComPort().FlowControl.Dtr, TComPort::DtrControl::Enable);
    again.close();
}

void TestTFCom::windowSharesOneReadOfTheSettings()
{
    PtyPair pty;
    writeSettings("[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nFlowControl=None\nRTS=Enable\n");
    TFHART w;
    for (TComPort* port : {&w.ComPort(), &w.Wait()->ComPort()}) {
        QCOMPARE(port->Port, pty.path);
        QCOMPARE(port->FlowControl.Rts, TComPort::RtsControl::Enable);
    }
    // Read once: the port dialog edits what the window read, not what the file says by now.
    writeSettings("[ComPort]\nPort=/dev/hart-elsewhere\n");
    QComboBox* offered = nullptr;
    QString shown;
    QTimer::singleShot(0, &w, [&] {
        auto* form = w.findChild<TFCom*>();
        QVERIFY(form && form->isVisible());
        offered = form->findChild<QComboBox*>("ComComboBox1");
        shown = offered->currentData().toString();
        auto* rts = form->findChild<QComboBox*>("cbRts");
        rts->setCurrentIndex(rts->findText(QStringLiteral("Выключена")));
        form->accept();
    });
    w.ComSetExecute();
    QCOMPARE(shown, pty.path);
    // The choice reaches both exchange ports at once and the file.
    for (TComPort* port : {&w.ComPort(), &w.Wait()->ComPort()}) {
        QCOMPARE(port->Port, pty.path);
        QCOMPARE(port->FlowControl.Rts, TComPort::RtsControl::Disable);
    }
    QCOMPARE(storedPort(), pty.path);
}

void TestTFCom::checkExplainsBusyAndForbiddenPorts_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("expected");
    QTest::newRow("busy")
        << true
        << QStringLiteral("занят службой ModemManager (PID 812). Остановите ее: «sudo systemctl stop ModemManager»");
    QTest::newRow("no permission")
        << false
        << QStringLiteral(
               "не входит в группу dialout. Выполните «sudo usermod -aG dialout hart» и войдите в систему заново.");
}

void TestTFCom::checkExplainsBusyAndForbiddenPorts()
{
    QFETCH(bool, busy);
    QFETCH(QString, expected);
    PtyPair pty;
    SysTree t;
    PlugFtdiAdapter(t, pty.path);
    DiagnosisEnvironment env = Environment(t);
    if (busy) {
        t.write("/proc/812/comm", "ModemManager\n");
        t.link("/dev/ttyUSB0", "/proc/812/fd/9");
    } else {
        const QByteArray node = QFile::encodeName(pty.path);
        QCOMPARE(::chmod(node.constData(), 0660), 0);
        struct stat st;
        QCOMPARE(::stat(node.constData(), &st), 0);
        // Root's ptys may belong to group root, which nobody should be told to join.
        if (st.st_gid == 0 && geteuid() == 0) {
            QCOMPARE(::chown(node.constData(), uid_t(-1), 20), 0);
            st.st_gid = 20;
        }
        t.write("/etc/group", "dialout:x:" + QByteArray::number(st.st_gid) + ":\n");
        // Judged for a plain user, so it holds when the suite runs as root.
        env.Uid = st.st_uid + 1000;
        env.Groups = {gid_t(st.st_gid + 1000)};
        env.UserName = "hart";
        if (st.st_gid == 0)
            QSKIP("the pseudo-terminal belongs to group root here; the finding is covered by test_doctor");
    }
    TFCom form;
    form.SetSystemEnvironment(env);
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("btnCheckPort"), Qt::LeftButton);
    const QString shown = form.findChild<QLabel*>("LFindings")->text();
    QVERIFY2(shown.contains(expected), qPrintable(shown));
    form.close();
}

void TestTFCom::checkAsksTheLine_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare port")
        << false << 0
        << QStringLiteral(
               "По адресу 0 ничего не ответило: проверьте подключение модема, питание петли и адрес прибора.");
    QTest::newRow("gauge at 0") << true << 0
                                << QStringLiteral(
                                       "По адресу 0 отвечает устройство: тэг LT-101, производитель 230, тип 10.");
    // The device the window talks to is asked, not the first of the loop.
    QTest::newRow("gauge at 0, address 2 remembered")
        << true << 2
        << QStringLiteral(
               "По адресу 2 ничего не ответило: проверьте подключение модема, питание петли и адрес прибора.");
}

void TestTFCom::checkAsksTheLine()
{
    QFETCH(bool, device);
    QFETCH(int, address);
    QFETCH(QString, expected);
    hart::timing::Values quick;
    quick.RequestPauseMs = 1;
    quick.ReplyWaitMs = 300;
    hart::timing::OverrideForTests(quick);
    PtyPair pty;
    QVERIFY(pty.ok());
    std::unique_ptr<hartsim::Simulator> sim;
    if (device) {
        sim = StartFastSimulator();
        QVERIFY(sim);
    }
    const QString path = device ? QString::fromStdString(sim->SlavePath()) : pty.path;
    writeSettings("[ComPort]\nPort=" + path.toLocal8Bit() + "\n");
    TFCom form;
    form.SetPollingAddress(address);
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("btnCheckPort"), Qt::LeftButton);
    const QStringList shown = form.findChild<QLabel*>("LFindings")->text().split(QLatin1Char('\n'));
    QVERIFY2(shown.size() >= 2, qPrintable(shown.join(QLatin1Char('\n'))));
    QCOMPARE(shown[0], QStringLiteral("Порт %1 открывается.").arg(path));
    QCOMPARE(shown[1], expected);
    QVERIFY2(!shown.join(QLatin1Char(' ')).contains(QStringLiteral("готов к работе")), qPrintable(shown.join('\n')));
    if (sim) {
        int polls = 0;
        for (const hartsim::TraceEntry& e : sim->Trace())
            polls += !e.out && e.kind == "request" && e.command == 0;
        QCOMPARE(polls, 1);   // one command-0 request, not the four attempts of an exchange
    }
    form.close();
}

void TestTFCom::hartIpServerChosenAndRemembered()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    writeSettings("[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nBaudRate=1200\n");
    {
        TFCom form;
        form.show();
        auto* box = form.findChild<QGroupBox*>("HartIpBox");
        QVERIFY(box && box->isCheckable());
        QVERIFY(!box->isChecked());
        QVERIFY(form.findChild<QComboBox*>("ComComboBox1")->isEnabled());
        box->setChecked(true);
        QVERIFY(!form.findChild<QComboBox*>("ComComboBox1")->isEnabled());   // the serial port is not used
        form.findChild<QLineEdit*>("eHost")->setText(QStringLiteral(" gw.plant.local "));
        form.findChild<QSpinBox*>("sePort")->setValue(20004);
        auto* protocol = form.findChild<QComboBox*>("cbProtocol");
        protocol->setCurrentIndex(protocol->findText(QStringLiteral("TCP")));
        form.accept();
    }
    QCOMPARE(storedPort(), QStringLiteral("hart-ip+tcp://gw.plant.local:20004"));
    CompareStoredKeys(SettingsFilePath(), "ComPort", {{"BaudRate", "1200"}});
    TFCom again;
    again.show();
    QVERIFY(again.findChild<QGroupBox*>("HartIpBox")->isChecked());
    QCOMPARE(again.findChild<QLineEdit*>("eHost")->text(), QStringLiteral("gw.plant.local"));
    QCOMPARE(again.findChild<QSpinBox*>("sePort")->value(), 20004);
    QCOMPARE(again.findChild<QComboBox*>("cbProtocol")->currentText(), QStringLiteral("TCP"));
    QVERIFY(again.findChild<QLabel*>("LFindings")->text().isEmpty());
    // Back to the serial port: the one listed is stored.
    again.findChild<QGroupBox*>("HartIpBox")->setChecked(false);
    auto* list = again.findChild<QComboBox*>("ComComboBox1");
    list->addItem(pty.path, pty.path);
    list->setCurrentIndex(list->count() - 1);
    again.accept();
    QCOMPARE(storedPort(), pty.path);
}

void TestTFCom::leavingWithoutOkChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Отмена") << QStringLiteral("cancel");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("title bar's close") << QStringLiteral("close");
}

void TestTFCom::leavingWithoutOkChangesNothing()
{
    QFETCH(QString, how);
    PtyPair pty;
    SysTree t;
    PlugFtdiAdapter(t, pty.path);
    // The remembered adapter is unplugged, so the list offers another one in its place.
    writeSettings("[ComPort]\nPort=/dev/ttyUSB5\nBaudRate=1200\n");
    const QByteArray before = settingsBytes();
    auto shared = std::make_shared<PortSettings>(PortSettings::FromFile(SettingsFilePath(), "ComPort"));
    QCOMPARE(shared->Port, QStringLiteral("/dev/ttyUSB5"));
    TFCom form;
    form.SharePortSettings(shared);
    form.SetSystemEnvironment(Environment(t));
    QVERIFY(ShowActive(form));
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    QCOMPARE(list->currentData().toString(), QString::fromLatin1(FtdiLink));
    auto* rts = form.findChild<QComboBox*>("cbRts");
    rts->setCurrentIndex(rts->findText(QStringLiteral("Включена")));
    list->lineEdit()->clear();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("/dev/ttyHART9"));
    if (how == "cancel")
        QTest::mouseClick(form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(settingsBytes(), before);
    QCOMPARE(shared->Port, QStringLiteral("/dev/ttyUSB5"));
    QCOMPARE(shared->FlowControl.Rts, PortSettings::RtsControl::Disable);
    QCOMPARE(form.PortReplacementNote(), QString());
    // Shown again, the remembered port is still the one missed, and nothing typed is left.
    form.show();
    QCOMPARE(form.findChild<QLabel*>("LFindings")->text(), QStringLiteral("Запомненный порт /dev/ttyUSB5 не найден."));
    QCOMPARE(list->currentText(), QStringLiteral("FTDI FT232R USB UART (A50285BI) — /dev/ttyUSB0"));
    QCOMPARE(rts->currentText(), QStringLiteral("Выключена"));
    form.reject();
}

void TestTFCom::typedPortIsCheckedAndStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("checkFirst");   // "Проверить порт" pressed before "ОК"
    QTest::addColumn<QString>("finding");   // empty: a usable port, stored at the first "ОК"
    // A simulator's pseudo-terminal, which the list does not enumerate.
    QTest::newRow("pseudo-terminal") << QStringLiteral("/dev/pts/7") << false << QString();
    // A modem node the list has, typed rather than picked.
    QTest::newRow("listed modem") << QStringLiteral("/dev/ttyACM3") << false << QString();
    const QString missing = QStringLiteral("Порт /dev/rfcomm0 не существует. Проверьте, подключен ли адаптер, и "
                                           "выберите порт из списка, лучше по имени из /dev/serial/by-id.");
    QTest::newRow("Bluetooth port not bound yet") << QStringLiteral("/dev/rfcomm0") << false << missing;
    QTest::newRow("checked first") << QStringLiteral("/dev/rfcomm0") << true << missing;
    QTest::newRow("not a serial port") << QStringLiteral("/dev/hart-notes") << false
                                       << QStringLiteral("/dev/hart-notes не является последовательным портом.");
}

void TestTFCom::typedPortIsCheckedAndStored()
{
    QFETCH(QString, typed);
    QFETCH(bool, checkFirst);
    QFETCH(QString, finding);
    PtyPair a, b, c;
    SysTree t;
    PlugFtdiAdapter(t, a.path);
    t.link(b.path, "/dev/pts/7");
    t.link(c.path, "/dev/ttyACM3");
    t.write("/dev/hart-notes", "not a port\n");
    writeSettings("[ComPort]\nPort=" + QByteArray(FtdiLink) + "\n");
    TFCom form;
    form.SetSystemEnvironment(Environment(t));
    QVERIFY(ShowActive(form));
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    auto* findings = form.findChild<QLabel*>("LFindings");
    auto* ok = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(list->lineEdit());
    list->lineEdit()->clear();
    QTest::keyClicks(list->lineEdit(), typed);
    QCOMPARE(list->currentText(), typed);
    // The list refreshed while the user types (an adapter comes or goes) keeps what was typed.
    QTest::mouseClick(form.findChild<QPushButton*>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(list->currentText(), typed);
    if (checkFirst) {
        QTest::mouseClick(form.findChild<QPushButton*>("btnCheckPort"), Qt::LeftButton);
        QCOMPARE(findings->text(), finding);
        QCOMPARE(findings->styleSheet(), QStringLiteral("color: red"));
        // The user has seen why: "ОК" stores it.
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(storedPort(), typed);
        return;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    if (finding.isEmpty()) {
        QVERIFY2(!form.isVisible(), qPrintable(findings->text()));
        QCOMPARE(storedPort(), typed);
        return;
    }
    // Refused once, with the reason in red; nothing stored yet.
    QVERIFY(form.isVisible());
    QCOMPARE(storedPort(), QString::fromLatin1(FtdiLink));
    QCOMPARE(findings->text(),
        finding + QStringLiteral("\nЧтобы все же сохранить порт %1, нажмите «ОК» еще раз.").arg(typed));
    QCOMPARE(findings->styleSheet(), QStringLiteral("color: red"));
    // The dialog grows with the reasons rather than squeezing the fields above them.
    QApplication::processEvents();
    auto* box = form.findChild<QGroupBox*>("HartIpBox");
    QVERIFY2(box->height() >= box->minimumSizeHint().height(),
        qPrintable(QStringLiteral("%1 < %2").arg(box->height()).arg(box->minimumSizeHint().height())));
    QVERIFY2(findings->height() >= findings->heightForWidth(findings->width()),
        qPrintable(QStringLiteral("%1 < %2").arg(findings->height()).arg(findings->heightForWidth(findings->width()))));
    // A port that comes later can still be remembered.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(storedPort(), typed);
}

void TestTFCom::windowKeepsItsPortWhenTheDialogIsLeft()
{
    PtyPair pty, other;
    writeSettings("[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\n");
    const QByteArray before = settingsBytes();
    TFHART w;
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        auto* form = w.findChild<TFCom*>();
        QVERIFY(form && form->isVisible());
        shown = true;
        auto* list = form->findChild<QComboBox*>("ComComboBox1");
        list->setEditText(other.path);
        auto* rts = form->findChild<QComboBox*>("cbRts");
        rts->setCurrentIndex(rts->findText(QStringLiteral("Включена")));
        form->reject();
    });
    w.ComSetExecute();
    QVERIFY(shown);
    for (TComPort* port : {&w.ComPort(), &w.Wait()->ComPort()}) {
        QCOMPARE(port->Port, pty.path);
        QCOMPARE(port->FlowControl.Rts, TComPort::RtsControl::Disable);
    }
    QCOMPARE(settingsBytes(), before);
    // Shown again, it offers the window's port, not what was typed and left.
    QString offered;
    QTimer::singleShot(0, &w, [&] {
        auto* form = w.findChild<TFCom*>();
        QVERIFY(form && form->isVisible());
        offered = form->findChild<QComboBox*>("ComComboBox1")->currentText();
        form->accept();
    });
    w.ComSetExecute();
    QCOMPARE(offered, pty.path);
    QCOMPARE(w.ComPort().Port, pty.path);
}

QTEST_MAIN(TestTFCom)
#include "test_tfcom.moc"

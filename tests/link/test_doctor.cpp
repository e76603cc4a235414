// Port list, port diagnosis, modem-line order, and the capture file, without hardware: a real
// pseudo-terminal plus a /dev and /sys tree under a temporary folder.
#include "PtyPair.h"
#include "SysTree.h"

#include "link/Encodings.h"
#include "link/Frame.h"
#include "link/FrameLayout.h"
#include "link/FrameRecorder.h"
#include "link/LineControl.h"
#include "link/PcapngWriter.h"
#include "link/PortDiagnosis.h"
#include "link/SerialPortList.h"
#include "link/TComPort.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

struct FakeLines : LineControl {
    QStringList* log;
    bool failDrain = false;
    explicit FakeLines(QStringList* l)
        : log(l)
    {
    }
    void SetDtr(bool on) override { *log << (on ? "dtr+" : "dtr-"); }
    void SetRts(bool on) override { *log << (on ? "rts+" : "rts-"); }
    void Drain() override
    {
        *log << "drain";
        if (failDrain)
            throw std::runtime_error("drain failed");
    }
};

QByteArray Reply(uint8_t command, const QByteArray& data)
{
    QByteArray f = QByteArray::fromHex("FFFFFFFFFF86A60A0A1000");
    f.append(char(command));
    f.append(char(data.size() + 2));
    f.append(QByteArray::fromHex("0000"));
    f.append(data);
    f.append(char(hart::Checksum(reinterpret_cast<const uint8_t*>(f.constData()) + 5, uint32_t(f.size() - 5))));
    return f;
}

DiagnosisEnvironment Fake(const SysTree& tree)
{
    DiagnosisEnvironment env = DiagnosisEnvironment::Current();
    env.Root = tree.root();
    env.ProbeLine = false;
    return env;
}

bool Has(const PortDiagnosis& d, PortFinding::Level level, const QString& fragment)
{
    for (const PortFinding& f : d.Findings)
        if (f.Severity == level && f.Text.contains(fragment))
            return true;
    return false;
}

}   // namespace

class TestDoctor : public QObject {
    Q_OBJECT
private slots:
    void portListNamesAdapters();
    void modemNodesWithoutSysfsListed();
    void missingPort();
    void permission_data();
    void permission();
    void heldByNamedProcess_data();
    void heldByNamedProcess();
    void heldWithExclusiveAccess();
    void modemManagerWithoutIgnoreRule();
    void oddParityNotKept();
    void latencyTimer_data();
    void latencyTimer();
    void ptyIsUsable();
    void ptyHeldByItsOtherEnd();
    void settingsLeftOffTheLine_data();
    void settingsLeftOffTheLine();
    void rtsToggleOrder();
    void rtsDroppedWhenSendingFails();
    void portUsesToggleAroundWrite();
    void ptyIsNeverAskedForModemLines();
    void passwordMasked();
    void captureDecodedByTshark();
    void captureOverTcpIsOneStream();
};

void TestDoctor::portListNamesAdapters()
{
    PtyPair a, b, c;
    SysTree t;
    t.usbAdapter("ttyUSB0", "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI", a.path);
    t.link("../../ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    t.link("../../ttyUSB9", "/dev/serial/by-id/usb-gone-if00-port0");   // the adapter was pulled
    t.uart("ttyS0", "4", b.path);
    t.uart("ttyS1", "0", c.path);   // no UART behind it
    QDir().mkpath(t.path("/sys/class/tty/tty0"));   // a virtual console: no device
    t.write("/dev/tty0", "");

    const QList<SerialPortEntry> ports = hart::ports::List(t.root());
    QCOMPARE(ports.size(), 2);
    QCOMPARE(ports[0].Path, QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    QCOMPARE(ports[0].Device, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(ports[0].Label, QStringLiteral("FTDI FT232R USB UART (A50285BI) — /dev/ttyUSB0"));
    QCOMPARE(ports[0].Driver, QStringLiteral("ftdi_sio"));
    QVERIFY(ports[0].ById);
    QCOMPARE(ports[1].Path, QStringLiteral("/dev/ttyS0"));
    QCOMPARE(ports[1].Label, QStringLiteral("serial8250 — /dev/ttyS0"));
}

void TestDoctor::modemNodesWithoutSysfsListed()
{
    PtyPair a, b, c;
    SysTree t;
    t.uart("ttyS0", "4", a.path);
    // A bound Bluetooth modem: sysfs knows the tty but no device behind it.
    QDir().mkpath(t.path("/sys/class/tty/rfcomm0"));
    t.link(b.path, "/dev/rfcomm0");
    // A USB modem's node in a container that shows no sysfs for it.
    t.link(c.path, "/dev/ttyACM0");
    t.write("/dev/rfcomm1", "");   // not a device node
    QStringList paths;
    for (const SerialPortEntry& port : hart::ports::List(t.root()))
        paths << port.Path;
    QCOMPARE(paths, QStringList({"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyS0"}));
}

void TestDoctor::missingPort()
{
    SysTree t;
    const PortDiagnosis d = DiagnosePort("/dev/ttyUSB3", Fake(t));
    QVERIFY(!d.Usable());
    QVERIFY(Has(d, PortFinding::Level::Fatal, "Порт /dev/ttyUSB3 не существует"));
    // A by-id link whose adapter is gone says the same of the link.
    t.link("../../ttyUSB7", "/dev/serial/by-id/usb-x");
    QVERIFY(Has(DiagnosePort("/dev/serial/by-id/usb-x", Fake(t)), PortFinding::Level::Fatal, "не существует"));
}

void TestDoctor::permission_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // Group may read and write, the user is not in it: the cure is the group, then a new login.
    QTest::newRow("not in the group")
        << 0660
        << QStringLiteral(
               "не входит в группу dialout. Выполните «sudo usermod -aG dialout hart» и войдите в систему заново.");
    QTest::newRow("mode 000") << 0000 << QStringLiteral("права 000 не дают чтения и записи");
}

void TestDoctor::permission()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    PtyPair pty;
    QVERIFY(pty.ok());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(pty.path).constData(), &st), 0);
    QVERIFY(::chmod(QFile::encodeName(pty.path).constData(), mode_t(mode)) == 0);
    // Root's ptys may belong to group root, which nobody should be told to join.
    if (st.st_gid == 0 && geteuid() == 0) {
        QCOMPARE(::chown(QFile::encodeName(pty.path).constData(), uid_t(-1), 20), 0);
        st.st_gid = 20;
    }
    SysTree t;
    t.write("/etc/group", QByteArray("root:x:0:\ndialout:x:") + QByteArray::number(st.st_gid) + ":someone\n");
    t.link(pty.path, "/dev/ttyUSB0");
    // Root opens a mode-000 node all the same, so the rights are judged for a plain user.
    DiagnosisEnvironment env = Fake(t);
    env.Uid = st.st_uid + 1000;
    env.Groups = {gid_t(st.st_gid + 1000)};
    env.UserName = "hart";
    env.ProbeLine = true;
    const PortDiagnosis d = DiagnosePort("/dev/ttyUSB0", env);
    QVERIFY2(Has(d, PortFinding::Level::Fatal, expected), qPrintable(d.Text()));
    QVERIFY(!d.Usable());

    // The real process against the real node: the owner itself without the owner's bits.
    if (mode == 0 && geteuid() != 0) {
        const PortDiagnosis real = DiagnosePort(pty.path);
        QVERIFY2(Has(real, PortFinding::Level::Fatal, "права 000"), qPrintable(real.Text()));
    }
}

void TestDoctor::heldByNamedProcess_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ModemManager")
        << QByteArray("ModemManager")
        << QStringLiteral("занят службой ModemManager (PID 4242). Остановите ее: «sudo systemctl stop ModemManager»");
    QTest::newRow("brltty") << QByteArray("brltty") << QStringLiteral("занят программой brltty (PID 4242)");
    QTest::newRow("another program") << QByteArray("minicom")
                                     << QStringLiteral("занят процессом minicom (PID 4242). Закройте эту программу.");
}

void TestDoctor::heldByNamedProcess()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    PtyPair pty;
    SysTree t;
    t.link(pty.path, "/dev/ttyUSB0");
    t.write("/proc/4242/comm", name + "\n");
    t.link("/dev/ttyUSB0", "/proc/4242/fd/7");
    t.write("/proc/99/comm", "bash\n");
    t.link("/dev/pts/999", "/proc/99/fd/0");
    const PortDiagnosis d = DiagnosePort("/dev/ttyUSB0", Fake(t));
    QVERIFY2(Has(d, PortFinding::Level::Fatal, expected), qPrintable(d.Text()));
    QCOMPARE(d.Findings.size(), 1);
}

void TestDoctor::heldWithExclusiveAccess()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const QByteArray path = QFile::encodeName(pty.path);
    const pid_t child = fork();
    if (child == 0) {
        ::close(pty.master);   // a program in the way holds the slave only
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
        ioctl(fd, TIOCEXCL);
        const char one = fd >= 0 ? '1' : '0';
        (void)::write(ready[1], &one, 1);
        for (;;)
            pause();
    }
    QVERIFY(child > 0);
    char state = 0;
    QCOMPARE(::read(ready[0], &state, 1), ssize_t(1));
    ::close(ready[0]);
    ::close(ready[1]);
    const PortDiagnosis d = DiagnosePort(pty.path);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    QCOMPARE(state, '1');
    QVERIFY2(Has(d, PortFinding::Level::Fatal, QStringLiteral("(PID %1). Закройте эту программу.").arg(child)),
        qPrintable(d.Text()));
    QVERIFY(!d.Usable());
}

void TestDoctor::modemManagerWithoutIgnoreRule()
{
    PtyPair pty;
    SysTree t;
    t.usbAdapter("ttyUSB0", "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A1", pty.path);
    t.write("/proc/77/comm", "ModemManager\n");
    const PortDiagnosis d = DiagnosePort("/dev/ttyUSB0", Fake(t));
    QVERIFY2(Has(d, PortFinding::Level::Warning,
                 "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""),
        qPrintable(d.Text()));
    QVERIFY(d.Usable());

    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(pty.path).constData(), &st), 0);
    t.write(QStringLiteral("/run/udev/data/c%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev)),
        "E:ID_VENDOR=FTDI\nE:ID_MM_DEVICE_IGNORE=1\n");
    QVERIFY(!Has(DiagnosePort("/dev/ttyUSB0", Fake(t)), PortFinding::Level::Warning, "ModemManager"));
}

void TestDoctor::oddParityNotKept()
{
    // A pseudo-terminal drops parity just as an old ch341 driver does.
    PtyPair pty;
    SysTree t;
    t.usbAdapter("ttyUSB0", "ch341", "1a86", "7523", "QinHeng", "USB Serial", "", pty.path);
    DiagnosisEnvironment env = Fake(t);
    env.ProbeLine = true;
    const PortDiagnosis d = DiagnosePort("/dev/ttyUSB0", env);
    QVERIFY2(Has(d, PortFinding::Level::Fatal, "не сохраняет нечетную четность (драйвер ch341)"), qPrintable(d.Text()));
    QVERIFY(Has(d, PortFinding::Level::Fatal, "обновите ядро"));
}

void TestDoctor::latencyTimer_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("warned");
    QTest::newRow("16 ms, the default") << QByteArray("16") << true;
    QTest::newRow("1 ms") << QByteArray("1") << false;
}

void TestDoctor::latencyTimer()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, warned);
    PtyPair pty;
    SysTree t;
    t.usbAdapter("ttyUSB0", "ftdi_sio", "0403", "6001", "FTDI", "FT232R USB UART", "A1", pty.path);
    t.write("/sys/devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0/latency_timer", value + "\n");
    const PortDiagnosis d = DiagnosePort("/dev/ttyUSB0", Fake(t));
    QCOMPARE(Has(d, PortFinding::Level::Warning, "Таймер задержки FTDI " + value + " мс"), warned);
    QVERIFY(d.Usable());
    if (!warned)
        QVERIFY(Has(d, PortFinding::Level::Good, "готов к работе"));
}

void TestDoctor::ptyIsUsable()
{
    PtyPair pty;
    const PortDiagnosis d = DiagnosePort(pty.path);
    QVERIFY2(d.Usable(), qPrintable(d.Text()));
    QCOMPARE(d.Text(), QStringLiteral("Порт %1 готов к работе.").arg(pty.path));
}

// A simulator holds both ends of its pseudo-terminal so that the line stays up between clients;
// it is the device on the line, not a program in the way.
void TestDoctor::ptyHeldByItsOtherEnd()
{
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        const char* name = master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
        const int slave = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
        const QByteArray path = slave >= 0 ? QByteArray(name) : QByteArray();
        (void)::write(ready[1], path.constData(), size_t(path.size()) + 1);
        for (;;)
            pause();
    }
    QVERIFY(child > 0);
    ::close(ready[1]);
    char path[128] = {};
    const ssize_t n = ::read(ready[0], path, sizeof path - 1);
    ::close(ready[0]);
    const PortDiagnosis d = n > 1 ? DiagnosePort(QString::fromLatin1(path)) : PortDiagnosis();
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    QVERIFY2(n > 1, "the child opened no pseudo-terminal");
    QVERIFY2(d.Usable(), qPrintable(d.Text()));
    QCOMPARE(d.Text(), QStringLiteral("Порт %1 готов к работе.").arg(QString::fromLatin1(path)));
}

void TestDoctor::settingsLeftOffTheLine_data()
{
    QTest::addColumn<QByteArray>("flowControl");
    QTest::addColumn<QString>("text");
    QTest::newRow("software") << QByteArray("Software")
                              << QStringLiteral(
                                     "Программное управление потоком (XON/XOFF) из настроек порта к линии HART "
                                     "не применяется. Укажите в файле настроек FlowControl=None.");
    QTest::newRow("none") << QByteArray("None") << QStringLiteral("Порт <pty> готов к работе.");
}

void TestDoctor::settingsLeftOffTheLine()
{
    QFETCH(QByteArray, flowControl);
    QFETCH(QString, text);
    PtyPair pty;
    QTemporaryDir dir;
    QFile file(dir.filePath("settings.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nFlowControl=" + flowControl + "\n");
    file.close();
    const PortSettings settings = PortSettings::FromFile(file.fileName(), QStringLiteral("ComPort"));
    const PortDiagnosis d = DiagnosePort(settings.Port, settings);
    // The program still works on that port: a warning, not a reason to refuse it.
    QVERIFY2(d.Usable(), qPrintable(d.Text()));
    QCOMPARE(d.Text(), text.replace("<pty>", pty.path));
}

void TestDoctor::rtsToggleOrder()
{
    QStringList log;
    FakeLines lines(&log);
    const auto delay = SendWithRtsToggle(lines, [&] { log << "write"; });
    QCOMPARE(log, (QStringList {"rts+", "write", "drain", "rts-"}));
    QVERIFY(delay.count() >= 0);
}

void TestDoctor::rtsDroppedWhenSendingFails()
{
    QStringList log;
    FakeLines lines(&log);
    lines.failDrain = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, SendWithRtsToggle(lines, [&] { log << "write"; }));
    QCOMPARE(log, (QStringList {"rts+", "write", "drain", "rts-"}));
}

void TestDoctor::portUsesToggleAroundWrite()
{
    PtyPair pty;
    TComPort port;
    port.Port = pty.path;
    port.FlowControl.Rts = TComPort::RtsControl::Toggle;
    port.Open();
    QStringList log;
    port.SetLineControl(std::make_unique<FakeLines>(&log));
    const QByteArray frame = QByteArray::fromHex("FFFFFFFFFF0280000082");
    port.Write(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
    QCOMPARE(log, (QStringList {"rts+", "drain", "rts-"}));
    QCOMPARE(pty.read(1000), frame);
    QVERIFY(port.LastRtsLowDelayUs() >= 0);
    port.Close();
}

void TestDoctor::ptyIsNeverAskedForModemLines()
{
    PtyPair pty;
    TComPort port;
    port.Port = pty.path;
    port.FlowControl.Dtr = TComPort::DtrControl::Enable;
    port.FlowControl.Rts = TComPort::RtsControl::Toggle;
    port.Open();
    QVERIFY(!port.HasModemLines());
    const QByteArray frame = QByteArray::fromHex("FFFFFFFFFF0280000082");
    QCOMPARE(port.Write(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size())), int(frame.size()));
    QCOMPARE(pty.read(1000), frame);
    port.Close();

    // Linux has no DTR handshake: the port refuses to open rather than run without it.
    port.FlowControl.Dtr = TComPort::DtrControl::Handshake;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, port.Open());
    QVERIFY(!port.Connected());
}

void TestDoctor::passwordMasked()
{
    clSend send;
    const uint8_t address[5] = {0x26, 0x0A, 0x0A, 0x10, 0x00};
    uint8_t data[7] = {231, 245, 250};
    FloatToBigEndian(1234.0f, data + 3);
    send.BuildLongFrame(5, address, 182, data, 7);
    QByteArray frame(reinterpret_cast<const char*>(send.Bytes()), int(send.Length()));
    QVERIFY(MaskSecrets(frame));
    QVERIFY(!frame.contains(QByteArray(reinterpret_cast<const char*>(data + 3), 4)));
    QVERIFY(frame.contains("****"));
    QVERIFY(frame.contains(QByteArray::fromHex("E7F5FA")));   // sub-command bytes stay
    const FrameLayout layout = FrameLayout::Of(frame);
    QVERIFY(layout.Complete && layout.ChecksumOk);

    QByteArray other = Reply(13, QByteArray(21, 'x'));
    const QByteArray before = other;
    QVERIFY(!MaskSecrets(other));
    QCOMPARE(other, before);
}

void TestDoctor::captureDecodedByTshark()
{
    clSend poll;
    poll.BuildShortFrame(5, 0, 0, nullptr, 0);
    clSend read;
    const uint8_t address[5] = {0x26, 0x0A, 0x0A, 0x10, 0x00};
    read.BuildLongFrame(5, address, 13, nullptr, 0);
    clSend access;
    uint8_t data[7] = {231, 245, 250};
    FloatToBigEndian(1234.0f, data + 3);
    access.BuildLongFrame(5, address, 182, data, 7);

    auto frame = [](const clSend& s) { return QByteArray(reinterpret_cast<const char*>(s.Bytes()), int(s.Length())); };
    QList<TraceEvent> events;
    const qint64 t0 = 1766570000000000;   // a real time stamp, microseconds
    auto add = [&](TraceEvent::Kind kind, QByteArray bytes, qint64 at) {
        TraceEvent e;
        e.What = kind;
        e.UtcUs = t0 + at;
        MaskSecrets(bytes);
        e.Bytes = bytes;
        events << e;
    };
    add(TraceEvent::Kind::Request, frame(poll), 0);
    add(TraceEvent::Kind::Reply, Reply(0, QByteArray::fromHex("FE260A05050301000A1000")), 120000);
    add(TraceEvent::Kind::Retry, {}, 130000);
    add(TraceEvent::Kind::Request, frame(read), 200000);
    add(TraceEvent::Kind::Reply, Reply(13, QByteArray(21, '\0')), 350000);
    add(TraceEvent::Kind::Request, frame(access), 400000);

    QTemporaryDir dir;
    const QString file = dir.filePath("exchange.pcapng");
    QString error;
    QVERIFY2(hart::pcapng::Save(file, events, &error), qPrintable(error));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(!saved.readAll().contains(QByteArray(reinterpret_cast<const char*>(data + 3), 4)));

    const QString tshark = QStandardPaths::findExecutable("tshark");
    if (tshark.isEmpty())
        QSKIP("tshark is not installed (scripts/install-deps.sh installs it); the capture file was not decoded");
    QProcess p;
    p.start(tshark,
        {"-r", file, "-T", "fields", "-E", "separator=,", "-e", "frame.time_epoch", "-e", "udp.dstport", "-e",
            "hart_ip.version", "-e", "hart_ip.message_type", "-e", "hart_ip.message_id", "-e", "hart_ip.transaction_id",
            "-e", "hart_ip.msg_length", "-e", "hart_ip.pt.command", "-e", "hart_ip.pt.length"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // time, port, version, type, id, sequence, HART-IP length (8 + frame from the delimiter), command, byte count
    const QStringList expected = {
        "1766570000.000000000,5094,1,0,3,1,13,0,0",
        "1766570000.120000000,50940,1,1,3,1,30,0,13",
        "1766570000.200000000,5094,1,0,3,2,17,13,0",
        "1766570000.350000000,50940,1,1,3,2,40,13,23",
        "1766570000.400000000,5094,1,0,3,3,24,182,7",
    };
    QCOMPARE(lines, expected);
}

namespace {

// The packets of a capture file, in order.
QList<QByteArray> Packets(const QByteArray& file)
{
    QList<QByteArray> packets;
    for (qsizetype at = 0; at + 12 <= file.size();) {
        quint32 type = 0, length = 0;
        std::memcpy(&type, file.constData() + at, 4);
        std::memcpy(&length, file.constData() + at + 4, 4);
        if (length < 12 || at + length > file.size())
            break;
        if (type == 6) {
            quint32 captured = 0;
            std::memcpy(&captured, file.constData() + at + 20, 4);
            packets << file.mid(at + 28, captured);
        }
        at += length;
    }
    return packets;
}

quint32 Be(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// The ones' complement sum over `bytes`, an odd last byte padded: 0xFFFF when a checksum in it is right.
quint16 OnesSum(const QByteArray& bytes)
{
    quint32 sum = 0;
    for (int i = 0; i < bytes.size(); i += 2)
        sum += quint32(quint8(bytes[i])) << 8 | (i + 1 < bytes.size() ? quint8(bytes[i + 1]) : 0);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(sum);
}

}   // namespace

// Frames of a HART-IP session over TCP are one connection: a handshake, then each message in a
// segment that starts where its side's last one ended and acknowledges all the other side sent,
// checksums right. A frame of the serial line beside them stays the UDP datagram it always was.
void TestDoctor::captureOverTcpIsOneStream()
{
    const qint64 t0 = 1766570000000000;
    auto event = [&](TraceEvent::Kind kind, const char* frame, const char* header, bool tcp) {
        TraceEvent e;
        e.What = kind;
        e.UtcUs = t0;
        e.Bytes = QByteArray::fromHex(frame);
        e.IpHeader = QByteArray::fromHex(header);
        e.OverTcp = tcp;
        return e;
    };
    const QList<TraceEvent> serial = {event(TraceEvent::Kind::Request, "ffffffffff0280000082", "", false)};
    const QList<TraceEvent> session = {
        event(TraceEvent::Kind::Request, "ffffffffff82a60a0a10000d0039", "010003000001000f", true),
        event(TraceEvent::Kind::Reply, "ffffffffff86a60a0a10000d03000039", "0101030000010011", true),
        event(TraceEvent::Kind::Retry, "", "", true),
        event(TraceEvent::Kind::Request, "ffffffffff82a60a0a100001000d", "010003000002000f", true),
        event(TraceEvent::Kind::Reply, "ffffffffff86a60a0a10000107000007400000002a", "0101030000020016", true),
    };
    const QList<QByteArray> alone = Packets(hart::pcapng::Encode(serial));
    const QList<QByteArray> packets = Packets(hart::pcapng::Encode(serial + session));
    QCOMPARE(alone.size(), 1);
    QCOMPARE(packets.size(), 1 + 3 + 4);   // the datagram, the handshake, four messages
    QCOMPARE(packets[0], alone[0]);

    quint32 next[2] = {0, 0};   // the sequence number each side sends next: master, server
    for (int i = 1; i < packets.size(); ++i) {
        const QByteArray& p = packets[i];
        QCOMPARE(quint8(p[9]), quint8(6));   // TCP
        QCOMPARE(OnesSum(p.left(20)), quint16(0xFFFF));
        const QByteArray tcp = p.mid(20);
        QByteArray pseudo = p.mid(12, 8);
        pseudo.append('\0');
        pseudo.append(char(6));
        pseudo.append(char(tcp.size() >> 8));
        pseudo.append(char(tcp.size() & 0xFF));
        QCOMPARE(OnesSum(pseudo + tcp), quint16(0xFFFF));
        const bool fromMaster = Be(tcp, 2, 2) == hart::pcapng::HartIpPort;
        QCOMPARE(Be(tcp, fromMaster ? 0 : 2, 2), quint32(hart::pcapng::MasterPort));
        const quint8 flags = quint8(tcp[13]);
        const QByteArray payload = tcp.mid(20);
        const quint32 seq = Be(tcp, 4, 4), ack = Be(tcp, 8, 4);
        if (flags & 0x02) {   // SYN: the side's first number, one counted for the SYN itself
            next[fromMaster ? 0 : 1] = seq + 1;
            if (!fromMaster)
                QCOMPARE(ack, next[0]);
            continue;
        }
        QCOMPARE(seq, next[fromMaster ? 0 : 1]);
        QCOMPARE(ack, next[fromMaster ? 1 : 0]);
        next[fromMaster ? 0 : 1] += quint32(payload.size());
        if (i == 3) {
            QCOMPARE(flags, quint8(0x10));   // the handshake's last ACK
            continue;
        }
        QCOMPARE(flags, quint8(0x18));   // PSH, ACK
        const TraceEvent& e = session[i < 6 ? i - 4 : i - 3];
        QCOMPARE(payload.left(8), e.IpHeader);   // the header the message travelled in, then the frame
        QCOMPARE(payload.mid(8), e.Bytes.mid(5));
    }
}

QTEST_GUILESS_MAIN(TestDoctor)
#include "test_doctor.moc"

#include "link/PortDiagnosis.h"

#include "link/PortSettings.h"
#include "link/SerialPortList.h"
#include "link/TComPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

using hart::ports::Under;

namespace {

struct Holder {
    pid_t Pid = 0;
    QString Name;
};

QString ReadSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096));
}

QString ReadLink(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    char target[512];
    const ssize_t n = ::readlink(native.constData(), target, sizeof target - 1);
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

// A group line of /etc/group: name:x:gid:members.
QString GroupName(const QString& root, gid_t gid)
{
    const QStringList lines = ReadSmallFile(Under(root, QStringLiteral("/etc/group"))).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(':'));
        if (fields.size() >= 3 && fields[2].toUInt() == gid && !fields[2].isEmpty())
            return fields[0];
    }
    return QString::number(gid);
}

QList<pid_t> Processes(const QString& root)
{
    QList<pid_t> pids;
    const QDir proc(Under(root, QStringLiteral("/proc")));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t pid = pid_t(entry.toInt(&ok));
        if (ok)
            pids.append(pid);
    }
    return pids;
}

QString ProcessName(const QString& root, pid_t pid)
{
    return ReadSmallFile(Under(root, QStringLiteral("/proc/%1/comm").arg(pid))).trimmed();
}

// The pseudo-terminal number N of /dev/pts/N among `names`, or -1.
int PtyIndex(const QStringList& names)
{
    static const QString prefix = QStringLiteral("/dev/pts/");
    for (const QString& name : names) {
        bool ok = false;
        const int index = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&ok) : -1;
        if (ok)
            return index;
    }
    return -1;
}

// Whether descriptor `fd` of a process is the master side of pseudo-terminal `index`: the kernel
// names it in the descriptor's info.
bool IsPtyMaster(const QDir& fds, const QString& fd, const QString& fdInfoFolder, int index)
{
    const QString target = ReadLink(fds.filePath(fd));
    if (target != QLatin1String("/dev/ptmx") && target != QLatin1String("/dev/pts/ptmx"))
        return false;
    for (const QString& line : ReadSmallFile(fdInfoFolder + QLatin1Char('/') + fd).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("tty-index:")))
            return line.mid(10).trimmed().toInt() == index;
    return false;
}

// Processes with a descriptor on one of `names` (the paths their fd links show). On a
// pseudo-terminal the process that holds its master is the other end of the line (a simulator
// keeps the slave open so that the line stays up between clients), not a program in the way.
QList<Holder> Holders(const QString& root, const QStringList& names, pid_t ownPid)
{
    const int ptyIndex = PtyIndex(names);
    QList<Holder> holders;
    for (pid_t pid : Processes(root)) {
        if (pid == ownPid)
            continue;
        const QDir fds(Under(root, QStringLiteral("/proc/%1/fd").arg(pid)));
        const QString fdInfo = Under(root, QStringLiteral("/proc/%1/fdinfo").arg(pid));
        bool holdsSlave = false;
        bool holdsMaster = false;
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            holdsSlave = holdsSlave || names.contains(ReadLink(fds.filePath(fd)));
            holdsMaster = holdsMaster || (ptyIndex >= 0 && IsPtyMaster(fds, fd, fdInfo, ptyIndex));
        }
        if (holdsSlave && !holdsMaster)
            holders.append({pid, ProcessName(root, pid)});
    }
    return holders;
}

bool ProcessRuns(const QString& root, const QString& name)
{
    for (pid_t pid : Processes(root))
        if (ProcessName(root, pid) == name)
            return true;
    return false;
}

bool MayReadWrite(const QByteArray& node, const struct stat& st, const DiagnosisEnvironment& env)
{
    // For this very process the kernel knows best (access-control lists, capabilities).
    if ((env.Root.isEmpty() || env.Root == QLatin1String("/")) && env.Uid == geteuid())
        return faccessat(AT_FDCWD, node.constData(), R_OK | W_OK, AT_EACCESS) == 0;
    if (env.Uid == 0)
        return true;
    const mode_t need = S_IRUSR | S_IWUSR;
    if (st.st_uid == env.Uid)
        return (st.st_mode & need) == need;
    if (env.Groups.contains(st.st_gid))
        return ((st.st_mode << 3) & need) == need;
    return ((st.st_mode << 6) & need) == need;
}

PortFinding Fatal(const QString& text)
{
    return {PortFinding::Level::Fatal, text};
}

PortFinding Warning(const QString& text)
{
    return {PortFinding::Level::Warning, text};
}

PortFinding HolderFinding(const QString& device, const Holder& holder)
{
    if (holder.Name == QLatin1String("ModemManager"))
        return Fatal(QCoreApplication::translate("PortDiagnosis",
            "Порт %1 занят службой ModemManager (PID %2). Остановите ее: «sudo systemctl stop ModemManager» или "
            "задайте адаптеру свойство udev ID_MM_DEVICE_IGNORE=1.")
                         .arg(device)
                         .arg(holder.Pid));
    if (holder.Name == QLatin1String("brltty"))
        return Fatal(QCoreApplication::translate("PortDiagnosis",
            "Порт %1 занят программой brltty (PID %2), которая принимает адаптер за дисплей Брайля. "
            "Удалите ее: «sudo apt remove brltty» и переподключите адаптер.")
                         .arg(device)
                         .arg(holder.Pid));
    const QString name
        = holder.Name.isEmpty() ? QCoreApplication::translate("PortDiagnosis", "неизвестный процесс") : holder.Name;
    return Fatal(
        QCoreApplication::translate("PortDiagnosis", "Порт %1 занят процессом %2 (PID %3). Закройте эту программу.")
            .arg(device, name)
            .arg(holder.Pid));
}

// A udev property of the device node, from the udev database.
bool UdevPropertySet(const QString& root, const struct stat& st, const QString& property)
{
    const QString data = ReadSmallFile(
        Under(root, QStringLiteral("/run/udev/data/c%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev))));
    for (const QString& line : data.split(QLatin1Char('\n')))
        if (line.trimmed() == QStringLiteral("E:") + property + QStringLiteral("=1"))
            return true;
    return false;
}

// Asks for 1200 baud, 8 bits and odd parity and reads back what the driver kept.
bool KeepsOddParity(int fd)
{
    termios saved;
    if (tcgetattr(fd, &saved) != 0)
        return true;   // nothing to judge by
    termios t = saved;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | CMSPAR);
    t.c_cflag |= CS8 | PARENB | PARODD | CLOCAL | CREAD;
    cfsetispeed(&t, B1200);
    cfsetospeed(&t, B1200);
    termios r;
    const bool kept = tcsetattr(fd, TCSANOW, &t) == 0 && tcgetattr(fd, &r) == 0
        && (r.c_cflag & (PARENB | PARODD | CMSPAR)) == (PARENB | PARODD);
    tcsetattr(fd, TCSANOW, &saved);
    return kept;
}

}   // namespace

DiagnosisEnvironment DiagnosisEnvironment::Current()
{
    DiagnosisEnvironment env;
    env.Uid = geteuid();
    env.Groups.append(getegid());
    gid_t groups[256];
    const int n = getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (!env.Groups.contains(groups[i]))
            env.Groups.append(groups[i]);
    if (const passwd* pw = getpwuid(env.Uid))
        env.UserName = QString::fromLocal8Bit(pw->pw_name);
    else
        env.UserName = QString::fromLocal8Bit(qgetenv("USER"));
    env.OwnPid = getpid();
    return env;
}

bool PortDiagnosis::Usable() const
{
    for (const PortFinding& f : Findings)
        if (f.Severity == PortFinding::Level::Fatal)
            return false;
    return true;
}

QString PortDiagnosis::Text() const
{
    QStringList lines;
    for (const PortFinding& f : Findings)
        lines << f.Text;
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Every finding of the port itself; the "ready" line is the caller's, once all are in.
PortDiagnosis PortFindings(const QString& port, const DiagnosisEnvironment& env)
{
    PortDiagnosis result;
    result.Port = port;
    const QString asked = TComPort::DevicePath(port);
    if (asked.isEmpty()) {
        result.Findings.append(
            Fatal(QCoreApplication::translate("PortDiagnosis", "Порт не выбран. Выберите порт из списка.")));
        return result;
    }
    const QString device = hart::ports::ResolveDevice(env.Root, asked);
    result.Device = device;
    const QString node = Under(env.Root, device);
    const QByteArray nativeNode = QFile::encodeName(node);

    struct stat st;
    if (::stat(nativeNode.constData(), &st) != 0) {
        result.Findings.append(Fatal(QCoreApplication::translate("PortDiagnosis",
            "Порт %1 не существует. Проверьте, подключен ли адаптер, и выберите порт из списка, "
            "лучше по имени из /dev/serial/by-id.")
                                         .arg(asked)));
        return result;
    }
    if (!S_ISCHR(st.st_mode)) {
        result.Findings.append(
            Fatal(QCoreApplication::translate("PortDiagnosis", "%1 не является последовательным портом.").arg(asked)));
        return result;
    }
    const QString name = QFileInfo(device).fileName();
    const SerialPortEntry adapter = hart::ports::Describe(env.Root, name);
    // A pseudo-terminal (demo mode, tests) has no line behind it: nothing in sysfs.
    const bool realLine
        = QFileInfo::exists(Under(env.Root, QStringLiteral("/sys/class/tty/") + name + QStringLiteral("/device")));

    const bool permitted = MayReadWrite(nativeNode, st, env);
    if (!permitted) {
        const QString group = GroupName(env.Root, st.st_gid);
        const bool groupMay = ((st.st_mode << 3) & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
        if (groupMay && st.st_gid != 0)
            result.Findings.append(Fatal(QCoreApplication::translate("PortDiagnosis",
                "Нет доступа к порту %1: пользователь %2 не входит в группу %3. Выполните "
                "«sudo usermod -aG %3 %2» и войдите в систему заново.")
                                             .arg(device, env.UserName, group)));
        else
            result.Findings.append(
                Fatal(QCoreApplication::translate("PortDiagnosis",
                    "Нет доступа к порту %1: права %2 не дают чтения и записи. Выполните "
                    "«sudo chmod 660 %1» или поправьте правило udev.")
                          .arg(device, QString::number(st.st_mode & 0777, 8).rightJustified(3, QLatin1Char('0')))));
    }

    // The fd links of /proc show the node's system path, or the pty it stands for.
    QStringList names {device};
    const QString real = QFileInfo(node).canonicalFilePath();
    if (!real.isEmpty() && !names.contains(real))
        names << real;
    const QList<Holder> holders = Holders(env.Root, names, env.OwnPid);
    for (const Holder& holder : holders)
        result.Findings.append(HolderFinding(device, holder));

    if (env.ProbeLine && permitted) {
        const int fd = ::open(nativeNode.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EBUSY && holders.isEmpty())
                result.Findings.append(Fatal(QCoreApplication::translate(
                    "PortDiagnosis", "Порт %1 открыт другой программой в монопольном режиме. Закройте ее.")
                                                 .arg(device)));
            else if (error == EACCES || error == EPERM)
                result.Findings.append(Fatal(QCoreApplication::translate("PortDiagnosis",
                    "Нет доступа к порту %1. Выполните «sudo usermod -aG %2 %3» и войдите в систему заново.")
                                                 .arg(device, GroupName(env.Root, st.st_gid), env.UserName)));
            else if (error != EBUSY)
                result.Findings.append(Fatal(QCoreApplication::translate("PortDiagnosis", "Порт %1 не открывается: %2.")
                                                 .arg(device, QString::fromLocal8Bit(strerror(error)))));
        } else {
            if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK && holders.isEmpty())
                result.Findings.append(
                    Fatal(QCoreApplication::translate("PortDiagnosis", "Порт %1 занят другой программой. Закройте ее.")
                              .arg(device)));
            else
                flock(fd, LOCK_UN);
            if (realLine && !KeepsOddParity(fd)) {
                const QString driver = adapter.Driver.isEmpty()
                    ? QCoreApplication::translate("PortDiagnosis", "неизвестен")
                    : adapter.Driver;
                QString text = QCoreApplication::translate("PortDiagnosis",
                    "Адаптер %1 не сохраняет нечетную четность (драйвер %2), а без нее HART не работает.")
                                   .arg(device, driver);
                text += adapter.Driver == QLatin1String("ch341")
                    ? QCoreApplication::translate("PortDiagnosis",
                        " Старые драйверы ch341 ее не умеют: обновите ядро или возьмите другой адаптер.")
                    : QCoreApplication::translate("PortDiagnosis", " Возьмите другой адаптер.");
                result.Findings.append(Fatal(text));
            }
            ::close(fd);
        }
    }

    if (realLine && !adapter.VendorId.isEmpty() && ProcessRuns(env.Root, QStringLiteral("ModemManager"))
        && !UdevPropertySet(env.Root, st, QStringLiteral("ID_MM_DEVICE_IGNORE"))) {
        result.Findings.append(Warning(QCoreApplication::translate("PortDiagnosis",
            "Работает ModemManager, и для адаптера нет правила, запрещающего ему открывать порт %1; он может занять порт без предупреждения. "
            "Добавьте в /etc/udev/rules.d/99-hart.rules строку ATTRS{idVendor}==\"%2\", "
            "ATTRS{idProduct}==\"%3\", ENV{ID_MM_DEVICE_IGNORE}=\"1\".")
                                           .arg(device, adapter.VendorId, adapter.ProductId)));
    }

    const QString latencyFile
        = Under(env.Root, QStringLiteral("/sys/class/tty/") + name + QStringLiteral("/device/latency_timer"));
    bool latencyOk = false;
    const int latency = ReadSmallFile(latencyFile).trimmed().toInt(&latencyOk);
    if (latencyOk && latency > 1) {
        result.Findings.append(Warning(QCoreApplication::translate("PortDiagnosis",
            "Таймер задержки FTDI %1 мс задерживает каждый ответ. Программа включает режим низкой "
            "задержки при открытии порта, если это разрешено; иначе выполните "
            "«echo 1 | sudo tee /sys/class/tty/%2/device/latency_timer».")
                                           .arg(latency)
                                           .arg(name)));
    }

    return result;
}

PortDiagnosis WithReadyLine(PortDiagnosis result)
{
    if (result.Findings.isEmpty())
        result.Findings.append({PortFinding::Level::Good,
            QCoreApplication::translate("PortDiagnosis", "Порт %1 готов к работе.").arg(result.Device)});
    return result;
}

}   // namespace

PortDiagnosis DiagnosePort(const QString& port, const DiagnosisEnvironment& env)
{
    return WithReadyLine(PortFindings(port, env));
}

PortDiagnosis DiagnosePort(const QString& port, const PortSettings& settings, const DiagnosisEnvironment& env)
{
    PortDiagnosis result = PortFindings(port, env);
    const QString ignored = settings.LineWarning();
    if (!ignored.isEmpty())
        result.Findings.append(Warning(
            ignored + QCoreApplication::translate("PortDiagnosis", " Укажите в файле настроек FlowControl=None.")));
    return WithReadyLine(result);
}

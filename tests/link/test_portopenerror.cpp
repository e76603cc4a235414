// Why a port did not open, in Russian: a missing port, one without permission, a busy one.
#include "PtyPair.h"
#include "link/PortOpenError.h"
#include "link/TComPort.h"

#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The reason line TComPort::Open gives for `path`, empty when it opened.
QString OpenReason(const QString& path)
{
    TComPort port;
    port.Port = path;
    try {
        port.Open();
    } catch (const std::exception& failure) {
        return PortOpenReason(path, failure);
    }
    return {};
}

// The same from a child process that runs as an unprivileged user: root opens anything.
QString OpenReasonAsNobody(const QString& path)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const QByteArray reason = OpenReason(path).toUtf8();
        (void)!::write(pipeFds[1], reason.constData(), size_t(reason.size()));
        _exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray reason;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        reason.append(buffer, int(n));
    ::close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child failed");
    return QString::fromUtf8(reason);
}

// Another program that holds the port the way ours does: exclusive mode and a lock.
struct PortHolder {
    pid_t pid = -1;

    explicit PortHolder(const QString& path)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        const QByteArray native = path.toLocal8Bit();
        pid = fork();
        if (pid == 0) {
            ::close(ready[0]);
            prctl(PR_SET_NAME, "hart-holder");
            const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd < 0 || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0)
                _exit(1);
            (void)!::write(ready[1], "r", 1);
            for (;;)
                pause();
        }
        ::close(ready[1]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) {
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        ::close(ready[0]);
    }
    ~PortHolder()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

}   // namespace

class TestPortOpenError : public QObject {
    Q_OBJECT
private slots:
    void missingPort()
    {
        const QString path = QStringLiteral("/dev/hart-no-such-port");
        QCOMPARE(OpenReason(path),
            QStringLiteral("Порт /dev/hart-no-such-port не найден: такого устройства нет в "
                           "системе. Проверьте, что адаптер подключён, и выберите порт в "
                           "настройке COM-порта."));
    }

    void portWithoutPermission()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        QCOMPARE(chmod(pty.path.toLocal8Bit().constData(), 0), 0);
        const QString reason = geteuid() == 0 ? OpenReasonAsNobody(pty.path) : OpenReason(pty.path);
        const QString group = PortOwnerGroup(pty.path);
        QVERIFY(!group.isEmpty());
        QCOMPARE(reason,
            QStringLiteral("Нет прав на доступ к порту %1: пользователь должен входить в группу %2 "
                           "(группа-владелец устройства). Добавьте его командой "
                           "«sudo usermod -aG %2 $USER» и войдите в систему заново.")
                .arg(pty.path, group));
    }

    void busyPortNamesItsHolder()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        PortHolder holder(pty.path);
        QVERIFY(holder.pid > 0);
        QCOMPARE(OpenReason(pty.path),
            QStringLiteral("Порт %1 занят другой программой: hart-holder (PID %2). "
                           "Закройте её и повторите.")
                .arg(pty.path)
                .arg(holder.pid));
    }

    void reasonByErrno_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unplugged adapter") << EIO
                                           << "Ошибка ввода-вывода на порту /dev/ttyUSB0: адаптер отключён от "
                                              "компьютера или порт отсутствует физически.";
        QTest::newRow("not a serial port") << ENOTTY << "Устройство /dev/ttyUSB0 не является последовательным портом.";
        QTest::newRow("busy, holder unknown") << EBUSY << "Порт /dev/ttyUSB0 занят другой программой.";
        QTest::newRow("other: the port layer's text") << EINVAL << "/dev/ttyUSB0: layer text";
    }

    void reasonByErrno()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        const PortSystemError failure("/dev/ttyUSB0: layer text", error);
        QCOMPARE(PortErrorNumber(failure), error);
        QCOMPARE(PortOpenReason(QStringLiteral("/dev/ttyUSB0"), failure), reason);
    }

    void errorsWithoutErrnoKeepTheirText()
    {
        const std::runtime_error failure("1.5 stop bits are not available on Linux");
        QCOMPARE(PortErrorNumber(failure), 0);
        QCOMPARE(PortOpenReason(QStringLiteral("/dev/ttyS0"), failure),
            QStringLiteral("1.5 stop bits are not available on Linux"));
    }
};

QTEST_GUILESS_MAIN(TestPortOpenError)
#include "test_portopenerror.moc"

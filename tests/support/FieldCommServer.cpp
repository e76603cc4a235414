#include "FieldCommServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
const char* const kDefaultDir = "/tmp/hartconf-fieldcomm";

QString LookedIn()
{
    const QString dir = qEnvironmentVariable("HART_FIELDCOMM_DIR");
    return dir.isEmpty() ? QString::fromLatin1(kDefaultDir) : dir;
}

// The namespace inode behind a /proc path, 0 when unreadable.
ino_t Inode(const QByteArray& path)
{
    struct stat st { };
    return stat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

// One session initiate over UDP and, when it is answered, the session's close.
bool GivesSession(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const uint8_t initiate[] = {1, 0, 0, 0, 0, 1, 0, 13, 1, 0, 0, 0x75, 0x30};
        const uint8_t close[] = {1, 0, 1, 0, 0, 2, 0, 8};
        if (send(fd, initiate, sizeof initiate, 0) == ssize_t(sizeof initiate)) {
            pollfd p {fd, POLLIN, 0};
            uint8_t reply[64];
            answered = poll(&p, 1, 500) > 0 && recv(fd, reply, sizeof reply, 0) >= 8 && reply[1] == 1 && reply[2] == 0
                && reply[3] == 0;
            if (answered) {
                send(fd, close, sizeof close, 0);
                if (poll(&p, 1, 500) > 0)
                    recv(fd, reply, sizeof reply, 0);
            }
        }
    }
    ::close(fd);
    return answered;
}
}   // namespace

QString FieldCommServer::BuiltDir()
{
    const QString dir = LookedIn();
    const bool built = QFileInfo(dir + "/hipserver").isExecutable() && QFileInfo(dir + "/hipflowapp").isExecutable();
    return built ? QDir(dir).absolutePath() : QString();
}

QString FieldCommServer::NotBuilt()
{
    return QStringLiteral("the FieldComm flow device is not built in %1 (HART_FIELDCOMM_DIR): "
                          "scripts/interop-fieldcomm.sh build HIPSERVER_SRC HIPFLOWAPP_SRC %1")
        .arg(LookedIn());
}

FieldCommServer::~FieldCommServer()
{
    Stop();
}

void FieldCommServer::Stop()
{
    if (homeNamespace_ >= 0) {
        setns(homeNamespace_, CLONE_NEWNET);
        ::close(homeNamespace_);
        homeNamespace_ = -1;
    }
    if (process_.state() != QProcess::NotRunning) {
        // unshare waits out SIGTERM for its child; killed, it takes the sandbox's first process
        // along, and with it every other process in there.
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QByteArray FieldCommServer::Output()
{
    output_ += process_.readAll();
    return output_;
}

bool FieldCommServer::Start(int port, QString* why)
{
    auto fail = [this, why](const QString& what) {
        if (why)
            *why = what;
        Stop();
        return false;
    };
    const QString dir = BuiltDir();
    if (dir.isEmpty())
        return fail(NotBuilt());
    port_ = port;
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(HART_INTEROP_SCRIPT), {"serve", dir, QString::number(port)});
    if (!process_.waitForStarted(5000))
        return fail(QStringLiteral("scripts/interop-fieldcomm.sh did not start: ") + process_.errorString());
    QElapsedTimer timer;
    timer.start();
    while (!Output().contains("listening ") && process_.state() == QProcess::Running && !timer.hasExpired(10000))
        process_.waitForReadyRead(50);
    if (!output_.contains("listening "))
        return fail(QStringLiteral("the sandbox did not come up: ") + QString::fromLocal8Bit(Output()).trimmed());

    const QByteArray theirs = "/proc/" + QByteArray::number(process_.processId()) + "/ns/net";
    if (Inode(theirs) == 0 || Inode(theirs) == Inode("/proc/thread-self/ns/net"))
        return fail(QStringLiteral("the sandbox has no network namespace of its own"));
    homeNamespace_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int sandbox = open(theirs.constData(), O_RDONLY | O_CLOEXEC);
    const bool joined = homeNamespace_ >= 0 && sandbox >= 0 && setns(sandbox, CLONE_NEWNET) == 0;
    const int joinError = errno;
    if (sandbox >= 0)
        ::close(sandbox);
    if (!joined) {
        if (homeNamespace_ >= 0)
            ::close(homeNamespace_);
        homeNamespace_ = -1;
        return fail(QStringLiteral("cannot join the sandbox's network namespace (root needed): ")
            + QString::fromLocal8Bit(std::strerror(joinError)));
    }
    // The server takes its application's first reply before it listens.
    while (!GivesSession(port) && process_.state() == QProcess::Running && !timer.hasExpired(30000))
        QThread::msleep(100);
    if (!GivesSession(port))
        return fail(
            QStringLiteral("the FieldComm server gives no session: ") + QString::fromLocal8Bit(Output()).right(2000));
    return true;
}

}   // namespace testsupport

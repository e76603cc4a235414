#include "cli/Console.h"

#include "cli/CliDevice.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace hart::cli {

namespace {
int interruptPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;
bool hangupHandled = false;   // not under nohup

void OnSignal(int)
{
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(interruptPipe[1], &byte, 1);
    // The next one is not asked twice.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (hangupHandled)
        std::signal(SIGHUP, SIG_DFL);
}

// A line from `fd`; false on end of file, an error or an interrupt.
bool ReadLine(int fd, std::string& line)
{
    line.clear();
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            return false;   // Ctrl+C at the prompt
        if (n <= 0)
            return !line.empty();
        if (c == '\n')
            return true;
        line.push_back(c);
    }
}
}   // namespace

void InstallInterruptHandler()
{
    if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Owned by the application, so it goes with it.
    auto* notifier = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(interruptPipe[0], buffer, sizeof buffer) > 0) { }
        CliDevice::InterruptCurrent();
    });
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;   // no SA_RESTART: a prompt's read returns at Ctrl+C
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a dropped ssh session stops as Ctrl+C does, so a burst loop is still
    // switched off; a run under nohup keeps ignoring the hangup.
    struct sigaction hangup { };
    sigaction(SIGHUP, nullptr, &hangup);
    hangupHandled = hangup.sa_handler != SIG_IGN;
    if (hangupHandled)
        sigaction(SIGHUP, &action, nullptr);
}

bool InterruptSignalled()
{
    return signalled != 0;
}

namespace {
QString NoPasswordSourceText()
{
    return QCoreApplication::translate("hartcli", "Пароль не задан: нет терминала для ввода и переменной %1.")
        .arg(QLatin1String(PasswordVariable));
}
}   // namespace

bool PasswordCanBeRead(QString* error)
{
    if (std::getenv(PasswordVariable))
        return true;
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        *error = NoPasswordSourceText();
        return false;
    }
    ::close(tty);
    return true;
}

std::optional<QString> ReadPassword(QString* error)
{
    if (const char* fromEnvironment = std::getenv(PasswordVariable))
        return QString::fromLocal8Bit(fromEnvironment);
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        *error = NoPasswordSourceText();
        return std::nullopt;
    }
    termios saved {};
    const bool terminal = tcgetattr(tty, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    const QByteArray prompt = QCoreApplication::translate("hartcli", "Пароль: ").toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(tty, prompt.constData(), size_t(prompt.size()));
    std::string line;
    const bool read = ReadLine(tty, line);
    if (terminal)
        tcsetattr(tty, TCSAFLUSH, &saved);
    if (!read && signalled) {
        [[maybe_unused]] const ssize_t newline = ::write(tty, "\n", 1);
    }
    ::close(tty);
    const QString password = QString::fromLocal8Bit(line.c_str());
    std::fill(line.begin(), line.end(), '\0');
    if (!read) {
        *error = QCoreApplication::translate("hartcli", "Ввод пароля прерван.");
        return std::nullopt;
    }
    return password;
}

bool Confirm(const QString& question)
{
    const QByteArray text = (question + QCoreApplication::translate("hartcli", " [д/Н] ")).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    std::string line;
    if (!ReadLine(STDIN_FILENO, line))
        return false;
    const QString answer = QString::fromLocal8Bit(line.c_str()).trimmed().toLower();
    // The words a user types at the prompt, in either language.
    return answer == QStringLiteral("д") || answer == QStringLiteral("да")   // notr: typed answers, not shown
        || answer == QLatin1String("y") || answer == QLatin1String("yes");
}

}   // namespace hart::cli

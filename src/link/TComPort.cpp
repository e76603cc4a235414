#include "link/TComPort.h"

#include "catalogue/IniFile.h"
#include "link/PortOpenError.h"
#include "link/LineControl.h"
#include "link/PortSettingTexts.h"
#include "link/SerialBaud.h"

#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

PortSystemError OsError(const QString& path, const char* what, int error)
{
    QString text = path + QStringLiteral(": ");
    if (what)
        text += QLatin1String(what) + QStringLiteral(": ");
    text += QString::fromLocal8Bit(std::strerror(error));
    return PortSystemError(text.toStdString(), error);
}

std::runtime_error PortError(const QString& path, const QString& reason)
{
    return std::runtime_error((path + QStringLiteral(": ") + reason).toStdString());
}

speed_t StandardSpeed(int rate)
{
    switch (rate) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}

// A pseudo-terminal carries bytes but has no line: it keeps neither parity nor character size.
bool IsPseudoTerminal(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return (m >= 136 && m <= 143) || m == 3;
}

void DrainWake(int wakeFd)
{
    uint64_t value;
    while (wakeFd >= 0 && ::read(wakeFd, &value, sizeof value) > 0) { }
}

}   // namespace

TComPort::TComPort(const QString& name, QObject* parent)
    : QObject(parent)
{
    setObjectName(name);
}

TComPort::~TComPort()
{
    try {
        Close();
    } catch (const std::exception&) {
        // the descriptor is gone either way
    }
}

int TComPort::BaudValue(Baud baud, int custom)
{
    return baud == Baud::Custom ? custom : porttexts::BaudValues[int(baud)];
}

QString TComPort::DevicePath(const QString& portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return name;
    static const QRegularExpression com(
        QStringLiteral("^COM([1-9][0-9]*)$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(name);
    if (match.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
    return QStringLiteral("/dev/") + name;
}

void TComPort::SetOnRxChar(QObject* receiver, RxCharHandler handler)
{
    rxReceiver_ = receiver;
    rxHandler_ = std::move(handler);
    WatchReadable();
}

void TComPort::WatchReadable()
{
    const bool wanted = fd_ >= 0 && rxHandler_ && rxReceiver_;
    if (wanted && !notifier_) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TComPort::OnReadyRead);
    } else if (!wanted && notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
}

void TComPort::ClearOnRxChar(QObject* receiver)
{
    if (rxReceiver_ == receiver) {
        rxReceiver_.clear();
        rxHandler_ = nullptr;
        WatchReadable();
    }
}

void TComPort::Open()
{
    if (Connected())
        return;
    const QString path = DevicePath(Port);
    if (path.isEmpty())
        throw std::runtime_error("no port name is set");
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw OsError(path, nullptr, errno);
    fd_ = fd;
    try {
        if (!isatty(fd_))
            throw PortSystemError((path + QStringLiteral(": not a serial port")).toStdString(), ENOTTY);
        if (ioctl(fd_, TIOCEXCL) != 0)
            throw OsError(path, "exclusive access", errno);
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                throw PortSystemError(
                    (path + QStringLiteral(": the port is in use by another program")).toStdString(), EBUSY);
            throw OsError(path, "lock", errno);
        }
        pty_ = IsPseudoTerminal(fd_);
        Configure();
        tcflush(fd_, TCIOFLUSH);
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0)
            throw OsError(path, "eventfd", errno);
    } catch (...) {
        CloseHandles();
        throw;
    }
    WatchReadable();
}

void TComPort::Configure()
{
    const QString path = DevicePath(Port);
    termios t;
    if (tcgetattr(fd_, &t) != 0)
        throw OsError(path, "tcgetattr", errno);
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);

    switch (DataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: throw PortError(path, QStringLiteral("%1 data bits are not supported").arg(DataBits));
    }
    switch (StopBits) {
    case StopBitCount::One: break;
    case StopBitCount::Two: t.c_cflag |= CSTOPB; break;
    case StopBitCount::OneAndHalf: throw PortError(path, QStringLiteral("1.5 stop bits are not available on Linux"));
    }
    switch (Parity) {
    case ParityBits::None: break;
    case ParityBits::Odd: t.c_cflag |= PARENB | PARODD; break;
    case ParityBits::Even: t.c_cflag |= PARENB; break;
    case ParityBits::Mark: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case ParityBits::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }

    if (FlowControl.Dtr == DtrControl::Handshake)
        throw PortError(path, QStringLiteral("DTR handshake is not available on Linux"));
    if (FlowControl.OutDsrFlow)
        throw PortError(path, QStringLiteral("DSR flow control is not available on Linux"));
    const bool hardware = FlowControl.Rts == RtsControl::Handshake || FlowControl.OutCtsFlow;
    if (hardware)
        t.c_cflag |= CRTSCTS;
    // XON/XOFF stays off whatever the settings say (LineWarning tells the user): the driver would
    // swallow bytes 17 and 19 of the replies and hold the output on a stray 19.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    const int rate = BaudValue(BaudRate, CustomBaudRate);
    if (rate <= 0)
        throw PortError(path, QStringLiteral("invalid baud rate %1").arg(rate));
    const speed_t standard = StandardSpeed(rate);
    if (standard) {
        cfsetispeed(&t, standard);
        cfsetospeed(&t, standard);
    }
    // A pseudo-terminal carries no parity: it drops PARENB, and some kernels then refuse a second
    // request for it with EINVAL, so a pty is never asked for parity.
    if (pty_)
        t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    if (tcsetattr(fd_, TCSANOW, &t) != 0)
        throw OsError(path, "tcsetattr", errno);
    if (!standard) {
        if (const int error = hart::serial::SetArbitraryBaud(fd_, rate))
            throw OsError(path, "baud rate", error);
    }

    // Drivers accept tcsetattr and quietly keep what they cannot do; a HART line without odd
    // parity would never get an answer, so say so now.
    termios r;
    if (tcgetattr(fd_, &r) != 0)
        throw OsError(path, "tcgetattr", errno);
    const int actual = hart::serial::ReadBaud(fd_);
    if (actual > 0 && std::abs(actual - rate) * 100 > rate * 3)
        throw PortError(path, QStringLiteral("the driver does not keep %1 baud (it runs at %2)").arg(rate).arg(actual));
    if (!pty_) {
        if ((r.c_cflag & CSIZE) != (t.c_cflag & CSIZE))
            throw PortError(path, QStringLiteral("the driver does not keep %1 data bits").arg(DataBits));
        if ((r.c_cflag & (PARENB | PARODD | CMSPAR)) != (t.c_cflag & (PARENB | PARODD | CMSPAR)))
            throw PortError(path,
                QStringLiteral("the driver does not keep %1 parity")
                    .arg(QString::fromLatin1(porttexts::ParityTexts[int(Parity)]).toLower()));
        if ((r.c_cflag & CSTOPB) != (t.c_cflag & CSTOPB))
            throw PortError(path, QStringLiteral("the driver does not keep the stop bits"));
        if ((r.c_cflag & CRTSCTS) != (t.c_cflag & CRTSCTS))
            throw PortError(path, QStringLiteral("the driver does not keep hardware flow control"));
        if ((r.c_iflag & (IXON | IXOFF)) != (t.c_iflag & (IXON | IXOFF)))
            throw PortError(path, QStringLiteral("the driver does not keep XON/XOFF flow control"));
    }

    // An FTDI adapter holds received bytes up to its latency timer (16 ms by default) before it
    // hands them on; low-latency mode sets it to 1 ms. Drivers without it ignore the flag.
    if (!pty_) {
        serial_struct serial;
        if (ioctl(fd_, TIOCGSERIAL, &serial) == 0 && !(serial.flags & ASYNC_LOW_LATENCY)) {
            serial.flags |= ASYNC_LOW_LATENCY;
            (void)ioctl(fd_, TIOCSSERIAL, &serial);
        }
    }

    // Modem lines; a pseudo-terminal has none and is never asked for them.
    lines_.reset();
    lastRtsLowUs_ = -1;
    if (pty_)
        return;
    lines_ = std::make_unique<TermiosLineControl>(fd_);
    try {
        lines_->SetDtr(FlowControl.Dtr == DtrControl::Enable);
        // Toggle keeps RTS low between requests; handshake leaves it to the driver.
        if (FlowControl.Rts != RtsControl::Handshake)
            lines_->SetRts(FlowControl.Rts == RtsControl::Enable);
    } catch (const std::exception& e) {
        throw PortError(path, QString::fromLocal8Bit(e.what()));
    }
}

void TComPort::SetLineControl(std::unique_ptr<LineControl> lines)
{
    lines_ = std::move(lines);
}

void TComPort::CloseHandles()
{
    lines_.reset();
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void TComPort::Close()
{
    if (!Connected())
        return;
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        (void)::write(wakeFd_, &one, sizeof one);
    }
    std::lock_guard<std::mutex> lock(writeMutex_);
    tcflush(fd_, TCIOFLUSH);
    ioctl(fd_, TIOCNXCL);   // other descriptors of the device (a pty's far end) may reopen it
    flock(fd_, LOCK_UN);
    lines_.reset();
    const int rc = ::close(fd_);
    const int error = errno;
    fd_ = -1;
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
    if (rc != 0)
        throw OsError(DevicePath(Port), "close", error);
}

int TComPort::Write(const uint8_t* bytes, int count)
{
    std::lock_guard<std::mutex> lock(writeMutex_);
    const QString path = DevicePath(Port);
    if (fd_ < 0)
        throw PortError(path, QStringLiteral("the port is not open"));
    DrainWake(wakeFd_);
    if (FlowControl.Rts == RtsControl::Toggle && lines_) {
        int done = 0;
        try {
            const auto delay = SendWithRtsToggle(*lines_, [&] { done = SendAndWait(path, bytes, count); });
            lastRtsLowUs_ = delay.count();
            lastDrainedNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count()
                - delay.count() * 1000;
        } catch (const std::runtime_error& e) {
            if (QByteArray(e.what()).startsWith(path.toLocal8Bit()))
                throw;
            throw PortError(path, QString::fromLocal8Bit(e.what()));
        }
        return done;
    }
    return SendAndWait(path, bytes, count);
}

int TComPort::SendAndWait(const QString& path, const uint8_t* bytes, int count)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(1000 + 100 * count);
    int done = 0;
    for (;;) {
        if (done < count) {
            const ssize_t n = ::write(fd_, bytes + done, size_t(count - done));
            if (n > 0) {
                done += int(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw OsError(path, "write", errno);
        } else {
            int queued = 0;
            if (ioctl(fd_, TIOCOUTQ, &queued) != 0)
                throw OsError(path, "output queue", errno);
            if (queued <= 0) {
                lastDrainedNs_
                    = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
                return done;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return done;
        pollfd fds[2] = {{fd_, short(done < count ? POLLOUT : 0), 0}, {wakeFd_, POLLIN, 0}};
        // The output queue has no event of its own: look again when what is queued should be out.
        int timeout = int(left);
        if (done >= count) {
            int queued = 0;
            ioctl(fd_, TIOCOUTQ, &queued);
            const long long queuedMs = (long long)std::max(1, queued) * CharTimeUs() / 1000;
            timeout = int(std::min<long long>(left, std::max<long long>(5, queuedMs)));
        }
        if (poll(fds, 2, timeout) < 0 && errno != EINTR)
            throw OsError(path, "poll", errno);
        if (fds[1].revents & POLLIN) {
            DrainWake(wakeFd_);
            throw PortError(path, QStringLiteral("the write was cancelled"));
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            throw PortError(path, QStringLiteral("the line has hung up"));
    }
}

int TComPort::Read(uint8_t* buffer, int count)
{
    if (fd_ < 0 || count <= 0)
        return 0;
    const ssize_t n = ::read(fd_, buffer, size_t(count));
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR)
            return 0;
        throw OsError(DevicePath(Port), "read", errno);
    }
    return int(n);
}

bool TComPort::WaitReadable(int timeoutMs)
{
    if (fd_ < 0)
        return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    bool hungUp = false;
    for (;;) {
        // Rounded up: a wait cut to 0 ms short of its end would spin instead of sleeping.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A hung-up line polls readable at once, over and over: only the wake ends its wait.
        pollfd fds[2] = {{fd_, short(hungUp ? 0 : POLLIN), 0}, {wakeFd_, POLLIN, 0}};
        const int rc = poll(fds, 2, int(std::max<long long>(0, left)));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return false;
        if (fds[1].revents & POLLIN) {
            DrainWake(wakeFd_);
            return false;
        }
        if (fds[0].revents & POLLIN)
            return true;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            hungUp = true;
        if (left <= 0)
            return false;
    }
}

void TComPort::WakeReader()
{
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        (void)::write(wakeFd_, &one, sizeof one);
    }
}

int TComPort::CharTimeUs() const
{
    // Start bit, eight data bits, parity and stop bit.
    const int rate = BaudValue(BaudRate, CustomBaudRate);
    return rate > 0 ? int(11'000'000LL / rate) : 0;
}

void TComPort::AbortAllAsync()
{
    if (fd_ < 0)
        return;
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        (void)::write(wakeFd_, &one, sizeof one);
    }
    if (tcflush(fd_, TCIOFLUSH) != 0)
        throw OsError(DevicePath(Port), "flush", errno);
}

void TComPort::OnReadyRead()
{
    if (fd_ < 0)
        return;
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
        if (rxHandler_ && rxReceiver_) {
            try {
                rxHandler_(*this, waiting);
            } catch (const std::exception&) {
                // A failed read means the device is gone; an exception must not unwind the event loop.
                if (notifier_)
                    notifier_->setEnabled(false);
            }
        } else
            tcflush(fd_, TCIFLUSH);   // nobody listens; keep the notifier from firing forever
        return;
    }
    // Readable with nothing to read: the line has gone (adapter unplugged, far end closed).
    pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && notifier_)
        notifier_->setEnabled(false);
}

// ---- settings ------------------------------------------------------------------------------

void TComPort::UseHartLine()
{
    BaudRate = Baud::br1200;
    Parity = ParityBits::Odd;
}

long long TComPort::RtsToggleDelayUs() const
{
    return FlowControl.Rts == RtsControl::Toggle ? LastRtsLowDelayUs() : -1;
}

QString TComPort::LoadSettings(const QString& fileName)
{
    const IniFile ini(fileName);
    LoadSettings(ini);
    return ini.ReadProblem();
}

void TComPort::StoreSettings(const QString& fileName) const
{
    IniFile ini(fileName);
    StoreSettings(ini);
    ini.Save();
}

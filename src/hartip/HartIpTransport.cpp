#include "hartip/HartIpTransport.h"

#include "hartip/HartIpPdu.h"
#include "link/FrameRecorder.h"
#include "worker/Timing.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcHartIp, "hart.ip", QtInfoMsg)

namespace {

// The receive path cuts frames at their preambles; a frame over HART-IP travels without them.
constexpr int kPreambles = 5;
constexpr uint16_t kWriteSubscriptions = 533;
constexpr uint16_t kPublishProcessData = 0x0001;

[[noreturn]] void Fail(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray WithoutPreambles(const QByteArray& frame)
{
    int at = 0;
    while (at < frame.size() && uint8_t(frame[at]) == 0xFF)
        ++at;
    return frame.mid(at);
}

}   // namespace

HartIpTransport::HartIpTransport(hart::ip::Address address)
    : address_(std::move(address))
{
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HartIpTransport::~HartIpTransport()
{
    try {
        Close();
    } catch (const std::exception&) {
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void HartIpTransport::SetLimits(int replyWaitMs, int attempts)
{
    replyWaitMs_ = replyWaitMs;
    attempts_ = attempts;
}

int HartIpTransport::SetupWaitMs() const
{
    const int ms = replyWaitMs_;
    return ms > 0 ? ms : hart::timing::ReplyWaitMs();
}

int HartIpTransport::SetupAttempts() const
{
    const int attempts = attempts_;
    return attempts > 0 ? attempts : hart::timing::Attempts();
}

int HartIpTransport::ReplyWaitMs() const
{
    return SetupWaitMs();
}

void HartIpTransport::Open(const std::function<bool()>& stopped)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Connect(stopped);
    open_ = true;
}

void HartIpTransport::Connect(const std::function<bool()>& stopped)
{
    DropLink();
    // A wake-up left from an earlier stop is no reason to give up this connection; a stop asked
    // since (its wake-up may have been the one just taken) is.
    uint64_t stale = 0;
    while (::read(wakeFd_, &stale, sizeof stale) > 0) { }
    if (stopped && stopped())
        Fail(QCoreApplication::translate("HartIp", "Соединение HART-IP закрыто."));
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = address_.Tcp ? SOCK_STREAM : SOCK_DGRAM;
    addrinfo* found = nullptr;
    const QByteArray host = address_.Host.toUtf8();
    const QByteArray port = QByteArray::number(address_.Port);
    const int resolved = getaddrinfo(host.constData(), port.constData(), &hints, &found);
    if (resolved != 0)
        Fail(QCoreApplication::translate("HartIp", "Узел %1 не найден: %2")
                 .arg(address_.Host, QString::fromLocal8Bit(gai_strerror(resolved))));
    int lastError = 0;
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            fd_ = fd;
            break;
        }
        if (errno == EINPROGRESS) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
            int error = ETIMEDOUT;
            if (poll(p, 2, SetupWaitMs()) > 0) {
                if (p[1].revents & POLLIN) {
                    // The worker is being stopped; the wake-up stays pending for its own wait.
                    ::close(fd);
                    freeaddrinfo(found);
                    Fail(QCoreApplication::translate("HartIp", "Соединение HART-IP закрыто."));
                }
                socklen_t size = sizeof error;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            }
            if (error == 0) {
                fd_ = fd;
                break;
            }
            lastError = error;
        } else {
            lastError = errno;
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    if (fd_ < 0)
        Fail(QCoreApplication::translate("HartIp", "Нет соединения с сервером HART-IP %1: %2")
                 .arg(address_.Text(), SystemReason(lastError)));
    Initiate();
}

void HartIpTransport::Initiate()
{
    const uint16_t sequence = sequence_++;
    const QByteArray request = hart::ip::Message(
        hart::ip::Request, hart::ip::Initiate, sequence, hart::ip::InitiateBody(true, askedTimerMs_));
    refused_ = false;
    for (int attempt = 0; attempt < SetupAttempts() && fd_ >= 0 && !refused_; ++attempt) {
        sessionReply_.clear();
        try {
            SendMessage(request);
        } catch (const std::runtime_error&) {
            break;
        }
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(SetupWaitMs());
        while (fd_ >= 0 && !refused_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                break;
            pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (poll(p, 2, int(left)) <= 0)
                break;
            if (p[1].revents & POLLIN) {
                // The worker is being stopped; the wake-up stays pending for its own wait.
                DropLink();
                Fail(QCoreApplication::translate("HartIp", "Соединение HART-IP закрыто."));
            }
            Receive();
            const auto header = hart::ip::ReadHeader(sessionReply_);
            if (!header || header->id != hart::ip::Initiate || header->sequence != sequence)
                continue;
            switch (header->status) {
            case hart::ip::Ok:
            case hart::ip::SetToNearest:
                grantedTimerMs_ = hart::ip::GrantedTimer(sessionReply_).value_or(askedTimerMs_);
                break;
            case hart::ip::SessionAlreadyOpen:   // the session this client opened before is still there
                if (grantedTimerMs_ == 0)
                    grantedTimerMs_ = askedTimerMs_;
                break;
            default: {
                const QString why = hart::ip::StatusText(header->status);
                DropLink();
                Fail(QCoreApplication::translate("HartIp", "Сервер HART-IP отклонил сеанс: %1.").arg(why));
            }
            }
            sessionUp_ = true;
            unanswered_ = false;
            subscribed_.clear();
            ++sessionsOpened_;
            return;
        }
    }
    const bool linkLost = fd_ < 0;
    DropLink();
    if (linkLost)
        Fail(QCoreApplication::translate("HartIp", "Сервер HART-IP %1 закрыл соединение.").arg(address_.Text()));
    Fail(QCoreApplication::translate("HartIp", "Сервер HART-IP %1 не отвечает.").arg(address_.Text()));
}

void HartIpTransport::DropLink()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    sessionUp_ = false;
    stream_.clear();
}

void HartIpTransport::SendMessage(const QByteArray& message)
{
    if (fd_ < 0)
        Fail(QCoreApplication::translate("HartIp", "Нет соединения с сервером HART-IP %1.").arg(address_.Text()));
    qsizetype sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(fd_, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p {fd_, POLLOUT, 0};
            if (poll(&p, 1, SetupWaitMs()) == 1)
                continue;
        }
        if (n < 0) {
            const int error = errno;
            DropLink();
            Fail(QCoreApplication::translate("HartIp", "Сбой передачи на сервер HART-IP %1: %2")
                     .arg(address_.Text(), SystemReason(error)));
        }
        sent += n;
    }
    lastSent_ = Clock::now();
}

void HartIpTransport::Receive()
{
    char buffer[2048];
    while (fd_ >= 0) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && !address_.Tcp && errno == ECONNREFUSED) {
            // Nobody listens at the port (for now): the next request opens the session again.
            sessionUp_ = false;
            refused_ = true;
            return;
        }
        if (n <= 0 && (address_.Tcp || n < 0)) {
            qCDebug(lcHartIp) << "connection lost";
            DropLink();
            return;
        }
        if (!address_.Tcp) {
            OnMessage(QByteArray(buffer, int(n)));
            continue;
        }
        stream_.append(buffer, int(n));
        while (stream_.size() >= hart::ip::HeaderSize) {
            const int length = int(hart::ip::ReadHeader(stream_)->length);
            if (length < hart::ip::HeaderSize || length > hart::ip::MaxMessage) {
                DropLink();   // the stream cannot be cut into messages any more
                return;
            }
            if (stream_.size() < length)
                break;
            const QByteArray message = stream_.left(length);
            stream_.remove(0, length);
            OnMessage(message);
        }
    }
}

void HartIpTransport::OnMessage(const QByteArray& message)
{
    const auto header = hart::ip::ReadHeader(message);
    if (!header || header->version != hart::ip::Version || header->length > message.size())
        return;
    const QByteArray whole = message.left(header->length);
    if (header->id != hart::ip::PassThrough) {
        if (header->type == hart::ip::Response)
            sessionReply_ = whole;
        return;
    }
    const bool reply = header->type == hart::ip::Response && header->sequence == awaitedSequence_;
    const bool published = header->type == hart::ip::Publish;
    if (!reply && !published) {
        qCDebug(lcHartIp) << "dropped message, sequence" << header->sequence << "awaited" << awaitedSequence_;
        return;
    }
    if (reply) {
        unanswered_ = false;
        if (header->status != hart::ip::Ok) {
            qCDebug(lcHartIp) << "pass-through refused, status" << header->status;
            return;
        }
    }
    const QByteArray frame = hart::ip::FrameOf(whole);
    if (frame.isEmpty())
        return;
    headers_.emplace_back(frame, whole.left(hart::ip::HeaderSize));
    while (headers_.size() > 16)
        headers_.pop_front();
    rx_.append(QByteArray(kPreambles, char(0xFF)));
    rx_.append(frame);
}

QByteArray HartIpTransport::HeaderOf(const QByteArray& frame) const
{
    const QByteArray bare = WithoutPreambles(frame);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = headers_.rbegin(); it != headers_.rend(); ++it)
        if (it->first == bare)
            return it->second;
    return {};
}

void HartIpTransport::SubscribeOnce(const QByteArray& frame)
{
    // A long frame names a device: its burst frames are asked for once a session, so that a
    // device in burst mode reaches the readout as it does on the line.
    if (frame.size() < 7 || !(uint8_t(frame[0]) & 0x80))
        return;
    QByteArray address = frame.mid(1, 5);
    address[0] = char(uint8_t(address[0]) & 0x3F);
    if (subscribed_.contains(address))
        return;
    subscribed_.append(address);
    QByteArray request;
    request.append(char(0x82));
    request.append(frame.mid(1, 5));
    // 533 names the device by its unique ID (the long address without its master and burst bits),
    // then the flags: publish its process data.
    request.append(char(31));
    request.append(char(2 + 5 + 2));
    request.append(char(kWriteSubscriptions >> 8));
    request.append(char(kWriteSubscriptions & 0xFF));
    request.append(address);
    request.append(char(kPublishProcessData >> 8));
    request.append(char(kPublishProcessData & 0xFF));
    uint8_t checksum = 0;
    for (char c : request)
        checksum ^= uint8_t(c);
    request.append(char(checksum));
    SendMessage(hart::ip::Message(hart::ip::Request, hart::ip::PassThrough, sequence_++, request));
}

int HartIpTransport::Write(const uint8_t* bytes, int count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_)
        Fail(QCoreApplication::translate("HartIp", "Соединение HART-IP закрыто."));
    const bool expired = grantedTimerMs_ > 0 && Clock::now() - lastSent_ >= std::chrono::milliseconds(grantedTimerMs_);
    if (fd_ < 0 || expired) {
        Connect();
    } else if (!sessionUp_ || (unanswered_ && !address_.Tcp)) {
        // Silence after a request may be a session the server has closed: over UDP nothing else
        // says so. Initiate again; a session still open is taken as it is.
        Initiate();
    }
    const QByteArray frame = WithoutPreambles(QByteArray(reinterpret_cast<const char*>(bytes), count));
    SubscribeOnce(frame);
    awaitedSequence_ = sequence_++;
    const QByteArray message = hart::ip::Message(hart::ip::Request, hart::ip::PassThrough, awaitedSequence_, frame);
    hart::trace::RequestHeader(message.left(hart::ip::HeaderSize));
    try {
        SendMessage(message);
    } catch (const std::runtime_error&) {
        if (!address_.Tcp)
            throw;
        // A dropped connection: once more on a new one.
        Connect();
        SendMessage(message);
    }
    unanswered_ = true;
    return count;
}

int HartIpTransport::Read(uint8_t* buffer, int count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = std::min<int>(count, int(rx_.size()));
    if (n > 0) {
        std::memcpy(buffer, rx_.constData(), size_t(n));
        rx_.remove(0, n);
    }
    return n;
}

void HartIpTransport::KeepAliveIfDue()
{
    if (fd_ < 0 || !sessionUp_ || grantedTimerMs_ == 0)
        return;
    if (Clock::now() - lastSent_ < std::chrono::milliseconds(grantedTimerMs_ / 2))
        return;
    try {
        SendMessage(hart::ip::Message(hart::ip::Request, hart::ip::KeepAlive, sequence_++));
    } catch (const std::runtime_error&) {
    }
}

bool HartIpTransport::WaitReadable(int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        int fd = -1;
        Clock::time_point keepAliveAt = end;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!rx_.isEmpty())
                return true;
            KeepAliveIfDue();
            fd = fd_;
            if (grantedTimerMs_ > 0)
                keepAliveAt = std::min(end, lastSent_ + std::chrono::milliseconds(grantedTimerMs_ / 2));
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(Clock::duration::zero(), std::min(end, keepAliveAt) - Clock::now()));
        pollfd p[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = poll(p, fd >= 0 ? 2 : 1, int(left.count() + (left.count() == 0 && Clock::now() < end)));
        if (ready > 0 && (p[0].revents & POLLIN)) {
            uint64_t drained = 0;
            [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &drained, sizeof drained);
            std::lock_guard<std::mutex> lock(mutex_);
            return !rx_.isEmpty();
        }
        if (ready > 0 && fd >= 0 && p[1].revents) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (fd_ == fd)
                Receive();
            if (!rx_.isEmpty())
                return true;
        }
        if (Clock::now() >= end)
            return false;
    }
}

void HartIpTransport::WakeReader()
{
    const uint64_t one = 1;
    if (wakeFd_ >= 0) [[maybe_unused]]
        const ssize_t r = ::write(wakeFd_, &one, sizeof one);
}

void HartIpTransport::Close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0 && sessionUp_) {
        try {
            SendMessage(hart::ip::Message(hart::ip::Request, hart::ip::Close, sequence_++));
        } catch (const std::runtime_error&) {
        }
    }
    DropLink();
    open_ = false;
    rx_.clear();
    headers_.clear();
}

#include "HartIpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hartsim {

namespace {
constexpr uint8_t kVersion = 1;
constexpr uint8_t kRequest = 0, kResponse = 1, kPublish = 2;
constexpr uint8_t kInitiate = 0, kClose = 1, kKeepAlive = 2, kPassThrough = 3;
// Session status codes, as the HART response codes they are modelled on.
constexpr uint8_t kOk = 0, kInvalidSelection = 2, kTooFewBytes = 5, kSetToNearest = 8, kVersionNotSupported = 14,
                  kAllSessionsInUse = 15, kSessionAlreadyOpen = 16;
constexpr size_t kHeader = 8;
constexpr size_t kMaxMessage = 1024;
// Command 31 carries a 16-bit command number in its first two data bytes.
constexpr uint8_t kExpandedCommand = 31;
// Datagrams and connections taken in one pass, so that a flood cannot hold the thread.
constexpr int kBatch = 16;

uint16_t Get16(const uint8_t* b)
{
    return uint16_t(b[0] << 8 | b[1]);
}

uint32_t Get32(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

size_t SkipPreambles(const Bytes& b, size_t from)
{
    while (from < b.size() && b[from] == 0xFF)
        ++from;
    return from;
}
}   // namespace

Bytes HartIpHeader(uint8_t type, uint8_t id, uint8_t status, uint16_t sequence, size_t bodyLength)
{
    const size_t length = kHeader + bodyLength;
    return {
        kVersion, type, id, status, uint8_t(sequence >> 8), uint8_t(sequence), uint8_t(length >> 8), uint8_t(length)};
}

int HartIpCommand(const Bytes& pdu)
{
    if (pdu.size() <= kHeader || pdu[2] != kPassThrough)
        return -1;
    const size_t k = SkipPreambles(pdu, kHeader);
    if (k >= pdu.size())
        return -1;
    const size_t at = k + ((pdu[k] & 0x80) ? 6 : 2);
    return at < pdu.size() ? pdu[at] : -1;
}

uint64_t AddressKey(const Bytes& address)
{
    if (address.size() != 5)
        return 0;
    uint64_t key = uint64_t(1) << 40 | uint64_t(address[0] & 0x3F) << 32;
    for (size_t i = 1; i < 5; ++i)
        key |= uint64_t(address[i]) << (8 * (4 - i));
    return key;
}

HartIpServer::~HartIpServer()
{
    Close();
}

bool HartIpServer::Open(const std::string& hostPort, std::string* error)
{
    auto fail = [this, error](const std::string& what) {
        if (error)
            *error = what + ": " + std::strerror(errno);
        Close();
        return false;
    };
    const size_t colon = hostPort.rfind(':');
    std::string host = colon == std::string::npos ? hostPort : hostPort.substr(0, colon);
    if (host.empty())
        host = "127.0.0.1";   // a simulator is not a thing to put on a plant network by default
    const int port = colon == std::string::npos ? 5094 : std::atoi(hostPort.c_str() + colon + 1);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 || port < 0 || port > 65535) {
        errno = EINVAL;
        return fail("HART-IP address " + hostPort);
    }
    // Port 0: let UDP pick one and put TCP beside it; try again when TCP finds it taken.
    for (int attempt = 0; attempt < 20; ++attempt) {
        address.sin_port = htons(uint16_t(port));
        udpFd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        tcpFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (udpFd_ < 0 || tcpFd_ < 0)
            return fail("socket");
        const int one = 1;
        setsockopt(tcpFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(udpFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return fail("bind UDP " + hostPort);
        socklen_t length = sizeof address;
        getsockname(udpFd_, reinterpret_cast<sockaddr*>(&address), &length);
        if (bind(tcpFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(tcpFd_, 32) == 0) {
            port_ = ntohs(address.sin_port);
            return true;
        }
        if (port != 0)
            return fail("bind TCP " + hostPort);
        close(udpFd_);
        close(tcpFd_);
        udpFd_ = tcpFd_ = -1;
        address.sin_port = 0;
    }
    return fail("bind TCP " + hostPort);
}

void HartIpServer::Close()
{
    for (Session& s : sessions_)
        if (s.tcpFd >= 0)
            close(s.tcpFd);
    sessions_.clear();
    if (udpFd_ >= 0)
        close(udpFd_);
    if (tcpFd_ >= 0)
        close(tcpFd_);
    udpFd_ = tcpFd_ = -1;
}

size_t HartIpServer::Sessions() const
{
    return size_t(std::count_if(sessions_.begin(), sessions_.end(), [](const Session& s) { return s.established; }));
}

size_t HartIpServer::Pending() const
{
    return size_t(
        std::count_if(sessions_.begin(), sessions_.end(), [](const Session& s) { return s.stream && !s.established; }));
}

void HartIpServer::AddPollFds(std::vector<pollfd>& fds) const
{
    if (udpFd_ < 0)
        return;
    fds.push_back({udpFd_, POLLIN, 0});
    fds.push_back({tcpFd_, POLLIN, 0});
    for (const Session& s : sessions_)
        if (s.tcpFd >= 0)
            fds.push_back({s.tcpFd, POLLIN, 0});
}

HartIpServer::Clock::time_point HartIpServer::NextDeadline(Clock::time_point fallback) const
{
    Clock::time_point next = fallback;
    for (const Session& s : sessions_) {
        if (s.established && s.inactivityMs > 0)
            next = std::min(next, s.lastSeen + std::chrono::milliseconds(s.inactivityMs));
        else if (s.stream && !s.established)
            next = std::min(next, s.opened + kPendingTimeout);
    }
    return next;
}

void HartIpServer::Expire(Clock::time_point now)
{
    for (size_t i = sessions_.size(); i-- > 0;) {
        const Session& s = sessions_[i];
        // A session quiet for longer than it asked for ends; a connection that never asked for
        // one is not kept waiting for it.
        if ((s.established && s.inactivityMs > 0 && now - s.lastSeen >= std::chrono::milliseconds(s.inactivityMs))
            || (s.stream && !s.established && now - s.opened >= kPendingTimeout))
            Drop(i);
    }
}

HartIpServer::Session* HartIpServer::UdpSession(const sockaddr_in& peer)
{
    for (Session& s : sessions_)
        if (!s.stream && !s.sink && s.peer.sin_addr.s_addr == peer.sin_addr.s_addr && s.peer.sin_port == peer.sin_port)
            return &s;
    return nullptr;
}

void HartIpServer::Drop(size_t index)
{
    if (sessions_[index].tcpFd >= 0)
        close(sessions_[index].tcpFd);
    sessions_.erase(sessions_.begin() + long(index));
}

void HartIpServer::Send(Session& session, const Bytes& pdu, HartIpHost& host, const char* kind, int command)
{
    if (session.sink) {
        session.sink(pdu);
    } else if (session.tcpFd >= 0) {
        size_t sent = 0;
        while (sent < pdu.size()) {
            const ssize_t n = send(session.tcpFd, pdu.data() + sent, pdu.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;   // the peer went away or does not read; its read side notices
            sent += size_t(n);
        }
    } else if (udpFd_ >= 0) {
        sendto(
            udpFd_, pdu.data(), pdu.size(), 0, reinterpret_cast<const sockaddr*>(&session.peer), sizeof session.peer);
    }
    host.Trace(kind, command, pdu);
}

void HartIpServer::Publish(const Bytes& frame, HartIpHost& host)
{
    const size_t k = SkipPreambles(frame, 0);
    if (k + 7 > frame.size() || !(frame[k] & 0x80))
        return;   // burst frames carry a long address
    const Bytes body(frame.begin() + long(k), frame.end());
    const uint64_t device = AddressKey(Bytes(body.begin() + 1, body.begin() + 6));
    const uint64_t front = ioSystemOn_ ? AddressKey(ioSystem_.LongAddress()) : 0;
    const int command = body[6];
    for (Session& s : sessions_) {
        if (!s.established)
            continue;
        uint16_t flags = s.subscriptions.FlagsFor(device);
        if (front != 0)
            flags |= s.subscriptions.FlagsFor(front);
        // Only a client that asked for them gets them: another would take one for a reply.
        if (!(flags & HartIpSubscriptions::kProcessData))
            continue;
        Bytes pdu = HartIpHeader(kPublish, kPassThrough, 0, s.publishSequence++, body.size());
        pdu.insert(pdu.end(), body.begin(), body.end());
        Send(s, pdu, host, "ip-publish", command);
    }
}

bool HartIpServer::Serves(uint64_t device, HartIpHost& host) const
{
    if (ioSystemOn_ && device == AddressKey(ioSystem_.LongAddress()))
        return true;
    for (const SubDevice& sub : host.SubDevices()) {
        const Bytes& id = sub.identity;
        // The long address: the manufacturer (HART 5) or the expanded device type's high byte
        // (HART 7) without its top two bits, then the device type's low byte and the device ID.
        if (id.size() >= 12 && AddressKey({uint8_t(id[1] & 0x3F), id[2], id[9], id[10], id[11]}) == device)
            return true;
    }
    return false;
}

bool HartIpServer::PassThrough(Session& session, const WireFrame& frame, HartIpHost& host, Bytes& reply)
{
    // The subscription commands are the server's own: they are about this client. The device
    // addressed only gives the reply its address and status; the request names the device.
    LocalReply subscription;
    const LocalReply* local = nullptr;
    HartIpSubscriptions::Change change;
    if (frame.command == kExpandedCommand && frame.data.size() >= 2) {
        const uint16_t number = Get16(frame.data.data());
        if (number == HartIpSubscriptions::kRead || number == HartIpSubscriptions::kWrite) {
            subscription = session.subscriptions.Answer(
                number, Bytes(frame.data.begin() + 2, frame.data.end()),
                [this, &host](uint64_t device) { return Serves(device, host); }, change);
            local = &subscription;
        }
    }

    bool answered = false;
    if (ioSystemOn_ && ioSystem_.Accepts(frame)) {
        reply = ioSystem_.Reply(frame, local, host);
        answered = true;
    } else if (!ioSystemOn_ || frame.IsLong()) {
        // Behind the I/O system the line's devices are reached by their long address (or by
        // command 77), never by a polling address: that is the I/O system's own.
        Bytes full;
        if (host.Answer(frame, local, full)) {
            reply.assign(full.begin() + long(SkipPreambles(full, 0)), full.end());
            answered = true;
        }
    }
    if (answered)
        session.subscriptions.Apply(change);
    return answered;
}

void HartIpServer::OnMessage(
    Session& session, const uint8_t* m, size_t size, Clock::time_point now, HartIpHost& host, bool& closeSession)
{
    if (size < kHeader || m[1] != kRequest)
        return;   // not a whole header, or a response, publish or NAK: nothing a server answers
    const uint8_t id = m[2];
    const uint16_t sequence = Get16(m + 4);
    const size_t length = Get16(m + 6);
    const Bytes message(m, m + std::min(size, std::max(length, kHeader)));
    const int command = HartIpCommand(message);
    host.Trace("ip-request", command, message);
    auto respond = [&](uint8_t status, const Bytes& data) {
        Bytes pdu = HartIpHeader(kResponse, id, status, sequence, data.size());
        pdu.insert(pdu.end(), data.begin(), data.end());
        Send(session, pdu, host, "ip-reply", command);
    };
    if (m[0] != kVersion)
        return respond(kVersionNotSupported, {});
    if (length < kHeader)
        return;   // a length that does not even cover the header: the message cannot be read
    if (length > size)
        return respond(kTooFewBytes, {});
    const uint8_t* body = m + kHeader;
    const size_t bodySize = length - kHeader;

    switch (id) {
    case kInitiate: {
        if (bodySize < 5)
            return respond(kTooFewBytes, {});
        if (session.established)
            return respond(kSessionAlreadyOpen, {});
        if (body[0] > 1)
            return respond(kInvalidSelection, {});
        if (Sessions() >= kMaxSessions) {
            closeSession = session.stream;   // a connection without a session is of no use to the client
            return respond(kAllSessionsInUse, {});
        }
        uint32_t timer = Get32(body + 1);
        uint8_t status = kOk;
        if (timer == 0) {
            // A session that never times out would hold its place for good: it gets the default.
            timer = kDefaultInactivityMs;
            status = kSetToNearest;
        }
        session.established = true;
        session.masterType = body[0];
        session.inactivityMs = timer;
        session.lastSeen = now;
        return respond(
            status, {body[0], uint8_t(timer >> 24), uint8_t(timer >> 16), uint8_t(timer >> 8), uint8_t(timer)});
    }
    case kClose:
        if (!session.established)
            return;
        respond(kOk, {});
        closeSession = true;
        return;
    case kKeepAlive:
        if (session.established)
            respond(kOk, {});
        return;
    case kPassThrough: {
        if (!session.established)
            return;   // a frame needs a session first
        // The PDU carries the frame from its delimiter on; preambles, if sent, are skipped.
        RequestCutter cutter;
        WireFrame frame;
        bool complete = cutter.Push(0xFF, frame) || cutter.Push(0xFF, frame);
        for (size_t i = 0; i < bodySize && !complete; ++i)
            complete = cutter.Push(body[i], frame);
        if (!complete)
            return respond(kTooFewBytes, {});
        Bytes reply;
        if (PassThrough(session, frame, host, reply))
            respond(kOk, reply);
        return;   // else nobody at that address, or a device told to stay silent
    }
    default: return;
    }
}

bool HartIpServer::OnStream(Session& session, const uint8_t* data, size_t size, Clock::time_point now, HartIpHost& host)
{
    session.lastSeen = now;
    session.unread.insert(session.unread.end(), data, data + size);
    bool closeSession = false;
    size_t at = 0;
    while (!closeSession && session.unread.size() - at >= kHeader) {
        const size_t length = Get16(session.unread.data() + at + 6);
        if (length < kHeader || length > kMaxMessage) {
            closeSession = true;   // the stream cannot be cut into messages any more
            break;
        }
        if (session.unread.size() - at < length)
            break;
        OnMessage(session, session.unread.data() + at, length, now, host, closeSession);
        at += length;
    }
    session.unread.erase(session.unread.begin(), session.unread.begin() + long(at));
    return !closeSession;
}

void HartIpServer::Accept(Clock::time_point now)
{
    for (int i = 0; i < kBatch; ++i) {
        const int fd = accept4(tcpFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (Pending() >= kMaxPendingConnections) {
            // The oldest connection without a session gives way: idle connections cannot keep
            // a client that means business out.
            size_t oldest = sessions_.size();
            for (size_t k = 0; k < sessions_.size(); ++k)
                if (sessions_[k].stream && !sessions_[k].established
                    && (oldest == sessions_.size() || sessions_[k].opened < sessions_[oldest].opened))
                    oldest = k;
            if (oldest < sessions_.size())
                Drop(oldest);
        }
        Session s;
        s.id = nextId_++;
        s.stream = true;
        s.tcpFd = fd;
        s.opened = s.lastSeen = now;
        sessions_.push_back(std::move(s));
    }
}

void HartIpServer::Service(const std::vector<pollfd>& fds, size_t first, Clock::time_point now, HartIpHost& host)
{
    if (udpFd_ < 0)
        return;
    Expire(now);
    if (first + 1 >= fds.size())
        return;

    if (fds[first].revents & POLLIN) {
        for (int i = 0; i < kBatch; ++i) {
            uint8_t buf[kMaxMessage];
            sockaddr_in peer {};
            socklen_t length = sizeof peer;
            const ssize_t n = recvfrom(udpFd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&peer), &length);
            if (n < 0)
                break;
            Session* s = UdpSession(peer);
            Session scratch;   // a peer without a session yet
            scratch.peer = peer;
            scratch.opened = now;
            Session& session = s ? *s : scratch;
            session.lastSeen = now;
            bool closeSession = false;
            OnMessage(session, buf, size_t(n), now, host, closeSession);
            if (!s && scratch.established) {
                scratch.id = nextId_++;
                sessions_.push_back(std::move(scratch));
            }
            if (s && closeSession)
                Drop(size_t(s - sessions_.data()));
        }
    }
    if (fds[first + 1].revents & POLLIN)
        Accept(now);
    std::vector<int> ready;
    for (size_t i = first + 2; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
            ready.push_back(fds[i].fd);
    for (int fd : ready) {
        size_t index = 0;
        while (index < sessions_.size() && sessions_[index].tcpFd != fd)
            ++index;
        if (index == sessions_.size())
            continue;
        uint8_t buf[kMaxMessage];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                Drop(index);
            continue;
        }
        if (!OnStream(sessions_[index], buf, size_t(n), now, host))
            Drop(index);
    }
}

uint64_t HartIpServer::Attach(bool stream, Sink sink, Clock::time_point now)
{
    Session s;
    s.id = nextId_++;
    s.stream = stream;
    s.sink = std::move(sink);
    s.opened = s.lastSeen = now;
    sessions_.push_back(std::move(s));
    return sessions_.back().id;
}

bool HartIpServer::Feed(uint64_t client, const uint8_t* data, size_t size, Clock::time_point now, HartIpHost& host)
{
    size_t index = 0;
    while (index < sessions_.size() && sessions_[index].id != client)
        ++index;
    if (index == sessions_.size())
        return false;
    Session& s = sessions_[index];
    if (s.stream) {
        if (OnStream(s, data, size, now, host))
            return true;
        Drop(index);
        return false;
    }
    s.lastSeen = now;
    bool closeSession = false;
    OnMessage(s, data, size, now, host, closeSession);
    if (closeSession) {
        // A datagram client outlives its session, as a UDP peer does: it may initiate again.
        s.established = false;
        s.subscriptions.Clear();
    }
    return true;
}

}   // namespace hartsim

#include "HartIpServer.h"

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
constexpr uint8_t kOk = 0, kInvalidSelection = 2, kTooFewBytes = 5, kAllSessionsInUse = 15;
constexpr size_t kHeader = 8;
constexpr size_t kMaxMessage = 1024;

uint16_t Get16(const Bytes& b, size_t at)
{
    return uint16_t(b[at] << 8 | b[at + 1]);
}
}   // namespace

Bytes HartIpHeader(uint8_t type, uint8_t id, uint8_t status, uint16_t sequence, size_t bodyLength)
{
    const size_t length = kHeader + bodyLength;
    return {
        kVersion, type, id, status, uint8_t(sequence >> 8), uint8_t(sequence), uint8_t(length >> 8), uint8_t(length)};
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
        if (bind(tcpFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(tcpFd_, 8) == 0) {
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
    for (const Session& s : sessions_)
        if (s.established && s.inactivityMs > 0)
            next = std::min(next, s.lastSeen + std::chrono::milliseconds(s.inactivityMs));
    return next;
}

HartIpServer::Session* HartIpServer::UdpSession(const sockaddr_in& peer)
{
    for (Session& s : sessions_)
        if (s.tcpFd < 0 && s.peer.sin_addr.s_addr == peer.sin_addr.s_addr && s.peer.sin_port == peer.sin_port)
            return &s;
    return nullptr;
}

void HartIpServer::Drop(size_t index)
{
    if (sessions_[index].tcpFd >= 0)
        close(sessions_[index].tcpFd);
    sessions_.erase(sessions_.begin() + long(index));
}

void HartIpServer::Send(Session& session, const Bytes& pdu, const Tracer& trace, int command)
{
    if (session.tcpFd >= 0) {
        size_t sent = 0;
        while (sent < pdu.size()) {
            const ssize_t n = send(session.tcpFd, pdu.data() + sent, pdu.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;   // the peer went away; its read side notices
            sent += size_t(n);
        }
    } else {
        sendto(
            udpFd_, pdu.data(), pdu.size(), 0, reinterpret_cast<const sockaddr*>(&session.peer), sizeof session.peer);
    }
    if (trace)
        trace(true, command, pdu);
}

void HartIpServer::Publish(const Bytes& frame, const Tracer& trace)
{
    size_t k = 0;
    while (k < frame.size() && frame[k] == 0xFF)
        ++k;
    const Bytes body(frame.begin() + long(k), frame.end());
    const int command = body.size() > 6 ? body[(body[0] & 0x80) ? 6 : 2] : -1;
    for (Session& s : sessions_) {
        if (!s.established)
            continue;
        Bytes pdu = HartIpHeader(kPublish, kPassThrough, 0, s.publishSequence++, body.size());
        pdu.insert(pdu.end(), body.begin(), body.end());
        Send(s, pdu, trace, command);
    }
}

void HartIpServer::OnMessage(Session& session, const Bytes& message, Clock::time_point now, const Answerer& answer,
    const Tracer& trace, bool& closeSession)
{
    if (message.size() < kHeader || message[0] != kVersion || message[1] != kRequest)
        return;   // not a version-1 request: nothing a server answers
    const uint8_t id = message[2];
    const uint16_t sequence = Get16(message, 4);
    const Bytes body(message.begin() + kHeader, message.end());
    auto respond = [&](uint8_t status, const Bytes& data, int command = -1) {
        Bytes pdu = HartIpHeader(kResponse, id, status, sequence, data.size());
        pdu.insert(pdu.end(), data.begin(), data.end());
        Send(session, pdu, trace, command);
    };
    int command = -1;
    if (id == kPassThrough && body.size() >= 4)
        command = body[(body[0] & 0x80) ? 6 : 2];
    if (trace)
        trace(false, command, message);

    switch (id) {
    case kInitiate: {
        if (body.size() < 5)
            return respond(kTooFewBytes, {});
        if (body[0] > 1)
            return respond(kInvalidSelection, {});
        if (!session.established && session.tcpFd < 0 && sessions_.size() >= kMaxSessions)
            return respond(kAllSessionsInUse, {});
        session.established = true;
        session.masterType = body[0];
        session.inactivityMs = uint32_t(body[1]) << 24 | uint32_t(body[2]) << 16 | uint32_t(body[3]) << 8 | body[4];
        session.lastSeen = now;
        return respond(kOk, Bytes(body.begin(), body.begin() + 5));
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
        for (size_t i = 0; i < body.size() && !complete; ++i)
            complete = cutter.Push(body[i], frame);
        if (!complete)
            return respond(kTooFewBytes, {}, command);
        Bytes reply;
        if (!answer(frame, reply))
            return;   // nobody at that address, or a device told to stay silent
        size_t k = 0;
        while (k < reply.size() && reply[k] == 0xFF)
            ++k;
        return respond(kOk, Bytes(reply.begin() + long(k), reply.end()), command);
    }
    default: return;
    }
}

void HartIpServer::Service(
    const std::vector<pollfd>& fds, size_t first, Clock::time_point now, const Answerer& answer, const Tracer& trace)
{
    if (udpFd_ < 0)
        return;
    // Sessions that have been quiet for longer than they asked for are closed.
    for (size_t i = sessions_.size(); i-- > 0;)
        if (sessions_[i].established && sessions_[i].inactivityMs > 0
            && now - sessions_[i].lastSeen >= std::chrono::milliseconds(sessions_[i].inactivityMs))
            Drop(i);
    if (first >= fds.size())
        return;

    if (fds[first].revents & POLLIN) {
        uint8_t buf[kMaxMessage];
        sockaddr_in peer {};
        socklen_t length = sizeof peer;
        const ssize_t n = recvfrom(udpFd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&peer), &length);
        if (n > 0) {
            Session* s = UdpSession(peer);
            Session scratch;   // a peer without a session yet
            scratch.peer = peer;
            Session& session = s ? *s : scratch;
            session.lastSeen = now;
            bool closeSession = false;
            OnMessage(session, Bytes(buf, buf + n), now, answer, trace, closeSession);
            if (!s && scratch.established)
                sessions_.push_back(scratch);
            if (s && closeSession)
                Drop(size_t(s - sessions_.data()));
        }
    }
    if (first + 1 < fds.size() && (fds[first + 1].revents & POLLIN)) {
        const int fd = accept4(tcpFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (sessions_.size() >= kMaxSessions) {
                close(fd);   // no room: the client sees the connection refused at once
            } else {
                Session s;
                s.tcpFd = fd;
                s.lastSeen = now;
                sessions_.push_back(s);
            }
        }
    }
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
        Session& session = sessions_[index];
        session.lastSeen = now;
        session.stream.insert(session.stream.end(), buf, buf + n);
        bool closeSession = false;
        while (!closeSession && session.stream.size() >= kHeader) {
            const size_t length = Get16(session.stream, 6);
            if (length < kHeader || length > kMaxMessage) {
                closeSession = true;   // the stream cannot be cut into messages any more
                break;
            }
            if (session.stream.size() < length)
                break;
            const Bytes message(session.stream.begin(), session.stream.begin() + long(length));
            session.stream.erase(session.stream.begin(), session.stream.begin() + long(length));
            OnMessage(session, message, now, answer, trace, closeSession);
        }
        if (closeSession)
            Drop(index);
    }
}

}   // namespace hartsim

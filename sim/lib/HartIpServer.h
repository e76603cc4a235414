#pragma once
// HART-IP version 1 over UDP and TCP: sessions (initiate, keep-alive, close) and token-passing
// PDUs that carry the same request and reply frames as the serial line. Driven from the
// simulator's thread: it polls the server's sockets together with the pty.
#include "SimWire.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <vector>

namespace hartsim {

class HartIpServer {
public:
    using Clock = std::chrono::steady_clock;
    // The reply frame (preambles included) of the device addressed by a request, or false.
    using Answerer = std::function<bool(const WireFrame& request, Bytes& reply)>;
    // Called for every PDU in and out: its header and body as sent.
    using Tracer = std::function<void(bool out, int command, const Bytes& pdu)>;

    static constexpr size_t kMaxSessions = 8;

    ~HartIpServer();
    // `hostPort` is "address:port" or ":port" (loopback); port 0 takes a free one.
    bool Open(const std::string& hostPort, std::string* error);
    void Close();
    int Port() const { return port_; }
    size_t Sessions() const { return sessions_.size(); }

    // Appends the sockets to watch; Service reads what is ready among them.
    void AddPollFds(std::vector<pollfd>& fds) const;
    void Service(const std::vector<pollfd>& fds, size_t first, Clock::time_point now, const Answerer& answer,
        const Tracer& trace);
    // Sends a burst frame to every session as a publish PDU (message type 2, id 3).
    void Publish(const Bytes& frame, const Tracer& trace);
    // When the next session runs out of its inactivity time.
    Clock::time_point NextDeadline(Clock::time_point fallback) const;

private:
    struct Session {
        int tcpFd = -1;   // -1: a UDP session, known by its peer address
        sockaddr_in peer {};
        bool established = false;
        uint8_t masterType = 1;   // 1 primary, 0 secondary
        uint32_t inactivityMs = 0;
        Clock::time_point lastSeen;
        Bytes stream;   // TCP bytes not yet cut into messages
        uint16_t publishSequence = 0;
    };

    void OnMessage(Session& session, const Bytes& message, Clock::time_point now, const Answerer& answer,
        const Tracer& trace, bool& closeSession);
    void Send(Session& session, const Bytes& pdu, const Tracer& trace, int command);
    Session* UdpSession(const sockaddr_in& peer);
    void Drop(size_t index);

    int udpFd_ = -1, tcpFd_ = -1;
    int port_ = 0;
    std::vector<Session> sessions_;   // established UDP sessions and every TCP connection
};

// Header of a HART-IP PDU: version, message type, message id, status, sequence number, length.
Bytes HartIpHeader(uint8_t type, uint8_t id, uint8_t status, uint16_t sequence, size_t bodyLength);

}   // namespace hartsim

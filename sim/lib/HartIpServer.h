#pragma once
// HART-IP version 1 over UDP and TCP: sessions (initiate, keep-alive, close), token-passing PDUs
// that carry the same request and reply frames as the serial line, publish PDUs for the clients
// that subscribed to them, and on request an I/O system in front of the line's devices. Driven
// from the simulator's thread: it polls the server's sockets together with the pty.
#include "HartIpSubscriptions.h"
#include "SimWire.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <vector>

namespace hartsim {

// A reply the server composes for a device it serves (the subscription commands): the device's
// address and status byte around the server's response code and data.
struct LocalReply {
    uint8_t code = 0;
    Bytes data;
};

// A device on the line as the I/O system lists it (command 84).
struct SubDevice {
    Bytes identity;   // its command-0 reply data (12 bytes for HART 5, 22 for HART 7)
    std::string longTag;
};

// What the server needs of the simulator: the devices' replies, their list and the trace.
class HartIpHost {
public:
    virtual ~HartIpHost() = default;
    // The reply frame (preambles included) of the device addressed by `request`; false when none
    // answers. With `local` the device's command is not carried out: the reply carries that code
    // and data.
    virtual bool Answer(const WireFrame& request, const LocalReply* local, Bytes& reply) = 0;
    virtual std::vector<SubDevice> SubDevices() = 0;
    // The response code the I/O system refuses every command 77 with (a fault), or -1.
    virtual int SubDeviceRefusal() = 0;
    // Every PDU in and out, header included; kind: ip-request, ip-reply or ip-publish.
    virtual void Trace(const char* kind, int command, const Bytes& pdu) = 0;
};

// The I/O system of --io-system: a HART 7 device of its own at polling address 0, one card with
// one multidrop channel that holds the line's devices (commands 74, 77 and 84).
class IoSystem {
public:
    static constexpr uint16_t kManufacturer = 0x00E6, kDeviceType = 0xE6F0;
    static constexpr uint32_t kDeviceId = 0xF01000;

    Bytes LongAddress() const;   // the 5 bytes of the long address, master and burst bits clear
    bool Accepts(const WireFrame& request) const;
    // The reply frame from its delimiter on; `local` as in HartIpHost::Answer.
    Bytes Reply(const WireFrame& request, const LocalReply* local, HartIpHost& host);

private:
    LocalReply Handle(uint8_t command, const Bytes& data, HartIpHost& host);
    LocalReply SendToSubDevice(const Bytes& data, HartIpHost& host);
    LocalReply Capabilities(HartIpHost& host);
    LocalReply IdentitySummary(const Bytes& data, HartIpHost& host);
    Bytes Identity() const;

    bool coldStart_ = true;
    bool configChanged_ = false;
    uint16_t configCounter_ = 0;
};

class HartIpServer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr size_t kMaxSessions = 8;
    // TCP connections that have not initiated a session yet: at most this many are held, the
    // oldest giving way to a newcomer, and none longer than kPendingTimeout. They take no session.
    static constexpr size_t kMaxPendingConnections = 8;
    static constexpr std::chrono::milliseconds kPendingTimeout {2000};
    // The inactivity close timer a session gets when it asks for 0 (never).
    static constexpr uint32_t kDefaultInactivityMs = 60000;

    ~HartIpServer();
    // `hostPort` is "address:port" or ":port" (loopback); port 0 takes a free one.
    bool Open(const std::string& hostPort, std::string* error);
    void Close();
    int Port() const { return port_; }
    size_t Sessions() const;   // established sessions
    void SetIoSystem(bool on) { ioSystemOn_ = on; }
    bool IoSystemOn() const { return ioSystemOn_; }

    // Appends the sockets to watch; Service reads what is ready among them.
    void AddPollFds(std::vector<pollfd>& fds) const;
    void Service(const std::vector<pollfd>& fds, size_t first, Clock::time_point now, HartIpHost& host);
    // Sends a burst frame of the line as a publish PDU (message type 2, id 3) to every session
    // that subscribed to its device (or to the I/O system in front of it).
    void Publish(const Bytes& frame, HartIpHost& host);
    // When the next session or pending connection runs out of its time.
    Clock::time_point NextDeadline(Clock::time_point fallback) const;
    // Closes the sessions and pending connections whose time is up.
    void Expire(Clock::time_point now);

    // Without sockets (the fuzz target): a client whose PDUs go to `sink`, fed whole datagrams or
    // pieces of a TCP stream. Feed returns false once the server has closed that client.
    using Sink = std::function<void(const Bytes& pdu)>;
    uint64_t Attach(bool stream, Sink sink, Clock::time_point now);
    bool Feed(uint64_t client, const uint8_t* data, size_t size, Clock::time_point now, HartIpHost& host);

private:
    struct Session {
        uint64_t id = 0;
        bool stream = false;   // TCP: one connection, one session
        int tcpFd = -1;
        sockaddr_in peer {};   // UDP: the session is known by its peer address
        Sink sink;   // a client without a socket
        bool established = false;
        uint8_t masterType = 1;   // 1 primary, 0 secondary
        uint32_t inactivityMs = 0;
        Clock::time_point opened, lastSeen;
        Bytes unread;   // TCP bytes not yet cut into messages
        uint16_t publishSequence = 0;
        HartIpSubscriptions subscriptions;
    };

    void OnMessage(Session& session, const uint8_t* message, size_t size, Clock::time_point now, HartIpHost& host,
        bool& closeSession);
    bool OnStream(Session& session, const uint8_t* data, size_t size, Clock::time_point now, HartIpHost& host);
    // The reply PDU body to a token-passing PDU's frame; false for no reply.
    bool PassThrough(Session& session, const WireFrame& frame, HartIpHost& host, Bytes& reply);
    // Whether a device key names the I/O system or a device on the line.
    bool Serves(uint64_t device, HartIpHost& host) const;
    void Send(Session& session, const Bytes& pdu, HartIpHost& host, const char* kind, int command);
    Session* UdpSession(const sockaddr_in& peer);
    size_t Pending() const;
    void Drop(size_t index);
    void Accept(Clock::time_point now);

    int udpFd_ = -1, tcpFd_ = -1;
    int port_ = 0;
    uint64_t nextId_ = 1;
    bool ioSystemOn_ = false;
    IoSystem ioSystem_;
    std::vector<Session> sessions_;   // established UDP sessions, every TCP connection, attached clients
};

// Header of a HART-IP PDU: version, message type, message id, status, sequence number, length.
Bytes HartIpHeader(uint8_t type, uint8_t id, uint8_t status, uint16_t sequence, size_t bodyLength);
// The command a PDU carries (token-passing frames only; -1 otherwise or when cut short).
int HartIpCommand(const Bytes& pdu);
// A device's long address without the master and burst bits, as a key; 0 for a short address.
uint64_t AddressKey(const Bytes& address);

}   // namespace hartsim

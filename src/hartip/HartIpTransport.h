#pragma once
// The line to a HART-IP server (version 1, UDP or TCP) in place of the serial port: each request
// frame travels in a token-passing message of a session, and the frame of the reply that carries
// the same sequence number is handed to the receive path as the serial line would hand it, with
// preambles in front. Publish messages (burst frames of a subscribed device) arrive the same way.
// The session is opened by Open, kept alive while the line is idle, opened again after a dropped
// connection or an expired session, and closed by Close. The worker writes, waits and reads.
#include "hartip/HartIpAddress.h"
#include "link/LineTransport.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

class HartIpTransport : public LineTransport {
public:
    using Clock = std::chrono::steady_clock;

    explicit HartIpTransport(hart::ip::Address address);
    ~HartIpTransport() override;

    // The wait for a session reply and the tries of session initiate (UDP loses datagrams);
    // -1 keeps the program's reply wait and attempt count.
    void SetLimits(int replyWaitMs, int attempts);
    // The inactivity close timer asked for at initiate.
    void SetInactivityMs(uint32_t ms) { askedTimerMs_ = ms; }

    // Connects and initiates the session; throws std::runtime_error with the reason in Russian.
    // Any thread (the worker's, so that a silent server holds up no window); WakeReader, or
    // `stopped` once it holds, ends the wait for the server.
    void Open(const std::function<bool()>& stopped = {});
    // The wait for each reply of the session set-up, as set or the program's.
    int ReplyWaitMs() const;
    bool Connected() const override { return open_; }
    int Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t* buffer, int count) override;
    bool WaitReadable(int timeoutMs) override;
    void WakeReader() override;
    void AbortAllAsync() override { WakeReader(); }
    void Close() override;
    QString LineName() const override { return address_.Text(); }
    void UseHartLine() override { }
    bool PausesBeforeRequest() const override { return false; }
    QByteArray HeaderOf(const QByteArray& frame) const override;
    bool OverTcp() const override { return address_.Tcp; }

    const hart::ip::Address& Address() const { return address_; }
    uint32_t GrantedTimerMs() const { return grantedTimerMs_; }
    int SessionsOpened() const { return sessionsOpened_; }

private:
    void Connect(const std::function<bool()>& stopped = {});   // socket and session; throws
    void Initiate();   // throws
    void DropLink();
    void SendMessage(const QByteArray& message);   // throws on a socket error
    void Receive();
    void OnMessage(const QByteArray& message);
    void KeepAliveIfDue();
    void SubscribeOnce(const QByteArray& frame);
    int SetupWaitMs() const;
    int SetupAttempts() const;

    hart::ip::Address address_;
    int fd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> open_ {false};   // Connected() is asked from the window thread
    bool sessionUp_ = false;
    bool unanswered_ = false;
    bool refused_
        = false;   // UDP: the host said nobody listens at the port   // the last request got no reply: the session may have expired
    uint16_t sequence_ = 0;
    uint16_t awaitedSequence_ = 0;
    uint32_t askedTimerMs_ = 60000;
    uint32_t grantedTimerMs_ = 0;
    // Read without the lock, which a session set-up holds while it waits.
    std::atomic<int> replyWaitMs_ {-1}, attempts_ {-1};
    int sessionsOpened_ = 0;
    Clock::time_point lastSent_ {};
    QByteArray stream_;   // TCP bytes not yet cut into messages
    QByteArray rx_;   // frames for the receive path
    QByteArray sessionReply_;   // the last response to initiate, keep-alive or close
    // The header of each frame handed on lately, for the capture file.
    std::deque<std::pair<QByteArray, QByteArray>> headers_;
    QList<QByteArray> subscribed_;   // long addresses whose burst frames this session asked for
    mutable std::mutex mutex_;
};

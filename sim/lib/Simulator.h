#pragma once
// Simulated HART field devices on a pseudo-terminal, served from their own thread.
//
//   hartsim::Options options;
//   options.fast = true;
//   auto sim = hartsim::Simulator::Start(options);   // nullptr on failure
//   openTheSerialPort(sim->SlavePath());
//   ...                                              // destruction stops it
#include "SimDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hartsim {

constexpr int kAnyCommand = 256;   // a fault aimed at every command
constexpr int kOff = -1;

// Misbehaviour on request. Command selectors take a command number, kAnyCommand or kOff.
struct Faults {
    bool silent = false;   // no answer at all
    int silentCommand = kOff;   // no answer to this command
    int silentCode = kOff;   // no answer to a command-33 request that asks for this catalogue code
    int errorCommand = kOff;   // this command is refused with errorCode (and not carried out)
    uint8_t errorCode = 6;
    int noiseBytes = 0;   // stray bytes on the line before each reply
    bool echo = false;   // each request comes back before its reply, as some modems do
    enum class Checksum { Good, BadOnce, BadAlways };
    Checksum checksum = Checksum::Good;
    int otherCommand = kOff;   // the reply to this command carries another command number
    int shortReply = kOff;   // the reply to this command lacks its last data byte
    int answerAfter = 0;   // the first N requests for a device stay unanswered
    int closeAfterFrames = 0;   // the line goes away (pty closed) when frame N arrives; 0: never
    bool malfunction = false;   // status bit 0x80 in every reply
    int busyReplies = 0;   // the next N requests for a device answer 32 (busy), not carried out
    int busyEachCommand = 0;   // the first N requests of each command to a device answer 32 (busy)
    int delayedCommand = kOff;   // this command answers 33 (delayed response initiated), then
    int delayedRunning = 1;   // this many 34 (running) to the same request, then its result
    bool slowReplies = false;   // replies come up to the slave time-out (28 characters) late
    bool moreStatus = false;   // status bit 0x10 until command 48 has been read
    bool configChanged = false;   // raise the configuration-changed flag (cleared by 38)
    bool frameLikeNoise = false;   // FF FF 81 (preambles and a burst delimiter) before each reply
    bool cutEveryOtherReply = false;   // the 1st, 3rd, ... reply breaks off after 9 bytes
    bool doubledReplies = false;   // every reply is sent again 30 ms later
    bool foreignReplyFirst = false;   // another device's reply (last address byte differs) comes first
    int ioSystemRefusal = kOff;   // the I/O system (--io-system) refuses every command 77 with this code
};

struct TraceEntry {
    int64_t monotonicUs = 0;   // CLOCK_MONOTONIC
    std::string wallTime;   // UTC, ISO 8601 with microseconds
    bool out = false;   // sent by the simulator
    std::string kind;   // in: request, frame, bad-checksum; out: reply, burst, noise, echo
    int command = -1;
    std::string hex;   // the frame as on the line; the password of command 182 shown as **
    std::string json;   // the same as one JSON line
};

struct Options {
    std::vector<DeviceOptions> devices {DeviceOptions()};   // one level gauge at polling address 0
    bool fast = false;   // send at once instead of at line speed
    int baud = 1200;   // pacing: 11 bits a character
    int turnaroundMs = 20;   // request end to reply start, up to 256
    int burstPeriodMs = 500;   // from one burst frame to the next
    int burstQuietMs = 100;   // line silence needed before a burst frame
    std::string traceFile;   // JSON lines, appended
    bool traceSecrets = false;   // show the password of command 182 in the trace
    size_t traceMemory = 10000;   // entries kept for Trace(); the oldest go first
    // Called on the simulator's thread with its lock held: it must not call back into the Simulator.
    std::function<void(const TraceEntry&)> onTrace;
    std::string stateFile;   // JSON: configuration kept across runs
    std::string linkPath;   // symlink to the slave end, removed at stop
    std::string hartIp;   // "address:port" to serve HART-IP on (UDP and TCP); empty: off
    bool hartIpIoSystem = false;   // HART-IP shows an I/O system with the line's devices as sub-devices
    Faults faults;
};

class Simulator {
public:
    static std::unique_ptr<Simulator> Start(const Options& options, std::string* error = nullptr);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The serial end, e.g. /dev/pts/7.
    std::string SlavePath() const;
    void Stop();

    void SetFaults(const Faults& faults);
    Faults CurrentFaults() const;
    // Fixes the level (gauge, metres) or concentration (gas, %) of device `index`; NaN drifts again.
    void SetLevel(size_t index, float value);
    int AccessLevel(size_t index) const;
    // The 5-byte long address a master learns from command 0 (manufacturer code masked).
    Bytes LongAddress(size_t index) const;
    bool BurstMode(size_t index) const;
    // The calibration table in effect (gauge), and how often it was asked to save the
    // reflected-signal minima (182, sub-command 8).
    std::vector<CalPoint> Table(size_t index) const;
    int MinimaSaves(size_t index) const;

    std::vector<TraceEntry> Trace() const;
    void ClearTrace();
    // The pty was closed by the closeAfterFrames fault.
    bool LineClosed() const;
    // The port HART-IP is served on (UDP and TCP), 0 when off.
    int HartIpPort() const;
    // HART-IP sessions established now.
    size_t HartIpSessions() const;

    struct Impl;

private:
    explicit Simulator(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}   // namespace hartsim

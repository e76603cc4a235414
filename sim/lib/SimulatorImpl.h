#pragma once
// The simulator's insides, shared by the files that make it up.
#include "HartIpServer.h"
#include "Simulator.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace hartsim {

using Clock = std::chrono::steady_clock;

inline bool Selects(int selector, uint8_t command)
{
    return selector == kAnyCommand || selector == int(command);
}

struct Simulator::Impl {
    // The simulator as the HART-IP server sees it, for one pass of its thread.
    struct IpHost : HartIpHost {
        IpHost(Impl& impl, Clock::time_point at)
            : d(impl)
            , now(at)
        {
        }
        bool Answer(const WireFrame& request, const LocalReply* local, Bytes& reply) override;
        std::vector<SubDevice> SubDevices() override;
        int SubDeviceRefusal() override { return d.faults.ioSystemRefusal; }
        void Trace(const char* kind, int command, const Bytes& pdu) override;
        Impl& d;
        Clock::time_point now;
    };

    struct Out {
        Bytes bytes;
        std::string kind;
        int command = -1;
        Clock::time_point start;
        size_t sent = 0;
    };

    // A delayed response in progress: the request it belongs to and the 34s still to come.
    struct Delayed {
        bool pending = false;
        uint8_t command = 0;
        Bytes data;
        int running = 0;
    };

    Options opt;
    std::vector<Device> devices;
    std::vector<int> requestsSeen;
    std::vector<int> busyLeft;
    std::vector<std::array<int, 256>> busyByCommand;   // requests seen of each command, for busyEachCommand
    std::vector<Delayed> delayed;
    std::vector<Clock::time_point> lastBurst;
    std::vector<bool> burstPrimary;   // the master bit of the next burst frame
    int slowCount = 0;
    int repliesSent = 0;   // counts replies for the cut-every-other fault
    HartIpServer hartIp;
    mutable std::mutex mu;
    Faults faults;
    std::deque<TraceEntry> trace;
    FILE* traceFile = nullptr;

    int masterFd = -1, slaveFd = -1, wakeFd = -1;
    std::string slavePath;
    std::thread thread;
    std::atomic<bool> stop {false};
    std::atomic<bool> closed {false};
    bool linked = false;

    Clock::time_point start;
    Clock::duration byteTime;
    RequestCutter cutter;
    std::deque<Out> out;
    Clock::time_point lastRx, lastTx, lastByte;
    int framesIn = 0;

    bool Open(std::string* error);
    void Run();
    void Wake();
    void CloseLine(bool byFault);
    double Seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - start).count(); }
    void OnFrame(const WireFrame& frame, Clock::time_point now);
    // The addressed device's reply to a request, faults applied; false when none is due.
    bool Answer(const WireFrame& frame, Clock::time_point now, Bytes& reply, uint8_t& command);
    Device::Answer Carry(size_t index, const WireFrame& frame, Clock::time_point now);
    void ApplyFaults();
    void Record(bool isOut, const std::string& kind, int command, const Bytes& raw);
    void Pump(Clock::time_point now);
    void MaybeBurst(Clock::time_point now);
    Clock::time_point NextEvent(Clock::time_point now) const;
    bool LoadState(std::string* error);   // false with the reason when a state file is there but unusable
    void SaveState();
};

}   // namespace hartsim

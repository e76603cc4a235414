// How a simulated device answers one request, with the fault options applied; shared by the
// serial line and HART-IP.
#include "SimulatorImpl.h"

namespace hartsim {

void Simulator::Impl::ApplyFaults()
{
    busyLeft.assign(devices.size(), faults.busyReplies);
    busyByCommand.assign(devices.size(), std::array<int, 256> {});
    delayed.assign(devices.size(), Delayed());
    for (int& n : requestsSeen)
        n = 0;
    for (Device& dev : devices) {
        dev.SetMalfunction(faults.malfunction);
        if (faults.moreStatus)
            dev.SetMoreStatusAvailable();
        if (faults.configChanged)
            dev.SetConfigChanged();
    }
}

Device::Answer Simulator::Impl::Carry(size_t index, const WireFrame& f, Clock::time_point now)
{
    Device::Answer answer;
    if (busyLeft[index] > 0) {
        --busyLeft[index];
        answer.code = 32;   // busy: the command is not carried out
        return answer;
    }
    if (faults.busyEachCommand > 0 && ++busyByCommand[index][f.command] <= faults.busyEachCommand) {
        answer.code = 32;   // busy the first times each command comes, so that a master's retry is seen
        return answer;
    }
    if (Selects(faults.delayedCommand, f.command)) {
        Delayed& dr = delayed[index];
        if (!dr.pending) {
            dr = Delayed {true, f.command, f.data, faults.delayedRunning};
            answer.code = 33;   // delayed response initiated
            return answer;
        }
        if (dr.command == f.command && dr.data != f.data) {
            answer.code = 36;   // another request of the same command while one is delayed
            return answer;
        }
        if (dr.command == f.command) {
            if (dr.running > 0) {
                --dr.running;
                answer.code = 34;   // delayed response running
                return answer;
            }
            dr.pending = false;   // done: this request gets the result
        }
    }
    if (Selects(faults.errorCommand, f.command)) {
        answer.code = faults.errorCode;
        return answer;
    }
    return devices[index].Handle(f.command, f.data, Seconds(now));
}

bool Simulator::Impl::Answer(const WireFrame& f, Clock::time_point now, Bytes& reply, uint8_t& command)
{
    if (!f.checksumOk || !f.IsRequest())
        return false;
    size_t index = 0;
    while (index < devices.size() && !devices[index].Accepts(f))
        ++index;
    if (index == devices.size())
        return false;
    Device& dev = devices[index];
    if (++requestsSeen[index] <= faults.answerAfter)
        return false;
    if (faults.silent || Selects(faults.silentCommand, f.command))
        return false;
    if (faults.silentCode != kOff && f.command == 33
        && std::find(f.data.begin(), f.data.end(), uint8_t(faults.silentCode)) != f.data.end())
        return false;

    Device::Answer answer = Carry(index, f, now);
    const uint8_t status = dev.TakeStatus(Seconds(now));

    command = f.command;
    if (Selects(faults.otherCommand, command))
        command = uint8_t(command == 253 ? 0 : command + 1);
    if (Selects(faults.shortReply, f.command) && !answer.data.empty())
        answer.data.pop_back();
    // The master bit is the request's; the burst bit tells whether this device is bursting.
    Bytes address = f.address;
    address[0] = uint8_t((address[0] & ~0x40) | (dev.BurstOn() ? 0x40 : 0));
    reply = BuildReply(dev.Preambles(), f.IsLong(), address, command, answer.code, status, answer.data);
    if (faults.checksum != Faults::Checksum::Good) {
        reply.back() ^= 0x5A;
        if (faults.checksum == Faults::Checksum::BadOnce)
            faults.checksum = Faults::Checksum::Good;
    }

    bool dirty = false;
    for (Device& d : devices)
        dirty = d.TakeDirty() || dirty;
    if (dirty)
        SaveState();
    return true;
}

}   // namespace hartsim

// The simulator's HART-IP server as a hostile client meets it: datagrams or pieces of a TCP stream
// from one or two clients, with and without the I/O system in front, against the simulated devices
// themselves (every command they have, with whatever data comes). Every PDU the server sends must
// be a whole version-1 response or publish PDU, the session count must stay within its limit, and
// the trace of every PDU in and out must be writable.
//
// Input: a flags byte (bit 0 I/O system, bit 1 TCP, bit 2 a session initiated first, bit 3 two
// clients taking turns, bit 4 the I/O system refuses every command 77), then records: a length byte n and n bytes, fed as one datagram or one
// piece of the stream; between records the clock moves on 50 ms and the timers run.
#include "FuzzCheck.h"
#include "HartIpServer.h"
#include "SimDevice.h"
#include "SimTrace.h"

#include <cstdint>
#include <vector>

using hartsim::Bytes;

namespace {

class DeviceHost : public hartsim::HartIpHost {
public:
    DeviceHost()
    {
        hartsim::DeviceOptions gauge;
        gauge.level = 2.5f;
        hartsim::DeviceOptions gas;
        gas.kind = hartsim::DeviceKind::GasDetector;
        gas.pollingAddress = 3;
        hartsim::DeviceOptions foreign;
        foreign.kind = hartsim::DeviceKind::Foreign;
        foreign.pollingAddress = 20;
        for (const hartsim::DeviceOptions& o : {gauge, gas, foreign})
            devices_.emplace_back(o);
    }

    bool Answer(const hartsim::WireFrame& f, const hartsim::LocalReply* local, Bytes& reply) override
    {
        if (!f.checksumOk || !f.IsRequest())
            return false;
        for (hartsim::Device& dev : devices_) {
            if (!dev.Accepts(f))
                continue;
            const hartsim::Device::Answer a
                = local ? hartsim::Device::Answer {local->code, local->data} : dev.Handle(f.command, f.data, seconds_);
            FUZZ_CHECK(a.data.size() <= 253);
            reply = hartsim::BuildReply(
                dev.Preambles(), f.IsLong(), f.address, f.command, a.code, dev.TakeStatus(seconds_), a.data);
            return true;
        }
        return false;
    }

    std::vector<hartsim::SubDevice> SubDevices() override
    {
        std::vector<hartsim::SubDevice> list;
        for (const hartsim::Device& dev : devices_)
            list.push_back({dev.IdentityData(), dev.LongTag()});
        return list;
    }

    int SubDeviceRefusal() override { return refusal_; }

    void Trace(const char* kind, int, const Bytes& pdu) override
    {
        const std::string shown = hartsim::TraceHex(pdu, false, true);
        FUZZ_CHECK(shown.size() + 1 == 3 * pdu.size() || pdu.empty());
        const bool out = std::string(kind) != "ip-request";
        if (!out)
            return;
        // What the server sends: a whole version-1 response or publish PDU, its length right.
        FUZZ_CHECK(pdu.size() >= 8 && pdu.size() <= 1024);
        FUZZ_CHECK(pdu[0] == 1 && (pdu[1] == 1 || pdu[1] == 2));
        FUZZ_CHECK(size_t(pdu[6] << 8 | pdu[7]) == pdu.size());
    }

    double seconds_ = 0;
    int refusal_ = -1;

private:
    std::vector<hartsim::Device> devices_;
};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const bool stream = flags & 0x02;
    DeviceHost host;
    host.refusal_ = (flags & 0x10) ? 2 : -1;
    hartsim::HartIpServer server;
    server.SetIoSystem(flags & 0x01);
    auto now = hartsim::HartIpServer::Clock::time_point() + std::chrono::hours(1);
    size_t received = 0;
    const auto sink = [&received](const Bytes&) { ++received; };
    uint64_t clients[2] = {server.Attach(stream, sink, now), server.Attach(!stream, sink, now)};
    if (flags & 0x04) {
        const uint8_t initiate[] = {1, 0, 0, 0, 0, 1, 0, 13, 1, 0, 0, 0x75, 0x30};
        for (uint64_t c : clients)
            server.Feed(c, initiate, sizeof initiate, now, host);
        FUZZ_CHECK(server.Sessions() == 2);
    }
    size_t at = 1;
    int turn = 0;
    while (at < size) {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        const uint64_t client = clients[(flags & 0x08) ? turn++ % 2 : 0];
        server.Feed(client, data + at + 1, n, now, host);
        at += 1 + n;
        now += std::chrono::milliseconds(50);
        host.seconds_ += 0.05;
        server.Expire(now);
        FUZZ_CHECK(server.Sessions() <= hartsim::HartIpServer::kMaxSessions);
    }
    // A burst frame of the gauge, published to whoever subscribed.
    const Bytes burst = {0xFF, 0xFF, 0x81, 0xA6, 0x0A, 0x0A, 0x10, 0x00, 0x21, 0x02, 0x00, 0x00, 0x1F};
    server.Publish(burst, host);
    return 0;
}

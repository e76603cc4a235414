#include "SimulatorImpl.h"

#include "SimTrace.h"
#include "platform/GuardedLoad.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace hartsim {

namespace {
// A frame that stalls this long in the middle is dropped, as a device's receiver does.
constexpr auto kGapReset = std::chrono::milliseconds(200);

Bytes Noise(int count)
{
    // Never two 0xFF in a row, so the noise cannot pass for preambles.
    static const uint8_t pattern[] = {0x00, 0x55, 0xFF, 0x13, 0xAA, 0x7E, 0xFF, 0x06, 0x3C};
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.push_back(pattern[size_t(i) % sizeof pattern]);
    return out;
}

}   // namespace

bool Simulator::Impl::IpHost::Answer(const WireFrame& request, const LocalReply* local, Bytes& reply)
{
    if (!local) {
        uint8_t command = 0;
        return d.Answer(request, now, reply, command);
    }
    if (!request.checksumOk || !request.IsRequest())
        return false;
    for (Device& dev : d.devices) {
        if (!dev.Accepts(request))
            continue;
        Bytes address = request.address;
        address[0] = uint8_t((address[0] & ~0x40) | (dev.BurstOn() ? 0x40 : 0));
        reply = BuildReply(dev.Preambles(), request.IsLong(), address, request.command, local->code,
            dev.TakeStatus(d.Seconds(now)), local->data);
        return true;
    }
    return false;
}

std::vector<SubDevice> Simulator::Impl::IpHost::SubDevices()
{
    std::vector<SubDevice> list;
    for (const Device& dev : d.devices)
        list.push_back(SubDevice {dev.IdentityData(), dev.LongTag()});
    return list;
}

void Simulator::Impl::IpHost::Trace(const char* kind, int command, const Bytes& pdu)
{
    d.Record(std::string(kind) != "ip-request", kind, command, pdu);
}

bool Simulator::Impl::Open(std::string* error)
{
    auto fail = [error](const std::string& what) {
        if (error)
            *error = what + ": " + std::strerror(errno);
        return false;
    };
    char name[256] = {};
    if (openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0)
        return fail("openpty");
    slavePath = name;
    // Raw both ways: a HART line carries binary frames, no echo, no line editing.
    termios tio;
    if (tcgetattr(slaveFd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slaveFd, TCSANOW, &tio);
    }
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
    fcntl(masterFd, F_SETFD, FD_CLOEXEC);
    fcntl(slaveFd, F_SETFD, FD_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0)
        return fail("eventfd");
    if (!opt.traceFile.empty()) {
        traceFile = std::fopen(opt.traceFile.c_str(), "a");
        if (!traceFile)
            return fail("trace file " + opt.traceFile);
    }
    if (!opt.linkPath.empty()) {
        struct stat st;
        if (lstat(opt.linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            unlink(opt.linkPath.c_str());
        if (symlink(slavePath.c_str(), opt.linkPath.c_str()) != 0)
            return fail("symlink " + opt.linkPath);
        linked = true;
    }
    return true;
}

void Simulator::Impl::Wake()
{
    const uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0) {
        // The counter is saturated: the thread is awake anyway.
    }
}

void Simulator::Impl::CloseLine(bool byFault)
{
    if (byFault && masterFd >= 0)
        closed = true;   // before the far end can see the hang-up
    if (masterFd >= 0)
        close(masterFd);
    if (slaveFd >= 0)
        close(slaveFd);
    masterFd = slaveFd = -1;
    out.clear();
}

void Simulator::Impl::Record(bool isOut, const std::string& kind, int command, const Bytes& raw)
{
    TraceEntry e;
    e.monotonicUs = MonotonicUs();
    e.wallTime = WallTime();
    e.out = isOut;
    e.kind = kind;
    e.command = command;
    e.hex = TraceHex(raw, opt.traceSecrets, kind.compare(0, 3, "ip-") == 0);
    e.json = "{\"t_us\":" + std::to_string(e.monotonicUs) + ",\"wall\":\"" + e.wallTime + "\",\"dir\":\""
        + (isOut ? "out" : "in") + "\",\"kind\":\"" + kind + "\",\"cmd\":" + std::to_string(command) + ",\"hex\":\""
        + e.hex + "\"}";
    if (traceFile) {
        std::fputs(e.json.c_str(), traceFile);
        std::fputc('\n', traceFile);
        std::fflush(traceFile);
    }
    if (opt.onTrace)
        opt.onTrace(e);
    if (opt.traceMemory > 0) {
        trace.push_back(std::move(e));
        while (trace.size() > opt.traceMemory)
            trace.pop_front();
    }
}

void Simulator::Impl::OnFrame(const WireFrame& f, Clock::time_point now)
{
    ++framesIn;
    Record(false, !f.checksumOk ? "bad-checksum" : f.IsRequest() ? "request" : "frame", f.command, f.raw);
    if (faults.closeAfterFrames > 0 && framesIn >= faults.closeAfterFrames) {
        CloseLine(true);
        return;
    }
    Bytes reply;
    uint8_t command = 0;
    if (!Answer(f, now, reply, command))
        return;

    Clock::time_point due = opt.fast ? now : now + std::chrono::milliseconds(opt.turnaroundMs);
    if (faults.slowReplies) {
        // Late, but never later than the slave time-out of 28 characters: 1/8 .. 8/8 of it in turn.
        due += byteTime * 28 * (slowCount % 8 + 1) / 8;
        ++slowCount;
    }
    if (faults.echo)
        out.push_back(Out {f.raw, "echo", f.command, now});
    if (faults.noiseBytes > 0)
        out.push_back(Out {Noise(faults.noiseBytes), "noise", -1, due});
    if (faults.frameLikeNoise)
        out.push_back(Out {Bytes {0xFF, 0xFF, 0x81}, "noise", -1, due});
    if (faults.foreignReplyFirst) {
        // The same reply from a neighbour: last address byte flipped, and with it the checksum bit.
        Bytes foreign = reply;
        size_t delimiter = 0;
        while (delimiter < foreign.size() && foreign[delimiter] == 0xFF)
            ++delimiter;
        const size_t lastAddressByte = delimiter + ((foreign[delimiter] & 0x80) ? 5 : 1);
        if (lastAddressByte + 1 < foreign.size()) {
            foreign[lastAddressByte] ^= 0x01;
            foreign.back() ^= 0x01;
            out.push_back(Out {foreign, "foreign", command, due});
        }
    }
    if (faults.cutEveryOtherReply && (repliesSent++ % 2) == 0)
        reply.resize(std::min<size_t>(reply.size(), 9));
    out.push_back(Out {reply, "reply", command, due});
    // The copy comes late enough to fall into the next request's wait.
    if (faults.doubledReplies)
        out.push_back(Out {reply, "reply", command, due + std::chrono::milliseconds(30)});
}

void Simulator::Impl::Pump(Clock::time_point now)
{
    while (!out.empty() && masterFd >= 0) {
        Out& o = out.front();
        if (now < o.start)
            return;
        size_t due = o.bytes.size();
        if (!opt.fast) {
            if (o.sent == 0)
                o.start = now;   // pacing counts from the first byte actually sent
            due = std::min(due, size_t((now - o.start) / byteTime) + 1);
        }
        while (o.sent < due) {
            const ssize_t n = write(masterFd, o.bytes.data() + o.sent, due - o.sent);
            if (n <= 0)
                return;   // the slave's queue is full: try again later
            o.sent += size_t(n);
        }
        if (o.sent < o.bytes.size())
            return;
        Record(true, o.kind, o.command, o.bytes);
        lastTx = now;
        out.pop_front();
        if (!out.empty() && out.front().start < now)
            out.front().start = now;
    }
}

void Simulator::Impl::MaybeBurst(Clock::time_point now)
{
    if (!out.empty() || cutter.InFrame() || masterFd < 0)
        return;
    const auto quiet = std::chrono::milliseconds(opt.burstQuietMs);
    const auto period = std::chrono::milliseconds(opt.burstPeriodMs);
    if (now - std::max(lastRx, lastTx) < quiet)
        return;
    for (size_t i = 0; i < devices.size(); ++i) {
        Device& dev = devices[i];
        if (!dev.BurstOn() || now - lastBurst[i] < period)
            continue;
        // Burst bit set; the master bit alternates, so that each master gets its turn after a frame.
        Bytes address = dev.LongAddress();
        address[0] |= uint8_t(0x40 | (burstPrimary[i] ? 0x80 : 0));
        burstPrimary[i] = !burstPrimary[i];
        const uint8_t status = dev.TakeStatus(Seconds(now));
        Bytes frame = BuildBurst(dev.Preambles(), address, dev.BurstCommand(), 0, status, dev.BurstData(Seconds(now)));
        IpHost host(*this, now);
        hartIp.Publish(frame, host);
        out.push_back(Out {std::move(frame), "burst", dev.BurstCommand(), now});
        lastBurst[i] = now;
        return;   // one frame at a time; the next device waits for the line to be quiet again
    }
}

Clock::time_point Simulator::Impl::NextEvent(Clock::time_point now) const
{
    Clock::time_point next = now + std::chrono::milliseconds(200);
    if (!out.empty()) {
        const Out& o = out.front();
        Clock::time_point t = o.start;
        if (!opt.fast && o.sent > 0)
            t = o.start + byteTime * long(o.sent);
        next = std::min(next, std::max(t, now));
    } else {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].BurstOn()) {
                const Clock::time_point t
                    = std::max(std::max(lastRx, lastTx) + std::chrono::milliseconds(opt.burstQuietMs),
                        lastBurst[i] + std::chrono::milliseconds(opt.burstPeriodMs));
                next = std::min(next, std::max(t, now));
            }
    }
    return next;
}

void Simulator::Impl::Run()
{
    uint8_t buf[512];
    std::vector<pollfd> fds;
    while (!stop) {
        Clock::time_point now = Clock::now();
        Clock::time_point next;
        {
            std::lock_guard<std::mutex> lock(mu);
            next = hartIp.NextDeadline(NextEvent(now));
            fds.assign({{wakeFd, POLLIN, 0}, {masterFd, POLLIN, 0}});
            hartIp.AddPollFds(fds);
        }
        const auto wait
            = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(next - now, Clock::duration(0)));
        timespec ts {time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        // A closed pty stays in the list with fd -1, which poll skips.
        const int ready = ppoll(fds.data(), nfds_t(fds.size()), &ts, nullptr);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            uint64_t v;
            if (read(wakeFd, &v, sizeof v) < 0) {
                // nothing to drain
            }
        }
        if (stop)
            break;
        now = Clock::now();
        std::lock_guard<std::mutex> lock(mu);
        if (masterFd >= 0 && fds[1].fd == masterFd && (fds[1].revents & POLLIN)) {
            const ssize_t n = read(masterFd, buf, sizeof buf);
            if (n > 0) {
                if (cutter.InFrame() && now - lastByte > kGapReset)
                    cutter.Reset();
                lastRx = lastByte = now;
                WireFrame frame;
                for (ssize_t i = 0; i < n && masterFd >= 0; ++i)
                    if (cutter.Push(buf[i], frame))
                        OnFrame(frame, now);
            }
        } else if (masterFd >= 0 && (fds[1].revents & (POLLHUP | POLLERR))) {
            // Nobody holds the serial end open; keep the line idle instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        IpHost host(*this, now);
        hartIp.Service(fds, 2, now, host);
        if (cutter.InFrame() && now - lastByte > kGapReset)
            cutter.Reset();
        Pump(now);
        MaybeBurst(now);
        Pump(now);
    }
}

bool Simulator::Impl::LoadState(std::string* error)
{
    if (opt.stateFile.empty())
        return true;
    const LoadedFile file = GuardedLoad(QString::fromStdString(opt.stateFile));
    // No state yet: the devices start as built.
    if (file.Status == LoadedFile::State::Missing)
        return true;
    QJsonObject state;
    const QString problem = ReadJsonOfSingles(file, "devices", &state);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem.toStdString();
        return false;
    }
    const QJsonArray list = state.value(QStringLiteral("devices")).toArray();
    for (int i = 0; i < list.size() && size_t(i) < devices.size(); ++i)
        devices[size_t(i)].LoadState(list[i].toObject());
    return true;
}

void Simulator::Impl::SaveState()
{
    if (opt.stateFile.empty())
        return;
    QJsonArray list;
    for (const Device& dev : devices)
        list.append(dev.SaveState());
    QSaveFile file(QString::fromStdString(opt.stateFile));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject {{"devices", list}}).toJson());
        file.commit();
    }
}

// ---- public face -------------------------------------------------------------

Simulator::Simulator(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

std::unique_ptr<Simulator> Simulator::Start(const Options& options, std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->opt = options;
    impl->opt.turnaroundMs = std::clamp(options.turnaroundMs, 0, 256);
    impl->opt.baud = options.baud > 0 ? options.baud : 1200;
    impl->faults = options.faults;
    if (impl->opt.devices.empty())
        impl->opt.devices.push_back(DeviceOptions());
    for (const DeviceOptions& o : impl->opt.devices)
        impl->devices.emplace_back(o);
    impl->requestsSeen.assign(impl->devices.size(), 0);
    impl->burstPrimary.assign(impl->devices.size(), false);
    impl->start = Clock::now();
    impl->lastRx = impl->lastTx = impl->lastByte = impl->start;
    impl->lastBurst.assign(impl->devices.size(), impl->start - std::chrono::hours(1));
    impl->byteTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(11.0 / impl->opt.baud));
    if (!impl->LoadState(error))
        return nullptr;
    impl->ApplyFaults();
    impl->hartIp.SetIoSystem(options.hartIpIoSystem);
    if (!impl->Open(error) || (!options.hartIp.empty() && !impl->hartIp.Open(options.hartIp, error))) {
        impl->CloseLine(false);
        if (impl->wakeFd >= 0)
            close(impl->wakeFd);
        if (impl->traceFile)
            std::fclose(impl->traceFile);
        return nullptr;
    }
    Impl* raw = impl.get();
    raw->thread = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<Simulator>(new Simulator(std::move(impl)));
}

Simulator::~Simulator()
{
    Stop();
}

void Simulator::Stop()
{
    if (!d || !d->thread.joinable())
        return;
    d->stop = true;
    d->Wake();
    d->thread.join();
    std::lock_guard<std::mutex> lock(d->mu);
    d->CloseLine(false);
    d->hartIp.Close();
    close(d->wakeFd);
    d->wakeFd = -1;
    if (d->traceFile)
        std::fclose(d->traceFile);
    d->traceFile = nullptr;
    if (d->linked) {
        char target[512] = {};
        const ssize_t n = readlink(d->opt.linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && d->slavePath == std::string(target, size_t(n)))
            unlink(d->opt.linkPath.c_str());
        d->linked = false;
    }
}

std::string Simulator::SlavePath() const
{
    return d->slavePath;
}

void Simulator::SetFaults(const Faults& faults)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->faults = faults;
    d->ApplyFaults();
}

Faults Simulator::CurrentFaults() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->faults;
}

void Simulator::SetLevel(size_t index, float value)
{
    std::lock_guard<std::mutex> lock(d->mu);
    if (index < d->devices.size())
        d->devices[index].SetLevel(value);
}

int Simulator::AccessLevel(size_t index) const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return index < d->devices.size() ? d->devices[index].AccessLevel() : -1;
}

Bytes Simulator::LongAddress(size_t index) const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return index < d->devices.size() ? d->devices[index].LongAddress() : Bytes();
}

bool Simulator::BurstMode(size_t index) const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return index < d->devices.size() && d->devices[index].BurstOn();
}

std::vector<CalPoint> Simulator::Table(size_t index) const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return index < d->devices.size() ? d->devices[index].Table() : std::vector<CalPoint>();
}

int Simulator::MinimaSaves(size_t index) const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return index < d->devices.size() ? d->devices[index].MinimaSaves() : 0;
}

std::vector<TraceEntry> Simulator::Trace() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return std::vector<TraceEntry>(d->trace.begin(), d->trace.end());
}

void Simulator::ClearTrace()
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->trace.clear();
}

bool Simulator::LineClosed() const
{
    return d->closed;
}

int Simulator::HartIpPort() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->hartIp.Port();
}

size_t Simulator::HartIpSessions() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->hartIp.Sessions();
}

}   // namespace hartsim

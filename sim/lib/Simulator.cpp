#include "Simulator.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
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

using Clock = std::chrono::steady_clock;

namespace {
// A frame that stalls this long in the middle is dropped, as a device's receiver does.
constexpr auto kGapReset = std::chrono::milliseconds(200);

int64_t MonotonicUs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string WallTime()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    gmtime_r(&ts.tv_sec, &t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06ldZ", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, long(ts.tv_nsec / 1000));
    return buf;
}

// Hex of a frame with the password of a command-182 request (data bytes 3..6) and the
// checksum that would give it away replaced by **.
std::string TraceHex(const Bytes& raw, bool secrets)
{
    size_t i = 0;
    while (i < raw.size() && raw[i] == 0xFF)
        ++i;
    std::vector<bool> hide(raw.size(), false);
    if (!secrets && i < raw.size() && (raw[i] & 0x07) == 0x02) {
        const size_t cmd = i + 1 + ((raw[i] & 0x80) ? 5 : 1);
        if (cmd < raw.size() && raw[cmd] == 182) {
            for (size_t k = cmd + 5; k <= cmd + 8 && k < raw.size(); ++k)
                hide[k] = true;
            hide[raw.size() - 1] = true;
        }
    }
    std::string text;
    char buf[4];
    for (size_t k = 0; k < raw.size(); ++k) {
        if (k)
            text += ' ';
        if (hide[k]) {
            text += "**";
        } else {
            std::snprintf(buf, sizeof buf, "%02X", raw[k]);
            text += buf;
        }
    }
    return text;
}

Bytes Noise(int count)
{
    // Never two 0xFF in a row, so the noise cannot pass for preambles.
    static const uint8_t pattern[] = {0x00, 0x55, 0xFF, 0x13, 0xAA, 0x7E, 0xFF, 0x06, 0x3C};
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.push_back(pattern[size_t(i) % sizeof pattern]);
    return out;
}

bool Selects(int selector, uint8_t command)
{
    return selector == kAnyCommand || selector == int(command);
}
} // namespace

struct Simulator::Impl {
    struct Out {
        Bytes bytes;
        std::string kind;
        int command = -1;
        Clock::time_point start;
        size_t sent = 0;
    };

    Options opt;
    std::vector<Device> devices;
    std::vector<int> requestsSeen;
    int repliesSent = 0;
    std::vector<Clock::time_point> lastBurst;
    mutable std::mutex mu;
    Faults faults;
    std::deque<TraceEntry> trace;
    FILE* traceFile = nullptr;

    int masterFd = -1, slaveFd = -1, wakeFd = -1;
    std::string slavePath;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> closed{false};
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
    void Record(bool isOut, const std::string& kind, int command, const Bytes& raw);
    void Pump(Clock::time_point now);
    void MaybeBurst(Clock::time_point now);
    Clock::time_point NextEvent(Clock::time_point now) const;
    void LoadState();
    void SaveState();
};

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
    e.hex = TraceHex(raw, opt.traceSecrets);
    e.json = "{\"t_us\":" + std::to_string(e.monotonicUs) + ",\"wall\":\"" + e.wallTime + "\",\"dir\":\""
           + (isOut ? "out" : "in") + "\",\"kind\":\"" + kind + "\",\"cmd\":" + std::to_string(command)
           + ",\"hex\":\"" + e.hex + "\"}";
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
    if (!f.checksumOk || !f.IsRequest())
        return;
    size_t index = 0;
    while (index < devices.size() && !devices[index].Accepts(f))
        ++index;
    if (index == devices.size())
        return;
    Device& dev = devices[index];
    if (++requestsSeen[index] <= faults.answerAfter)
        return;
    if (faults.silent || Selects(faults.silentCommand, f.command))
        return;

    Device::Answer answer;
    if (Selects(faults.errorCommand, f.command))
        answer.code = faults.errorCode;
    else
        answer = dev.Handle(f.command, f.data, Seconds(now));
    const uint8_t status = dev.TakeStatus(Seconds(now), faults.malfunction);

    uint8_t command = f.command;
    if (Selects(faults.otherCommand, command))
        command = uint8_t(command == 253 ? 0 : command + 1);
    if (Selects(faults.shortReply, f.command) && !answer.data.empty())
        answer.data.pop_back();
    Bytes address = f.address;
    if (dev.BurstOn())
        address[0] |= 0x40;
    Bytes reply = BuildReply(dev.Preambles(), f.IsLong(), address, command, answer.code, status, answer.data);
    if (faults.checksum != Faults::Checksum::Good) {
        reply.back() ^= 0x5A;
        if (faults.checksum == Faults::Checksum::BadOnce)
            faults.checksum = Faults::Checksum::Good;
    }

    const Clock::time_point due = opt.fast ? now : now + std::chrono::milliseconds(opt.turnaroundMs);
    if (faults.echo)
        out.push_back(Out{f.raw, "echo", f.command, now});
    if (faults.noiseBytes > 0)
        out.push_back(Out{Noise(faults.noiseBytes), "noise", -1, due});
    if (faults.frameLikeNoise)
        out.push_back(Out{Bytes{0xFF, 0xFF, 0x81}, "noise", -1, due});
    if (faults.foreignReplyFirst) {
        Bytes foreign = address;
        foreign.back() ^= 0x01;
        out.push_back(Out{BuildReply(dev.Preambles(), f.IsLong(), foreign, command, answer.code, status, answer.data),
                          "foreign", command, due});
    }
    if (faults.cutEveryOtherReply && (repliesSent++ % 2) == 0)
        reply.resize(std::min<size_t>(reply.size(), 9));
    out.push_back(Out{reply, "reply", command, due});
    // The copy comes late enough to fall into the next request's wait.
    if (faults.doubledReplies)
        out.push_back(Out{reply, "reply", command, due + std::chrono::milliseconds(30)});

    bool dirty = false;
    for (Device& d : devices)
        dirty = d.TakeDirty() || dirty;
    if (dirty)
        SaveState();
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
        Bytes address = dev.LongAddress();
        address[0] |= 0x40;   // burst bit, master bit clear
        const uint8_t status = dev.TakeStatus(Seconds(now), faults.malfunction);
        out.push_back(Out{BuildBurst(dev.Preambles(), address, dev.BurstCommand(), 0, status, dev.BurstData(Seconds(now))),
                          "burst", dev.BurstCommand(), now});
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
                const Clock::time_point t = std::max(std::max(lastRx, lastTx) + std::chrono::milliseconds(opt.burstQuietMs),
                                                     lastBurst[i] + std::chrono::milliseconds(opt.burstPeriodMs));
                next = std::min(next, std::max(t, now));
            }
    }
    return next;
}

void Simulator::Impl::Run()
{
    uint8_t buf[512];
    while (!stop) {
        Clock::time_point now = Clock::now();
        Clock::time_point next;
        {
            std::lock_guard<std::mutex> lock(mu);
            next = NextEvent(now);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(next - now);
        timespec ts{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {masterFd, POLLIN, 0}};
        const int nfds = masterFd >= 0 ? 2 : 1;
        const int ready = ppoll(fds, nfds_t(nfds), &ts, nullptr);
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
        if (nfds == 2 && masterFd >= 0 && (fds[1].revents & POLLIN)) {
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
        } else if (nfds == 2 && (fds[1].revents & (POLLHUP | POLLERR))) {
            // Nobody holds the serial end open; keep the line idle instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (cutter.InFrame() && now - lastByte > kGapReset)
            cutter.Reset();
        Pump(now);
        MaybeBurst(now);
        Pump(now);
    }
}

void Simulator::Impl::LoadState()
{
    if (opt.stateFile.empty())
        return;
    QFile file(QString::fromStdString(opt.stateFile));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object()["devices"].toArray();
    for (int i = 0; i < list.size() && size_t(i) < devices.size(); ++i)
        devices[size_t(i)].LoadState(list[i].toObject());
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
        file.write(QJsonDocument(QJsonObject{{"devices", list}}).toJson());
        file.commit();
    }
}

// ---- public face -------------------------------------------------------------

Simulator::Simulator(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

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
    impl->start = Clock::now();
    impl->lastRx = impl->lastTx = impl->lastByte = impl->start;
    impl->lastBurst.assign(impl->devices.size(), impl->start - std::chrono::hours(1));
    impl->byteTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(11.0 / impl->opt.baud));
    impl->LoadState();
    if (!impl->Open(error)) {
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

std::string Simulator::SlavePath() const { return d->slavePath; }

void Simulator::SetFaults(const Faults& faults)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->faults = faults;
    for (int& n : d->requestsSeen)
        n = 0;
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

} // namespace hartsim

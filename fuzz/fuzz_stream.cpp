// The receive path as the port drives it: line bytes in chunks, waits armed between them, silences,
// with the assembler's state carried across all of them. Checked against a reference cutter written
// from the frame rules alone (whole segments, looked at with hindsight), and a reference matcher.
//
// Input: records. A byte below 0xC0 is a chunk of (byte & 0x3F) + 1 line bytes that follow; 0xC0..0xDF
// arms a wait for a request chosen by its low bits and the next two bytes; 0xE0 and above is a silence.
#include "FuzzCheck.h"
#include "link/Frame.h"
#include "link/TComPort.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/HeadlessView.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdint>
#include <cstring>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct StreamFuzzAccess {
    static void Arm(FindThread& w, uint8_t command, bool burst) { w.ArmCapture(command, burst); }
    static bool Captured(FindThread& w) { return w.captured_; }
    static const clReceive& Snapshot(FindThread& w) { return w.snapshot_; }
    // A worker as a new one starts: nothing gathered, no wait armed.
    static void Fresh(FindThread& w)
    {
        w.assembler_.Reset();
        w.awaiting_ = false;
        w.captured_ = false;
    }
};

namespace {

struct Cut {
    Bytes frame;
    bool ok = false;
};

bool IsDelimiter(uint8_t d)
{
    return (d & 0x7F) == 0x06 || (d & 0x7F) == 0x01;
}

// Every candidate of one segment that reaches its length, in order. `silentAtEnd`: the line went
// quiet after the segment, so no candidate still open at its end can complete.
std::vector<Cut> ReferenceCut(const Bytes& s, bool silentAtEnd)
{
    std::vector<Cut> out;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        if (s[i] != 0xFF) {   // a frame starts with two preambles
            ++i;
            continue;
        }
        if (i + 1 < n && s[i + 1] != 0xFF) {
            i += 2;
            continue;
        }
        size_t run = 0;
        while (i + run < n && s[i + run] == 0xFF && run < 128)
            ++run;
        if (run == 128) {   // 128 bytes gathered and still no delimiter
            i += 128;
            continue;
        }
        if (i + run == n)
            break;   // preambles only, so far
        const size_t q = i + run;   // delimiter position
        if (run + 1 > FrameAssembler::MaxFrame || !IsDelimiter(s[q])) {
            i = q + 1;
            continue;
        }
        const size_t countAt = q + ((s[q] & 0x80) ? 5 : 1) + 2;
        // Open candidate: fails when it grows past a frame, completes at its length, or waits.
        bool failed = false, open = false;
        size_t length = 0;
        if (countAt - i + 1 > size_t(FrameAssembler::MaxFrame)) {
            if (i + FrameAssembler::MaxFrame < n)
                failed = true;
            else
                open = true;
        } else if (countAt >= n) {
            open = true;
        } else {
            length = (countAt - i + 1) + s[countAt] + 1;
            if (length > size_t(FrameAssembler::MaxFrame))
                failed = true;
            else if (i + length > n)
                open = true;
        }
        if (open && !silentAtEnd)
            break;
        if (open || failed) {
            i = q + 1;
            continue;
        }
        uint8_t sum = 0;
        for (size_t k = q; k < i + length; ++k)
            sum ^= s[k];
        out.push_back({Bytes(s.begin() + long(i), s.begin() + long(i + length)), sum == 0});
        i = sum == 0 ? i + length : q + 1;
    }
    return out;
}

struct Request {
    uint8_t command = 0;
    bool burst = false;
    bool longAddress = true;
    uint8_t address[5] = {};
    Bytes data;
};

const uint8_t Device[5] = {0x26, 0x0A, 0x00, 0x00, 0x01};

Request ChooseRequest(uint8_t selector, uint8_t p1, uint8_t p2)
{
    static const uint8_t commands[8] = {33, 183, 184, 79, 0, 1, 182, 33};
    Request r;
    r.command = commands[selector & 7];
    r.longAddress = (selector & 0x08) == 0;
    r.burst = r.longAddress && (selector & 0x10) != 0;
    if (r.longAddress) {
        std::memcpy(r.address, Device, 5);
        r.address[0] |= 0x80;
    } else {
        r.address[0] = uint8_t(0x80 | (p1 & 0x0F));
    }
    switch (r.command) {
    case 33:
        r.data = {p1, p2, uint8_t(p1 ^ p2), 250};
        r.data.resize(size_t(1 + (p2 & 3)));
        break;
    case 183:
    case 184: r.data = (p2 & 1) ? Bytes {1} : Bytes {0, p1}; break;
    case 79: r.data = {p1, 0, 250, 0, 0, 0, 0, 0xF0}; break;
    default: break;
    }
    return r;
}

// Is `f` (a candidate with a good checksum) what Load takes, and then the reply to `r`?
bool ReferenceTakes(const Request& r, const Bytes& f)
{
    size_t pre = 0;
    while (pre < f.size() && f[pre] == 0xFF)
        ++pre;
    if (pre < 3)
        return false;
    const bool longFrame = (f[pre] & 0x80) != 0;
    const size_t cmd = pre + (longFrame ? 6 : 2);
    if (cmd + 3 >= f.size() - 1 || f[cmd + 1] < 2 || f[cmd] >= 254)
        return false;
    if (((f[pre] & 0x7F) == 0x01) != r.burst || f[cmd] != r.command || longFrame != r.longAddress)
        return false;
    if ((f[pre + 1] & 0x3F) != (r.address[0] & 0x3F))
        return false;
    for (size_t k = 1; longFrame && k < 5; ++k)
        if (f[pre + 1 + k] != r.address[k])
            return false;
    if (r.burst)
        return true;
    if ((f[pre + 1] & 0x80) != (r.address[0] & 0x80))
        return false;
    const size_t dataAt = cmd + 4;
    const int carried = int(f.size()) - 1 - int(dataAt);
    const int n = std::max(0, std::min(int(f[cmd + 1]) - 2, carried));
    const uint8_t* d = f.data() + dataAt;
    if (r.command == 33) {
        for (size_t k = 0; k < r.data.size() && k < 4; ++k)
            if (n > int(6 * k) && d[6 * k] != r.data[k])
                return false;
    } else if (r.command == 79) {
        if (n >= 1 && d[0] != r.data[0])
            return false;
    } else if (r.command == 183 || r.command == 184) {
        if (r.data.size() >= 2 && r.data[0] == 0 && n >= 1 && d[0] != r.data[1])
            return false;
    }
    return true;
}

TComPort* port = nullptr;
HeadlessView* view = nullptr;
FindThread* sharedWorker = nullptr;

}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("hart.frames.debug=false"));
    port = new TComPort;
    view = new HeadlessView;
    sharedWorker = new FindThread(port, view);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FindThread& worker = *sharedWorker;
    StreamFuzzAccess::Fresh(worker);
    FrameAssembler assembler;
    std::vector<Cut> cut;
    const FrameAssembler::Sink collect = [&](const uint8_t* f, int length, bool ok) {
        FUZZ_CHECK(length >= 2 && length <= FrameAssembler::MaxFrame);
        cut.push_back({Bytes(f, f + length), ok});
    };

    std::vector<Cut> expected;
    Bytes segment;
    bool armed = false;
    Request request;
    auto endSegment = [&](bool silent) {
        const std::vector<Cut> ref = ReferenceCut(segment, silent);
        expected.insert(expected.end(), ref.begin(), ref.end());
        segment.clear();
    };
    // What the worker took since the last arm must be the first frame the reference takes.
    auto checkHandOver = [&] {
        if (!armed)
            return;
        const Cut* first = nullptr;
        for (size_t k = 0; k < cut.size() && !first; ++k)
            if (cut[k].ok && ReferenceTakes(request, cut[k].frame))
                first = &cut[k];
        FUZZ_CHECK(StreamFuzzAccess::Captured(worker) == (first != nullptr));
        if (first) {
            const clReceive& s = StreamFuzzAccess::Snapshot(worker);
            FUZZ_CHECK(s.Length() == first->frame.size());
            FUZZ_CHECK(std::memcmp(s.Bytes(), first->frame.data(), first->frame.size()) == 0);
        }
    };

    auto compareCuts = [&] {
        FUZZ_CHECK(cut.size() == expected.size());
        for (size_t k = 0; k < cut.size(); ++k) {
            FUZZ_CHECK(cut[k].ok == expected[k].ok);
            FUZZ_CHECK(cut[k].frame == expected[k].frame);
        }
    };

    size_t i = 0;
    while (i < size) {
        const uint8_t op = data[i++];
        if (op < 0xC0) {
            const size_t n = std::min(size_t(op & 0x3F) + 1, size - i);
            assembler.Push(data + i, int(n), collect);
            // The worker sees the cuts of the same bytes through its own assembler.
            worker.ReceiveBytes(data + i, int(n));
            segment.insert(segment.end(), data + i, data + i + n);
            i += n;
        } else if (op < 0xE0) {
            checkHandOver();
            const uint8_t p1 = i < size ? data[i] : 0;
            const uint8_t p2 = i + 1 < size ? data[i + 1] : 0;
            i += 2;
            request = ChooseRequest(op, p1, p2);
            if (request.longAddress)
                worker.Send.BuildLongFrame(
                    5, Device, request.command, request.data.data(), uint8_t(request.data.size()));
            else
                worker.Send.BuildShortFrame(
                    5, request.address[0] & 0x0F, request.command, request.data.data(), uint8_t(request.data.size()));
            StreamFuzzAccess::Arm(worker, request.command, request.burst);
            assembler.Reset();
            endSegment(false);
            compareCuts();
            expected.clear();
            cut.clear();
            armed = true;
        } else {
            assembler.LineSilent(collect);
            worker.LineQuiet();
            endSegment(true);
        }
    }
    endSegment(false);
    checkHandOver();
    compareCuts();
    return 0;
}

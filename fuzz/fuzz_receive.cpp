// The receive path: bytes from the line cut into frames, each loaded as the reply buffer, copied into
// the snapshot and read through every accessor, every data decoder and the worker's reply handlers.
// The first input byte picks the operation and the table flags the handlers look at; the line bytes
// follow it (a frame's own first byte is a preamble, always 0xFF, and would pick one case only).
#include "FuzzCheck.h"
#include "caltable/TCalPoint.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "link/Frame.h"
#include "link/TComPort.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/HeadlessView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cstdint>
#include <sanitizer/asan_interface.h>

// The worker's reply handlers over `frame`, in the state `flags` picks.
static void HandleReply(FindThread& w, const clReceive& frame, uint8_t flags);

namespace {

FindThread* worker = nullptr;

// Bytes of the snapshot past its data are poisoned while it is read, so a reader that strays
// beyond what arrived is reported although the buffer itself is larger.
class PoisonTail {
public:
    explicit PoisonTail(const clReceive& r)
        : from_(r.Length() ? r.Data() + r.DataLength() : r.Bytes())
        , end_(r.Bytes() + clReceive::BufferSize)
    {
        ASAN_POISON_MEMORY_REGION(from_, size_t(end_ - from_));
    }
    ~PoisonTail() { ASAN_UNPOISON_MEMORY_REGION(from_, size_t(end_ - from_)); }

private:
    const uint8_t* from_;
    const uint8_t* end_;
};

// What Load must make of a frame, worked out independently of the codec.
struct Expected {
    bool accepted = false;
    uint8_t command = 0;
    uint16_t status = 0;
    int dataOffset = 0;
    int dataLength = 0;
    bool longAddress = false;
};

Expected Expect(const uint8_t* b, size_t n)
{
    Expected e;
    if (n >= 128)
        return e;
    size_t pre = 0;
    while (pre < n && b[pre] == 0xFF)
        ++pre;
    if (pre < 3 || n < pre + 4)
        return e;
    uint8_t sum = 0;
    for (size_t i = pre; i < n; ++i)
        sum ^= b[i];
    if (sum != 0)
        return e;
    e.longAddress = (b[pre] & 0x80) != 0;
    const size_t cmd = pre + (e.longAddress ? 6 : 2);
    // Both status bytes inside the frame and counted by the byte count.
    if (cmd + 3 >= n - 1 || b[cmd + 1] < 2 || b[cmd] == 254 || b[cmd] == 255)
        return e;
    e.accepted = true;
    e.command = b[cmd];
    e.status = uint16_t(b[cmd + 2] | (b[cmd + 3] << 8));
    e.dataOffset = int(cmd + 4);
    const int carried = int(n) - 1 - e.dataOffset;
    e.dataLength = std::max(0, std::min(int(b[cmd + 1]) - 2, carried));
    return e;
}

// Everything a reply handler may take from a frame; the result only keeps the work from being dropped.
unsigned ReadAll(const clReceive& r)
{
    PoisonTail guard(r);
    unsigned acc = r.Command() ^ r.Status() ^ r.FirstAddressByte() ^ unsigned(r.IsLongAddress());
    const uint8_t* d = r.Data();
    const int n = r.DataLength();
    for (int i = 0; i < n; ++i)
        acc += d[i];
    for (int i = 0; i + 4 <= n; ++i) {
        const float f = FloatFromBigEndian(d + i);
        uint8_t back[4];
        FloatToBigEndian(f, back);
        FUZZ_CHECK(std::equal(back, back + 4, d + i));
    }
    for (int i = 0; i + 3 <= n; i += 3)
        acc += unsigned(HartDateText(d + i).size());
    for (int len = 0; len <= n; len += std::max(1, n / 4)) {
        const QString text = UnpackAscii(d, len);
        FUZZ_CHECK(text.size() == (len / 3) * 4 + len % 3);
    }
    return acc;
}

void CheckFrame(const uint8_t* bytes, size_t size, uint8_t flags)
{
    const Expected e = Expect(bytes, size);
    clReceive reply;
    reply.Load(bytes, uint32_t(size));
    FUZZ_CHECK(e.accepted == (reply.Length() != 0));
    if (!e.accepted) {
        FUZZ_CHECK(!reply.IsValid());
        FUZZ_CHECK(reply.DataLength() == 0);
        return;
    }
    FUZZ_CHECK(reply.IsValid());
    FUZZ_CHECK(reply.Length() == size);
    FUZZ_CHECK(reply.Command() == e.command);
    FUZZ_CHECK(reply.Status() == e.status);
    FUZZ_CHECK(reply.IsLongAddress() == e.longAddress);
    FUZZ_CHECK(reply.DataLength() == e.dataLength);
    FUZZ_CHECK(reply.DataLength() == 0 || reply.Data() == reply.Bytes() + e.dataOffset);

    // The snapshot must stand on its own once the reply buffer is reused.
    const clReceive snapshot = reply;
    reply.Clear();
    FUZZ_CHECK(reply.Length() == 0 && reply.DataLength() == 0);
    FUZZ_CHECK(snapshot.Command() == e.command && snapshot.DataLength() == e.dataLength);
    volatile unsigned sink = ReadAll(snapshot);
    (void)sink;
    HandleReply(*worker, snapshot, flags);
}

// The front end as the reply handlers reach it: the session's signals and the refresh hints,
// each touching what the window would read.
class FuzzView : public HeadlessView {
public:
    explicit FuzzView(const QString& catalogue)
    {
        DeviceSession& session = Session();
        session.LoadCatalogue(catalogue);
        QObject::connect(&session, &DeviceSession::TablePointCountRead,
            [](int count) { FUZZ_CHECK(count >= 2 && count <= MaxCalPoints); });
        QObject::connect(&session, &DeviceSession::TablePointRead, [this](int index) {
            FUZZ_CHECK(index >= 0 && index < MaxCalPoints);
            sink_ += qsizetype(Session().CalTable().CalTableRead[index].Code);
        });
        QObject::connect(&session, &DeviceSession::TablePointWritten, [](int index) { FUZZ_CHECK(index >= 0 && index <= 255); });
    }
    void AddLogLine(int, const QString& text) override { sink_ += text.size(); }
    void Refresh(const RefreshHint& hint) override
    {
        const clProperties& catalogue = Session().Catalogue();
        for (uint8_t code : {uint8_t(140), uint8_t(141), uint8_t(147), uint8_t(148), uint8_t(199), uint8_t(201)})
            sink_ += catalogue.ValueTextFor(code).size() + catalogue.UnitTextFor(code).size();
        if (hint.BurstBits)
            FUZZ_CHECK(Session().BurstBits().has_value());
        if (hint.FixedCurrent)
            FUZZ_CHECK(Session().FixedCurrent().has_value());
    }

private:
    qsizetype sink_ = 0;
};

FuzzView* view = nullptr;
TComPort* port = nullptr;

}   // namespace

static void HandleReply(FindThread& w, const clReceive& frame, uint8_t flags)
{
    static const int32_t operations[]
        = {opDeviceFound, opDownload, opUpload, opRunStop, opReadCalTable, opWriteCalTable, opCalibr, opCommand};
    w.SetOperation(operations[flags & 0x07]);
    w.ReadHeaderFlag = (flags >> 3) & 1;
    w.WriteHeaderFlag = (flags >> 4) & 1;
    w.FirstPass = (flags >> 5) & 1;
    w.UpperRangeRefresh = w.LowerRangeRefresh = w.Trim4Refresh = w.Trim20Refresh = w.UpdateTimeRefresh = true;
    w.CurrentCodeFlag = true;
    clReceive reply = frame;
    PoisonTail guard(reply);
    w.ShowReply(reply);
    w.ShowCalReply(reply);
    w.RefreshWindow();
    w.RefreshCalPage();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static QCoreApplication app(*argc, *argv);
    // The shipped level-gauge catalogue, so replies land in real entries.
    const QString catalogue = QStringLiteral(HART_SOURCE_DIR "/data/10-3.ini");
    FUZZ_CHECK(QFileInfo::exists(catalogue));
    view = new FuzzView(catalogue);
    port = new TComPort;
    worker = new FindThread(port, view);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    if (inputSize == 0)
        return 0;
    const uint8_t flags = input[0];
    const uint8_t* data = input + 1;
    const size_t size = inputSize - 1;
    // The line bytes as one frame, then as a byte stream through the assembler.
    CheckFrame(data, size, flags);

    FrameAssembler assembler;
    assembler.Push(data, int(size), [&](const uint8_t* frame, int length, bool checksumOk) {
        FUZZ_CHECK(length >= 2 && length <= FrameAssembler::MaxFrame);
        FUZZ_CHECK(frame[0] == 0xFF && frame[1] == 0xFF);
        // The frame ends exactly where its byte count says.
        int pre = 0;
        while (frame[pre] == 0xFF)
            ++pre;
        const int countAt = pre + ((frame[pre] & 0x80) ? 6 : 2) + 1;
        FUZZ_CHECK(countAt < length && length == countAt + frame[countAt] + 2);
        FUZZ_CHECK((hart::Checksum(frame + pre, uint32_t(length - pre)) == 0) == checksumOk);
        if (checksumOk)
            CheckFrame(frame, size_t(length), flags);
    });
    return 0;
}

#include "hartip/SubDeviceLine.h"

#include "hartip/SubDevices.h"

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <utility>

namespace {

constexpr int kPreambles = 5;
constexpr uint8_t kShortRequest = 0x02, kLongRequest = 0x82, kLongReply = 0x86, kShortReply = 0x06;

uint8_t Checksum(const QByteArray& bytes)
{
    uint8_t x = 0;
    for (char c : bytes)
        x ^= uint8_t(c);
    return x;
}

int SkipPreambles(const QByteArray& frame)
{
    int at = 0;
    while (at < frame.size() && uint8_t(frame[at]) == 0xFF)
        ++at;
    return at;
}

QByteArray Framed(QByteArray frame)
{
    frame.append(char(Checksum(frame)));
    return QByteArray(kPreambles, char(0xFF)) + frame;
}

}   // namespace

SubDeviceLine::SubDeviceLine(LineTransport& line, const Route& route)
    : line_(line)
    , route_(route)
{
}

QString SubDeviceLine::LineName() const
{
    return QCoreApplication::translate("HartIp", "%1, подустройство %2").arg(line_.LineName()).arg(route_.Index);
}

QByteArray SubDeviceLine::Wrap(const Route& route, const QByteArray& frame, std::optional<uint8_t>* shortAddress)
{
    const int at = SkipPreambles(frame);
    if (frame.size() - at < 5)
        return {};
    // The request from its delimiter without the checksum.
    QByteArray inner = frame.mid(at, frame.size() - at - 1);
    const uint8_t delimiter = uint8_t(inner[0]);
    std::optional<uint8_t> polled;
    uint8_t master = 0x80;
    if (delimiter == kShortRequest) {
        polled = uint8_t(inner[1]);
        master = uint8_t(inner[1]) & 0x80;
        QByteArray asLong(1, char(kLongRequest));
        asLong.append(char(route.Device[0] | master));
        asLong.append(reinterpret_cast<const char*>(route.Device.data()) + 1, 4);
        asLong.append(inner.mid(2));
        inner = asLong;
    } else if (delimiter == kLongRequest && inner.size() >= 8) {
        master = uint8_t(inner[1]) & 0x80;
    } else {
        return {};
    }
    if (shortAddress)
        *shortAddress = polled;
    QByteArray data;
    data.append(char(route.Card));
    data.append(char(route.Channel));
    data.append(char(kPreambles));
    data.append(inner);
    if (data.size() > 255)
        return {};
    QByteArray outer(1, char(kLongRequest));
    outer.append(char(route.IoSystem[0] | master));
    outer.append(reinterpret_cast<const char*>(route.IoSystem.data()) + 1, 4);
    outer.append(char(hart::ip::SendToSubDevice));
    outer.append(char(data.size()));
    outer.append(data);
    return Framed(outer);
}

QByteArray SubDeviceLine::Unwrap(const QByteArray& reply, std::optional<uint8_t> shortAddress)
{
    const int at = SkipPreambles(reply);
    // Delimiter, address, command, byte count, status, card, channel, then the device's frame.
    constexpr int DataAt = 1 + 5 + 1 + 1;
    if (reply.size() - at < DataAt + 2 + 2 + 5 || uint8_t(reply[at]) != kLongReply
        || uint8_t(reply[at + 6]) != hart::ip::SendToSubDevice)
        return {};
    const int count = uint8_t(reply[at + 7]);
    const QByteArray data = reply.mid(at + DataAt, count);
    if (data.size() != count || count < 4 + 5)
        return {};
    QByteArray inner = data.mid(4);
    if (shortAddress && uint8_t(inner[0]) == kLongReply && inner.size() >= 8) {
        const uint8_t burst = uint8_t(inner[1]) & 0x40;
        QByteArray asShort(1, char(kShortReply));
        asShort.append(char(*shortAddress | burst));
        asShort.append(inner.mid(6));
        inner = asShort;
    }
    return Framed(inner);
}

std::optional<int> SubDeviceLine::RefusalOf(const QByteArray& reply)
{
    const int at = SkipPreambles(reply);
    // Delimiter, address, command, byte count, the response code.
    constexpr int CodeAt = 1 + 5 + 1 + 1;
    if (reply.size() - at < CodeAt + 2 + 1 || uint8_t(reply[at]) != kLongReply
        || uint8_t(reply[at + 6]) != hart::ip::SendToSubDevice || uint8_t(reply[at + 7]) < 2)
        return std::nullopt;
    const int code = uint8_t(reply[at + CodeAt]);
    if (code == 0 || !Unwrap(reply, std::nullopt).isEmpty())
        return std::nullopt;
    return code;
}

bool SubDeviceLine::HasRefusal() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return refusal_.has_value();
}

std::optional<LineRefusal> SubDeviceLine::TakeRefusal()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(refusal_, std::nullopt);
}

int SubDeviceLine::Write(const uint8_t* bytes, int count)
{
    std::optional<uint8_t> polled;
    const QByteArray outer = Wrap(route_, QByteArray(reinterpret_cast<const char*>(bytes), count), &polled);
    if (outer.isEmpty())
        throw std::runtime_error(
            QCoreApplication::translate("HartIp", "Кадр не передаётся подустройству.").toStdString());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shortAddress_ = polled;
        assembler_.Reset();
        awaiting_ = true;
        refusal_.reset();
        refusalSeen_ = false;
    }
    line_.Write(reinterpret_cast<const uint8_t*>(outer.constData()), int(outer.size()));
    return count;
}

void SubDeviceLine::Pump()
{
    uint8_t bytes[256];
    int n = 0;
    while ((n = line_.Read(bytes, int(sizeof bytes))) > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        assembler_.Push(bytes, n, [this](const uint8_t* frame, int length, bool checksumOk) {
            if (!checksumOk)
                return;
            const QByteArray whole(reinterpret_cast<const char*>(frame), length);
            const int at = SkipPreambles(whole);
            const bool carried = whole.size() - at > 6 && uint8_t(whole[at]) == kLongReply
                && uint8_t(whole[at + 6]) == hart::ip::SendToSubDevice;
            // A 77 reply gives the device's frame; anything else (a published burst frame) is the
            // device's own already. A 77 reply without one is the I/O system's refusal.
            if (!carried) {
                rx_.append(whole);
                return;
            }
            const QByteArray inner = Unwrap(whole, shortAddress_);
            const std::optional<int> refused = inner.isEmpty() ? RefusalOf(whole) : std::nullopt;
            // Only the answer to the request out is its refusal; a late or doubled one is not.
            const bool awaited = awaiting_;
            if (!inner.isEmpty() || refused)
                awaiting_ = false;
            if (refused && awaited) {
                refusal_ = LineRefusal {hart::ip::SendToSubDevice, *refused};
                refusalSeen_ = false;
            }
            rx_.append(inner);
        });
    }
}

int SubDeviceLine::Read(uint8_t* buffer, int count)
{
    Pump();
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = std::min<int>(count, int(rx_.size()));
    if (n > 0) {
        std::memcpy(buffer, rx_.constData(), size_t(n));
        rx_.remove(0, n);
    }
    return n;
}

bool SubDeviceLine::Ready()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!rx_.isEmpty())
        return true;
    // A refusal ends one wait: the worker takes it then. One left untaken wakes nobody again.
    if (refusal_ && !refusalSeen_) {
        refusalSeen_ = true;
        return true;
    }
    return false;
}

bool SubDeviceLine::WaitReadable(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        Pump();
        if (Ready())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || !line_.WaitReadable(int(left))) {
            Pump();
            return Ready();
        }
    }
}

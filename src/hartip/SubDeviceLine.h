#pragma once
// The line to one sub-device behind an I/O system: every request frame goes to the I/O system
// inside command 77 (card, channel, the frame without its checksum), and the sub-device's reply
// that comes back in the 77 reply is handed to the receive path as the device's own frame. With a
// sub-device chosen every polling address names it: a short frame is sent as a long frame to its
// address, and the reply is given back in the short form it was asked in. The operations above
// run unchanged.
#include "link/Frame.h"
#include "link/LineTransport.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

class SubDeviceLine : public LineTransport {
public:
    struct Route {
        std::array<uint8_t, 5> IoSystem {};   // the I/O system's long address
        uint8_t Card = 0;
        uint8_t Channel = 0;
        std::array<uint8_t, 5> Device {};   // the sub-device's long address
        int Index = 0;   // in the I/O system's list, for the log
    };

    SubDeviceLine(LineTransport& line, const Route& route);

    bool Connected() const override { return line_.Connected(); }
    int Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t* buffer, int count) override;
    bool WaitReadable(int timeoutMs) override;
    void WakeReader() override { line_.WakeReader(); }
    int CharTimeUs() const override { return line_.CharTimeUs(); }
    void AbortAllAsync() override { line_.AbortAllAsync(); }
    void Close() override { line_.Close(); }
    QString LineName() const override;
    void UseHartLine() override { line_.UseHartLine(); }
    bool PausesBeforeRequest() const override { return line_.PausesBeforeRequest(); }
    bool OverTcp() const override { return line_.OverTcp(); }
    // The I/O system answered the 77 of the last request with an error code and no frame.
    bool HasRefusal() const override;
    std::optional<LineRefusal> TakeRefusal() override;

    // The 77 request frame (preambles, checksum) that carries `frame`; empty when it is no request.
    // `shortAddress` gets the polling address byte of a short frame sent as a long one.
    static QByteArray Wrap(const Route& route, const QByteArray& frame, std::optional<uint8_t>* shortAddress);
    // The sub-device's frame (preambles, checksum) a 77 reply carries, in the short form when
    // `shortAddress` is set; empty when the reply carries none.
    static QByteArray Unwrap(const QByteArray& reply, std::optional<uint8_t> shortAddress);
    // The response code of a 77 reply (preambles, checksum) that carries no frame: the I/O system
    // refused to pass the request on. None for a reply that carries one.
    static std::optional<int> RefusalOf(const QByteArray& reply);

private:
    void Pump();
    bool Ready();   // bytes to read, or a refusal not yet woken for

    LineTransport& line_;
    Route route_;
    FrameAssembler assembler_;
    std::optional<uint8_t> shortAddress_;
    QByteArray rx_;
    bool awaiting_ = false;   // a request is out and its 77 reply has not come
    std::optional<LineRefusal> refusal_;
    bool refusalSeen_ = false;   // WaitReadable has returned for it once
    mutable std::mutex mutex_;
};

#pragma once
// What a transaction needs of the line: bytes out, a wait for bytes in, the bytes, and a cancel.
// The worker thread writes, waits and reads; TComPort is the serial line; tests put a scripted
// line in its place.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// A device in front of the addressed one (an I/O system passing frames on in command 77) refused to
// pass a request on: its command and response code. The request never reached the device.
struct LineRefusal {
    int Command = -1;
    int ResponseCode = 0;
};

class LineTransport {
public:
    virtual ~LineTransport() = default;

    virtual bool Connected() const = 0;
    virtual int Write(const uint8_t* bytes, int count) = 0;   // any thread; throws on a line error or cancel
    virtual int Read(uint8_t* buffer, int count) = 0;   // returns at once with what has arrived
    // Blocks until bytes are waiting, `timeoutMs` has passed or WakeReader is called; true when
    // bytes are waiting. A line that has hung up has nothing to read: it waits out the time.
    virtual bool WaitReadable(int timeoutMs) = 0;
    // Any thread: ends a WaitReadable at once (the worker is being stopped).
    virtual void WakeReader() = 0;
    // How long one character takes on the line, in microseconds; 0 when bytes come as fast as
    // they are read (a scripted line). The receive path sleeps through a frame by it.
    virtual int CharTimeUs() const { return 0; }
    virtual void AbortAllAsync() = 0;   // cancels a pending Write
    virtual void Close() = 0;   // throws on an OS error, closed all the same
    // The line as the log names it ("/dev/ttyUSB0").
    virtual QString LineName() const = 0;
    // A HART line runs at 1200 baud with odd parity; it takes effect at the next open.
    virtual void UseHartLine() = 0;
    // For the trace: microseconds from the last request's drain to RTS low under RTS toggle (-1
    // otherwise), and when the last Write had every byte out (steady clock, ns).
    virtual long long RtsToggleDelayUs() const { return -1; }
    virtual long long LastWriteDrainedNs() const { return 0; }
    // A modem line needs a quiet line before each request; a network line does not.
    virtual bool PausesBeforeRequest() const { return true; }
    // The eight bytes of the HART-IP header that brought `frame` (a line over HART-IP), for the
    // capture file; empty on a serial line.
    virtual QByteArray HeaderOf(const QByteArray& frame) const
    {
        Q_UNUSED(frame);
        return {};
    }
    // The frames travel in a HART-IP session over TCP: the capture file writes them as a TCP stream.
    virtual bool OverTcp() const { return false; }
    // The refusal of the last request by the device in front, once; none on a line that reaches
    // the device itself. WaitReadable returns as soon as one has come.
    virtual bool HasRefusal() const { return false; }
    virtual std::optional<LineRefusal> TakeRefusal() { return std::nullopt; }
};

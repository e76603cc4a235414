#pragma once
// What a transaction needs of the line: bytes out, word when bytes have come in, the bytes, and a
// cancel. TComPort is the serial line; tests put a scripted line in its place.
#include <QString>
#include <cstdint>
#include <functional>

class QObject;

class LineTransport {
public:
    // Runs on the thread that opened the line, with the count of bytes waiting.
    using ReadableHandler = std::function<void(int count)>;

    virtual ~LineTransport() = default;

    virtual bool Connected() const = 0;
    virtual int Write(const uint8_t* bytes, int count) = 0;   // any thread; throws on a line error or cancel
    virtual int Read(uint8_t* buffer, int count) = 0;   // returns at once with what has arrived
    virtual void AbortAllAsync() = 0;   // cancels a pending Write
    virtual void Close() = 0;   // throws on an OS error, closed all the same
    // The line as the log names it ("/dev/ttyUSB0").
    virtual QString LineName() const = 0;
    // A HART line runs at 1200 baud with odd parity; it takes effect at the next open.
    virtual void UseHartLine() = 0;
    // One receiver at a time; it is dropped when `receiver` is destroyed.
    virtual void BindReadable(QObject* receiver, ReadableHandler handler) = 0;
    virtual void UnbindReadable(QObject* receiver) = 0;   // only if `receiver` is the one bound

    // For the trace: microseconds from the last request's drain to RTS low under RTS toggle (-1
    // otherwise), and when the last Write had every byte out (steady clock, ns).
    virtual long long RtsToggleDelayUs() const { return -1; }
    virtual long long LastWriteDrainedNs() const { return 0; }
};

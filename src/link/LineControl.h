#pragma once
// The modem lines of a serial port behind a small interface, so the RTS-toggle order can be
// checked without hardware. A pseudo-terminal has no modem lines and gets no LineControl.
#include <chrono>
#include <functional>

class LineControl {
public:
    virtual ~LineControl() = default;
    virtual void SetDtr(bool on) = 0;   // throw std::runtime_error on failure
    virtual void SetRts(bool on) = 0;
    virtual void Drain() = 0;   // returns when the last byte has left the UART
};

// termios modem-line ioctls and tcdrain on an open descriptor (not owned).
class TermiosLineControl : public LineControl {
public:
    explicit TermiosLineControl(int fd)
        : fd_(fd)
    {
    }
    void SetDtr(bool on) override;
    void SetRts(bool on) override;
    void Drain() override;

private:
    void Set(int bit, bool on);
    int fd_;
};

// An RS-232 modem keys its carrier while RTS is up: raise RTS, send, wait for the last byte to
// leave, drop RTS. RTS is dropped even when sending fails, so the carrier never stays on.
// Returns the time from the end of the drain to RTS low.
std::chrono::microseconds SendWithRtsToggle(LineControl& lines, const std::function<void()>& send);

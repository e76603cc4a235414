#include "link/LineControl.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>

namespace {
std::runtime_error LineError(const char* what, int error)
{
    return std::runtime_error(std::string(what) + ": " + std::strerror(error));
}
}   // namespace

void TermiosLineControl::Set(int bit, bool on)
{
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) != 0)
        throw LineError("modem lines", errno);
}

void TermiosLineControl::SetDtr(bool on)
{
    Set(TIOCM_DTR, on);
}

void TermiosLineControl::SetRts(bool on)
{
    Set(TIOCM_RTS, on);
}

void TermiosLineControl::Drain()
{
    while (tcdrain(fd_) != 0) {
        if (errno != EINTR)
            throw LineError("drain", errno);
    }
}

std::chrono::microseconds SendWithRtsToggle(LineControl& lines, const std::function<void()>& send)
{
    using Clock = std::chrono::steady_clock;
    lines.SetRts(true);
    try {
        send();
        lines.Drain();
    } catch (...) {
        try {
            lines.SetRts(false);
        } catch (const std::exception&) {
            // the first error is the one to report
        }
        throw;
    }
    const auto drained = Clock::now();
    lines.SetRts(false);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - drained);
}

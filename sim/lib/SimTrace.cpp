#include "SimTrace.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace hartsim {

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
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06ldZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
        t.tm_hour, t.tm_min, t.tm_sec, long(ts.tv_nsec / 1000));
    return buf;
}

namespace {
// Marks the password of a command-182 request that starts at `at` (its delimiter, or preambles
// before it) and ends before `end`; a command 77 is looked into, since it carries a request to a
// sub-device. True when something was marked.
bool HidePassword(const Bytes& raw, size_t at, size_t end, std::vector<bool>& hide, int depth)
{
    while (at < end && raw[at] == 0xFF)
        ++at;
    if (at >= end || (raw[at] & 0x07) != 0x02)
        return false;
    const size_t cmd = at + 1 + ((raw[at] & 0x80) ? 5 : 1);
    if (cmd + 1 >= end)
        return false;
    const size_t data = cmd + 2;
    if (raw[cmd] == 182) {
        for (size_t k = data + 3; k <= data + 6 && k < end; ++k)
            hide[k] = true;
        return data + 3 < end;
    }
    // Command 77: card, channel, preambles, then the sub-device's request from its delimiter.
    if (raw[cmd] == 77 && depth < 2)
        return HidePassword(raw, data + 3, std::min(end, data + raw[cmd + 1]), hide, depth + 1);
    return false;
}
}   // namespace

std::string TraceHex(const Bytes& raw, bool secrets, bool pdu)
{
    std::vector<bool> hide(raw.size(), false);
    // A PDU's frame follows its 8-byte header, in token-passing PDUs (message id 3) only.
    const bool frame = !pdu || (raw.size() > 8 && raw[2] == 3);
    if (!secrets && frame && HidePassword(raw, pdu ? 8 : 0, raw.size(), hide, 0))
        hide[raw.size() - 1] = true;
    // Every frame in and out passes here: digits from a table, not through printf.
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(raw.size() * 3);
    for (size_t k = 0; k < raw.size(); ++k) {
        if (k)
            text += ' ';
        text += hide[k] ? '*' : digits[raw[k] >> 4];
        text += hide[k] ? '*' : digits[raw[k] & 0x0F];
    }
    return text;
}

}   // namespace hartsim

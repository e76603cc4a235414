#include "SimTrace.h"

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

}   // namespace hartsim

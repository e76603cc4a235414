// This family's own commands: access level (182) and the calibration table (183, 184).
#include "DeviceCodes.h"

#include <algorithm>

namespace hartsim {

using namespace codes;

Device::Answer Device::Family(uint8_t command, const Bytes& d, double)
{
    Answer a;
    switch (command) {
    case 182: {
        if (d.size() < 7)
            return Refusal(rcTooFewBytes);
        const uint8_t s = d[0];
        if (d[1] != uint8_t(s + 14) || d[2] != 250)
            return Refusal(rcDeviceError);
        const float number = GetFloat(d, 3);
        switch (s) {
        case 230: access_ = 230; break;
        case 231:
        case 232:
            if (number != options_.password) {
                ++badPasswords_;
                return Refusal(rcAccessRestricted);
            }
            access_ = s;
            break;
        case 8:
            if (!Gauge())
                return Refusal(rcInvalidSelection);
            ++minimaSaves_;
            break;
        default: return Refusal(rcInvalidSelection);
        }
        // The number is not echoed: for the access levels it is the password.
        a.data = {s, uint8_t(s + 14), 250};
        PutFloat(a.data, float(access_));
        return a;
    }
    default: return TableCommand(command, d);
    }
}

Device::Answer Device::TableCommand(uint8_t command, const Bytes& d)
{
    Answer a;
    switch (command) {
    case 183:
        if (!Gauge())
            return Refusal(rcNotImplemented);
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] == 1) {
            PutInt32Le(a.data, int32_t(table_.size()));
            return a;
        }
        if (d[0] != 0)
            return Refusal(rcInvalidSelection);
        if (d.size() < 2)
            return Refusal(rcTooFewBytes);
        if (d[1] >= table_.size())
            return Refusal(rcInvalidSelection);
        a.data = {d[1]};
        PutFloat(a.data, table_[d[1]].level);
        PutInt32Le(a.data, table_[d[1]].code);
        return a;
    case 184:
        if (!Gauge())
            return Refusal(rcNotImplemented);
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        if (d[0] == 1) {
            if (d.size() < 8)
                return Refusal(rcTooFewBytes);
            const int32_t n = GetInt32Le(d, 1);
            if (n < 2)
                return Refusal(rcTooSmall);
            if (n > int32_t(kMaxTablePoints))
                return Refusal(rcTooLarge);
            incoming_.assign(size_t(n), CalPoint());
            incomingSeen_.assign(size_t(n), false);
            std::copy(d.begin() + 5, d.begin() + 8, tableDate_);
            PutInt32Le(a.data, n);
            return a;
        }
        if (d[0] != 0)
            return Refusal(rcInvalidSelection);
        if (d.size() < 10)
            return Refusal(rcTooFewBytes);
        if (incoming_.empty())
            return Refusal(rcDeviceError);   // a point before its header
        if (d[1] >= incoming_.size())
            return Refusal(rcTooLarge);
        incoming_[d[1]] = CalPoint {GetFloat(d, 2), GetInt32Le(d, 6)};
        incomingSeen_[d[1]] = true;
        // The new table takes effect once every point has arrived.
        if (std::all_of(incomingSeen_.begin(), incomingSeen_.end(), [](bool b) { return b; })) {
            table_ = incoming_;
            incoming_.clear();
            incomingSeen_.clear();
            Changed();
        }
        a.data = {d[1]};
        return a;
    default: return Refusal(rcNotImplemented);
    }
}

}   // namespace hartsim

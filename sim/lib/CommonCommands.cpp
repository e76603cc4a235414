// Common-practice commands: device variables, range, trims, loop current, damping, units,
// additional status, write lock and burst settings.
#include "DeviceCodes.h"

namespace hartsim {

using namespace codes;

uint8_t Device::WriteGuard(bool metrological) const
{
    // Access levels and the lock are the family's; another manufacturer's device has neither.
    if (Foreign())
        return rcOk;
    if (locked_)
        return rcAccessRestricted;
    if (metrological && access_ == 230)
        return rcWriteProtected;
    return rcOk;
}

Bytes Device::AdditionalStatus(double seconds) const
{
    // Bytes 0..5 device-specific, 6..7 operational modes, 8..10 analog outputs saturated,
    // 11..13 analog outputs fixed: bit 0 is the primary variable's loop current.
    Bytes s(14, 0);
    if (malfunction_)
        s[0] |= 0x01;   // electronics fault
    const float pv = PrimaryValue(seconds);
    if (pv < lower_ || pv > upper_)
        s[0] |= 0x02;   // primary variable outside the range
    if (loopMode_ == 0)
        s[0] |= 0x04;   // loop current parked (multidrop)
    if (!incoming_.empty())
        s[0] |= 0x08;   // a calibration table is being written
    if (locked_)
        s[0] |= 0x10;   // configuration locked
    if (Gauge() && probeLength_ - pv < deadZone_)
        s[1] |= 0x01;   // level inside the dead zone
    if (Saturated(seconds))
        s[8] |= 0x01;
    if (loopMode_ != 0 && fixedCurrent_ != 0)
        s[11] |= 0x01;
    return s;
}

Device::Answer Device::CommonPractice(uint8_t command, const Bytes& d, double t)
{
    Answer a;
    switch (command) {
    case 33:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        a.data = ReadVariables(d, t);
        return a;
    case 34: {
        if (d.size() < 4)
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        const float seconds = GetFloat(d, 0);
        if (!std::isfinite(seconds))
            return Refusal(rcInvalidSelection);
        if (uint8_t rc = RangeCheck(seconds, 0, 60))
            return Refusal(rc);
        damping_ = seconds;
        Changed();
        PutFloat(a.data, damping_);
        return a;
    }
    case 35: {
        if (d.size() < 9)
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        float up = GetFloat(d, 1), lo = GetFloat(d, 5);
        if (!std::isfinite(up) || !std::isfinite(lo))
            return Refusal(rcInvalidSelection);
        if (!ConvertIn(d[0], up) || !ConvertIn(d[0], lo))
            return Refusal(rcInvalidUnits);
        upper_ = up;
        lower_ = lo;
        Changed();
        a.data.assign(d.begin(), d.begin() + 9);
        return a;
    }
    case 36:
    case 37:
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        (command == 36 ? upper_ : lower_) = PrimaryValue(t);
        Changed();
        return a;
    case 38: configChanged_ = false; return a;
    case 40: {
        if (d.size() < 4)
            return Refusal(rcTooFewBytes);
        const float mA = GetFloat(d, 0);
        if (loopMode_ == 0)
            return Refusal(rcLoopNotActive);
        if (std::isnan(mA))
            return Refusal(rcInvalidSelection);
        if (mA != 0.0f) {
            if (mA < 3.6f)
                return Refusal(rcTooSmall);
            if (mA > 21.0f)
                return Refusal(rcTooLarge);
        }
        fixedCurrent_ = mA;
        PutFloat(a.data, LoopCurrent(t));
        return a;
    }
    case 42: restartPending_ = true; return a;
    case 43:
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        zeroTrim_ -= PrimaryValue(t);
        Changed();
        return a;
    case 44:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        if (Gauge() ? !IsLevelUnit(d[0]) : d[0] != kPercent)
            return Refusal(rcInvalidSelection);
        if (Gauge())
            levelUnit_ = d[0];
        Changed();
        a.data = {d[0]};
        return a;
    case 45:
    case 46: {
        if (d.size() < 4)
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        const float mA = GetFloat(d, 0);
        if (!std::isfinite(mA))
            return Refusal(rcInvalidSelection);
        (command == 45 ? trim4_ : trim20_) = mA;
        Changed();
        PutFloat(a.data, mA);
        return a;
    }
    case 48:
        a.data = AdditionalStatus(t);
        moreStatus_ = false;
        return a;
    case 71:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] > 1)
            return Refusal(rcInvalidSelection);
        locked_ = d[0];
        Changed();
        a.data = {d[0]};
        return a;
    case 79: {
        if (d.size() < 8)
            return Refusal(rcTooFewBytes);
        if (uint8_t rc = WriteVariable(d[0], d[2], GetFloat(d, 3), t))
            return Refusal(rc);
        float value = 0;
        uint8_t unit = kUnitNone;
        Variable(d[0], t, value, unit);
        a.data = {d[0], d[1], unit};
        PutFloat(a.data, value);
        a.data.push_back(d[7]);
        return a;
    }
    case 82: {
        if (d.size() < 7)
            return Refusal(rcTooFewBytes);
        if (d[0] != 0)
            return Refusal(rcInvalidVariable);
        if (d[1] != 1 && d[1] != 2)
            return Refusal(rcInvalidSelection);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        float v = GetFloat(d, 3);
        if (!std::isfinite(v))
            return Refusal(rcInvalidSelection);
        if (!ConvertIn(d[2], v))
            return Refusal(rcInvalidUnits);
        (d[1] == 2 ? trimUpper_ : trimLower_) = v;
        Changed();
        a.data.assign(d.begin(), d.begin() + 7);
        return a;
    }
    case 83:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] != 0)
            return Refusal(rcInvalidVariable);
        if (uint8_t g = WriteGuard(true))
            return Refusal(g);
        zeroTrim_ = 0;
        trimLower_ = 0;
        trimUpper_ = Gauge() ? 5.0f : 100.0f;
        Changed();
        a.data = {d[0]};
        return a;
    case 107:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        for (size_t i = 0; i < 4; ++i)
            burstCodes_[i] = i < d.size() ? d[i] : kUnitNone;
        Changed();
        a.data.assign(burstCodes_, burstCodes_ + 4);
        return a;
    case 108:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] != 33)
            return Refusal(rcInvalidSelection);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        burstCommand_ = d[0];
        Changed();
        a.data = {d[0]};
        return a;
    case 109:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] > 1)
            return Refusal(rcInvalidSelection);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        burstOn_ = d[0] == 1;
        Changed();
        a.data = {d[0]};
        return a;
    default: return Refusal(rcNotImplemented);
    }
}

}   // namespace hartsim

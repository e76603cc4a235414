// The device variables: what command 33 reads, burst frames carry and command 79 writes.
#include "DeviceCodes.h"

namespace hartsim {

using namespace codes;

bool Device::IsLevelUnitVariable(uint8_t code) const
{
    switch (code) {
    case 0:
    case 1:
    case 140:
    case 141:
    case 201:
    case 202: return true;
    case 8:
    case 9:
    case 10: return Gauge();
    case 20:
    case 21: return !Gauge();
    default: return false;
    }
}

bool Device::Variable(uint8_t code, double t, float& value, uint8_t& unit) const
{
    const float f = float(UnitFactor());
    const uint8_t lu = levelUnit_;
    unit = kUnitNone;
    switch (code) {
    case 0:
        value = PrimaryValue(t) * f;
        unit = lu;
        return true;
    case 1:
        if (Gauge())
            value = (probeLength_ - PrimaryValue(t)) * f;
        else
            value = std::min(100.0f, PrimaryValue(t) * 2.0f);   // % of the lower explosive limit
        unit = lu;
        return true;
    case 2:
        value = LoopCurrent(t);
        unit = kMilliampere;
        return true;
    case 3:
        value = Percent(t);
        unit = kPercent;
        return true;
    case 5:
        value = float((Gauge() ? 24.0 : 26.0) + 1.5 * std::sin(t / 300.0));
        unit = kCelsius;
        return true;
    case 6:
        value = damping_;
        unit = kSecond;
        return true;
    case 140:
        value = upper_ * f;
        unit = lu;
        return true;
    case 141:
        value = lower_ * f;
        unit = lu;
        return true;
    case 201:
        value = trimUpper_ * f;
        unit = lu;
        return true;
    case 202:
        value = trimLower_ * f;
        unit = lu;
        return true;
    case 147:
        value = trim4_;
        unit = kMilliampere;
        return true;
    case 148:
        value = trim20_;
        unit = kMilliampere;
        return true;
    case 143: value = float(loopMode_); return true;
    case 144: value = float(locked_); return true;
    case 11: value = float(pollingAddress_); return true;
    case 12: value = float(preambles_); return true;
    case 245: value = float(access_); return true;
    case 246: value = float(badPasswords_); return true;
    case 13: value = float(options_.deviceId); return true;
    case 14: value = programFlags_; return true;
    default: break;
    }
    if (Gauge()) {
        switch (code) {
        case 4:
            value = float(850.0 + 40.0 * std::sin(t / 7.0));
            unit = kMillivolt;
            return true;
        case 7: value = float(levelUnit_); return true;
        case 8:
            value = probeLength_ * f;
            unit = lu;
            return true;
        case 9:
            value = deadZone_ * f;
            unit = lu;
            return true;
        case 10:
            value = levelOffset_ * f;
            unit = lu;
            return true;
        case 199: value = float(TimerCode(t)); return true;
        case 200: value = float(table_.size()); return true;
        default: return false;
        }
    }
    switch (code) {
    case 20:
        value = threshold1_;
        unit = kPercent;
        return true;
    case 21:
        value = threshold2_;
        unit = kPercent;
        return true;
    default: return false;
    }
}

Bytes Device::ReadVariables(const Bytes& codes, double seconds) const
{
    Bytes out;
    for (size_t i = 0; i < codes.size() && i < 4; ++i) {
        float value = NAN;
        uint8_t unit = kUnitNone;
        if (!Variable(codes[i], seconds, value, unit)) {
            value = NAN;
            unit = kUnitNone;
        }
        out.push_back(codes[i]);
        out.push_back(unit);
        PutFloat(out, value);
    }
    return out;
}

Bytes Device::BurstData(double seconds) const
{
    return ReadVariables(Bytes(burstCodes_, burstCodes_ + 4), seconds);
}

namespace {
bool IsWhole(float v)
{
    return std::floor(v) == v;
}
}   // namespace

uint8_t Device::WriteVariable(uint8_t code, uint8_t unit, float value, double seconds)
{
    float dummy;
    uint8_t varUnit;
    if (!Variable(code, seconds, dummy, varUnit))
        return rcInvalidVariable;
    bool metrological = false;
    switch (code) {
    case 6:
    case 140:
    case 141:
    case 143: metrological = true; break;
    case 7:
    case 8:
    case 9:
    case 10:
        metrological = Gauge();
        if (!Gauge())
            return rcInvalidVariable;
        break;
    case 20:
    case 21: metrological = true; break;
    case 11:
    case 12:
    case 144: break;
    default: return rcInvalidVariable;   // a measured or read-only value
    }
    if (locked_ && code != 144)
        return rcAccessRestricted;
    if (metrological && access_ == 230)
        return rcWriteProtected;
    if (std::isnan(value) || std::isinf(value))
        return rcInvalidSelection;
    if (IsLevelUnitVariable(code)) {
        if (!ConvertIn(unit, value))
            return rcInvalidUnits;
    } else if (unit != varUnit && unit != kUnitNone && unit != kUnitKeep) {
        return rcInvalidUnits;
    }

    uint8_t rc = rcOk;
    switch (code) {
    case 6:
        if ((rc = RangeCheck(value, 0, 60)) == rcOk)
            damping_ = value;
        break;
    case 7:
        if (!IsLevelUnit(uint8_t(value)) || !IsWhole(value))
            return rcInvalidSelection;
        levelUnit_ = uint8_t(value);
        break;
    case 8:
        if ((rc = RangeCheck(value, 0.5f, 30.0f)) == rcOk)
            probeLength_ = value;
        break;
    case 9:
        if ((rc = RangeCheck(value, 0, probeLength_)) == rcOk)
            deadZone_ = value;
        break;
    case 10:
        if ((rc = RangeCheck(value, -probeLength_, probeLength_)) == rcOk)
            levelOffset_ = value;
        break;
    case 20:
    case 21:
        if ((rc = RangeCheck(value, 0, 100)) == rcOk)
            (code == 20 ? threshold1_ : threshold2_) = value;
        break;
    case 140: upper_ = value; break;
    case 141: lower_ = value; break;
    case 143:
    case 144:
        if (!IsWhole(value) || (value != 0 && value != 1))
            return rcInvalidSelection;
        (code == 143 ? loopMode_ : locked_) = int(value);
        break;
    case 11:
        if (!IsWhole(value))
            return rcInvalidSelection;
        if ((rc = RangeCheck(value, 0, 15)) == rcOk)
            pollingAddress_ = int(value);
        break;
    case 12:
        if (!IsWhole(value))
            return rcInvalidSelection;
        if ((rc = RangeCheck(value, 5, 20)) == rcOk)
            preambles_ = int(value);
        break;
    default: return rcInvalidVariable;
    }
    if (rc == rcOk)
        Changed();
    return rc;
}

}   // namespace hartsim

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
    const auto reading = [&value, &unit](float v, uint8_t u) {
        value = v;
        unit = u;
        return true;
    };
    // Lengths are kept in metres and read in the level unit.
    const auto length = [&](float metres) { return reading(metres * float(UnitFactor()), levelUnit_); };
    const auto unitless = [&](float v) { return reading(v, kUnitNone); };
    unit = kUnitNone;
    if (Foreign())
        return ForeignVariable(code, t, value, unit);
    switch (code) {
    case 0: return length(PrimaryValue(t));
    case 1:
        if (Gauge())
            return length(probeLength_ - PrimaryValue(t));
        return reading(std::min(100.0f, PrimaryValue(t) * 2.0f), levelUnit_);   // % of the lower explosive limit
    case 2: return reading(LoopCurrent(t), kMilliampere);
    case 3: return reading(Percent(t), kPercent);
    case 5: return reading(float((Gauge() ? 24.0 : 26.0) + 1.5 * std::sin(t / 300.0)), kCelsius);
    case 6: return reading(damping_, kSecond);
    case 140: return length(upper_);
    case 141: return length(lower_);
    case 201: return length(trimUpper_);
    case 202: return length(trimLower_);
    case 147: return reading(trim4_, kMilliampere);
    case 148: return reading(trim20_, kMilliampere);
    case 143: return unitless(float(loopMode_));
    case 144: return unitless(float(locked_));
    case 11: return unitless(float(pollingAddress_));
    case 12: return unitless(float(preambles_));
    case 245: return unitless(float(access_));
    case 246: return unitless(float(badPasswords_));
    case 13: return unitless(float(options_.deviceId));
    case 14: return unitless(programFlags_);
    // The probe's own variables, on the gauge only.
    case 4: return Gauge() && reading(float(850.0 + 40.0 * std::sin(t / 7.0)), kMillivolt);
    case 7: return Gauge() && unitless(float(levelUnit_));
    case 8: return Gauge() && length(probeLength_);
    case 9: return Gauge() && length(deadZone_);
    case 10: return Gauge() && length(levelOffset_);
    case 199: return Gauge() && unitless(float(TimerCode(t)));
    case 200: return Gauge() && unitless(float(table_.size()));
    // The alarm thresholds, on the gas detector only.
    case 20: return !Gauge() && reading(threshold1_, kPercent);
    case 21: return !Gauge() && reading(threshold2_, kPercent);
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
    // The lock itself (144) stays writable: it is how a locked device is opened again.
    if (code != 144) {
        if (uint8_t g = WriteGuard(metrological))
            return g;
    }
    if (std::isnan(value) || std::isinf(value))
        return rcInvalidSelection;
    if (IsLevelUnitVariable(code)) {
        if (!ConvertIn(unit, value))
            return rcInvalidUnits;
    } else if (unit != varUnit && unit != kUnitNone && unit != kUnitKeep) {
        return rcInvalidUnits;
    }

    // A value within [lo, hi] goes into `field`; the response code either way.
    const auto storeWithin = [&value](float& field, float lo, float hi) {
        const uint8_t rc = RangeCheck(value, lo, hi);
        if (rc == rcOk)
            field = value;
        return rc;
    };
    const auto storeWholeWithin = [&value](int& field, float lo, float hi) {
        if (!IsWhole(value))
            return rcInvalidSelection;
        const uint8_t rc = RangeCheck(value, lo, hi);
        if (rc == rcOk)
            field = int(value);
        return rc;
    };
    uint8_t rc = rcOk;
    switch (code) {
    case 6: rc = storeWithin(damping_, 0, 60); break;
    case 7:
        if (!IsLevelUnit(uint8_t(value)) || !IsWhole(value))
            return rcInvalidSelection;
        levelUnit_ = uint8_t(value);
        break;
    case 8: rc = storeWithin(probeLength_, 0.5f, 30.0f); break;
    case 9: rc = storeWithin(deadZone_, 0, probeLength_); break;
    case 10: rc = storeWithin(levelOffset_, -probeLength_, probeLength_); break;
    case 20:
    case 21: rc = storeWithin(code == 20 ? threshold1_ : threshold2_, 0, 100); break;
    case 140: upper_ = value; break;
    case 141: lower_ = value; break;
    case 143:
    case 144:
        if (!IsWhole(value) || (value != 0 && value != 1))
            return rcInvalidSelection;
        (code == 143 ? loopMode_ : locked_) = int(value);
        break;
    case 11: rc = storeWholeWithin(pollingAddress_, 0, 15); break;
    case 12: rc = storeWholeWithin(preambles_, 5, 20); break;
    default: return rcInvalidVariable;
    }
    if (rc == rcOk)
        Changed();
    return rc;
}

}   // namespace hartsim

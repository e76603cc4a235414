// The foreign device: a revision-7 pressure transmitter of another manufacturer, so that a master
// can be shown a stranger. Universal and common-practice commands with their revision-7 layouts;
// none of the family's commands (everything else answers 64).
#include "DeviceCodes.h"

#include <algorithm>

namespace hartsim {

using namespace codes;

namespace {
// Device variable classifications: pressure, temperature; 0 not classified.
constexpr uint8_t kClassPressure = 65, kClassTemperature = 64, kClassNone = 0;
// Device variable status: process data good, not limited.
constexpr uint8_t kVariableGood = 0xC0, kVariableBad = 0x00;
// Codes every revision-7 device reads: percent of range, loop current, PV, SV, TV, QV.
constexpr uint8_t kPercentCode = 244, kCurrentCode = 245, kFirstDynamicCode = 246;
constexpr uint8_t kDynamic[4] = {0, 1, 2, 3};   // PV pressure, SV and TV temperatures, QV supply voltage
constexpr uint8_t kWriteProtectNone = 251;
constexpr size_t kLongTag = 32;

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

uint8_t Classification(uint8_t code)
{
    switch (code) {
    case 0: return kClassPressure;
    case 1:
    case 2: return kClassTemperature;
    default: return kClassNone;
    }
}
}   // namespace

Bytes Device::ForeignIdentity() const
{
    const uint32_t id = options_.deviceId;
    Bytes b = {254, uint8_t(kForeignDeviceType >> 8), uint8_t(kForeignDeviceType), uint8_t(preambles_), 7, 1, 2,
        uint8_t(options_.hardwareRevision << 3), 0, uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id),
        uint8_t(preambles_), 4};
    Put16(b, configCounter_);
    b.push_back(malfunction_ ? 0x08 : 0x00);   // extended device status: failure
    Put16(b, kForeignManufacturer);
    Put16(b, kForeignManufacturer);   // private label
    b.push_back(1);   // device profile: process automation device
    return b;
}

bool Device::ForeignVariable(uint8_t code, double t, float& value, uint8_t& unit) const
{
    if (code >= kFirstDynamicCode && code < kFirstDynamicCode + 4)
        code = kDynamic[code - kFirstDynamicCode];
    const auto reading = [&value, &unit](float v, uint8_t u) {
        value = v;
        unit = u;
        return true;
    };
    switch (code) {
    case 0: return reading(PrimaryValue(t) * float(UnitFactor()), levelUnit_);
    case 1: return reading(float(21.0 + 2.0 * std::sin(t / 200.0)), kCelsius);   // sensor
    case 2: return reading(float(33.0 + std::sin(t / 300.0)), kCelsius);   // electronics
    case 3: return reading(23.8f, kVolt);   // supply voltage at the terminals
    case kPercentCode: return reading(Percent(t), kPercent);
    case kCurrentCode: return reading(LoopCurrent(t), kMilliampere);
    default: return false;
    }
}

Device::Answer Device::ForeignCommand(uint8_t command, const Bytes& d, double t)
{
    Answer a;
    const auto variable = [&](uint8_t code) {
        float value = NAN;
        uint8_t unit = kUnitNone;
        ForeignVariable(code, t, value, unit);
        a.data.push_back(unit);
        PutFloat(a.data, value);
    };
    const auto longTag = [&] {
        for (size_t i = 0; i < kLongTag; ++i)
            a.data.push_back(i < longTag_.size() ? uint8_t(longTag_[i]) : 0);
    };
    switch (command) {
    case 0:
    case 11:
    case 21: a.data = ForeignIdentity(); return a;
    case 1: variable(0); return a;
    case 2:
        PutFloat(a.data, LoopCurrent(t));
        PutFloat(a.data, Percent(t));
        return a;
    case 3:
        PutFloat(a.data, LoopCurrent(t));
        for (uint8_t code : kDynamic)
            variable(code);
        return a;
    case 6: {
        // Polling address 0..63 and, from revision 6 on, the loop current mode on its own; a master
        // that sends the address alone gets the older rule (0 drives the current, others park it).
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] > 63 || (d.size() >= 2 && d[1] > 1))
            return Refusal(rcInvalidSelection);
        pollingAddress_ = d[0];
        loopMode_ = d.size() >= 2 ? d[1] : (d[0] == 0 ? 1 : 0);
        if (loopMode_ == 0)
            fixedCurrent_ = 0;
        Changed();
        a.data = {uint8_t(pollingAddress_), uint8_t(loopMode_)};
        return a;
    }
    case 7: a.data = {uint8_t(pollingAddress_), uint8_t(loopMode_)}; return a;
    case 8:
        for (uint8_t code : kDynamic)
            a.data.push_back(Classification(code));
        return a;
    case 9: {
        // Up to 8 variables, each with its classification and status, and the time of the first.
        if (d.empty())
            return Refusal(rcTooFewBytes);
        a.data.push_back(malfunction_ ? 0x08 : 0x00);
        for (size_t i = 0; i < d.size() && i < 8; ++i) {
            float value = NAN;
            uint8_t unit = kUnitNone;
            const bool known = ForeignVariable(d[i], t, value, unit);
            const uint8_t code = d[i] >= kFirstDynamicCode && d[i] < kFirstDynamicCode + 4
                ? kDynamic[d[i] - kFirstDynamicCode]
                : d[i];
            a.data.push_back(d[i]);
            a.data.push_back(known ? Classification(code) : kClassNone);
            a.data.push_back(known ? unit : kUnitNone);
            PutFloat(a.data, known ? value : NAN);
            a.data.push_back(known ? kVariableGood : kVariableBad);
        }
        // Time of day in 1/32 ms, counted from the simulator's start.
        const uint32_t stamp = uint32_t(std::fmod(t, 86400.0) * 32000.0);
        for (int shift : {24, 16, 8, 0})
            a.data.push_back(uint8_t(stamp >> shift));
        return a;
    }
    case 12: a.data = PackAscii(message_, 24); return a;
    case 13: {
        a.data = PackAscii(tag_, 6);
        const Bytes desc = PackAscii(descriptor_, 12);
        a.data.insert(a.data.end(), desc.begin(), desc.end());
        a.data.insert(a.data.end(), date_, date_ + 3);
        return a;
    }
    case 14: {
        const uint32_t serial = options_.deviceId;
        const float f = float(UnitFactor());
        a.data = {uint8_t(serial >> 16), uint8_t(serial >> 8), uint8_t(serial), levelUnit_};
        PutFloat(a.data, 2000.0f * f);
        PutFloat(a.data, 0.0f);
        PutFloat(a.data, 10.0f * f);
        return a;
    }
    case 15: {
        // Alarm high, linear, range unit, upper and lower range value, damping, no write protection,
        // a reserved 250 and the analog channel flags.
        const float f = float(UnitFactor());
        a.data = {0, 0, levelUnit_};
        PutFloat(a.data, upper_ * f);
        PutFloat(a.data, lower_ * f);
        PutFloat(a.data, damping_);
        a.data.insert(a.data.end(), {kWriteProtectNone, kUnitNone, 0});
        return a;
    }
    case 16: a.data = {uint8_t(finalAssembly_ >> 16), uint8_t(finalAssembly_ >> 8), uint8_t(finalAssembly_)}; return a;
    case 17:
        if (d.size() < 24)
            return Refusal(rcTooFewBytes);
        message_ = UnpackAscii(d, 0, 24);
        Changed();
        a.data.assign(d.begin(), d.begin() + 24);
        return a;
    case 18:
        if (d.size() < 21)
            return Refusal(rcTooFewBytes);
        if (d[18] < 1 || d[18] > 31 || d[19] < 1 || d[19] > 12)
            return Refusal(rcInvalidSelection);
        tag_ = UnpackAscii(d, 0, 6);
        descriptor_ = UnpackAscii(d, 6, 12);
        std::copy(d.begin() + 18, d.begin() + 21, date_);
        Changed();
        a.data.assign(d.begin(), d.begin() + 21);
        return a;
    case 19:
        if (d.size() < 3)
            return Refusal(rcTooFewBytes);
        finalAssembly_ = uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2];
        Changed();
        a.data.assign(d.begin(), d.begin() + 3);
        return a;
    case 20: longTag(); return a;
    case 22: {
        if (d.size() < kLongTag)
            return Refusal(rcTooFewBytes);
        const auto end = std::find(d.begin(), d.begin() + kLongTag, uint8_t(0));
        longTag_.assign(d.begin(), end);
        Changed();
        longTag();
        return a;
    }
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 40:
    case 42:
    case 45:
    case 46: return CommonPractice(command, d, t);   // as the family's, without its access levels
    case 38:
        // With the counter, only a master that has seen the latest change resets the flag.
        if (d.size() >= 2 && uint16_t(d[0] << 8 | d[1]) != configCounter_)
            return Refusal(rcCounterMismatch);
        configChanged_ = false;
        Put16(a.data, configCounter_);
        return a;
    case 44:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (!IsPressureUnit(d[0]))
            return Refusal(rcInvalidSelection);
        levelUnit_ = d[0];
        Changed();
        a.data = {d[0]};
        return a;
    case 48: {
        // Device-specific 0..5, extended device status, operating mode, standardized status 0 and
        // 1, analog channels saturated, standardized status 2 and 3, analog channels fixed.
        a.data.assign(14, 0);
        if (malfunction_)
            a.data[0] |= 0x01;
        if (loopMode_ == 0)
            a.data[0] |= 0x04;
        a.data[6] = malfunction_ ? 0x08 : 0x00;
        if (Saturated(t))
            a.data[10] |= 0x01;
        if (loopMode_ != 0 && fixedCurrent_ != 0)
            a.data[13] |= 0x01;
        moreStatus_ = false;
        return a;
    }
    default: return Refusal(rcNotImplemented);   // among them the family's own, 128..253
    }
}

}   // namespace hartsim

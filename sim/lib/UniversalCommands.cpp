// The universal commands of HART 5 (0 to 19) with their standard data layouts.
#include "DeviceCodes.h"

namespace hartsim {

using namespace codes;

Bytes Device::Identity() const
{
    if (Foreign())
        return ForeignIdentity();
    const uint32_t id = options_.deviceId;
    return {254, kManufacturer, uint8_t(Gauge() ? 10 : 11), uint8_t(preambles_), 5, 1, uint8_t(Gauge() ? 3 : 1),
        uint8_t(options_.hardwareRevision << 3), 0, uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
}

void Device::SetPollingAddress(int address)
{
    pollingAddress_ = address;
    // HART 5: address 0 drives the loop current, any other parks it at 4 mA (multidrop).
    loopMode_ = address == 0 ? 1 : 0;
    if (loopMode_ == 0)
        fixedCurrent_ = 0;
}

Device::Answer Device::Universal(uint8_t command, const Bytes& d, double t)
{
    Answer a;
    // The dynamic variables of command 3: PV, SV, TV, QV as device-variable codes.
    const uint8_t dynamic[4] = {0, 1, 5, uint8_t(Gauge() ? 4 : 3)};
    auto variable = [&](uint8_t code) {
        float value = NAN;
        uint8_t unit = kUnitNone;
        Variable(code, t, value, unit);
        a.data.push_back(unit);
        PutFloat(a.data, value);
    };

    switch (command) {
    case 0:
    case 11: a.data = Identity(); return a;
    case 1: variable(0); return a;
    case 2:
        PutFloat(a.data, LoopCurrent(t));
        PutFloat(a.data, Percent(t));
        return a;
    case 3:
        PutFloat(a.data, LoopCurrent(t));
        for (uint8_t code : dynamic)
            variable(code);
        return a;
    case 6:
        if (d.empty())
            return Refusal(rcTooFewBytes);
        if (d[0] > 15)
            return Refusal(rcInvalidSelection);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        SetPollingAddress(d[0]);
        Changed();
        a.data = {d[0]};
        return a;
    case 7: a.data = {uint8_t(pollingAddress_), uint8_t(loopMode_)}; return a;
    case 12: a.data = PackAscii(message_, 24); return a;
    case 13: {
        a.data = PackAscii(tag_, 6);
        const Bytes desc = PackAscii(descriptor_, 12);
        a.data.insert(a.data.end(), desc.begin(), desc.end());
        a.data.insert(a.data.end(), date_, date_ + 3);
        return a;
    }
    case 14: {
        // Transducer serial number, limits unit, upper and lower limit, minimum span.
        const uint32_t serial = options_.deviceId;
        const float f = float(UnitFactor());
        a.data = {uint8_t(serial >> 16), uint8_t(serial >> 8), uint8_t(serial), levelUnit_};
        PutFloat(a.data, Gauge() ? probeLength_ * f : 100.0f);
        PutFloat(a.data, 0.0f);
        PutFloat(a.data, Gauge() ? 0.1f * f : 5.0f);
        return a;
    }
    case 15: {
        // Alarm high (0), linear transfer function (0), range unit, upper and lower range
        // value, damping, write protect (1 while locked), private label distributor.
        const float f = float(UnitFactor());
        a.data = {0, 0, levelUnit_};
        PutFloat(a.data, upper_ * f);
        PutFloat(a.data, lower_ * f);
        PutFloat(a.data, damping_);
        a.data.push_back(uint8_t(locked_ ? 1 : 0));
        a.data.push_back(kManufacturer);
        return a;
    }
    case 16: a.data = {uint8_t(finalAssembly_ >> 16), uint8_t(finalAssembly_ >> 8), uint8_t(finalAssembly_)}; return a;
    case 17:
        if (d.size() < 24)
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        message_ = UnpackAscii(d, 0, 24);
        Changed();
        a.data.assign(d.begin(), d.begin() + 24);
        return a;
    case 18:
        if (d.size() < 21)
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        if (d[18] < 1 || d[18] > 31 || d[19] < 1 || d[19] > 12)
            return Refusal(rcInvalidSelection);   // not a date
        tag_ = UnpackAscii(d, 0, 6);
        descriptor_ = UnpackAscii(d, 6, 12);
        std::copy(d.begin() + 18, d.begin() + 21, date_);
        Changed();
        a.data.assign(d.begin(), d.begin() + 21);
        return a;
    case 19:
        if (d.size() < 3)
            return Refusal(rcTooFewBytes);
        if (uint8_t g = WriteGuard(false))
            return Refusal(g);
        finalAssembly_ = uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2];
        Changed();
        a.data.assign(d.begin(), d.begin() + 3);
        return a;
    default: return Refusal(rcNotImplemented);
    }
}

}   // namespace hartsim

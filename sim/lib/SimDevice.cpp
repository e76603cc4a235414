// The simulated device's identity, addressing, status byte and the command dispatch.
#include "DeviceCodes.h"

#include <algorithm>

namespace hartsim {

using namespace codes;

std::vector<CalPoint> Device::DefaultTable()
{
    return {{0.0f, 1000}, {1.0f, 2510}, {2.0f, 4030}, {3.0f, 5560}, {4.0f, 7100}, {5.0f, 8650}};
}

Device::Device(const DeviceOptions& options)
    : options_(options)
    , pollingAddress_(options.pollingAddress)
{
    if (options_.deviceId == 0)
        options_.deviceId = (Foreign() ? 0x301000u : Gauge() ? 0x0A1000u : 0x0B1000u)
            + uint32_t(options.pollingAddress & 0x3F);
    options_.deviceId &= 0xFFFFFF;
    if (Foreign()) {
        tag_ = "PT-301";
        longTag_ = "PT-301 PRESSURE TRANSMITTER";
        descriptor_ = "PRESSURE";
        upper_ = 1000.0f;
        trimUpper_ = 1000.0f;
        levelUnit_ = kKilopascal;
        burstCodes_[3] = 3;
    } else if (Gauge()) {
        tag_ = "LT-101";
        descriptor_ = "LEVEL GAUGE";
        table_ = DefaultTable();
    } else {
        tag_ = "GD-201";
        descriptor_ = "GAS DETECTOR";
        upper_ = 100.0f;
        trimUpper_ = 100.0f;
        levelUnit_ = kPercent;
        burstCodes_[3] = 1;
    }
    message_ = Foreign() ? "ANOTHER MAKER'S TRANSMITTER" : "HARTCONF SIMULATED DEVICE";
    finalAssembly_ = options_.deviceId;
    // A device in multidrop keeps its current parked at 4 mA.
    loopMode_ = pollingAddress_ == 0 ? 1 : 0;
}

bool Device::Accepts(const WireFrame& f) const
{
    // Bit 7 names the master (primary or secondary), bit 6 the burst mode of a slave's frame:
    // neither takes part in addressing.
    if (!f.IsRequest() || f.address.empty())
        return false;
    if (!f.IsLong())
        return f.command == 0 && (f.address[0] & 0x3F) == pollingAddress_;
    const Bytes mine = LongAddress();
    const bool mineAddress
        = (f.address[0] & 0x3F) == mine[0] && std::equal(mine.begin() + 1, mine.end(), f.address.begin() + 1);
    const bool byLongTag = f.command == 21 && Foreign();
    if (f.command != 11 && !byLongTag)
        return mineAddress;
    const bool broadcast = (f.address[0] & 0x3F) == 0
        && std::all_of(f.address.begin() + 1, f.address.end(), [](uint8_t b) { return b == 0; });
    // Command 21 likewise, by the long tag (32 Latin-1 characters, NUL-padded).
    if (byLongTag) {
        Bytes mineTag(32, 0);
        std::copy(longTag_.begin(), longTag_.begin() + long(std::min<size_t>(32, longTag_.size())), mineTag.begin());
        return (mineAddress || broadcast) && f.data.size() >= 32
            && std::equal(mineTag.begin(), mineTag.end(), f.data.begin());
    }
    // Command 11 is answered only by the device whose tag it carries.
    return (mineAddress || broadcast) && f.data.size() >= 6
        && PackAscii(tag_, 6) == Bytes(f.data.begin(), f.data.begin() + 6);
}

Bytes Device::LongAddress() const
{
    const uint32_t id = options_.deviceId;
    // From revision 6 on the address holds the expanded device type's lower 14 bits.
    if (Foreign())
        return {uint8_t((kForeignDeviceType >> 8) & 0x3F), uint8_t(kForeignDeviceType), uint8_t(id >> 16),
            uint8_t(id >> 8), uint8_t(id)};
    return {
        uint8_t(kManufacturer & 0x3F), uint8_t(Gauge() ? 10 : 11), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
}

uint8_t Device::TakeStatus(double seconds)
{
    uint8_t s = 0;
    if (malfunction_)
        s |= stMalfunction;
    if (configChanged_)
        s |= stConfigChanged;
    if (coldStart_)
        s |= stColdStart;
    if (moreStatus_)
        s |= stMoreStatus;
    if (fixedCurrent_ != 0 && loopMode_ != 0)
        s |= stFixedCurrent;
    if (Saturated(seconds))
        s |= stSaturated;
    coldStart_ = false;
    if (restartPending_) {
        restartPending_ = false;
        Restart();
    }
    return s;
}

void Device::Restart()
{
    coldStart_ = true;
    fixedCurrent_ = 0;
    access_ = 230;
    incoming_.clear();
    incomingSeen_.clear();
}

Device::Answer Device::Handle(uint8_t command, const Bytes& data, double seconds)
{
    if (Foreign())
        return ForeignCommand(command, data, seconds);
    if (command <= 19)
        return Universal(command, data, seconds);
    if (command >= 182 && command <= 184)
        return Family(command, data, seconds);
    return CommonPractice(command, data, seconds);
}

}   // namespace hartsim

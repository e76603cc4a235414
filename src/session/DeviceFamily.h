#pragma once
// Which devices are ours: the manufacturer's full code and the device type together. The type byte
// alone is not enough: another manufacturer's device may carry the same number, and the family's
// catalogues, its commands 128..253 and its writes of catalogue codes would then reach a device
// for which they mean something else.
#include "session/ReplyDecoders.h"

#include <cstdint>

namespace hart {

constexpr uint16_t FamilyManufacturer = 0xE6;
constexpr uint16_t GaugeDeviceType = 10;
constexpr uint16_t GasDetectorDeviceType = 11;

// The device-specific command numbers: they mean what their device's manufacturer says.
constexpr bool IsDeviceSpecificCommand(int command)
{
    return command >= 128 && command <= 253;
}

// The readout's one-shot commands whose data name the family's own variables (the level limits
// through 82, the trim reset through 83): to another device they would trim a sensor.
constexpr bool IsFamilyLoopCommand(int number)
{
    return number == 83 || number == 821 || number == 822;
}

}   // namespace hart

// The device is one of the family (the level gauge or the gas detector).
bool IsOurFamily(const hart::decode::Identity& id);
// The device is the family's level gauge (the one with a calibration table).
bool IsOurGauge(const hart::decode::Identity& id);

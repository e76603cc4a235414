#include "session/DeviceFamily.h"

bool IsOurFamily(const hart::decode::Identity& id)
{
    return id.Manufacturer == hart::FamilyManufacturer
        && (id.DeviceType == hart::GaugeDeviceType || id.DeviceType == hart::GasDetectorDeviceType);
}

bool IsOurGauge(const hart::decode::Identity& id)
{
    return IsOurFamily(id) && id.DeviceType == hart::GaugeDeviceType;
}

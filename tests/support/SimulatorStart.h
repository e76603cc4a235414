#pragma once
// The one way a suite starts the simulator: fast timing, and why it did not start in the test log.
#include "Simulator.h"
#include "worker/Globals.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <string>

inline std::unique_ptr<hartsim::Simulator> StartFastSimulator(hartsim::Options options = {})
{
    options.fast = true;
    std::string error;
    auto sim = hartsim::Simulator::Start(options, &error);
    if (!sim)
        qWarning("simulator: %s", error.c_str());
    return sim;
}

// The simulator's device at `index` becomes the device the worker's long frames address.
inline void AddressSimulatedDevice(const hartsim::Simulator& sim, size_t index = 0)
{
    const hartsim::Bytes address = sim.LongAddress(index);
    std::copy(address.begin(), address.end(), DeviceAddress);
}

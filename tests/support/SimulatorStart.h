#pragma once
// The one way a suite starts the simulator: fast timing, and why it did not start in the test log.
#include "Simulator.h"
#include "session/DeviceSession.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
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

// The long address of the simulator's device at `index`.
inline std::array<uint8_t, 5> SimulatedAddress(const hartsim::Simulator& sim, size_t index = 0)
{
    const hartsim::Bytes bytes = sim.LongAddress(index);
    std::array<uint8_t, 5> address {};
    std::copy_n(bytes.begin(), std::min<size_t>(5, bytes.size()), address.begin());
    return address;
}

// The simulator's device at `index` becomes the device the session's workers address.
inline void AddressSimulatedDevice(const hartsim::Simulator& sim, DeviceSession& session, size_t index = 0)
{
    session.UseAddress(SimulatedAddress(sim, index));
}

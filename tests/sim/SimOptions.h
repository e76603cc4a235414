#pragma once
// The simulated lines the suites start: fast timing, the gauge's level fixed at 2.5 m (12 mA in
// its 0..5 m range).
#include "Simulator.h"

namespace simtest {

inline hartsim::Options FastGauge()
{
    hartsim::Options o;
    o.fast = true;
    o.devices[0].level = 2.5f;
    return o;
}

// A multidrop line: the gauge at polling address 0 and a gas detector at 3.
inline hartsim::Options FastGaugeAndGasDetector()
{
    hartsim::Options o = FastGauge();
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    gas.pollingAddress = 3;
    o.devices.push_back(gas);
    return o;
}

}   // namespace simtest

#pragma once
// The one way a suite starts the simulator: fast timing, and why it did not start in the test log.
#include "Simulator.h"

#include <QtGlobal>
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

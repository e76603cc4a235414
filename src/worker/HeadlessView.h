#pragma once
// A front end with no window behind it: it observes nothing and owns a session of its own.
// Headless front ends, tests and benchmarks override what they need.
#include "session/DeviceSession.h"
#include "worker/ExchangeObserver.h"

#include <memory>

class HeadlessView : public SessionFrontEnd {
public:
    DeviceSession& Session() override
    {
        if (!session_)
            session_ = std::make_unique<DeviceSession>();
        return *session_;
    }

private:
    std::unique_ptr<DeviceSession> session_;
};

#pragma once
// A worker whose operation is the test's own code, run inside the real Execute.
#include "worker/FindThread.h"

#include <functional>

class ScriptedThread : public FindThread {
public:
    using FindThread::FindThread;
    std::function<void(ScriptedThread&)> body;
    bool realOperation = false;   // without a body: run the operation of OperationType, not nothing

protected:
    void RunOperation(int32_t code) override
    {
        if (body)
            body(*this);
        else if (realOperation)
            FindThread::RunOperation(code);
    }
};

#pragma once
// -v: every frame of the run on standard error as it passes, in hex with its direction and time.
#include <QMetaObject>

namespace hart::cli {

class FrameDump {
public:
    FrameDump();   // starts recording and printing
    ~FrameDump();
    FrameDump(const FrameDump&) = delete;
    FrameDump& operator=(const FrameDump&) = delete;

private:
    QMetaObject::Connection connection_;
};

}   // namespace hart::cli

#pragma once
// What a device said in answer to the universal read: every value optional, since a device may
// refuse a command (or lack it in its revision) and still answer the others.
#include "session/UniversalDecoders.h"

#include <QVector>
#include <optional>

namespace hart {

// A command of the universal read the device refused or answered too briefly.
struct UnreadCommand {
    int Command = 0;
    int ResponseCode = 0;
};

struct UniversalValues {
    bool Read = false;   // a universal read has ended with this device answering
    std::optional<QString> LongTag;   // 20
    std::optional<decode::UnitValue> PrimaryVariable;   // 1
    std::optional<decode::LoopCurrentPercent> Loop;   // 2
    std::optional<decode::DynamicVariables> Dynamic;   // 3
    std::optional<decode::StatusVariables> Variables;   // 9
    std::optional<decode::SensorLimits> Limits;   // 14
    std::optional<decode::RangeInfo> Range;   // 15
    std::optional<uint32_t> FinalAssembly;   // 16
    std::optional<uint16_t> ConfigCounter;   // 0 (revision 7) or 38
    std::optional<QByteArray> AdditionalStatus;   // 48
    QVector<UnreadCommand> Unread;
};

}   // namespace hart

#pragma once
// Catalogue codes of values that travel in commands of their own rather than as device variables.
#include <cstdint>

constexpr uint8_t UpperRangeCode = 140;   // command 35
constexpr uint8_t LowerRangeCode = 141;   // command 35
constexpr uint8_t LoopCurrentModeCode = 143;   // command 7
constexpr uint8_t DeviceLockCode = 144;   // command 71; nonzero: locked
constexpr uint8_t Trim4Code = 147;   // command 45
constexpr uint8_t Trim20Code = 148;   // command 46
constexpr uint8_t PointCountCode = 200;   // commands 183 and 184
// The device's access word; its value is the access level in force.
constexpr uint8_t AccessWordCode = 245;

#pragma once
// Codes and small helpers shared by the files of the simulated device (not part of the library's face).
#include "SimDevice.h"

#include <vector>

namespace hartsim::codes {

constexpr uint8_t kManufacturer = 0xE6;
// The foreign device: a 16-bit manufacturer code and an expanded device type of its own.
constexpr uint16_t kForeignManufacturer = 0x6052, kForeignDeviceType = 0xE1A3;
constexpr uint8_t kUnitNone = 250;
constexpr uint8_t kUnitKeep = 251;
constexpr uint8_t kMetre = 45, kMillimetre = 49, kFoot = 44, kInch = 47;
constexpr uint8_t kPercent = 57, kMilliampere = 39, kMillivolt = 36, kCelsius = 32, kSecond = 51;
constexpr uint8_t kKilopascal = 12, kBar = 7, kPsi = 6, kMegapascal = 237, kVolt = 58;
constexpr size_t kMaxTablePoints = 51;

// Response codes.
constexpr uint8_t rcOk = 0, rcInvalidSelection = 2, rcTooLarge = 3, rcTooSmall = 4, rcTooFewBytes = 5,
                  rcDeviceError = 6, rcWriteProtected = 7, rcLoopNotActive = 11, rcAccessRestricted = 16,
                  rcInvalidVariable = 17, rcInvalidUnits = 18, rcNotImplemented = 64, rcSetToNearest = 8,
                  rcCounterMismatch = 9;

// Status byte 2.
constexpr uint8_t stMalfunction = 0x80, stConfigChanged = 0x40, stColdStart = 0x20, stMoreStatus = 0x10,
                  stFixedCurrent = 0x08, stSaturated = 0x04;

double LevelFactor(uint8_t unit);   // metres to `unit`
bool IsLevelUnit(uint8_t unit);
double PressureFactor(uint8_t unit);   // kPa to `unit`
bool IsPressureUnit(uint8_t unit);
// Piecewise-linear through (xs, ys) in table order, extended along the end segments.
float Interpolate(float x, const std::vector<float>& xs, const std::vector<float>& ys);
uint8_t RangeCheck(float v, float lo, float hi);   // 0, rcTooSmall or rcTooLarge

// The reply to a refused command: its response code and no data.
inline Device::Answer Refusal(uint8_t code)
{
    return {code, {}};
}

}   // namespace hartsim::codes

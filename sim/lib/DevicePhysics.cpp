// What the simulated device measures: the level's drift, the timer code, the primary variable
// through the calibration table, percent of range and the loop current.
#include "DeviceCodes.h"

#include <algorithm>

namespace hartsim {

using namespace codes;

double codes::LevelFactor(uint8_t unit)
{
    switch (unit) {
    case kMillimetre: return 1000.0;
    case kFoot: return 1.0 / 0.3048;
    case kInch: return 1.0 / 0.0254;
    default: return 1.0;
    }
}

bool codes::IsLevelUnit(uint8_t unit)
{
    return unit == kMetre || unit == kMillimetre || unit == kFoot || unit == kInch;
}

double codes::PressureFactor(uint8_t unit)
{
    switch (unit) {
    case kBar: return 0.01;
    case kPsi: return 0.1450377;
    case kMegapascal: return 0.001;
    default: return 1.0;
    }
}

bool codes::IsPressureUnit(uint8_t unit)
{
    return unit == kKilopascal || unit == kBar || unit == kPsi || unit == kMegapascal;
}

float codes::Interpolate(float x, const std::vector<float>& xs, const std::vector<float>& ys)
{
    const size_t n = xs.size();
    if (n == 0)
        return 0;
    if (n == 1)
        return ys[0];
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = xs[i], b = xs[i + 1];
        if ((x >= a && x <= b) || (x <= a && x >= b)) {
            if (a == b)
                return ys[i];
            return ys[i] + (ys[i + 1] - ys[i]) * (x - a) / (b - a);
        }
    }
    // Outside the table: continue the nearer end segment.
    const bool nearFirst = std::fabs(x - xs[0]) < std::fabs(x - xs[n - 1]);
    const size_t i = nearFirst ? 0 : n - 2;
    if (xs[i] == xs[i + 1])
        return ys[i];
    return ys[i] + (ys[i + 1] - ys[i]) * (x - xs[i]) / (xs[i + 1] - xs[i]);
}

uint8_t codes::RangeCheck(float v, float lo, float hi)
{
    if (v < lo)
        return rcTooSmall;
    if (v > hi)
        return rcTooLarge;
    return rcOk;
}

namespace {
void Levels(const std::vector<CalPoint>& table, std::vector<float>& levels, std::vector<float>& codes)
{
    for (const CalPoint& p : table) {
        levels.push_back(p.level);
        codes.push_back(float(p.code));
    }
}
}   // namespace

float Device::TrueValue(double seconds) const
{
    if (!std::isnan(options_.level))
        return options_.level;
    // A slow triangle between the ends of the factory table (gauge), 0..50 % (gas) or
    // 200..800 kPa (foreign).
    float lo = 0, hi = 50;
    if (Foreign()) {
        lo = 200;
        hi = 800;
    } else if (Gauge()) {
        const auto t = DefaultTable();
        lo = t.front().level;
        hi = t.back().level;
    }
    const double pos = std::fmod(seconds / 300.0 + 0.4, 2.0);
    const double v = pos < 1.0 ? pos : 2.0 - pos;
    return float(lo + (hi - lo) * v);
}

int32_t Device::TimerCode(double seconds) const
{
    std::vector<float> levels, codes;
    Levels(DefaultTable(), levels, codes);
    return int32_t(std::lround(Interpolate(TrueValue(seconds), levels, codes)));
}

float Device::PrimaryValue(double seconds) const
{
    if (!Gauge())
        return TrueValue(seconds) + zeroTrim_;
    std::vector<float> levels, codes;
    Levels(table_, levels, codes);
    return Interpolate(float(TimerCode(seconds)), codes, levels) + levelOffset_ + zeroTrim_;
}

float Device::Percent(double seconds) const
{
    const float span = upper_ - lower_;
    if (span == 0)
        return 0;
    return (PrimaryValue(seconds) - lower_) / span * 100.0f;
}

bool Device::Saturated(double seconds) const
{
    if (loopMode_ == 0 || fixedCurrent_ != 0)
        return false;
    const float p = Percent(seconds);
    return p < 0.0f || p > 100.0f;
}

float Device::LoopCurrent(double seconds) const
{
    if (loopMode_ == 0)
        return 4.0f;
    if (fixedCurrent_ != 0)
        return fixedCurrent_;
    return std::clamp(4.0f + 16.0f * Percent(seconds) / 100.0f, 4.0f, 20.0f);
}

double Device::UnitFactor() const
{
    if (Foreign())
        return PressureFactor(levelUnit_);
    return Gauge() ? LevelFactor(levelUnit_) : 1.0;
}

// Converts a value sent in `unit` to metres (gauge) or keeps it (gas); false for a unit not allowed.
bool Device::ConvertIn(uint8_t unit, float& value) const
{
    if (unit == kUnitNone || unit == kUnitKeep || unit == levelUnit_) {
        value = float(value / UnitFactor());
        return true;
    }
    if (Gauge() && IsLevelUnit(unit)) {
        value = float(value / LevelFactor(unit));
        return true;
    }
    if (Foreign() && IsPressureUnit(unit)) {
        value = float(value / PressureFactor(unit));
        return true;
    }
    return false;
}

}   // namespace hartsim

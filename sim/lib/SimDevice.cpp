#include "SimDevice.h"

#include <QJsonArray>
#include <algorithm>

namespace hartsim {

namespace {
constexpr uint8_t kManufacturer = 0xE6;
constexpr uint8_t kUnitNone = 250;
constexpr uint8_t kUnitKeep = 251;
constexpr uint8_t kMetre = 45, kMillimetre = 49, kFoot = 44, kInch = 47;
constexpr uint8_t kPercent = 57, kMilliampere = 39, kMillivolt = 36, kCelsius = 32, kSecond = 51;
constexpr size_t kMaxTablePoints = 51;

// Response codes.
constexpr uint8_t rcOk = 0, rcInvalidSelection = 2, rcTooLarge = 3, rcTooSmall = 4, rcTooFewBytes = 5,
                  rcDeviceError = 6, rcWriteProtected = 7, rcLoopNotActive = 11, rcAccessRestricted = 16,
                  rcInvalidVariable = 17, rcInvalidUnits = 18, rcNotImplemented = 64;

double LevelFactor(uint8_t unit)
{
    switch (unit) {
    case kMillimetre: return 1000.0;
    case kFoot: return 1.0 / 0.3048;
    case kInch: return 1.0 / 0.0254;
    default: return 1.0;
    }
}

bool IsLevelUnit(uint8_t unit)
{
    return unit == kMetre || unit == kMillimetre || unit == kFoot || unit == kInch;
}

// Piecewise-linear through (xs, ys) in table order, extended along the end segments.
float Interpolate(float x, const std::vector<float>& xs, const std::vector<float>& ys)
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

void Levels(const std::vector<CalPoint>& table, std::vector<float>& levels, std::vector<float>& codes)
{
    for (const CalPoint& p : table) {
        levels.push_back(p.level);
        codes.push_back(float(p.code));
    }
}

QJsonArray ToArray(const uint8_t* b, int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(int(b[i]));
    return a;
}

void FromArray(const QJsonValue& v, uint8_t* b, int n)
{
    const QJsonArray a = v.toArray();
    if (a.size() != n)
        return;
    for (int i = 0; i < n; ++i)
        b[i] = uint8_t(a[i].toInt());
}
} // namespace

std::vector<CalPoint> Device::DefaultTable()
{
    return {{0.0f, 1000}, {1.0f, 2510}, {2.0f, 4030}, {3.0f, 5560}, {4.0f, 7100}, {5.0f, 8650}};
}

Device::Device(const DeviceOptions& options) : options_(options), pollingAddress_(options.pollingAddress)
{
    if (options_.deviceId == 0)
        options_.deviceId = (Gauge() ? 0x0A1000u : 0x0B1000u) + uint32_t(options.pollingAddress & 0x3F);
    options_.deviceId &= 0xFFFFFF;
    if (Gauge()) {
        tag_ = "LT-101";
        descriptor_ = "LEVEL GAUGE";
        table_ = DefaultTable();
    } else {
        tag_ = "GD-201";
        descriptor_ = "GAS DETECTOR";
        upper_ = 100.0f;
        trimUpper_ = 100.0f;
        levelUnit_ = kPercent;
        burstCodes_[3] = 1;
    }
    message_ = "HARTCONF SIMULATED DEVICE";
    // A device in multidrop keeps its current parked at 4 mA.
    loopMode_ = pollingAddress_ == 0 ? 1 : 0;
}

bool Device::Accepts(const WireFrame& f) const
{
    if (!f.IsRequest() || f.address.empty() || !(f.address[0] & 0x80))
        return false;
    if (!f.IsLong())
        return f.command == 0 && (f.address[0] & 0x3F) == pollingAddress_;
    const Bytes mine = LongAddress();
    return (f.address[0] & 0x3F) == mine[0] && std::equal(mine.begin() + 1, mine.end(), f.address.begin() + 1);
}

Bytes Device::LongAddress() const
{
    const uint32_t id = options_.deviceId;
    return {uint8_t(kManufacturer & 0x3F), uint8_t(Gauge() ? 10 : 11), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
}

uint8_t Device::TakeStatus(double seconds, bool malfunction)
{
    uint8_t s = 0;
    if (malfunction)
        s |= 0x80;
    if (configChanged_)
        s |= 0x40;
    if (coldStart_)
        s |= 0x20;
    if (fixedCurrent_ != 0 && loopMode_ != 0)
        s |= 0x08;
    if (Saturated(seconds))
        s |= 0x04;
    coldStart_ = false;
    if (restartPending_) {
        restartPending_ = false;
        Restart();
    }
    return s;
}

void Device::Restart()
{
    coldStart_ = true;
    fixedCurrent_ = 0;
    access_ = 230;
    incoming_.clear();
    incomingSeen_.clear();
}

// ---- measured values -------------------------------------------------------

float Device::TrueValue(double seconds) const
{
    if (!std::isnan(options_.level))
        return options_.level;
    // A slow triangle between the ends of the factory table (gauge) or 0..50 % (gas).
    float lo = 0, hi = 50;
    if (Gauge()) {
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
    return Gauge() ? LevelFactor(levelUnit_) : 1.0;
}

bool Device::IsLevelUnitVariable(uint8_t code) const
{
    switch (code) {
    case 0: case 1: case 140: case 141: case 201: case 202:
        return true;
    case 8: case 9: case 10:
        return Gauge();
    case 20: case 21:
        return !Gauge();
    default:
        return false;
    }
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
    return false;
}

bool Device::Variable(uint8_t code, double t, float& value, uint8_t& unit) const
{
    const float f = float(UnitFactor());
    const uint8_t lu = levelUnit_;
    unit = kUnitNone;
    switch (code) {
    case 0: value = PrimaryValue(t) * f; unit = lu; return true;
    case 1:
        if (Gauge())
            value = (probeLength_ - PrimaryValue(t)) * f;
        else
            value = std::min(100.0f, PrimaryValue(t) * 2.0f);   // % of the lower explosive limit
        unit = lu;
        return true;
    case 2: value = LoopCurrent(t); unit = kMilliampere; return true;
    case 3: value = Percent(t); unit = kPercent; return true;
    case 5: value = float((Gauge() ? 24.0 : 26.0) + 1.5 * std::sin(t / 300.0)); unit = kCelsius; return true;
    case 6: value = damping_; unit = kSecond; return true;
    case 140: value = upper_ * f; unit = lu; return true;
    case 141: value = lower_ * f; unit = lu; return true;
    case 201: value = trimUpper_ * f; unit = lu; return true;
    case 202: value = trimLower_ * f; unit = lu; return true;
    case 147: value = trim4_; unit = kMilliampere; return true;
    case 148: value = trim20_; unit = kMilliampere; return true;
    case 143: value = float(loopMode_); return true;
    case 144: value = float(locked_); return true;
    case 11: value = float(pollingAddress_); return true;
    case 12: value = float(preambles_); return true;
    case 245: value = float(access_); return true;
    case 246: value = float(badPasswords_); return true;
    case 13: value = float(options_.deviceId); return true;
    case 14: value = programFlags_; return true;
    default: break;
    }
    if (Gauge()) {
        switch (code) {
        case 4: value = float(850.0 + 40.0 * std::sin(t / 7.0)); unit = kMillivolt; return true;
        case 7: value = float(levelUnit_); return true;
        case 8: value = probeLength_ * f; unit = lu; return true;
        case 9: value = deadZone_ * f; unit = lu; return true;
        case 10: value = levelOffset_ * f; unit = lu; return true;
        case 199: value = float(TimerCode(t)); return true;
        case 200: value = float(table_.size()); return true;
        default: return false;
        }
    }
    switch (code) {
    case 20: value = threshold1_; unit = kPercent; return true;
    case 21: value = threshold2_; unit = kPercent; return true;
    default: return false;
    }
}

Bytes Device::ReadVariables(const Bytes& codes, double seconds) const
{
    Bytes out;
    for (size_t i = 0; i < codes.size() && i < 4; ++i) {
        float value = NAN;
        uint8_t unit = kUnitNone;
        if (!Variable(codes[i], seconds, value, unit)) {
            value = NAN;
            unit = kUnitNone;
        }
        out.push_back(codes[i]);
        out.push_back(unit);
        PutFloat(out, value);
    }
    return out;
}

Bytes Device::BurstData(double seconds) const
{
    return ReadVariables(Bytes(burstCodes_, burstCodes_ + 4), seconds);
}

namespace {
uint8_t RangeCheck(float v, float lo, float hi)
{
    if (v < lo)
        return rcTooSmall;
    if (v > hi)
        return rcTooLarge;
    return rcOk;
}

bool IsWhole(float v) { return std::floor(v) == v; }
}

uint8_t Device::WriteVariable(uint8_t code, uint8_t unit, float value, double seconds)
{
    float dummy;
    uint8_t varUnit;
    if (!Variable(code, seconds, dummy, varUnit))
        return rcInvalidVariable;
    bool metrological = false;
    switch (code) {
    case 6: case 140: case 141: case 143:
        metrological = true;
        break;
    case 7: case 8: case 9: case 10:
        metrological = Gauge();
        if (!Gauge())
            return rcInvalidVariable;
        break;
    case 20: case 21:
        metrological = true;
        break;
    case 11: case 12: case 144:
        break;
    default:
        return rcInvalidVariable;   // a measured or read-only value
    }
    if (locked_ && code != 144)
        return rcAccessRestricted;
    if (metrological && access_ == 230)
        return rcWriteProtected;
    if (std::isnan(value) || std::isinf(value))
        return rcInvalidSelection;
    if (IsLevelUnitVariable(code)) {
        if (!ConvertIn(unit, value))
            return rcInvalidUnits;
    } else if (unit != varUnit && unit != kUnitNone && unit != kUnitKeep) {
        return rcInvalidUnits;
    }

    uint8_t rc = rcOk;
    switch (code) {
    case 6:
        if ((rc = RangeCheck(value, 0, 60)) == rcOk)
            damping_ = value;
        break;
    case 7:
        if (!IsLevelUnit(uint8_t(value)) || !IsWhole(value))
            return rcInvalidSelection;
        levelUnit_ = uint8_t(value);
        break;
    case 8:
        if ((rc = RangeCheck(value, 0.5f, 30.0f)) == rcOk)
            probeLength_ = value;
        break;
    case 9:
        if ((rc = RangeCheck(value, 0, probeLength_)) == rcOk)
            deadZone_ = value;
        break;
    case 10:
        if ((rc = RangeCheck(value, -probeLength_, probeLength_)) == rcOk)
            levelOffset_ = value;
        break;
    case 20: case 21:
        if ((rc = RangeCheck(value, 0, 100)) == rcOk)
            (code == 20 ? threshold1_ : threshold2_) = value;
        break;
    case 140: upper_ = value; break;
    case 141: lower_ = value; break;
    case 143: case 144:
        if (!IsWhole(value) || (value != 0 && value != 1))
            return rcInvalidSelection;
        (code == 143 ? loopMode_ : locked_) = int(value);
        break;
    case 11:
        if (!IsWhole(value))
            return rcInvalidSelection;
        if ((rc = RangeCheck(value, 0, 15)) == rcOk)
            pollingAddress_ = int(value);
        break;
    case 12:
        if (!IsWhole(value))
            return rcInvalidSelection;
        if ((rc = RangeCheck(value, 5, 20)) == rcOk)
            preambles_ = int(value);
        break;
    default:
        return rcInvalidVariable;
    }
    if (rc == rcOk)
        Changed();
    return rc;
}

// ---- commands --------------------------------------------------------------

Device::Answer Device::Handle(uint8_t command, const Bytes& d, double t)
{
    Answer a;
    auto fail = [&a](uint8_t code) { a.code = code; a.data.clear(); return a; };
    // Configuration writes are refused while the device is locked; metrological ones also
    // need access level 231 or 232.
    auto guard = [this](bool metrological) -> uint8_t {
        if (locked_)
            return rcAccessRestricted;
        if (metrological && access_ == 230)
            return rcWriteProtected;
        return rcOk;
    };

    switch (command) {
    case 0: {
        const uint32_t id = options_.deviceId;
        a.data = {254, kManufacturer, uint8_t(Gauge() ? 10 : 11), uint8_t(preambles_), 5, 1,
                  uint8_t(Gauge() ? 3 : 1), uint8_t(options_.hardwareRevision << 3), 0,
                  uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
        return a;
    }
    case 7:
        a.data = {uint8_t(pollingAddress_), uint8_t(loopMode_)};
        return a;
    case 12:
        a.data = PackAscii(message_, 24);
        return a;
    case 13: {
        a.data = PackAscii(tag_, 6);
        const Bytes desc = PackAscii(descriptor_, 12);
        a.data.insert(a.data.end(), desc.begin(), desc.end());
        a.data.insert(a.data.end(), date_, date_ + 3);
        return a;
    }
    case 33:
        if (d.empty())
            return fail(rcTooFewBytes);
        a.data = ReadVariables(d, t);
        return a;
    case 35: {
        if (d.size() < 9)
            return fail(rcTooFewBytes);
        if (uint8_t g = guard(true))
            return fail(g);
        float up = GetFloat(d, 1), lo = GetFloat(d, 5);
        if (!std::isfinite(up) || !std::isfinite(lo))
            return fail(rcInvalidSelection);
        if (!ConvertIn(d[0], up) || !ConvertIn(d[0], lo))
            return fail(rcInvalidUnits);
        upper_ = up;
        lower_ = lo;
        Changed();
        a.data.assign(d.begin(), d.begin() + 9);
        return a;
    }
    case 36: case 37:
        if (uint8_t g = guard(true))
            return fail(g);
        (command == 36 ? upper_ : lower_) = PrimaryValue(t);
        Changed();
        return a;
    case 38:
        configChanged_ = false;
        return a;
    case 40: {
        if (d.size() < 4)
            return fail(rcTooFewBytes);
        const float mA = GetFloat(d, 0);
        if (loopMode_ == 0)
            return fail(rcLoopNotActive);
        if (std::isnan(mA))
            return fail(rcInvalidSelection);
        if (mA != 0.0f) {
            if (mA < 3.6f)
                return fail(rcTooSmall);
            if (mA > 21.0f)
                return fail(rcTooLarge);
        }
        fixedCurrent_ = mA;
        PutFloat(a.data, LoopCurrent(t));
        return a;
    }
    case 42:
        restartPending_ = true;
        return a;
    case 43:
        if (uint8_t g = guard(true))
            return fail(g);
        zeroTrim_ -= PrimaryValue(t);
        Changed();
        return a;
    case 45: case 46: {
        if (d.size() < 4)
            return fail(rcTooFewBytes);
        if (uint8_t g = guard(true))
            return fail(g);
        const float mA = GetFloat(d, 0);
        if (!std::isfinite(mA))
            return fail(rcInvalidSelection);
        (command == 45 ? trim4_ : trim20_) = mA;
        Changed();
        PutFloat(a.data, mA);
        return a;
    }
    case 71:
        if (d.empty())
            return fail(rcTooFewBytes);
        if (d[0] > 1)
            return fail(rcInvalidSelection);
        locked_ = d[0];
        Changed();
        a.data = {d[0]};
        return a;
    case 79: {
        if (d.size() < 8)
            return fail(rcTooFewBytes);
        if (uint8_t rc = WriteVariable(d[0], d[2], GetFloat(d, 3), t))
            return fail(rc);
        float value = 0;
        uint8_t unit = kUnitNone;
        Variable(d[0], t, value, unit);
        a.data = {d[0], d[1], unit};
        PutFloat(a.data, value);
        a.data.push_back(d[7]);
        return a;
    }
    case 82: {
        if (d.size() < 7)
            return fail(rcTooFewBytes);
        if (d[0] != 0)
            return fail(rcInvalidVariable);
        if (d[1] != 1 && d[1] != 2)
            return fail(rcInvalidSelection);
        if (uint8_t g = guard(true))
            return fail(g);
        float v = GetFloat(d, 3);
        if (!std::isfinite(v))
            return fail(rcInvalidSelection);
        if (!ConvertIn(d[2], v))
            return fail(rcInvalidUnits);
        (d[1] == 2 ? trimUpper_ : trimLower_) = v;
        Changed();
        a.data.assign(d.begin(), d.begin() + 7);
        return a;
    }
    case 83:
        if (d.empty())
            return fail(rcTooFewBytes);
        if (d[0] != 0)
            return fail(rcInvalidVariable);
        if (uint8_t g = guard(true))
            return fail(g);
        zeroTrim_ = 0;
        trimLower_ = 0;
        trimUpper_ = Gauge() ? 5.0f : 100.0f;
        Changed();
        a.data = {d[0]};
        return a;
    case 107:
        if (d.empty())
            return fail(rcTooFewBytes);
        if (uint8_t g = guard(false))
            return fail(g);
        for (size_t i = 0; i < 4; ++i)
            burstCodes_[i] = i < d.size() ? d[i] : kUnitNone;
        Changed();
        a.data.assign(burstCodes_, burstCodes_ + 4);
        return a;
    case 108:
        if (d.empty())
            return fail(rcTooFewBytes);
        if (d[0] != 33)
            return fail(rcInvalidSelection);
        if (uint8_t g = guard(false))
            return fail(g);
        burstCommand_ = d[0];
        Changed();
        a.data = {d[0]};
        return a;
    case 109:
        if (d.empty())
            return fail(rcTooFewBytes);
        if (d[0] > 1)
            return fail(rcInvalidSelection);
        if (uint8_t g = guard(false))
            return fail(g);
        burstOn_ = d[0] == 1;
        Changed();
        a.data = {d[0]};
        return a;
    case 182: {
        if (d.size() < 7)
            return fail(rcTooFewBytes);
        const uint8_t s = d[0];
        if (d[1] != uint8_t(s + 14) || d[2] != 250)
            return fail(rcDeviceError);
        const float number = GetFloat(d, 3);
        switch (s) {
        case 230:
            access_ = 230;
            break;
        case 231: case 232:
            if (number != options_.password) {
                ++badPasswords_;
                return fail(rcAccessRestricted);
            }
            access_ = s;
            break;
        case 8:
            if (!Gauge())
                return fail(rcInvalidSelection);
            ++minimaSaves_;
            break;
        default:
            return fail(rcInvalidSelection);
        }
        // The number is not echoed: for the access levels it is the password.
        a.data = {s, uint8_t(s + 14), 250};
        PutFloat(a.data, float(access_));
        return a;
    }
    case 183:
        if (!Gauge())
            return fail(rcNotImplemented);
        if (d.empty())
            return fail(rcTooFewBytes);
        if (d[0] == 1) {
            PutInt32Le(a.data, int32_t(table_.size()));
            return a;
        }
        if (d[0] != 0)
            return fail(rcInvalidSelection);
        if (d.size() < 2)
            return fail(rcTooFewBytes);
        if (d[1] >= table_.size())
            return fail(rcInvalidSelection);
        a.data = {d[1]};
        PutFloat(a.data, table_[d[1]].level);
        PutInt32Le(a.data, table_[d[1]].code);
        return a;
    case 184:
        if (!Gauge())
            return fail(rcNotImplemented);
        if (d.empty())
            return fail(rcTooFewBytes);
        if (uint8_t g = guard(true))
            return fail(g);
        if (d[0] == 1) {
            if (d.size() < 8)
                return fail(rcTooFewBytes);
            const int32_t n = GetInt32Le(d, 1);
            if (n < 2)
                return fail(rcTooSmall);
            if (n > int32_t(kMaxTablePoints))
                return fail(rcTooLarge);
            incoming_.assign(size_t(n), CalPoint());
            incomingSeen_.assign(size_t(n), false);
            std::copy(d.begin() + 5, d.begin() + 8, tableDate_);
            PutInt32Le(a.data, n);
            return a;
        }
        if (d[0] != 0)
            return fail(rcInvalidSelection);
        if (d.size() < 10)
            return fail(rcTooFewBytes);
        if (incoming_.empty())
            return fail(rcDeviceError);     // a point before its header
        if (d[1] >= incoming_.size())
            return fail(rcTooLarge);
        incoming_[d[1]] = CalPoint{GetFloat(d, 2), GetInt32Le(d, 6)};
        incomingSeen_[d[1]] = true;
        // The new table takes effect once every point has arrived.
        if (std::all_of(incomingSeen_.begin(), incomingSeen_.end(), [](bool b) { return b; })) {
            table_ = incoming_;
            incoming_.clear();
            incomingSeen_.clear();
            Changed();
        }
        a.data = {d[1]};
        return a;
    default:
        return fail(rcNotImplemented);
    }
}

// ---- persistence -----------------------------------------------------------

QJsonObject Device::SaveState() const
{
    QJsonObject o;
    o["tag"] = QString::fromStdString(tag_);
    o["descriptor"] = QString::fromStdString(descriptor_);
    o["message"] = QString::fromStdString(message_);
    o["date"] = ToArray(date_, 3);
    o["pollingAddress"] = pollingAddress_;
    o["preambles"] = preambles_;
    o["loopMode"] = loopMode_;
    o["locked"] = locked_;
    o["upper"] = upper_;
    o["lower"] = lower_;
    o["damping"] = damping_;
    o["levelUnit"] = levelUnit_;
    o["probeLength"] = probeLength_;
    o["deadZone"] = deadZone_;
    o["levelOffset"] = levelOffset_;
    o["threshold1"] = threshold1_;
    o["threshold2"] = threshold2_;
    o["zeroTrim"] = zeroTrim_;
    o["trimUpper"] = trimUpper_;
    o["trimLower"] = trimLower_;
    o["trim4"] = trim4_;
    o["trim20"] = trim20_;
    o["configChanged"] = configChanged_;
    o["burstOn"] = burstOn_;
    o["burstCodes"] = ToArray(burstCodes_, 4);
    QJsonArray table;
    for (const CalPoint& p : table_)
        table.append(QJsonArray{double(p.level), p.code});
    o["table"] = table;
    o["tableDate"] = ToArray(tableDate_, 3);
    return o;
}

void Device::LoadState(const QJsonObject& o)
{
    auto f = [&o](const char* key, float& v) { if (o.contains(key)) v = float(o[key].toDouble()); };
    auto i = [&o](const char* key, int& v) { if (o.contains(key)) v = o[key].toInt(); };
    auto s = [&o](const char* key, std::string& v) { if (o.contains(key)) v = o[key].toString().toStdString(); };
    s("tag", tag_);
    s("descriptor", descriptor_);
    s("message", message_);
    FromArray(o["date"], date_, 3);
    i("pollingAddress", pollingAddress_);
    i("preambles", preambles_);
    i("loopMode", loopMode_);
    i("locked", locked_);
    f("upper", upper_);
    f("lower", lower_);
    f("damping", damping_);
    if (o.contains("levelUnit"))
        levelUnit_ = uint8_t(o["levelUnit"].toInt());
    f("probeLength", probeLength_);
    f("deadZone", deadZone_);
    f("levelOffset", levelOffset_);
    f("threshold1", threshold1_);
    f("threshold2", threshold2_);
    f("zeroTrim", zeroTrim_);
    f("trimUpper", trimUpper_);
    f("trimLower", trimLower_);
    f("trim4", trim4_);
    f("trim20", trim20_);
    configChanged_ = o["configChanged"].toBool(configChanged_);
    burstOn_ = o["burstOn"].toBool(burstOn_);
    FromArray(o["burstCodes"], burstCodes_, 4);
    const QJsonArray table = o["table"].toArray();
    if (Gauge() && table.size() >= 2 && size_t(table.size()) <= kMaxTablePoints) {
        table_.clear();
        for (const QJsonValue& v : table) {
            const QJsonArray p = v.toArray();
            table_.push_back(CalPoint{float(p[0].toDouble()), int32_t(p[1].toInt())});
        }
    }
    FromArray(o["tableDate"], tableDate_, 3);
}

} // namespace hartsim

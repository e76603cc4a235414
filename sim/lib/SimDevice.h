#pragma once
// One simulated field device: identity, configuration, measured values and the command set.
#include "SimWire.h"

#include <QJsonObject>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace hartsim {

// The family's level gauge and gas detector (HART 5), and a stranger: a revision-7 pressure
// transmitter of another manufacturer, without the family's commands.
enum class DeviceKind { LevelGauge, GasDetector, Foreign };

struct DeviceOptions {
    DeviceKind kind = DeviceKind::LevelGauge;
    int pollingAddress = 0;   // 0..15 (HART 5), 0..63 (the revision-7 foreign device)
    uint32_t deviceId = 0;   // 0: derived from the kind and the polling address
    uint8_t hardwareRevision = 1;
    float level = NAN;   // fixed level (gauge, metres), concentration (gas, %) or pressure (kPa); NaN: drifts
    float password = 1234.0f;   // accepted by command 182 for levels 231 and 232
};

struct CalPoint {
    float level = 0;   // metres
    int32_t code = 0;   // timer code
};

class Device {
public:
    explicit Device(const DeviceOptions& options);

    struct Answer {
        uint8_t code = 0;   // response code
        Bytes data;
    };

    // A request frame meant for this device, from either master: short address only with
    // command 0; command 11 also at the broadcast address, and then only for this device's tag.
    bool Accepts(const WireFrame& frame) const;
    // Carries out a command at `seconds` since the simulator started.
    Answer Handle(uint8_t command, const Bytes& data, double seconds);
    // Status byte 2 for the frame about to be sent; the first one after a start carries cold start.
    uint8_t TakeStatus(double seconds);

    // Conditions driven from outside (fault options).
    void SetMalfunction(bool on) { malfunction_ = on; }
    void SetConfigChanged() { configChanged_ = true; }
    void SetMoreStatusAvailable() { moreStatus_ = true; }

    Bytes LongAddress() const;   // manufacturer (masked), type, device id
    Bytes IdentityData() const { return Identity(); }   // the command-0 reply data
    // The long tag (command 20) of a revision-7 device; the tag of a HART 5 one, which has none.
    std::string LongTag() const { return Foreign() ? longTag_ : tag_; }
    int Preambles() const { return preambles_; }
    bool BurstOn() const { return burstOn_; }
    Bytes BurstData(double seconds) const;
    uint8_t BurstCommand() const { return burstCommand_; }

    void SetLevel(float level) { options_.level = level; }
    int AccessLevel() const { return access_; }
    const std::vector<CalPoint>& Table() const { return table_; }
    int MinimaSaves() const { return minimaSaves_; }
    DeviceKind Kind() const { return options_.kind; }
    int PollingAddress() const { return pollingAddress_; }

    // Configuration that survives a restart of the simulator.
    QJsonObject SaveState() const;
    void LoadState(const QJsonObject& state);
    bool TakeDirty()
    {
        const bool d = dirty_;
        dirty_ = false;
        return d;
    }

    static std::vector<CalPoint> DefaultTable();

private:
    Answer Universal(uint8_t command, const Bytes& data, double seconds);
    Answer CommonPractice(uint8_t command, const Bytes& data, double seconds);
    Answer Family(uint8_t command, const Bytes& data, double seconds);
    Answer ForeignCommand(uint8_t command, const Bytes& data, double seconds);
    bool ForeignVariable(uint8_t code, double seconds, float& value, uint8_t& unit) const;
    Bytes ForeignIdentity() const;
    Answer TableCommand(uint8_t command, const Bytes& data);
    // 0 when a configuration write may go ahead: 16 while locked, 7 for a metrological one at 230.
    uint8_t WriteGuard(bool metrological) const;
    Bytes Identity() const;   // command 0 / 11 reply data
    Bytes AdditionalStatus(double seconds) const;   // command 48 reply data

    bool Gauge() const { return options_.kind == DeviceKind::LevelGauge; }
    bool Foreign() const { return options_.kind == DeviceKind::Foreign; }
    bool IsLevelUnitVariable(uint8_t code) const;
    // Value and unit of a device variable; false for a code the device does not have.
    bool Variable(uint8_t code, double seconds, float& value, uint8_t& unit) const;
    uint8_t WriteVariable(uint8_t code, uint8_t unit, float value, double seconds);
    Bytes ReadVariables(const Bytes& codes, double seconds) const;

    float TrueValue(double seconds) const;   // physical level (m) or concentration (%)
    int32_t TimerCode(double seconds) const;   // from the physical level through the factory table
    float PrimaryValue(double seconds) const;   // PV in metres / %
    float Percent(double seconds) const;
    float LoopCurrent(double seconds) const;
    bool Saturated(double seconds) const;
    double UnitFactor() const;   // metres to the level unit
    bool ConvertIn(uint8_t unit, float& value) const;

    void Changed()
    {
        configChanged_ = true;
        dirty_ = true;
        ++configCounter_;   // read in command 0 by revision-7 masters
    }
    void SetPollingAddress(int address);
    void Restart();

    DeviceOptions options_;
    // identity and texts
    std::string tag_, descriptor_, message_;
    std::string longTag_;   // revision 7 only
    uint8_t date_[3] = {24, 12, 126};
    uint32_t finalAssembly_ = 0;   // commands 16 / 19
    int pollingAddress_ = 0;
    int preambles_ = 5;
    int loopMode_ = 1;
    int locked_ = 0;
    // configuration, lengths in metres
    float upper_ = 5.0f, lower_ = 0.0f;
    float damping_ = 1.0f;
    uint8_t levelUnit_ = 45;
    float probeLength_ = 6.0f, deadZone_ = 0.3f, levelOffset_ = 0.0f;
    float threshold1_ = 20.0f, threshold2_ = 40.0f;
    float zeroTrim_ = 0.0f;
    float trimUpper_ = 5.0f, trimLower_ = 0.0f;   // codes 201, 202
    float trim4_ = 4.0f, trim20_ = 20.0f;   // codes 147, 148
    float programFlags_ = 0;
    std::vector<CalPoint> table_;
    uint8_t tableDate_[3] = {250, 250, 250};
    // table being written
    std::vector<CalPoint> incoming_;
    std::vector<bool> incomingSeen_;
    // run-time state
    float fixedCurrent_ = 0;   // 0: current follows the PV
    bool coldStart_ = true;
    bool restartPending_ = false;   // command 42: restart once its reply has gone
    bool configChanged_ = false;
    bool malfunction_ = false;
    bool moreStatus_ = false;   // status 0x10 until command 48 has been read
    int access_ = 230;
    int badPasswords_ = 0;
    int minimaSaves_ = 0;   // command 182 sub-command 8
    bool burstOn_ = false;
    uint8_t burstCommand_ = 33;
    uint8_t burstCodes_[4] = {0, 2, 3, 199};
    bool dirty_ = false;
    uint16_t configCounter_ = 0;
};

}   // namespace hartsim

#pragma once
// The device the program talks to, as decoded values: its identity, its catalogue with the last
// value of each parameter, the variable slots, the calibration table and the readout's latest
// values. The worker fills it (on the window thread, inside a synchronous call); front ends
// observe its signals and render it. Links Qt Core only.
#include "caltable/TCalPoint.h"
#include "catalogue/clProperties.h"
#include "session/ReplyDecoders.h"
#include "session/UniversalValues.h"

#include <QByteArray>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

// What the device has said about itself so far.
struct DeviceIdentity {
    bool Found = false;   // command 0 answered
    hart::decode::Identity Ids;
    QByteArray Command0Data;   // the reply's data bytes as received
    std::optional<hart::decode::PollingAddress> Polling;   // command 7
    std::optional<QString> Message;   // command 12
    std::optional<hart::decode::TagDescriptorDate> Tag;   // command 13
};

class DeviceSession : public QObject {
    Q_OBJECT
public:
    explicit DeviceSession(QObject* parent = nullptr);
    ~DeviceSession() override;

    const DeviceIdentity& Identity() const { return identity_; }
    // The long address of the device talked to: its own once command 0 has answered, before that
    // the one chosen (a device picked from a scan, a test's simulated device).
    std::array<uint8_t, 5> Address() const { return identity_.Found ? identity_.Ids.Address : chosenAddress_; }
    void UseAddress(const std::array<uint8_t, 5>& address) { chosenAddress_ = address; }
    // File name of the device's own catalogue: "<device type>-<software revision>.ini".
    QString CatalogueFileName() const;

    // Before the first LoadCatalogue: the default catalogue (param.ini).
    clProperties& Catalogue();
    const clProperties& Catalogue() const;
    // Replaces the catalogue; the variable slots take its first four measured entries.
    void LoadCatalogue(const QString& path);

    // The catalogue entries behind the four variable selectors.
    VariableSlotsT& Slots() { return slots_; }
    const VariableSlotsT& Slots() const { return slots_; }
    CalTableState& CalTable() { return calTable_; }

    // The fixed current of the last command-40 reply.
    std::optional<float> FixedCurrent() const { return fixedCurrent_; }
    // Burst mode bits of the last command-33 reply.
    std::optional<std::array<bool, 8>> BurstBits() const { return burstBits_; }
    // Status of the last reply: the device status byte and the response code.
    std::optional<uint8_t> DeviceStatus() const { return deviceStatus_; }
    std::optional<uint8_t> ResponseCode() const { return responseCode_; }
    // The additional device status of the last command-48 reply, as the device sent it.
    std::optional<QByteArray> AdditionalStatus() const { return additionalStatus_; }
    void SetReplyStatus(uint8_t deviceStatus, uint8_t responseCode);

    // Stores what a reply of `command` says; false when the data is too short for it (nothing
    // is stored then) or the command carries nothing the session keeps.
    bool ApplyReply(uint8_t command, const uint8_t* data, int length);
    // One variable read on its own (the calibration run's timer code).
    void ApplyVariable(const hart::decode::Variable& variable);
    // A calibration-table reply: the point count or one point read.
    void SetTablePointCount(int32_t count);
    // The count a table write reports back.
    void SetWrittenPointCount(int32_t count);
    void SetTablePoint(const hart::decode::TablePoint& point);
    // The device has confirmed point `index` of a table write.
    void NoteTablePointWritten(int index) { emit TablePointWritten(index); }
    // A readout cycle has read the selected variables: their values in the catalogue are the latest.
    void NoteReadoutCycle() { emit ReadoutUpdated(); }
    // What the last universal read brought; a new device starts empty.
    const hart::UniversalValues& Universal() const { return universal_; }
    void SetUniversal(const hart::UniversalValues& values)
    {
        universal_ = values;
        emit UniversalRead();
    }

signals:
    void IdentityChanged();
    void CatalogueLoaded();
    // The catalogue value of `code` was set from a reply.
    void ValueChanged(uint8_t code);
    void CalTableChanged();
    // A table read: the count the device holds (points follow), then each point as it comes.
    void TablePointCountRead(int count);
    void TablePointRead(int index);
    void TablePointWritten(int index);
    void ReadoutUpdated();
    // The status of a reply has come (each reply, whether it changed or not).
    void StatusReceived();
    // A universal read has ended: Universal() holds what it brought.
    void UniversalRead();

private:
    void SetValue(uint8_t code, float value, uint8_t unitCode);

    DeviceIdentity identity_;
    std::array<uint8_t, 5> chosenAddress_ {};
    mutable std::unique_ptr<clProperties> catalogue_;
    VariableSlotsT slots_;
    CalTableState calTable_;
    std::optional<float> fixedCurrent_;
    std::optional<std::array<bool, 8>> burstBits_;
    std::optional<uint8_t> deviceStatus_;
    std::optional<uint8_t> responseCode_;
    std::optional<QByteArray> additionalStatus_;
    hart::UniversalValues universal_;
};

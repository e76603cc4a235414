#pragma once
// The device's current values against a snapshot: what differs, whether the snapshot fits the device,
// and which rows a restore writes.
#include "catalogue/CatalogueCodes.h"
#include "snapshot/Snapshot.h"

#include <QString>
#include <QStringList>
#include <QVector>

class clProperties;

struct ValueDifference {
    uint8_t Code = 0;
    QString Name;
    uint8_t Group = 0;
    QString DeviceText;   // "-" while not read; "нет" when the device's catalogue lacks the code
    QString FileText;
};

// Group of the measured values: they move with the process, so they are recorded but never compared.
constexpr uint8_t MeasuredGroup = 0;

// Configuration entries (every group but the measured values) compared by code, as the parameter page shows them now (both sides formatted in the same
// locale, so a file saved under another decimal separator compares equal). Order: the device's catalogue,
// then codes only the file has.
QVector<ValueDifference> CompareWithSnapshot(const clProperties& device, const Snapshot& file);

struct Compatibility {
    bool Allowed = false;
    QStringList Refusals;   // another manufacturer, device type or revision
    QStringList Warnings;   // the same kind of device with another serial number
};

// A refusal stands unless the user insists; then Allowed is true and the refusals stay as the record why.
Compatibility CheckCompatibility(const SnapshotIdentity& device, const SnapshotIdentity& file, bool insist);

struct RestoreRow {
    uint8_t Code = 0;
    QString Name;
    QString Text;   // what goes into the row's value cell
    float FileValue = 0.0f;
    // False when the text does not parse back to the file's bit pattern (four displayed decimals,
    // or a hex display that parses as raw bytes): writing the text sets a value other than the file's.
    bool Exact = true;
};

enum class AccessNeed {
    NotNeeded,   // nothing to write
    Unknown,   // the device's access word has not been read
    Granted,   // the device allows changes of the metrological parameters
    Needed,   // the device forbids them: raise the access level before writing
};

struct RestorePlan {
    QVector<RestoreRow> Rows;
    AccessNeed Access = AccessNeed::NotNeeded;
    QString AccessText;   // Russian line for the user, empty when nothing needs saying
    // The device is locked: it refuses every row but the lock itself until the lock is released.
    bool DeviceLocked = false;
    QString LockText;
};

// Group-1 entries whose file value differs from the device's; identity and groups 0, 2-4 never enter it.
RestorePlan PlanRestore(const clProperties& device, const Snapshot& file);

// The access level in force that forbids changes of the metrological parameters.
constexpr int AccessLevelForbidMetrological = 230;

#pragma once
// The device's current values against a snapshot: what differs, whether the snapshot fits the device,
// and which rows a restore writes, in which order.
#include "caltable/TCalPoint.h"
#include "catalogue/CatalogueCodes.h"
#include "snapshot/Snapshot.h"
#include "worker/Operation.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class clProperties;

struct ValueDifference {
    uint8_t Code = 0;
    QString Name;
    uint8_t Group = 0;
    QString DeviceText;   // "-" while not read; "нет" when the device's catalogue lacks the code
    QString FileText;
    // The values as they travel: the bit pattern of the single and its unit code.
    uint32_t DeviceBits = 0;
    uint32_t FileBits = 0;
    uint8_t DeviceUnit = EmptyUnitCode;
    uint8_t FileUnit = EmptyUnitCode;
};

// Group of the measured values: they move with the process, so they are recorded but never compared.
constexpr uint8_t MeasuredGroup = 0;
// The group the parameter page writes: the device's configuration. The other groups are its state
// (access words, counters, polling address) or identity (serial number): they differ between two
// healthy devices, or on one device after a refused password, so they are information only.
constexpr uint8_t ConfigurationGroup = 1;

// One identity field or state value that differs: shown, never counted as a difference.
struct InformationRow {
    QString Name;
    QString DeviceText;
    QString FileText;
};

// One point of the calibration table that differs (index from 0); "-" where one side has no point.
struct TablePointDifference {
    int Index = 0;
    QString DeviceText;
    QString FileText;
};

struct SnapshotComparison {
    QVector<ValueDifference> Differences;   // configuration only
    QVector<InformationRow> Information;
    QVector<TablePointDifference> Table;
    // Why the table was not compared point by point; empty when it was, or neither side has one.
    QString TableNote;
    bool Differs() const { return !Differences.isEmpty() || !Table.isEmpty(); }
};

// Configuration entries compared by their bit patterns and unit codes; `tolerance` (absolute, in the
// same unit) lets float values and table levels differ by that much, 0 is bit-exact. `deviceTable`
// is the device's table as read (nullopt: not read or the device has none). Order: the device's
// catalogue, then codes only the file has.
SnapshotComparison CompareSnapshot(const clProperties& device, const std::optional<QVector<TCalPoint>>& deviceTable,
    const SnapshotIdentity& deviceIdentity, const Snapshot& file, double tolerance = 0.0);
// The configuration differences alone, exact.
QVector<ValueDifference> CompareWithSnapshot(const clProperties& device, const Snapshot& file);
// The table point by point: level by bits (or within `tolerance`), code exactly.
QVector<TablePointDifference> CompareTables(
    const QVector<TCalPoint>& device, const QVector<TCalPoint>& file, double tolerance = 0.0);
// The catalogue describes a device with a calibration table.
bool HasCalTable(const clProperties& catalogue);

struct Compatibility {
    bool Allowed = false;
    QStringList Refusals;   // another manufacturer, device type or revision
    QStringList Warnings;   // the same kind of device with another serial number
};

// A refusal stands unless the user insists; then Allowed is true and the refusals stay as the record why.
Compatibility CheckCompatibility(const SnapshotIdentity& device, const SnapshotIdentity& file, bool insist);

// The order of a restore. Values of other parameters are kept by the device in the unit and mode
// the list parameters select (the level unit converts the range, the probe length and the dead
// zone), so the list parameters go first and the device is read again before the values.
enum class RestoreStep {
    Unlock,   // the lock released, so that the rows after it are taken
    Dependency,   // list parameters (units, modes)
    Value,   // values, each in its own stored unit
    Lock,   // the lock set last: a locked device refuses every row after it
};

struct RestoreRow {
    uint8_t Code = 0;
    QString Name;
    QString DeviceText;   // the device's value now
    QString Text;   // the file's value, as the device's catalogue shows it
    float FileValue = 0.0f;   // written by its bit pattern
    uint8_t UnitCode = EmptyUnitCode;   // the unit stored with it in the file
    RestoreStep Step = RestoreStep::Value;
};

enum class AccessNeed {
    NotNeeded,   // nothing to write
    Unknown,   // the device's access word has not been read
    Granted,   // the device allows changes of the metrological parameters
    Needed,   // the device forbids them: raise the access level before writing
};

struct RestorePlan {
    QVector<RestoreRow> Rows;   // in the order they are written
    // The file's table when it differs from the device's, written after the values.
    std::optional<QVector<TCalPoint>> Table;
    int TableDifferences = 0;
    AccessNeed Access = AccessNeed::NotNeeded;
    QString AccessText;   // Russian line for the user, empty when nothing needs saying
    // The device is locked and the plan keeps it locked: it refuses every other row.
    bool DeviceLocked = false;
    QString LockText;

    bool Empty() const { return Rows.isEmpty() && !Table; }
    // The rows written before the device is read again, and those after.
    QVector<RestoreRow> FirstRows() const;
    QVector<RestoreRow> LaterRows() const;
};

// Configuration entries whose file value or unit differs from the device's, ordered by RestoreStep;
// identity and the other groups never enter it. The table enters when both sides have one and
// they differ.
RestorePlan PlanRestore(const clProperties& device, const Snapshot& file,
    const std::optional<QVector<TCalPoint>>& deviceTable = std::nullopt);

// The rows as the worker's write plan: each with the file's bits and unit. `tagOf` gives a row's
// tag (the front end's own index), -1 when it has none.
QVector<WriteItem> WriteItemsOf(const QVector<RestoreRow>& rows, const std::function<int(uint8_t code)>& tagOf = {});

// After a restore: the rows of `codes` whose bits or unit the device does not hold as the file does.
QVector<ValueDifference> VerifyRestore(const clProperties& device, const Snapshot& file, const QVector<uint8_t>& codes);
// One line naming a row that did not come back as written.
QString MismatchLine(const ValueDifference& d);

// The access level in force that forbids changes of the metrological parameters.
constexpr int AccessLevelForbidMetrological = 230;

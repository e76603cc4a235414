#pragma once
// A record of one device as it was read: identity, every catalogue value, the calibration table.
#include "caltable/TCalPoint.h"
#include "catalogue/clProperties.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

// The device's identity as decoded values (command 0, 7, 12 and 13), plus the raw command-0 data.
struct SnapshotIdentity {
    int Manufacturer = 0;
    int DeviceType = 0;
    int HartRevision = 0;
    int CommandRevision = 0;
    int SoftwareRevision = 0;
    int HardwareRevision = 0;
    int PhysicalSignaling = 0;
    QString SerialNumber;   // six lowercase hex digits
    QString LongAddress;   // ten lowercase hex digits
    int PollingAddress = 0;
    QString Tag;
    QString Descriptor;
    QString Message;
    QString Date;
    QByteArray Command0Data;

    bool operator==(const SnapshotIdentity& o) const;
};

// The fields that command 0 carries, decoded from its data bytes (counted after the status bytes).
// Data too short for the identity its revision carries leaves every field at its default.
SnapshotIdentity IdentityFromCommand0(const QByteArray& data);

// A catalogue entry as it was when the snapshot was taken.
struct SnapshotEntry : PropertyDefinition {
    QString UnitText;
    bool Valid = false;
    float Value = 0.0f;   // compared and restored by its bit pattern
    QString ValueText;   // as the parameter page showed it when the snapshot was taken

    bool operator==(const SnapshotEntry& o) const;
};

struct Snapshot {
    SnapshotIdentity Identity;
    QVector<SnapshotEntry> Entries;
    std::optional<QVector<TCalPoint>> CalTable;   // only when the table was read
    QString CatalogueFile;   // file name of the catalogue used
    QDateTime Taken;
    QString ProgramVersion = QStringLiteral(HART_VERSION);
    QString Note;   // operator / free note

    const SnapshotEntry* Find(uint8_t code) const;   // first entry with the code
    bool operator==(const Snapshot& o) const;
};

// Copies every catalogue entry with its current value; the catalogue file name comes from the catalogue.
Snapshot TakeSnapshot(const clProperties& catalogue, const SnapshotIdentity& identity,
    const std::optional<QVector<TCalPoint>>& calTable, const QString& note,
    const QDateTime& taken = QDateTime::currentDateTime());

// Bit-pattern equality of two singles: NaN equals the same NaN, -0 differs from +0.
bool SameBits(float a, float b);

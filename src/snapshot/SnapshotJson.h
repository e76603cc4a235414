#pragma once
// The snapshot file: UTF-8 JSON with a versioned schema. Every single is stored as its bit pattern
// ("valueBits") beside a readable decimal; reading takes the bit pattern, so values come back exact.
#include "snapshot/Snapshot.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

constexpr int SnapshotSchemaVersion = 1;

QByteArray SnapshotToJson(const Snapshot& snapshot);
// nullopt with a Russian message in *error naming what is wrong with the text.
std::optional<Snapshot> SnapshotFromJson(const QByteArray& json, QString* error);

// The field of an entry read from a file whose decimal ("value") or text ("valueText") does not show
// the single its bit pattern holds, or null when the three agree. `decimal` is the entry's "value".
const char* InconsistentEntryField(const SnapshotEntry& entry, const QJsonValue& decimal);

// Through CheckedSave: a failed write leaves the old file, and *error says why.
bool SaveSnapshot(const QString& path, const Snapshot& snapshot, QString* error);
std::optional<Snapshot> LoadSnapshot(const QString& path, QString* error);

#pragma once
// The snapshot file: UTF-8 JSON with a versioned schema. Every single is stored as its bit pattern
// ("valueBits") beside a readable decimal; reading takes the bit pattern, so values come back exact.
#include "snapshot/Snapshot.h"

#include <QByteArray>
#include <QString>
#include <optional>

constexpr int SnapshotSchemaVersion = 1;

QByteArray SnapshotToJson(const Snapshot& snapshot);
// nullopt with a Russian message in *error naming what is wrong with the text.
std::optional<Snapshot> SnapshotFromJson(const QByteArray& json, QString* error);

// Written through a temporary file and renamed into place: a failed write leaves the old file.
bool SaveSnapshot(const QString& path, const Snapshot& snapshot, QString* error);
std::optional<Snapshot> LoadSnapshot(const QString& path, QString* error);

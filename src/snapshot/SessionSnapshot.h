#pragma once
// A snapshot of what the device session holds now, for every front end (window and command line).
#include "snapshot/Snapshot.h"

class DeviceSession;
struct DeviceIdentity;

// Decoded command-0 fields with the polling address, message, tag, descriptor and date read so far.
SnapshotIdentity IdentityFromSession(const DeviceIdentity& identity);

// The table goes in only when the device's table has been read.
Snapshot SnapshotOfSession(
    DeviceSession& session, const QString& note, const QDateTime& taken = QDateTime::currentDateTime());

// Catalogue entries without a value read from the device yet.
int UnreadEntryCount(const DeviceSession& session);

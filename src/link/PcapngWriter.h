#pragma once
// A capture file Wireshark and tshark decode as HART with no settings: each frame becomes a
// HART-IP version 1 pass-through message in a UDP datagram between 127.0.0.1 and port 5094,
// stamped with the time it was seen. Retries are not frames and are left out. A frame that
// travelled in a HART-IP session over TCP goes in a TCP segment of one connection instead (opened
// before the first, sequence and acknowledgement numbers running on by the bytes each end sent).
#include "link/FrameRecorder.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace hart::pcapng {
inline constexpr quint16 HartIpPort = 5094;
inline constexpr quint16 MasterPort = 50940;

QByteArray Encode(const QList<TraceEvent>& events);
// Writes atomically; false with a Russian `error` when the file cannot be written.
bool Save(const QString& fileName, const QList<TraceEvent>& events, QString* error);
}   // namespace hart::pcapng

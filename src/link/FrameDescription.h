#pragma once
// One recorded event as the frame monitor shows it: each field of the frame as text, and the
// decoded values of the commands this program uses.
#include "link/FrameRecorder.h"

#include <QString>

struct FrameRow {
    QString TimeMs;   // since the first event shown
    QString Direction;   // "→" request, "←" reply, "×" dropped, "↻" retry
    QString Delimiter, Address, Command, ByteCount, Status, Data, Decoded, Note;
};

FrameRow DescribeEvent(const TraceEvent& event, qint64 startUs);
// The meaning of a reply's two status bytes.
QString StatusText(uint8_t first, uint8_t second);

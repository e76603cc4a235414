#pragma once
// Where the fields of one HART frame lie, for the frame monitor and the capture file.
#include <QByteArray>

struct FrameLayout {
    bool Complete = false;   // every byte up to the checksum is there
    int Delimiter = -1;   // index of the delimiter, after the preambles
    bool LongAddress = false;
    bool Reply = false;   // slave to master (ACK) or burst (BACK)
    bool Burst = false;
    int Address = -1, AddressLength = 0;
    int Command = -1;   // index of the command byte
    int ByteCount = -1;   // index of the byte count
    int Data = -1;   // first byte after the byte count (a reply's status bytes first)
    int DataLength = 0;
    bool ChecksumOk = false;

    static FrameLayout Of(const QByteArray& frame);
    uint8_t CommandNumber(const QByteArray& frame) const { return Command >= 0 ? uint8_t(frame[Command]) : 0; }
};

// Command 182 carries the access password (or a free number) in request data bytes 3 to 6;
// they become '*' and the checksum follows, so nobody reads the secret from a trace.
// Returns whether anything was masked.
bool MaskSecrets(QByteArray& frame);

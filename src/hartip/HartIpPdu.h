#pragma once
// HART-IP version 1 messages as bytes: the eight-byte header (version, message type, message id,
// status, sequence number, length) and the bodies a client sends. Pure functions, no sockets.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace hart::ip {

inline constexpr uint8_t Version = 1;
inline constexpr int HeaderSize = 8;
inline constexpr int MaxMessage = 1024;
inline constexpr uint16_t DefaultPort = 5094;

enum MessageType : uint8_t { Request = 0, Response = 1, Publish = 2, Error = 3, Nak = 15 };
enum MessageId : uint8_t { Initiate = 0, Close = 1, KeepAlive = 2, PassThrough = 3 };
// Header status codes a server may send back (they follow the HART response codes).
enum Status : uint8_t {
    Ok = 0,
    InvalidSelection = 2,
    TooFewBytes = 5,
    SetToNearest = 8,
    VersionNotSupported = 14,
    AllSessionsInUse = 15,
    SessionAlreadyOpen = 16,
};

struct Header {
    uint8_t version = 0, type = 0, id = 0, status = 0;
    uint16_t sequence = 0;
    uint16_t length = 0;   // whole message, header included
};

QByteArray Message(uint8_t type, uint8_t id, uint16_t sequence, const QByteArray& body = {}, uint8_t status = 0);
// The header at the start of `bytes`; none when fewer than eight bytes are there.
std::optional<Header> ReadHeader(const QByteArray& bytes);
// The body of session initiate: master type (1 primary) and the inactivity close timer.
QByteArray InitiateBody(bool primaryMaster, uint32_t inactivityMs);
// The inactivity timer an initiate response grants; none when its body is short.
std::optional<uint32_t> GrantedTimer(const QByteArray& message);
// The HART frame a pass-through message carries, from its delimiter, preambles skipped.
QByteArray FrameOf(const QByteArray& message);
// The status of a response in the program's words ("все сеансы заняты").
QString StatusText(uint8_t status);

}   // namespace hart::ip

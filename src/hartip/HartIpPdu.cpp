#include "hartip/HartIpPdu.h"

#include <QCoreApplication>

namespace hart::ip {

QByteArray Message(uint8_t type, uint8_t id, uint16_t sequence, const QByteArray& body, uint8_t status)
{
    const int length = HeaderSize + int(body.size());
    QByteArray m;
    m.reserve(length);
    for (int b :
        {int(Version), int(type), int(id), int(status), sequence >> 8, sequence & 0xFF, length >> 8, length & 0xFF})
        m.append(char(b));
    return m + body;
}

std::optional<Header> ReadHeader(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize)
        return std::nullopt;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
    Header h;
    h.version = b[0];
    h.type = b[1];
    h.id = b[2];
    h.status = b[3];
    h.sequence = uint16_t(b[4] << 8 | b[5]);
    h.length = uint16_t(b[6] << 8 | b[7]);
    return h;
}

QByteArray InitiateBody(bool primaryMaster, uint32_t inactivityMs)
{
    QByteArray body(1, char(primaryMaster ? 1 : 0));
    for (int shift : {24, 16, 8, 0})
        body.append(char((inactivityMs >> shift) & 0xFF));
    return body;
}

std::optional<uint32_t> GrantedTimer(const QByteArray& message)
{
    if (message.size() < HeaderSize + 5)
        return std::nullopt;
    const auto* b = reinterpret_cast<const uint8_t*>(message.constData()) + HeaderSize + 1;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

QByteArray FrameOf(const QByteArray& message)
{
    int at = HeaderSize;
    while (at < message.size() && uint8_t(message[at]) == 0xFF)
        ++at;
    return message.mid(at);
}

QString StatusText(uint8_t status)
{
    switch (status) {
    case InvalidSelection: return QCoreApplication::translate("HartIp", "неверный тип мастера");
    case TooFewBytes: return QCoreApplication::translate("HartIp", "сообщение слишком короткое");
    case VersionNotSupported: return QCoreApplication::translate("HartIp", "версия протокола не поддерживается");
    case AllSessionsInUse: return QCoreApplication::translate("HartIp", "все сеансы заняты");
    case SessionAlreadyOpen: return QCoreApplication::translate("HartIp", "сеанс уже открыт");
    default: return QCoreApplication::translate("HartIp", "код состояния %1").arg(status);
    }
}

}   // namespace hart::ip

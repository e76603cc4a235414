#include "link/PcapngWriter.h"

#include "link/FrameLayout.h"
#include "platform/CheckedSave.h"

#include <QCoreApplication>
#include <QtEndian>

namespace hart::pcapng {
namespace {

constexpr quint32 SectionHeaderBlock = 0x0A0D0D0A;
constexpr quint32 InterfaceBlock = 1;
constexpr quint32 EnhancedPacketBlock = 6;
constexpr quint16 LinkTypeRaw = 101;   // raw IPv4 packets

// Blocks are written in the host's byte order, which the byte-order magic announces.
template <typename T> void Put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutBe16(QByteArray& out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

QByteArray Block(quint32 type, const QByteArray& body)
{
    QByteArray padded = body;
    while (padded.size() % 4)
        padded.append('\0');
    const quint32 total = quint32(12 + padded.size());
    QByteArray out;
    Put(out, type);
    Put(out, total);
    out.append(padded);
    Put(out, total);
    return out;
}

quint16 Ipv4Checksum(const QByteArray& header)
{
    quint32 sum = 0;
    for (int i = 0; i + 1 < header.size(); i += 2)
        sum += (quint32(quint8(header[i])) << 8) | quint8(header[i + 1]);
    if (header.size() % 2)   // an odd last byte counts as if a zero followed it
        sum += quint32(quint8(header[header.size() - 1])) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

const char Loopback[4] = {127, 0, 0, 1};
constexpr quint8 IpProtocolTcp = 6, IpProtocolUdp = 17;
constexpr quint8 TcpSyn = 0x02, TcpPush = 0x08, TcpAck = 0x10;
// The sequence numbers the two ends start from (any will do; fixed, so a capture reads the same).
constexpr quint32 MasterFirstSequence = 0x48415254, ServerFirstSequence = 0x49500001;

void PutBe32(QByteArray& out, quint32 value)
{
    PutBe16(out, quint16(value >> 16));
    PutBe16(out, quint16(value & 0xFFFF));
}

// The IPv4 header between two ends on the loopback in front of `payload`.
QByteArray Ipv4(const QByteArray& payload, quint8 protocol, quint16 id)
{
    QByteArray ip;
    ip.append(char(0x45));
    ip.append('\0');
    PutBe16(ip, quint16(20 + payload.size()));
    PutBe16(ip, id);
    PutBe16(ip, 0x4000);   // don't fragment
    ip.append(char(64));
    ip.append(char(protocol));
    PutBe16(ip, 0);
    ip.append(Loopback, 4);
    ip.append(Loopback, 4);
    const quint16 checksum = Ipv4Checksum(ip);
    ip[10] = char(checksum >> 8);
    ip[11] = char(checksum & 0xFF);
    return ip;
}

QByteArray Datagram(const QByteArray& payload, bool toDevice, quint16 id)
{
    QByteArray udp;
    PutBe16(udp, toDevice ? MasterPort : HartIpPort);
    PutBe16(udp, toDevice ? HartIpPort : MasterPort);
    PutBe16(udp, quint16(8 + payload.size()));
    PutBe16(udp, 0);   // no UDP checksum, allowed over IPv4
    udp.append(payload);

    return Ipv4(udp, IpProtocolUdp, id) + udp;
}

// A TCP segment of the capture's one HART-IP connection, its checksum over the pseudo-header.
QByteArray Segment(
    const QByteArray& payload, bool toDevice, quint32 sequence, quint32 acknowledged, quint8 flags, quint16 id)
{
    QByteArray tcp;
    PutBe16(tcp, toDevice ? MasterPort : HartIpPort);
    PutBe16(tcp, toDevice ? HartIpPort : MasterPort);
    PutBe32(tcp, sequence);
    PutBe32(tcp, flags & TcpAck ? acknowledged : 0);
    tcp.append(char(5 << 4));   // 20 bytes of header, no options
    tcp.append(char(flags));
    PutBe16(tcp, 65535);   // window
    PutBe16(tcp, 0);   // checksum, below
    PutBe16(tcp, 0);   // urgent pointer
    tcp.append(payload);

    QByteArray pseudo;
    pseudo.append(Loopback, 4);
    pseudo.append(Loopback, 4);
    pseudo.append('\0');
    pseudo.append(char(IpProtocolTcp));
    PutBe16(pseudo, quint16(tcp.size()));
    const quint16 checksum = Ipv4Checksum(pseudo + tcp);
    tcp[16] = char(checksum >> 8);
    tcp[17] = char(checksum & 0xFF);
    return Ipv4(tcp, IpProtocolTcp, id) + tcp;
}

// HART-IP header: version, message type, message id, status, sequence number, byte count.
QByteArray HartIp(const QByteArray& pdu, quint8 messageType, quint16 sequence)
{
    QByteArray out;
    out.append(char(1));   // version 1
    out.append(char(messageType));   // 0 request, 1 response, 2 publish
    out.append(char(3));   // pass-through (token-passing PDU)
    out.append('\0');
    PutBe16(out, sequence);
    PutBe16(out, quint16(8 + pdu.size()));
    return out + pdu;
}

}   // namespace

QByteArray Encode(const QList<TraceEvent>& events)
{
    QByteArray file;
    QByteArray shb;
    Put(shb, quint32(0x1A2B3C4D));
    Put(shb, quint16(1));
    Put(shb, quint16(0));
    Put(shb, qint64(-1));   // section length not given
    file += Block(SectionHeaderBlock, shb);

    QByteArray idb;
    Put(idb, LinkTypeRaw);
    Put(idb, quint16(0));
    Put(idb, quint32(0));   // no snapshot limit; time stamps in microseconds (the default)
    file += Block(InterfaceBlock, idb);

    auto packetBlock = [&file](qint64 utcUs, const QByteArray& packet) {
        QByteArray epb;
        Put(epb, quint32(0));
        Put(epb, quint32(quint64(utcUs) >> 32));
        Put(epb, quint32(quint64(utcUs) & 0xFFFFFFFFu));
        Put(epb, quint32(packet.size()));
        Put(epb, quint32(packet.size()));
        epb.append(packet);
        file += Block(EnhancedPacketBlock, epb);
    };

    quint16 sequence = 0;
    quint16 packetId = 0;
    // A session over TCP is one connection: it opens before its first message, and each end's
    // sequence number runs on by the bytes it has sent.
    bool connected = false;
    quint32 masterNext = MasterFirstSequence + 1, serverNext = ServerFirstSequence + 1;
    for (const TraceEvent& e : events) {
        if (e.What == TraceEvent::Kind::Retry || e.Bytes.isEmpty())
            continue;
        const FrameLayout layout = FrameLayout::Of(e.Bytes);
        // HART-IP carries the frame from its delimiter; stray bytes travel as they came.
        const QByteArray pdu = layout.Delimiter >= 0 ? e.Bytes.mid(layout.Delimiter) : e.Bytes;
        const bool request = e.What == TraceEvent::Kind::Request;
        if (request)
            ++sequence;
        const quint8 type = request ? 0 : (layout.Burst ? 2 : 1);
        // A frame that came over HART-IP goes in the header it travelled in.
        const QByteArray message = e.IpHeader.size() == 8 ? e.IpHeader + pdu : HartIp(pdu, type, sequence);
        if (!e.OverTcp) {
            packetBlock(e.UtcUs, Datagram(message, request, ++packetId));
            continue;
        }
        if (!connected) {
            connected = true;
            packetBlock(e.UtcUs, Segment({}, true, MasterFirstSequence, 0, TcpSyn, ++packetId));
            packetBlock(e.UtcUs, Segment({}, false, ServerFirstSequence, masterNext, TcpSyn | TcpAck, ++packetId));
            packetBlock(e.UtcUs, Segment({}, true, masterNext, serverNext, TcpAck, ++packetId));
        }
        quint32& next = request ? masterNext : serverNext;
        packetBlock(
            e.UtcUs, Segment(message, request, next, request ? serverNext : masterNext, TcpPush | TcpAck, ++packetId));
        next += quint32(message.size());
    }
    return file;
}

bool Save(const QString& fileName, const QList<TraceEvent>& events, QString* error)
{
    QString reason;
    if (SaveFileChecked(fileName, Encode(events), &reason))
        return true;
    if (error)
        *error = QCoreApplication::translate("PcapngWriter", "Не удалось записать файл %1: %2").arg(fileName, reason);
    return false;
}

}   // namespace hart::pcapng

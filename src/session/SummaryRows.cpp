#include "session/SummaryRows.h"

#include "link/Encodings.h"

namespace {

QString PhysicalLayerText(uint8_t code)
{
    switch (code) {
    case 0: return QStringLiteral("Bell 202 Current");
    case 1: return QStringLiteral("Bell 202 Voltage");
    case 2: return QStringLiteral("RS-485");
    case 3: return QStringLiteral("RS-232");
    case 6: return QStringLiteral("Special");
    default: return QStringLiteral("Unknown");
    }
}

QString HexText(const uint8_t* bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::asprintf("%.2x", bytes[i]);
    return text;
}

}   // namespace

QVector<QPair<int, QString>> IdentityRowTexts(const DeviceIdentity& identity)
{
    QVector<QPair<int, QString>> rows;
    if (identity.Found) {
        const hart::decode::Identity& id = identity.Ids;
        rows.append({0, QString::number(id.Manufacturer)});
        rows.append({1, QString::number(id.DeviceType)});
        rows.append({2, QStringLiteral("HART Revision ") + QString::number(id.UniversalRevision)});
        rows.append({3, QString::number(id.DeviceRevision)});
        rows.append({4, QString::number(id.SoftwareRevision)});
        rows.append({5, QString::number(id.HardwareRevision)});
        rows.append({6, PhysicalLayerText(id.PhysicalSignalling)});
        rows.append({7, HexText(id.DeviceId.data(), 3)});
        rows.append({8, HexText(id.Address.data(), 5)});
    }
    if (identity.Polling)
        rows.append({9, QString::number(identity.Polling->Address)});
    if (identity.Tag) {
        rows.append({10, HartDateText(identity.Tag->Date.data())});
        rows.append({11, identity.Tag->Tag});
        rows.append({12, identity.Tag->Descriptor});
    }
    if (identity.Message)
        rows.append({13, *identity.Message});
    return rows;
}

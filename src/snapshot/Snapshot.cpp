#include "snapshot/Snapshot.h"

#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "session/ReplyDecoders.h"

#include <QFileInfo>

bool SameBits(float a, float b)
{
    return FloatBits(a) == FloatBits(b);
}

bool SnapshotIdentity::operator==(const SnapshotIdentity& o) const
{
    return Manufacturer == o.Manufacturer && DeviceType == o.DeviceType && HartRevision == o.HartRevision
        && CommandRevision == o.CommandRevision && SoftwareRevision == o.SoftwareRevision
        && HardwareRevision == o.HardwareRevision && PhysicalSignaling == o.PhysicalSignaling
        && SerialNumber == o.SerialNumber && LongAddress == o.LongAddress && PollingAddress == o.PollingAddress
        && Tag == o.Tag && Descriptor == o.Descriptor && Message == o.Message && Date == o.Date
        && Command0Data == o.Command0Data;
}

namespace {
template <size_t N> QString Hex(const std::array<uint8_t, N>& bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(N)).toHex());
}
}   // namespace

SnapshotIdentity IdentityFromCommand0(const QByteArray& data)
{
    SnapshotIdentity id;
    id.Command0Data = data;
    const auto decoded
        = hart::decode::DecodeIdentity(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    if (!decoded)
        return id;
    // A file names the device by the one-byte codes of its long address, whatever its revision.
    id.Manufacturer = decoded->Address[0];
    id.DeviceType = decoded->Address[1];
    id.HartRevision = decoded->UniversalRevision;
    id.CommandRevision = decoded->DeviceRevision;
    id.SoftwareRevision = decoded->SoftwareRevision;
    id.HardwareRevision = decoded->HardwareRevision;
    id.PhysicalSignaling = decoded->PhysicalSignalling;
    id.SerialNumber = Hex(decoded->DeviceId);
    id.LongAddress = Hex(decoded->Address);
    return id;
}

bool SnapshotEntry::operator==(const SnapshotEntry& o) const
{
    return Code == o.Code && Name == o.Name && Designation == o.Designation && Group == o.Group && Type == o.Type
        && UnitCode == o.UnitCode && UnitText == o.UnitText && Valid == o.Valid && SameBits(Value, o.Value)
        && ValueText == o.ValueText;
}

const SnapshotEntry* Snapshot::Find(uint8_t code) const
{
    for (const SnapshotEntry& e : Entries)
        if (e.Code == code)
            return &e;
    return nullptr;
}

bool Snapshot::operator==(const Snapshot& o) const
{
    auto sameTable = [](const std::optional<QVector<TCalPoint>>& a, const std::optional<QVector<TCalPoint>>& b) {
        if (a.has_value() != b.has_value())
            return false;
        if (!a)
            return true;
        if (a->size() != b->size())
            return false;
        for (int i = 0; i < a->size(); ++i)
            if (!SameBits(a->at(i).Level, b->at(i).Level) || a->at(i).Code != b->at(i).Code)
                return false;
        return true;
    };
    return Identity == o.Identity && Entries == o.Entries && sameTable(CalTable, o.CalTable)
        && CatalogueFile == o.CatalogueFile && Taken == o.Taken && ProgramVersion == o.ProgramVersion && Note == o.Note;
}

Snapshot TakeSnapshot(const clProperties& catalogue, const SnapshotIdentity& identity,
    const std::optional<QVector<TCalPoint>>& calTable, const QString& note, const QDateTime& taken)
{
    Snapshot s;
    s.Identity = identity;
    s.CalTable = calTable;
    s.CatalogueFile = QFileInfo(catalogue.LoadedPath()).fileName();
    s.Taken = taken;
    s.Note = note;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const Properties& p = catalogue.Item(i);
        SnapshotEntry e;
        static_cast<PropertyDefinition&>(e) = p;
        e.UnitText = UnitTextSource(p.UnitCode);
        e.Valid = p.Valid;
        e.Value = p.Value;
        e.ValueText = FormatValueSource(p);
        s.Entries.append(e);
    }
    return s;
}

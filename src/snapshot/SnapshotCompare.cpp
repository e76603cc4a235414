#include "snapshot/SnapshotCompare.h"

#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "session/SummaryRows.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
const Properties* FindEntry(const clProperties& c, uint8_t code)
{
    for (int i = 0; i < c.Count(); ++i)
        if (c.Item(i).Code == code)
            return &c.Item(i);
    return nullptr;
}

// The file's value as the device's catalogue shows it (list texts and units are the device's).
QString FileTextFor(const SnapshotEntry& e, const Properties* deviceEntry)
{
    Properties p = deviceEntry ? *deviceEntry : Properties {};
    if (!deviceEntry)
        p.Type = e.Type;
    p.Value = e.Value;
    p.Valid = e.Valid;
    return FormatValue(p);
}

QString NotInCatalogue()
{
    return QCoreApplication::translate("SnapshotCompare", "нет");
}
}   // namespace

QVector<ValueDifference> CompareWithSnapshot(const clProperties& device, const Snapshot& file)
{
    QVector<ValueDifference> out;
    QVector<uint8_t> seen;
    for (int i = 0; i < device.Count(); ++i) {
        const Properties& p = device.Item(i);
        if (p.Group == MeasuredGroup || seen.contains(p.Code))
            continue;
        seen.append(p.Code);
        const SnapshotEntry* e = file.Find(p.Code);
        const QString deviceText = FormatValue(p);
        const QString fileText = e ? FileTextFor(*e, &p) : NotInCatalogue();
        if (deviceText != fileText)
            out.append({p.Code, p.Name, p.Group, deviceText, fileText});
    }
    for (const SnapshotEntry& e : file.Entries) {
        if (e.Group == MeasuredGroup || seen.contains(e.Code))
            continue;
        seen.append(e.Code);
        out.append({e.Code, e.Name, e.Group, NotInCatalogue(), FileTextFor(e, nullptr)});
    }
    return out;
}

Compatibility CheckCompatibility(const SnapshotIdentity& device, const SnapshotIdentity& file, bool insist)
{
    Compatibility c;
    auto differs = [&c](const QString& what, int deviceValue, int fileValue) {
        if (deviceValue != fileValue)
            c.Refusals.append(QCoreApplication::translate("SnapshotCompare", "%1: у прибора %2, в файле %3.")
                                  .arg(what)
                                  .arg(deviceValue)
                                  .arg(fileValue));
    };
    differs(IdentityRowCaption(0), device.Manufacturer, file.Manufacturer);
    differs(IdentityRowCaption(1), device.DeviceType, file.DeviceType);
    differs(IdentityRowCaption(3), device.CommandRevision, file.CommandRevision);
    differs(IdentityRowCaption(4), device.SoftwareRevision, file.SoftwareRevision);
    if (device.SerialNumber != file.SerialNumber)
        c.Warnings.append(QCoreApplication::translate(
            "SnapshotCompare", "Файл снят с другого прибора: заводской номер %1, у прибора %2.")
                              .arg(file.SerialNumber, device.SerialNumber));
    c.Allowed = c.Refusals.isEmpty() || insist;
    return c;
}

RestorePlan PlanRestore(const clProperties& device, const Snapshot& file)
{
    RestorePlan plan;
    for (const ValueDifference& d : CompareWithSnapshot(device, file)) {
        const Properties* p = FindEntry(device, d.Code);
        const SnapshotEntry* e = file.Find(d.Code);
        // Only rows the parameter page lets the user write, with a value the file really holds.
        if (!p || !e || p->Group != 1 || e->Group != 1 || !e->Valid)
            continue;
        RestoreRow row {d.Code, p->Name, d.FileText, e->Value, false};
        try {
            row.Exact = SameBits(device.ParseValue(d.Code, row.Text), e->Value);
        } catch (const ConversionError&) {
            row.Exact = false;
        }
        plan.Rows.append(row);
    }
    if (plan.Rows.isEmpty())
        return plan;
    const Properties* lock = FindEntry(device, DeviceLockCode);
    const bool othersThanLock
        = std::any_of(plan.Rows.begin(), plan.Rows.end(), [](const RestoreRow& r) { return r.Code != DeviceLockCode; });
    if (lock && lock->Valid && TruncateValue(lock->Value) != 0 && othersThanLock) {
        plan.DeviceLocked = true;
        plan.LockText = QCoreApplication::translate("SnapshotCompare",
            "Прибор заблокирован: запись параметров будет отклонена, пока блокировка "
            "не снята.");
    }
    const Properties* access = FindEntry(device, AccessWordCode);
    if (!access || !access->Valid) {
        plan.Access = AccessNeed::Unknown;
        plan.AccessText = QCoreApplication::translate("SnapshotCompare",
            "Уровень доступа прибора не считан; запись метрологических параметров "
            "может быть запрещена.");
    } else if (TruncateValue(access->Value) == AccessLevelForbidMetrological) {
        plan.Access = AccessNeed::Needed;
        plan.AccessText = QCoreApplication::translate("SnapshotCompare",
            "Изменение метрологических параметров запрещено. Перед записью "
            "установите уровень доступа «Разрешить изменение метрологических "
            "параметров».");
    } else {
        plan.Access = AccessNeed::Granted;
    }
    return plan;
}

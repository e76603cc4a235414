#include "snapshot/SnapshotCompare.h"

#include "caltable/CalLevelText.h"
#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "platform/DateText.h"
#include "session/SummaryRows.h"
#include "snapshot/SnapshotTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
const Properties* FindEntry(const clProperties& c, uint8_t code)
{
    for (int i = 0; i < c.Count(); ++i)
        if (c.Item(i).Code == code)
            return &c.Item(i);
    return nullptr;
}

QString NotInCatalogue()
{
    return QCoreApplication::translate("SnapshotCompare", "нет");
}

// A value of the file as the device's catalogue shows it (list texts are the device's).
Properties AsDeviceEntry(const SnapshotEntry& e, const Properties* deviceEntry)
{
    Properties p = deviceEntry ? *deviceEntry : Properties {};
    if (!deviceEntry)
        p.Type = e.Type;
    p.Value = e.Value;
    p.Valid = e.Valid;
    p.UnitCode = e.UnitCode;
    return p;
}

// All nine significant digits of a single: what tells two values apart that four decimals do not.
QString PreciseText(const Properties& p)
{
    if (!p.Valid || p.Type != ptFloat32 || !std::isfinite(p.Value))
        return FormatValue(p) + QStringLiteral(" (0x%1)").arg(FloatBits(p.Value), 8, 16, QLatin1Char('0'));
    return QLocale().toString(double(p.Value), 'g', 9);
}

QString WithUnit(const QString& text, uint8_t unit)
{
    const QString unitText = UnitText(unit);
    return unitText.isEmpty() || unit == EmptyUnitCode ? text : text + QLatin1Char(' ') + unitText;
}

bool SameValue(const Properties& device, const Properties& file, double tolerance)
{
    if (device.Valid != file.Valid)
        return false;
    if (!device.Valid)
        return true;
    if (device.UnitCode != file.UnitCode)
        return false;
    if (SameBits(device.Value, file.Value))
        return true;
    return tolerance > 0 && device.Type == ptFloat32 && std::isfinite(device.Value) && std::isfinite(file.Value)
        && std::fabs(double(device.Value) - double(file.Value)) <= tolerance;
}

// Both sides as the user compares them: the unit shown when the units differ, every digit when
// the page's four decimals would make them look alike.
void FillTexts(ValueDifference& d, const Properties* device, const Properties* file)
{
    d.DeviceText = device ? FormatValue(*device) : NotInCatalogue();
    d.FileText = file ? FormatValue(*file) : NotInCatalogue();
    if (device && file && d.DeviceText == d.FileText && !SameBits(device->Value, file->Value)) {
        d.DeviceText = PreciseText(*device);
        d.FileText = PreciseText(*file);
    }
    if (device && file && device->Valid && file->Valid && device->UnitCode != file->UnitCode) {
        d.DeviceText = WithUnit(d.DeviceText, device->UnitCode);
        d.FileText = WithUnit(d.FileText, file->UnitCode);
    }
    if (device) {
        d.DeviceBits = FloatBits(device->Value);
        d.DeviceUnit = device->UnitCode;
    }
    if (file) {
        d.FileBits = FloatBits(file->Value);
        d.FileUnit = file->UnitCode;
    }
}

ValueDifference DifferenceOf(const Properties* device, const SnapshotEntry* entry)
{
    ValueDifference d;
    d.Code = device ? device->Code : entry->Code;
    d.Name = device ? ShownName(*device) : entry->Name;
    d.Group = device ? device->Group : entry->Group;
    std::optional<Properties> file;
    if (entry)
        file = AsDeviceEntry(*entry, device);
    FillTexts(d, device, file ? &*file : nullptr);
    return d;
}

QString PointText(const TCalPoint& p)
{
    return QStringLiteral("%1; %2").arg(CalLevelText(p.Level)).arg(p.Code);
}

void AddIdentityInformation(QVector<InformationRow>& out, const SnapshotIdentity& device, const SnapshotIdentity& file)
{
    const QVector<std::tuple<int, QString, QString>> rows = {{7, device.SerialNumber, file.SerialNumber},
        {8, device.LongAddress, file.LongAddress},
        {9, QString::number(device.PollingAddress), QString::number(file.PollingAddress)},
        {10, ShownStoredDate(device.Date), ShownStoredDate(file.Date)}, {11, device.Tag.trimmed(), file.Tag.trimmed()},
        {12, device.Descriptor.trimmed(), file.Descriptor.trimmed()},
        {13, device.Message.trimmed(), file.Message.trimmed()}};
    for (const auto& [row, deviceText, fileText] : rows)
        if (deviceText != fileText)
            out.append({IdentityRowCaption(row), deviceText, fileText});
}
}   // namespace

bool HasCalTable(const clProperties& catalogue)
{
    return FindEntry(catalogue, PointCountCode) != nullptr;
}

QVector<TablePointDifference> CompareTables(
    const QVector<TCalPoint>& device, const QVector<TCalPoint>& file, double tolerance)
{
    QVector<TablePointDifference> out;
    for (int i = 0; i < std::max(device.size(), file.size()); ++i) {
        const TCalPoint* a = i < device.size() ? &device[i] : nullptr;
        const TCalPoint* b = i < file.size() ? &file[i] : nullptr;
        if (a && b && a->Code == b->Code
            && (SameBits(a->Level, b->Level)
                || (tolerance > 0 && std::fabs(double(a->Level) - double(b->Level)) <= tolerance)))
            continue;
        out.append({i, a ? PointText(*a) : QStringLiteral("-"), b ? PointText(*b) : QStringLiteral("-")});
    }
    return out;
}

SnapshotComparison CompareSnapshot(const clProperties& device, const std::optional<QVector<TCalPoint>>& deviceTable,
    const SnapshotIdentity& deviceIdentity, const Snapshot& file, double tolerance)
{
    SnapshotComparison out;
    QVector<uint8_t> seen;
    for (int i = 0; i < device.Count(); ++i) {
        const Properties& p = device.Item(i);
        if (seen.contains(p.Code))
            continue;
        seen.append(p.Code);
        const SnapshotEntry* e = file.Find(p.Code);
        const std::optional<Properties> f = e ? std::optional<Properties>(AsDeviceEntry(*e, &p)) : std::nullopt;
        if (f && SameValue(p, *f, p.Group == ConfigurationGroup ? tolerance : 0.0))
            continue;
        const ValueDifference d = DifferenceOf(&p, e);
        if (p.Group == ConfigurationGroup)
            out.Differences.append(d);
        else
            out.Information.append({d.Name, d.DeviceText, d.FileText});
    }
    const SnapshotTexts fileTexts(file);
    for (const SnapshotEntry& e : file.Entries) {
        if (seen.contains(e.Code))
            continue;
        seen.append(e.Code);
        ValueDifference d = DifferenceOf(nullptr, &e);
        // Not in the device's catalogue: named as the catalogue the file was taken with names it.
        d.Name = fileTexts.Of(e).Name;
        if (e.Group == ConfigurationGroup)
            out.Differences.append(d);
        else
            out.Information.append({d.Name, d.DeviceText, d.FileText});
    }
    AddIdentityInformation(out.Information, deviceIdentity, file.Identity);

    // A level gauge's table is part of its configuration.
    if (file.CalTable && deviceTable)
        out.Table = CompareTables(*deviceTable, *file.CalTable, tolerance);
    else if (file.CalTable && HasCalTable(device))
        out.TableNote = QCoreApplication::translate("SnapshotCompare", "Таблица прибора не считана; таблицы не сравнивались.");
    else if (!file.CalTable && HasCalTable(device))
        out.TableNote = QCoreApplication::translate("SnapshotCompare", "В файле нет калибровочной таблицы; таблицы не сравнивались.");
    return out;
}

QVector<ValueDifference> CompareWithSnapshot(const clProperties& device, const Snapshot& file)
{
    return CompareSnapshot(device, std::nullopt, file.Identity, file).Differences;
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

QVector<RestoreRow> RestorePlan::FirstRows() const
{
    QVector<RestoreRow> out;
    for (const RestoreRow& r : Rows)
        if (r.Step == RestoreStep::Unlock || r.Step == RestoreStep::Dependency)
            out.append(r);
    return out;
}

QVector<RestoreRow> RestorePlan::LaterRows() const
{
    QVector<RestoreRow> out;
    for (const RestoreRow& r : Rows)
        if (r.Step == RestoreStep::Value || r.Step == RestoreStep::Lock)
            out.append(r);
    return out;
}

RestorePlan PlanRestore(
    const clProperties& device, const Snapshot& file, const std::optional<QVector<TCalPoint>>& deviceTable)
{
    RestorePlan plan;
    for (const ValueDifference& d : CompareWithSnapshot(device, file)) {
        const Properties* p = FindEntry(device, d.Code);
        const SnapshotEntry* e = file.Find(d.Code);
        // Only rows the parameter page lets the user write, with a value the file really holds.
        if (!p || !e || p->Group != ConfigurationGroup || e->Group != ConfigurationGroup || !e->Valid)
            continue;
        RestoreRow row {d.Code, ShownName(*p), d.DeviceText, d.FileText, e->Value, e->UnitCode, RestoreStep::Value};
        if (d.Code == DeviceLockCode)
            row.Step = TruncateValue(e->Value) == 0 ? RestoreStep::Unlock : RestoreStep::Lock;
        else if (p->Type == ptList)
            row.Step = RestoreStep::Dependency;
        plan.Rows.append(row);
    }
    std::stable_sort(plan.Rows.begin(), plan.Rows.end(),
        [](const RestoreRow& a, const RestoreRow& b) { return int(a.Step) < int(b.Step); });
    if (file.CalTable && deviceTable) {
        plan.TableDifferences = int(CompareTables(*deviceTable, *file.CalTable).size());
        if (plan.TableDifferences > 0)
            plan.Table = *file.CalTable;
    }
    if (plan.Empty())
        return plan;
    const Properties* lock = FindEntry(device, DeviceLockCode);
    const bool unlocks = std::any_of(
        plan.Rows.begin(), plan.Rows.end(), [](const RestoreRow& r) { return r.Step == RestoreStep::Unlock; });
    const bool othersThanLock = plan.Table || std::any_of(plan.Rows.begin(), plan.Rows.end(), [](const RestoreRow& r) {
        return r.Code != DeviceLockCode;
    });
    if (lock && lock->Valid && TruncateValue(lock->Value) != 0 && othersThanLock && !unlocks) {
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

QVector<WriteItem> WriteItemsOf(const QVector<RestoreRow>& rows, const std::function<int(uint8_t)>& tagOf)
{
    QVector<WriteItem> items;
    for (int i = 0; i < rows.size(); ++i) {
        WriteItem item;
        item.Tag = tagOf ? tagOf(rows[i].Code) : i;
        item.Code = rows[i].Code;
        item.Value = rows[i].FileValue;
        item.UnitCode = rows[i].UnitCode;
        items.append(item);
    }
    return items;
}

QVector<ValueDifference> VerifyRestore(const clProperties& device, const Snapshot& file, const QVector<uint8_t>& codes)
{
    QVector<ValueDifference> out;
    for (const ValueDifference& d : CompareWithSnapshot(device, file))
        if (codes.contains(d.Code))
            out.append(d);
    return out;
}

QString MismatchLine(const ValueDifference& d)
{
    return QCoreApplication::translate("SnapshotCompare", "Параметр 0x%1 «%2» не совпадает с файлом: в приборе %3, в файле %4.")
        .arg(d.Code, 2, 16, QLatin1Char('0'))
        .arg(d.Name, d.DeviceText, d.FileText);
}

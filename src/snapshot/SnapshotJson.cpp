#include "snapshot/SnapshotJson.h"

#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "platform/CheckedSave.h"
#include "platform/GuardedLoad.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const char* const SchemaName = "hartconf-snapshot";

QString TypeName(int32_t type)
{
    switch (type) {
    case ptFloat32: return QStringLiteral("float32");
    case ptLong: return QStringLiteral("long");
    case ptList: return QStringLiteral("list");
    case ptHex: return QStringLiteral("hex");
    case ptSpec: return QStringLiteral("spec");
    default: return QStringLiteral("unknown");
    }
}

int32_t TypeFromName(const QString& name)
{
    const QStringList names {QStringLiteral("unknown"), QStringLiteral("float32"), QStringLiteral("long"),
        QStringLiteral("list"), QStringLiteral("hex"), QStringLiteral("spec")};
    return int32_t(names.indexOf(name));   // -1: not a type name
}

QString BitsText(float value)
{
    return QStringLiteral("0x%1").arg(FloatBits(value), 8, 16, QLatin1Char('0'));
}

// JSON has no NaN or infinity: those carry only their bit pattern.
QJsonValue Decimal(float value)
{
    return std::isfinite(value) ? QJsonValue(double(value)) : QJsonValue();
}

// Exactly "0x" and eight hex digits: toUInt alone would also take a sign or blanks after the "0x".
std::optional<float> BitsFrom(const QJsonValue& v)
{
    const QString text = v.toString();
    if (text.size() != 10 || !text.startsWith(QLatin1String("0x")))
        return std::nullopt;
    uint32_t bits = 0;
    for (int i = 2; i < 10; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        bits = (bits << 4) | uint32_t(digit);
    }
    return FloatFromBits(bits);
}

bool NonFinite(float value)
{
    return (FloatBits(value) & 0x7F800000u) == 0x7F800000u;
}

// The readable decimal beside a bit pattern: null for NaN and infinity, else a number that is the
// same single. Checked first against the single's range, as a conversion beyond it has no value.
bool DecimalAgrees(float value, const QJsonValue& decimal)
{
    if (NonFinite(value))
        return decimal.isNull();
    if (!decimal.isDouble())
        return false;
    const double d = decimal.toDouble();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()) && float(d) == value;
}

// A decimal as the parameter page shows it: an optional minus, digits, a decimal point or comma
// (the regional one of whoever took the snapshot) with digits, an optional exponent; no blanks.
bool ReadShownDecimal(const QString& text, double* value)
{
    const QString separator = QLocale().decimalPoint();
    QByteArray plain;
    int i = 0;
    const int n = int(text.size());
    const auto digits = [&] {
        const int from = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            plain += text[i++].toLatin1();
        return i - from;
    };
    if (i < n && text[i] == QLatin1Char('-'))
        plain += text[i++].toLatin1();
    if (digits() == 0)
        return false;
    int separatorSize = 0;
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(',')))
        separatorSize = 1;
    else if (i < n && !separator.isEmpty() && QStringView(text).mid(i).startsWith(separator))
        separatorSize = int(separator.size());
    if (separatorSize > 0) {
        i += separatorSize;
        plain += '.';
        if (digits() == 0)
            return false;
    }
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            plain += text[i++].toLatin1();
        const int count = digits();
        if (count == 0 || count > 4)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    *value = plain.toDouble(&ok);
    return ok && std::isfinite(*value);
}

// The text shows the single when it is within the rounding of what the page shows: half a unit of
// the fourth decimal, or of the eighth significant digit for a larger number. A text with fewer
// decimals is held to the same, so "12" never passes for 12.4.
bool ShowsFloat(const QString& text, float value)
{
    double shown = 0.0;
    if (!ReadShownDecimal(text, &shown))
        return false;
    const double v = value;
    const double larger = std::max(std::fabs(v), std::fabs(shown));
    const double significant = larger > 0.0 ? 0.5 * std::pow(10.0, std::floor(std::log10(larger)) - 7) : 0.0;
    return std::fabs(shown - v) <= std::max(significant, 0.5e-4) * 1.001;
}

// Reads fields of one object and remembers the first problem, named in Russian.
class Reader {
public:
    Reader(const QJsonObject& o, const QString& where, QString& problem)
        : o_(o)
        , where_(where)
        , problem_(problem)
    {
    }

    int Int(const char* key, int lo, int hi)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < lo || d > hi) {
            Fail(key, QCoreApplication::translate("SnapshotJson", "ожидается целое число от %1 до %2").arg(lo).arg(hi));
            return lo;
        }
        return int(d);
    }
    QString Text(const char* key)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (!v.isString())
            Fail(key, QCoreApplication::translate("SnapshotJson", "ожидается строка"));
        return v.toString();
    }
    bool Bool(const char* key)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (!v.isBool())
            Fail(key, QCoreApplication::translate("SnapshotJson", "ожидается true или false"));
        return v.toBool();
    }
    float Bits(const char* key)
    {
        const std::optional<float> f = BitsFrom(o_.value(QLatin1String(key)));
        if (!f)
            Fail(key, QCoreApplication::translate("SnapshotJson", "ожидается 32-битный образ числа вида 0x3f800000"));
        return f.value_or(0.0f);
    }
    void Fail(const char* key, const QString& what)
    {
        if (problem_.isEmpty())
            problem_
                = QCoreApplication::translate("SnapshotJson", "%1поле «%2»: %3.").arg(where_, QLatin1String(key), what);
    }

private:
    const QJsonObject& o_;
    QString where_;
    QString& problem_;
};

QJsonObject IdentityToJson(const SnapshotIdentity& id)
{
    return QJsonObject {
        {QStringLiteral("manufacturer"), id.Manufacturer},
        {QStringLiteral("deviceType"), id.DeviceType},
        {QStringLiteral("hartRevision"), id.HartRevision},
        {QStringLiteral("commandRevision"), id.CommandRevision},
        {QStringLiteral("softwareRevision"), id.SoftwareRevision},
        {QStringLiteral("hardwareRevision"), id.HardwareRevision},
        {QStringLiteral("physicalSignaling"), id.PhysicalSignaling},
        {QStringLiteral("serialNumber"), id.SerialNumber},
        {QStringLiteral("longAddress"), id.LongAddress},
        {QStringLiteral("pollingAddress"), id.PollingAddress},
        {QStringLiteral("tag"), id.Tag},
        {QStringLiteral("descriptor"), id.Descriptor},
        {QStringLiteral("message"), id.Message},
        {QStringLiteral("date"), id.Date},
        {QStringLiteral("command0Data"), QString::fromLatin1(id.Command0Data.toHex())},
    };
}

SnapshotIdentity IdentityFromJson(const QJsonObject& o, QString& problem)
{
    Reader r(o, QCoreApplication::translate("SnapshotJson", "Раздел «identity», "), problem);
    SnapshotIdentity id;
    id.Manufacturer = r.Int("manufacturer", 0, 255);
    id.DeviceType = r.Int("deviceType", 0, 255);
    id.HartRevision = r.Int("hartRevision", 0, 255);
    id.CommandRevision = r.Int("commandRevision", 0, 255);
    id.SoftwareRevision = r.Int("softwareRevision", 0, 255);
    id.HardwareRevision = r.Int("hardwareRevision", 0, 255);
    id.PhysicalSignaling = r.Int("physicalSignaling", 0, 255);
    id.SerialNumber = r.Text("serialNumber");
    id.LongAddress = r.Text("longAddress");
    id.PollingAddress = r.Int("pollingAddress", 0, 255);
    id.Tag = r.Text("tag");
    id.Descriptor = r.Text("descriptor");
    id.Message = r.Text("message");
    id.Date = r.Text("date");
    const QString hex = r.Text("command0Data");
    id.Command0Data = QByteArray::fromHex(hex.toLatin1());
    if (hex.size() % 2 || QString::fromLatin1(id.Command0Data.toHex()) != hex.toLower())
        r.Fail("command0Data", QCoreApplication::translate("SnapshotJson", "ожидаются шестнадцатеричные байты"));
    return id;
}
}   // namespace

const char* InconsistentEntryField(const SnapshotEntry& entry, const QJsonValue& decimal)
{
    if (!DecimalAgrees(entry.Value, decimal))
        return "value";
    if (!entry.Valid)
        return entry.ValueText == QLatin1String("-") ? nullptr : "valueText";
    switch (entry.Type) {
    case ptFloat32: {
        if (!NonFinite(entry.Value))
            return ShowsFloat(entry.ValueText, entry.Value) ? nullptr : "valueText";
        // Shown as the word for an error, in whichever language the page had.
        double shown = 0.0;
        return ReadShownDecimal(entry.ValueText, &shown) ? "valueText" : nullptr;
    }
    // The names of a list belong to the catalogue, which the file does not carry.
    case ptList: return nullptr;
    case ptLong:
    case ptHex:
    case ptSpec: {
        Properties p;
        p.Type = entry.Type;
        p.Value = entry.Value;
        p.Valid = true;
        return entry.ValueText.compare(FormatValue(p), Qt::CaseInsensitive) == 0 ? nullptr : "valueText";
    }
    default: return nullptr;
    }
}

QByteArray SnapshotToJson(const Snapshot& s)
{
    QJsonArray entries;
    for (const SnapshotEntry& e : s.Entries) {
        entries.append(QJsonObject {
            {QStringLiteral("code"), int(e.Code)},
            {QStringLiteral("name"), e.Name},
            {QStringLiteral("designation"), e.Designation},
            {QStringLiteral("group"), int(e.Group)},
            {QStringLiteral("type"), TypeName(e.Type)},
            {QStringLiteral("unitCode"), int(e.UnitCode)},
            {QStringLiteral("unitText"), e.UnitText},
            {QStringLiteral("valid"), e.Valid},
            {QStringLiteral("value"), Decimal(e.Value)},
            {QStringLiteral("valueBits"), BitsText(e.Value)},
            {QStringLiteral("valueText"), e.ValueText},
        });
    }
    QJsonObject root {
        {QStringLiteral("schema"), QLatin1String(SchemaName)},
        {QStringLiteral("schemaVersion"), SnapshotSchemaVersion},
        {QStringLiteral("programVersion"), s.ProgramVersion},
        {QStringLiteral("taken"), s.Taken.toOffsetFromUtc(s.Taken.offsetFromUtc()).toString(Qt::ISODateWithMs)},
        {QStringLiteral("catalogueFile"), s.CatalogueFile},
        {QStringLiteral("note"), s.Note},
        {QStringLiteral("identity"), IdentityToJson(s.Identity)},
        {QStringLiteral("parameters"), entries},
    };
    if (s.CalTable) {
        QJsonArray points;
        for (const TCalPoint& p : *s.CalTable)
            points.append(QJsonObject {{QStringLiteral("level"), Decimal(p.Level)},
                {QStringLiteral("levelBits"), BitsText(p.Level)}, {QStringLiteral("code"), int(p.Code)}});
        root.insert(QStringLiteral("calibrationTable"), points);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Snapshot> SnapshotFromJson(const QByteArray& json, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(QCoreApplication::translate("SnapshotJson", "Файл не является документом JSON: %1 (позиция %2).")
                        .arg(parse.errorString())
                        .arg(parse.offset));
    if (!doc.isObject())
        return fail(QCoreApplication::translate(
            "SnapshotJson", "Файл не является снимком конфигурации: ожидается объект JSON."));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("schema")).toString() != QLatin1String(SchemaName))
        return fail(QCoreApplication::translate(
            "SnapshotJson", "Файл не является снимком конфигурации: нет поля «schema» со значением «%1».")
                        .arg(QLatin1String(SchemaName)));
    const QJsonValue version = root.value(QStringLiteral("schemaVersion"));
    if (!version.isDouble() || version.toDouble() != SnapshotSchemaVersion)
        return fail(
            QCoreApplication::translate("SnapshotJson", "Версия формата снимка %1 не поддерживается (ожидается %2).")
                .arg(version.toVariant().toString())
                .arg(SnapshotSchemaVersion));

    QString problem;
    Snapshot s;
    Reader r(root, QString(), problem);
    s.ProgramVersion = r.Text("programVersion");
    const QString taken = r.Text("taken");
    s.Taken = QDateTime::fromString(taken, Qt::ISODateWithMs);
    if (problem.isEmpty() && !s.Taken.isValid())
        r.Fail("taken", QCoreApplication::translate("SnapshotJson", "ожидаются дата и время в форме ISO 8601"));
    s.CatalogueFile = r.Text("catalogueFile");
    s.Note = r.Text("note");
    if (!root.value(QStringLiteral("identity")).isObject())
        r.Fail("identity", QCoreApplication::translate("SnapshotJson", "ожидается объект"));
    else
        s.Identity = IdentityFromJson(root.value(QStringLiteral("identity")).toObject(), problem);
    if (!root.value(QStringLiteral("parameters")).isArray())
        r.Fail("parameters", QCoreApplication::translate("SnapshotJson", "ожидается массив"));
    const QJsonArray entries = root.value(QStringLiteral("parameters")).toArray();
    for (int i = 0; i < entries.size() && problem.isEmpty(); ++i) {
        const QJsonObject o = entries.at(i).toObject();
        Reader er(o, QCoreApplication::translate("SnapshotJson", "Параметр %1, ").arg(i + 1), problem);
        if (!entries.at(i).isObject())
            er.Fail("parameters", QCoreApplication::translate("SnapshotJson", "ожидается объект"));
        SnapshotEntry e;
        e.Code = uint8_t(er.Int("code", 0, 255));
        e.Name = er.Text("name");
        e.Designation = er.Text("designation");
        e.Group = uint8_t(er.Int("group", 0, 255));
        e.Type = TypeFromName(er.Text("type"));
        if (e.Type < 0)
            er.Fail("type", QCoreApplication::translate("SnapshotJson", "неизвестный тип"));
        e.UnitCode = uint8_t(er.Int("unitCode", 0, 255));
        e.UnitText = er.Text("unitText");
        e.Valid = er.Bool("valid");
        e.Value = er.Bits("valueBits");
        e.ValueText = er.Text("valueText");
        if (problem.isEmpty())
            if (const char* field = InconsistentEntryField(e, o.value(QStringLiteral("value"))))
                er.Fail(field,
                    QCoreApplication::translate("SnapshotJson", "не соответствует полю «%1»")
                        .arg(QStringLiteral("valueBits")));
        s.Entries.append(e);
    }
    if (root.contains(QStringLiteral("calibrationTable"))) {
        if (!root.value(QStringLiteral("calibrationTable")).isArray())
            r.Fail("calibrationTable", QCoreApplication::translate("SnapshotJson", "ожидается массив"));
        const QJsonArray points = root.value(QStringLiteral("calibrationTable")).toArray();
        QVector<TCalPoint> table;
        for (int i = 0; i < points.size() && problem.isEmpty(); ++i) {
            const QJsonObject o = points.at(i).toObject();
            Reader pr(o, QCoreApplication::translate("SnapshotJson", "Точка таблицы %1, ").arg(i + 1), problem);
            TCalPoint p;
            p.Level = pr.Bits("levelBits");
            if (problem.isEmpty() && !DecimalAgrees(p.Level, o.value(QStringLiteral("level"))))
                pr.Fail("level",
                    QCoreApplication::translate("SnapshotJson", "не соответствует полю «%1»")
                        .arg(QStringLiteral("levelBits")));
            p.Code = pr.Int("code", INT32_MIN, INT32_MAX);
            table.append(p);
        }
        if (problem.isEmpty() && table.size() > MaxCalPoints)
            r.Fail(
                "calibrationTable", QCoreApplication::translate("SnapshotJson", "больше %1 точек").arg(MaxCalPoints));
        s.CalTable = table;
    }
    if (!problem.isEmpty())
        return fail(QCoreApplication::translate("SnapshotJson", "Файл снимка поврежден. ") + problem);
    return s;
}

bool SaveSnapshot(const QString& path, const Snapshot& snapshot, QString* error)
{
    QString reason;
    SaveStep step = SaveStep::None;
    if (SaveFileChecked(path, SnapshotToJson(snapshot), &reason, &step))
        return true;
    // Whole sentences, so that a translation can order the words its own way.
    const char* sentence = step == SaveStep::Create ? QT_TRANSLATE_NOOP("SnapshotJson", "Не удалось создать файл %1: %2")
        : step == SaveStep::Write                   ? QT_TRANSLATE_NOOP("SnapshotJson", "Не удалось записать файл %1: %2")
                                                    : QT_TRANSLATE_NOOP("SnapshotJson", "Не удалось сохранить файл %1: %2");
    if (error)
        *error = QCoreApplication::translate("SnapshotJson", sentence).arg(path, reason);
    return false;
}

std::optional<Snapshot> LoadSnapshot(const QString& path, QString* error)
{
    const LoadedFile file = GuardedLoad(path);
    if (!file.Ok()) {
        if (error)
            *error = file.Problem();
        return std::nullopt;
    }
    return SnapshotFromJson(file.Bytes, error);
}

#include "snapshot/SnapshotJson.h"

#include "catalogue/FloatBits.h"
#include "catalogue/clProperties.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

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

std::optional<float> BitsFrom(const QJsonValue& v)
{
    const QString text = v.toString();
    if (!text.startsWith(QLatin1String("0x")) || text.size() != 10)
        return std::nullopt;
    bool ok = false;
    const uint32_t bits = text.mid(2).toUInt(&ok, 16);
    return ok ? std::optional<float>(FloatFromBits(bits)) : std::nullopt;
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

// The one checked save of the platform layer takes this over once it is there.
bool SaveSnapshot(const QString& path, const Snapshot& snapshot, QString* error)
{
    const QByteArray bytes = SnapshotToJson(snapshot);
    QSaveFile file(path);
    // Whole sentences, so that a translation can order the words its own way.
    auto fail = [&](const char* sentence) {
        if (error)
            *error = QCoreApplication::translate("SnapshotJson", sentence).arg(path, file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(QT_TRANSLATE_NOOP("SnapshotJson", "Не удалось создать файл %1: %2"));
    if (file.write(bytes) != bytes.size())
        return fail(QT_TRANSLATE_NOOP("SnapshotJson", "Не удалось записать файл %1: %2"));
    if (!file.commit())
        return fail(QT_TRANSLATE_NOOP("SnapshotJson", "Не удалось сохранить файл %1: %2"));
    return true;
}

std::optional<Snapshot> LoadSnapshot(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("SnapshotJson", "Не удалось открыть файл %1: %2")
                         .arg(path, file.errorString());
        return std::nullopt;
    }
    return SnapshotFromJson(file.readAll(), error);
}

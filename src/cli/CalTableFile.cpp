#include "cli/CalTableFile.h"

#include "cli/CliOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <charconv>
#include <cmath>

namespace hart::cli {

namespace {

const char* const CsvHeader = "level,code";

QString LineError(int line, const QString& what) { return QStringLiteral("Строка %1: %2.").arg(line).arg(what); }

// Increasing levels and codes, 2 to 51 points.
bool CheckPoints(const QVector<TCalPoint>& points, QString* error)
{
    if (points.size() < 2 || points.size() > MaxCalPoints) {
        *error = QStringLiteral("Точек в таблице: %1; нужно от 2 до %2.").arg(points.size()).arg(MaxCalPoints);
        return false;
    }
    for (int i = 1; i < points.size(); ++i) {
        if (!(points[i].Level > points[i - 1].Level) || !(points[i].Code > points[i - 1].Code)) {
            *error = QStringLiteral("Точка %1: уровень и код должны быть больше, чем у предыдущей.").arg(i + 1);
            return false;
        }
    }
    return true;
}

std::optional<CalTableFile> ParseCsv(const QByteArray& text, QString* error)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        *error = QStringLiteral("Файл пуст.");
        return std::nullopt;
    }
    QByteArray header = lines.first();
    if (header.startsWith("\xEF\xBB\xBF"))
        header.remove(0, 3);
    if (header.toLower().replace(';', ',') != CsvHeader) {
        *error = LineError(1, QStringLiteral("ожидается заголовок «%1»").arg(QLatin1String(CsvHeader)));
        return std::nullopt;
    }
    CalTableFile table;
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(lines[i].contains(';') ? ';' : ',');
        if (fields.size() != 2) {
            *error = LineError(i + 1, QStringLiteral("ожидаются два поля: уровень и код"));
            return std::nullopt;
        }
        const QByteArray levelText = fields[0].trimmed();
        float level = 0.0f;
        const char* end = levelText.constData() + levelText.size();
        const auto parsed = std::from_chars(levelText.constData(), end, level);
        if (levelText.isEmpty() || parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(level)) {
            *error = LineError(i + 1, QStringLiteral("уровень «%1» не является числом с десятичной точкой")
                                          .arg(QString::fromUtf8(levelText)));
            return std::nullopt;
        }
        bool ok = false;
        const int code = fields[1].trimmed().toInt(&ok);
        if (!ok) {
            *error = LineError(i + 1, QStringLiteral("код «%1» не является целым числом").arg(QString::fromUtf8(fields[1].trimmed())));
            return std::nullopt;
        }
        table.Points.append({level, int32_t(code)});
    }
    return table;
}

std::optional<CalTableFile> ParseJson(const QByteArray& text, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("Файл не является таблицей в формате JSON: %1.").arg(parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    CalTableFile table;
    table.DeviceType = object.value(QLatin1String("device_type")).toInt(-1);
    table.SoftwareRevision = object.value(QLatin1String("software_revision")).toInt(-1);
    table.LongAddress = object.value(QLatin1String("long_address")).toString();
    const QJsonArray points = object.value(QLatin1String("points")).toArray();
    for (int i = 0; i < points.size(); ++i) {
        const QJsonObject point = points[i].toObject();
        const QJsonValue level = point.value(QLatin1String("level"));
        const QJsonValue code = point.value(QLatin1String("code"));
        const double codeValue = code.toDouble(NAN);
        if (!level.isDouble() || !std::isfinite(level.toDouble()) || !code.isDouble() || codeValue != std::floor(codeValue)
            || std::fabs(codeValue) > 2147483647.0) {
            *error = QStringLiteral("Точка %1: нужны числа level и code (целое).").arg(i + 1);
            return std::nullopt;
        }
        table.Points.append({float(level.toDouble()), int32_t(codeValue)});
    }
    return table;
}

} // namespace

QByteArray CalTableCsv(const QVector<TCalPoint>& points)
{
    QByteArray out = QByteArray(CsvHeader) + '\n';
    for (const TCalPoint& point : points) {
        QByteArray level = RawText(point.Level).toLatin1();
        if (!level.contains('.') && !level.contains('e'))
            level += ".0";   // a decimal point whatever the value, so no reader takes it for a code
        out += level + ',' + QByteArray::number(point.Code) + '\n';
    }
    return out;
}

QByteArray CalTableJson(const CalTableFile& table)
{
    QJsonArray points;
    for (const TCalPoint& point : table.Points)
        points.append(QJsonObject{{QStringLiteral("level"), RawJson(point.Level)}, {QStringLiteral("code"), point.Code}});
    QJsonObject object{{QStringLiteral("device_type"), table.DeviceType},
                       {QStringLiteral("software_revision"), table.SoftwareRevision},
                       {QStringLiteral("long_address"), table.LongAddress},
                       {QStringLiteral("points"), points}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<CalTableFile> ParseCalTable(const QByteArray& text, QString* error)
{
    const QByteArray trimmed = text.trimmed();
    std::optional<CalTableFile> table = trimmed.startsWith('{') ? ParseJson(trimmed, error) : ParseCsv(text, error);
    if (table && !CheckPoints(table->Points, error))
        return std::nullopt;
    return table;
}

} // namespace hart::cli

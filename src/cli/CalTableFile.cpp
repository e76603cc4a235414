#include "cli/CalTableFile.h"

#include "cli/CliOutput.h"
#include "snapshot/CalTableCsv.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <charconv>
#include <cmath>
#include <limits>

namespace hart::cli {

namespace {

// Increasing levels and codes, 2 to 51 points: what the CSV reader checks, for JSON files too.
bool CheckPoints(const QVector<TCalPoint>& points, QString* error)
{
    if (points.size() < 2 || points.size() > MaxCalPoints) {
        *error = QCoreApplication::translate("hartcli", "Точек в таблице: %1; нужно от 2 до %2.")
                     .arg(points.size())
                     .arg(MaxCalPoints);
        return false;
    }
    for (int i = 1; i < points.size(); ++i) {
        if (!(points[i].Level > points[i - 1].Level) || !(points[i].Code > points[i - 1].Code)) {
            *error = QCoreApplication::translate(
                "hartcli", "Точка %1: уровень и код должны быть больше, чем у предыдущей.")
                         .arg(i + 1);
            return false;
        }
    }
    return true;
}

std::optional<CalTableFile> ParseJson(const QByteArray& text, QString* error)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QCoreApplication::translate("hartcli", "Файл не является таблицей в формате JSON: %1.")
                     .arg(parseError.errorString());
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
        // A level beyond the single's range would become infinity in the gauge.
        if (!level.isDouble() || !std::isfinite(level.toDouble())
            || std::fabs(level.toDouble()) > double(std::numeric_limits<float>::max()) || !code.isDouble()
            || codeValue != std::floor(codeValue) || std::fabs(codeValue) > 2147483647.0) {
            *error = QCoreApplication::translate("hartcli", "Точка %1: нужны числа level и code (целое).").arg(i + 1);
            return std::nullopt;
        }
        table.Points.append({float(level.toDouble()), int32_t(codeValue)});
    }
    return table;
}

}   // namespace

QByteArray CalTableCsv(const QVector<TCalPoint>& points)
{
    return CalTableToCsv(points);
}

QByteArray CalTableJson(const CalTableFile& table)
{
    QJsonArray points;
    for (const TCalPoint& point : table.Points)
        points.append(
            QJsonObject {{QStringLiteral("level"), RawJson(point.Level)}, {QStringLiteral("code"), point.Code}});
    QJsonObject object {{QStringLiteral("device_type"), table.DeviceType},
        {QStringLiteral("software_revision"), table.SoftwareRevision},
        {QStringLiteral("long_address"), table.LongAddress}, {QStringLiteral("points"), points}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<CalTableFile> ParseCalTable(const QByteArray& text, QString* error)
{
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith('{')) {
        const std::optional<QVector<TCalPoint>> points = CalTableFromCsv(text, error);
        if (!points)
            return std::nullopt;
        CalTableFile table;
        table.Points = *points;
        return table;
    }
    std::optional<CalTableFile> table = ParseJson(trimmed, error);
    if (table && !CheckPoints(table->Points, error))
        return std::nullopt;
    return table;
}

}   // namespace hart::cli

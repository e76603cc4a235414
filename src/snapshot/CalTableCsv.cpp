#include "snapshot/CalTableCsv.h"

#include "platform/CheckedSave.h"
#include "platform/GuardedLoad.h"

#include <QCoreApplication>
#include <QList>
#include <charconv>
#include <cmath>

namespace {
const char* const Header = "level,code";

// The shortest fixed-point text that reads back to the same single, always with a decimal point.
QByteArray LevelText(float level)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, level, std::chars_format::fixed);
    QByteArray text(buf, int(r.ptr - buf));
    if (!text.contains('.'))
        text += ".0";
    return text;
}

QString LineError(int line, const QString& what)
{
    return QCoreApplication::translate("CalTableCsv", "Строка %1: %2.").arg(line).arg(what);
}
}   // namespace

QByteArray CalTableToCsv(const QVector<TCalPoint>& points)
{
    QByteArray out = QByteArray(Header) + '\n';
    for (const TCalPoint& p : points)
        out += LevelText(p.Level) + ',' + QByteArray::number(p.Code) + '\n';
    return out;
}

std::optional<QVector<TCalPoint>> CalTableFromCsv(const QByteArray& csv, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    QList<QByteArray> lines = csv.split('\n');
    for (QByteArray& l : lines)
        l = l.trimmed();   // also drops the CR of a file written on Windows
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return fail(QCoreApplication::translate("CalTableCsv", "Файл пуст."));
    QByteArray header = lines.first();
    if (header.startsWith("\xEF\xBB\xBF"))
        header.remove(0, 3);
    if (header.toLower().replace(';', ',') != Header)
        return fail(LineError(
            1, QCoreApplication::translate("CalTableCsv", "ожидается заголовок «%1»").arg(QLatin1String(Header))));

    QVector<TCalPoint> points;
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QByteArray& line = lines.at(i);
        const QList<QByteArray> fields = line.split(line.contains(';') ? ';' : ',');
        if (fields.size() != 2)
            return fail(
                LineError(lineNo, QCoreApplication::translate("CalTableCsv", "ожидаются два поля: уровень и код")));
        const QByteArray levelText = fields[0].trimmed();
        const QByteArray codeText = fields[1].trimmed();
        // Read straight into a single: through a double, a rounding twice could miss the written bits.
        float level = 0.0f;
        const char* end = levelText.constData() + levelText.size();
        const auto parsed = std::from_chars(levelText.constData(), end, level);
        if (levelText.isEmpty() || parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(level)
            || std::fabs(level) > 3.4e38f)
            return fail(LineError(lineNo,
                QCoreApplication::translate("CalTableCsv", "уровень «%1» не является числом с десятичной точкой")
                    .arg(QString::fromUtf8(levelText))));
        bool ok = false;
        const int code = codeText.toInt(&ok);
        if (!ok)
            return fail(LineError(lineNo,
                QCoreApplication::translate("CalTableCsv", "код «%1» не является целым числом")
                    .arg(QString::fromUtf8(codeText))));
        const TCalPoint point {level, int32_t(code)};
        if (!points.isEmpty() && !(point.Level > points.last().Level))
            return fail(LineError(lineNo, QCoreApplication::translate("CalTableCsv", "уровень не больше предыдущего")));
        if (!points.isEmpty() && !(point.Code > points.last().Code))
            return fail(LineError(lineNo, QCoreApplication::translate("CalTableCsv", "код не больше предыдущего")));
        if (points.size() == MaxCalPoints)
            return fail(LineError(lineNo,
                QCoreApplication::translate("CalTableCsv", "в таблице может быть не больше %1 точки")
                    .arg(MaxCalPoints)));
        points.append(point);
    }
    if (points.size() < 2)
        return fail(QCoreApplication::translate("CalTableCsv", "Точек в таблице: %1; нужно от 2 до %2.")
                        .arg(points.size())
                        .arg(MaxCalPoints));
    return points;
}

bool SaveCalTableCsv(const QString& path, const QVector<TCalPoint>& points, QString* error)
{
    QString reason;
    if (SaveFileChecked(path, CalTableToCsv(points), &reason))
        return true;
    if (error)
        *error = QCoreApplication::translate("CalTableCsv", "Не удалось записать файл %1: %2").arg(path, reason);
    return false;
}

std::optional<QVector<TCalPoint>> LoadCalTableCsv(const QString& path, QString* error)
{
    const LoadedFile file = GuardedLoad(path);
    if (!file.Ok()) {
        if (error)
            *error = file.Problem();
        return std::nullopt;
    }
    return CalTableFromCsv(file.Bytes, error);
}

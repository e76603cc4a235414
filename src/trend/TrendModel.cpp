#include "trend/TrendModel.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A field quoted only when it needs to be: names may hold commas or quotes.
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Device values are singles: the fewest digits that give the same single back, else the double's.
QString DecimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const QLocale c = QLocale::c();
    const float single = float(value);
    if (double(single) == value) {
        for (int digits = 1; digits <= 9; ++digits) {
            const QString text = c.toString(value, 'g', digits);
            if (float(c.toDouble(text)) == single)
                return text;
        }
    }
    return c.toString(value, 'g', QLocale::FloatingPointShortest);
}

qint64 LongestWindowMs()
{
    const QList<int> choices = TrendModel::WindowChoices();
    return qint64(*std::max_element(choices.begin(), choices.end())) * 60000;
}

}   // namespace

TrendModel::TrendModel(int capacity)
    : capacity_(std::max(capacity, 8))
{
}

void TrendModel::SetWindowMinutes(int minutes)
{
    if (WindowChoices().contains(minutes))
        windowMinutes_ = minutes;
}

void TrendModel::AddRead(const QDateTime& when, const QVector<TrendReading>& readings)
{
    const qint64 now = when.toMSecsSinceEpoch();
    lastMsecs_ = now;
    recentReads_.append(now);
    while (!recentReads_.isEmpty() && recentReads_.first() < now - RateSpanMs)
        recentReads_.removeFirst();

    for (const TrendReading& reading : readings) {
        if (reading.Slot < 0 || reading.Slot >= TrendSlots)
            continue;
        TrendSeries& series = series_[reading.Slot];
        if (!series.Active || series.Code != reading.Code || series.Name != reading.Name) {
            series.Active = true;
            series.Code = reading.Code;
            series.Name = reading.Name;
            series.Points.clear();
            ++series.Generation;
        }
        series.Unit = reading.Unit;
        series.Points.append({now, double(reading.Value)});
        if (series.Points.size() >= capacity_)
            Thin(series.Points);
    }
    const qint64 oldest = now - LongestWindowMs();
    for (TrendSeries& series : series_) {
        auto keep = std::find_if(
            series.Points.begin(), series.Points.end(), [oldest](const TrendPoint& p) { return p.Msecs >= oldest; });
        series.Points.erase(series.Points.begin(), keep);
    }
}

// The older half keeps every second point: the recent past stays sharp, the far past coarse.
void TrendModel::Thin(QVector<TrendPoint>& points) const
{
    const int half = points.size() / 2;
    QVector<TrendPoint> thinned;
    thinned.reserve(capacity_);
    for (int i = 0; i < half; i += 2)
        thinned.append(points.at(i));
    for (int i = half; i < points.size(); ++i)
        thinned.append(points.at(i));
    points = std::move(thinned);
}

void TrendModel::Clear()
{
    for (TrendSeries& series : series_) {
        series.Points.clear();
        series.Active = false;
        ++series.Generation;
    }
    recentReads_.clear();
    lastMsecs_ = 0;
}

double TrendModel::ReadsPerSecond() const
{
    if (recentReads_.size() < 2)
        return 0.0;
    const qint64 span = recentReads_.last() - recentReads_.first();
    return span > 0 ? double(recentReads_.size() - 1) * 1000.0 / double(span) : 0.0;
}

QVector<double> TrendModel::ValuesAt(qint64 msecs) const
{
    QVector<double> values(TrendSlots, std::numeric_limits<double>::quiet_NaN());
    for (int slot = 0; slot < TrendSlots; ++slot) {
        const QVector<TrendPoint>& points = series_[slot].Points;
        if (points.isEmpty())
            continue;
        auto after = std::lower_bound(
            points.begin(), points.end(), msecs, [](const TrendPoint& p, qint64 t) { return p.Msecs < t; });
        if (after == points.end())
            --after;
        else if (after != points.begin() && msecs - (after - 1)->Msecs <= after->Msecs - msecs)
            --after;
        values[slot] = after->Value;
    }
    return values;
}

QString TrendModel::CsvHeader()
{
    return QStringLiteral("time,code,name,value,unit");
}

QString TrendModel::CsvLine(const QDateTime& when, uint8_t code, const QString& name, double value, const QString& unit)
{
    // A decimal point whatever the user's locale, and the time with its offset: the file is for
    // other programs, perhaps in another time zone.
    const QString number = DecimalText(value);
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODateWithMs) + QLatin1Char(',')
        + QString::number(code) + QLatin1Char(',') + CsvField(name) + QLatin1Char(',') + number + QLatin1Char(',')
        + CsvField(unit);
}

QStringList TrendModel::CsvLines() const
{
    struct Row {
        qint64 msecs;
        int slot;
        double value;
    };
    QVector<Row> rows;
    for (int slot = 0; slot < TrendSlots; ++slot)
        for (const TrendPoint& p : series_[slot].Points)
            rows.append({p.Msecs, slot, p.Value});
    std::stable_sort(rows.begin(), rows.end(),
        [](const Row& a, const Row& b) { return a.msecs != b.msecs ? a.msecs < b.msecs : a.slot < b.slot; });
    QStringList lines {CsvHeader()};
    for (const Row& row : rows) {
        const TrendSeries& s = series_[row.slot];
        lines << CsvLine(QDateTime::fromMSecsSinceEpoch(row.msecs), s.Code, s.Name, row.value, s.Unit);
    }
    return lines;
}

#pragma once
// What the trend chart shows: per readout slot, the series of values read since its variable was
// selected. Memory stays bounded: each series is a ring of at most Capacity points, whose older
// half is thinned to every second point when it fills, and nothing older than the longest window.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <cstdint>

constexpr int TrendSlots = 4;

// One variable's value from one read.
struct TrendReading {
    int Slot = 0;   // 0..3, the selector cb1..cb4
    uint8_t Code = 0;   // device-variable code
    QString Name;
    QString Unit;
    float Value = 0.0f;
};

struct TrendPoint {
    qint64 Msecs = 0;   // milliseconds since the epoch
    double Value = 0.0;
};

struct TrendSeries {
    bool Active = false;   // a variable has been read into this slot
    uint8_t Code = 0;
    QString Name;
    QString Unit;
    int Generation = 0;   // grows each time the slot starts a new series
    QVector<TrendPoint> Points;   // oldest first
};

class TrendModel {
public:
    static constexpr int DefaultCapacity = 2048;
    static constexpr int RateSpanMs = 10000;   // the reads counted for the rate

    explicit TrendModel(int capacity = DefaultCapacity);

    // The time windows offered, in minutes; the longest bounds what is kept.
    static QList<int> WindowChoices() { return {1, 5, 15, 60}; }
    void SetWindowMinutes(int minutes);
    int WindowMinutes() const { return windowMinutes_; }

    // One read of the readout; a slot whose variable differs from its series' starts a new series.
    void AddRead(const QDateTime& when, const QVector<TrendReading>& readings);
    void Clear();

    const TrendSeries& Series(int slot) const { return series_[slot]; }
    int Capacity() const { return capacity_; }

    // The shown span: the window's length, ending at the last read.
    qint64 LastMsecs() const { return lastMsecs_; }
    qint64 WindowStartMsecs() const { return lastMsecs_ - qint64(windowMinutes_) * 60000; }

    // Reads a second over the last RateSpanMs; 0 until two reads have been seen.
    double ReadsPerSecond() const;

    // The value of each slot's series nearest to a time, NaN for an empty slot.
    QVector<double> ValuesAt(qint64 msecs) const;

    // Machine CSV: ISO-8601 time with milliseconds, code, name, value with a decimal point, unit.
    static QString CsvHeader();
    static QString CsvLine(const QDateTime& when, uint8_t code, const QString& name, double value, const QString& unit);
    // What the chart holds, one line per point, in time order.
    QStringList CsvLines() const;

private:
    void Thin(QVector<TrendPoint>& points) const;

    int capacity_;
    int windowMinutes_ = 5;
    qint64 lastMsecs_ = 0;
    TrendSeries series_[TrendSlots];
    QVector<qint64> recentReads_;
};

// The trend's model and recorder, and the calibration curve's marks, without a widget.
#include "trend/CalCurve.h"
#include "trend/TrendModel.h"
#include "trend/TrendRecorder.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>

namespace {

const QDateTime Start = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0), Qt::UTC);

TrendReading Level(float value, int slot = 0)
{
    return {slot, 0, QStringLiteral("Уровень"), QStringLiteral("м"), value};
}
TrendReading Current(float value, int slot = 1)
{
    return {slot, 1, QStringLiteral("Ток"), QStringLiteral("мА"), value};
}

// `count` reads, `stepMs` apart, the level counting up from 0.
void Feed(TrendModel& model, int count, int stepMs, int first = 0)
{
    for (int i = first; i < first + count; ++i)
        model.AddRead(Start.addMSecs(qint64(i) * stepMs), {Level(float(i)), Current(4.0f + float(i) / 100)});
}

}   // namespace

class TestTrendModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void seriesPerSlot()
    {
        TrendModel model;
        Feed(model, 3, 500);
        QCOMPARE(model.Series(0).Points.size(), 3);
        QCOMPARE(model.Series(0).Name, QStringLiteral("Уровень"));
        QCOMPARE(model.Series(1).Unit, QStringLiteral("мА"));
        QCOMPARE(model.Series(1).Points.last().Value, double(4.02f));
        QVERIFY(!model.Series(2).Active);
        QCOMPARE(model.LastMsecs(), Start.addMSecs(1000).toMSecsSinceEpoch());
    }

    // A full ring thins its older half; the recent half stays whole, and the size stays bounded.
    void ringThinsOlderPoints()
    {
        const int capacity = 16;
        TrendModel model(capacity);
        Feed(model, 200, 500);
        const QVector<TrendPoint>& points = model.Series(0).Points;
        QVERIFY(points.size() < capacity);
        QVERIFY(points.size() >= capacity / 2);
        QCOMPARE(points.last().Value, 199.0);
        for (int i = 1; i < points.size(); ++i)
            QVERIFY(points.at(i).Msecs > points.at(i - 1).Msecs);
        // Older gaps wider than the newest one: the far past is coarser.
        const qint64 newest = points.at(points.size() - 1).Msecs - points.at(points.size() - 2).Msecs;
        const qint64 oldest = points.at(1).Msecs - points.at(0).Msecs;
        QCOMPARE(newest, qint64(500));
        QVERIFY(oldest > newest);
    }

    void nothingOlderThanTheLongestWindow()
    {
        TrendModel model(100000);
        Feed(model, 70, 60000);   // one read a minute for 70 minutes
        const QVector<TrendPoint>& points = model.Series(0).Points;
        QCOMPARE(points.first().Msecs, model.LastMsecs() - 60 * 60000);
        QCOMPARE(points.size(), 61);
    }

    void window_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("expected");
        QTest::newRow("1 min") << 1 << 1;
        QTest::newRow("60 min") << 60 << 60;
        QTest::newRow("not offered keeps 5") << 7 << 5;
    }
    void window()
    {
        QFETCH(int, minutes);
        QFETCH(int, expected);
        TrendModel model;
        Feed(model, 2, 1000);
        model.SetWindowMinutes(minutes);
        QCOMPARE(model.WindowMinutes(), expected);
        QCOMPARE(model.LastMsecs() - model.WindowStartMsecs(), qint64(expected) * 60000);
    }

    // Another variable in a slot starts that slot's series over; the other slots go on.
    void selectorChangeRestartsTheSlot()
    {
        TrendModel model;
        Feed(model, 5, 500);
        const int generation = model.Series(1).Generation;
        const TrendReading temperature {1, 3, QStringLiteral("Температура"), QStringLiteral("°C"), 21.5f};
        model.AddRead(Start.addSecs(10), {Level(7.0f), temperature});
        QCOMPARE(model.Series(1).Points.size(), 1);
        QCOMPARE(model.Series(1).Name, QStringLiteral("Температура"));
        QCOMPARE(model.Series(1).Generation, generation + 1);
        QCOMPARE(model.Series(0).Points.size(), 6);
        // The same variable again is no change.
        model.AddRead(Start.addSecs(11), {Level(8.0f), temperature});
        QCOMPARE(model.Series(1).Points.size(), 2);
        QCOMPARE(model.Series(1).Generation, generation + 1);
    }

    void readsPerSecond()
    {
        TrendModel model;
        QCOMPARE(model.ReadsPerSecond(), 0.0);
        Feed(model, 1, 570);
        QCOMPARE(model.ReadsPerSecond(), 0.0);
        Feed(model, 40, 570, 1);   // 570 ms a read: 1,75 a second, counted over the last 10 s only
        QVERIFY(std::abs(model.ReadsPerSecond() - 1000.0 / 570) < 0.01);
    }

    void valuesAtNearestPoint()
    {
        TrendModel model;
        Feed(model, 3, 1000);
        const qint64 t0 = Start.toMSecsSinceEpoch();
        QCOMPARE(model.ValuesAt(t0 + 400).at(0), 0.0);
        QCOMPARE(model.ValuesAt(t0 + 600).at(0), 1.0);
        QCOMPARE(model.ValuesAt(t0 + 99999).at(0), 2.0);
        QCOMPARE(model.ValuesAt(t0 - 99999).at(0), 0.0);
        QVERIFY(std::isnan(model.ValuesAt(t0).at(3)));
    }

    void csvLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decimal point under a comma locale")
            << QStringLiteral("Уровень") << 2.5 << QStringLiteral("2026-03-14T10:00:00.250Z,0,Уровень,2.5,м");
        QTest::newRow("name with a comma is quoted") << QStringLiteral(
            "Ток, петля") << -0.125 << QStringLiteral("2026-03-14T10:00:00.250Z,0,\"Ток, петля\",-0.125,м");
        QTest::newRow("quote doubled") << QStringLiteral("Т \"1\"") << 1e-7
                                       << QStringLiteral("2026-03-14T10:00:00.250Z,0,\"Т \"\"1\"\"\",1e-07,м");
        QTest::newRow("NaN from the device")
            << QStringLiteral("Уровень") << double(NAN) << QStringLiteral("2026-03-14T10:00:00.250Z,0,Уровень,nan,м");
    }
    void csvLine()
    {
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(TrendModel::CsvLine(Start.addMSecs(250), 0, name, value, QStringLiteral("м")), expected);
    }

    void csvLinesInTimeOrder()
    {
        TrendModel model;
        Feed(model, 2, 500);
        const QStringList lines = model.CsvLines();
        QCOMPARE(lines,
            (QStringList {TrendModel::CsvHeader(), QStringLiteral("2026-03-14T10:00:00.000Z,0,Уровень,0,м"),
                QStringLiteral("2026-03-14T10:00:00.000Z,1,Ток,4,мА"),
                QStringLiteral("2026-03-14T10:00:00.500Z,0,Уровень,1,м"),
                QStringLiteral("2026-03-14T10:00:00.500Z,1,Ток,4.01,мА")}));
    }

    // Each line is on disk once written: what a crash would leave.
    void recorderFlushesEachLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trend.csv"));
        TrendRecorder recorder;
        QVERIFY2(recorder.Open(path), qPrintable(recorder.ErrorText()));
        QVERIFY(recorder.Write(Start, {Level(1.5f)}));
        QFile reader(path);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(reader.readAll()),
            TrendModel::CsvHeader() + QStringLiteral("\n2026-03-14T10:00:00.000Z,0,Уровень,1.5,м\n"));
        QVERIFY(recorder.Write(Start.addMSecs(1), {Level(2.0f), Current(4.0f)}));
        QCOMPARE(reader.readAll().count('\n'), 2);
        recorder.Close();
        QVERIFY(!recorder.Write(Start, {Level(1.0f)}));
    }

    void recorderRefusesAnUnwritablePath()
    {
        TrendRecorder recorder;
        QVERIFY(!recorder.Open(QStringLiteral("/nonexistent-folder/trend.csv")));
        QVERIFY(!recorder.ErrorText().isEmpty());
        QVERIFY(!recorder.IsOpen());
    }

    void curveMarks_data()
    {
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("badRows");
        QTest::addColumn<int>("drawn");
        QTest::newRow("rising") << QStringList {"0,0000", "1,0000", "2,5000"} << QStringList {"100", "200", "350"}
                                << QList<int> {} << 3;
        QTest::newRow("level falls") << QStringList {"0,0000", "2,0000", "1,0000", "3,0000"}
                                     << QStringList {"100", "200", "300", "400"} << QList<int> {3} << 4;
        QTest::newRow("code falls") << QStringList {"0,0000", "1,0000", "2,0000"} << QStringList {"100", "90", "300"}
                                    << QList<int> {2} << 3;
        QTest::newRow("equal code") << QStringList {"0,0000", "1,0000"} << QStringList {"100", "100"} << QList<int> {2}
                                    << 2;
        QTest::newRow("equal level") << QStringList {"1,0000", "1,0000"} << QStringList {"100", "200"} << QList<int> {2}
                                     << 2;
        // Codes not measured yet (0) and texts that do not convert are not points.
        QTest::newRow("gaps skipped") << QStringList {"0,0000", "1,0000", "x", "3,0000"}
                                      << QStringList {"100", "0", "300", "250"} << QList<int> {} << 2;
        QTest::newRow("falling levels of a reversed run")
            << QStringList {"5,0000", "2,5000", "0,0000"} << QStringList {"100", "200", "300"} << QList<int> {2, 3}
            << 3;
        QTest::newRow("empty") << QStringList {} << QStringList {} << QList<int> {} << 0;
    }
    void curveMarks()
    {
        QFETCH(QStringList, levels);
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, badRows);
        QFETCH(int, drawn);
        QVector<QPair<QString, QString>> rows;
        for (int i = 0; i < levels.size(); ++i)
            rows.append({levels.at(i), codes.at(i)});
        const CalCurve curve = CalCurveFromRows(rows);
        QCOMPARE(curve.BadRows, badRows);
        QCOMPARE(curve.Points.size(), drawn);
        for (const CalCurvePoint& p : curve.Points)
            QCOMPARE(p.Bad, badRows.contains(p.Row));
    }

    void levelAtCode()
    {
        const CalCurve curve = CalCurveFromRows({{"0,0000", "100"}, {"1,0000", "200"}, {"0,5000", "300"}});
        QCOMPARE(curve.LevelAtCode(150).value_or(-1), 0.5);
        QCOMPARE(curve.LevelAtCode(100).value_or(-1), 0.0);
        QCOMPARE(curve.LevelAtCode(200).value_or(-1), 1.0);
        // Beyond the table, and across the point that does not rise: no level.
        QVERIFY(!curve.LevelAtCode(99));
        QVERIFY(!curve.LevelAtCode(250));
        QCOMPARE(CalCurveRowList({3, 5}), QStringLiteral("3, 5"));
    }
};

QTEST_GUILESS_MAIN(TestTrendModel)
#include "test_trend_model.moc"

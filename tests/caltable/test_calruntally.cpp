// The calibration run's tally: how the worker's events decide the end its summary names, and the
// points taken in the run.
#include "caltable/CalRunTally.h"

#include <QtTest>

namespace {
// A step of a run in a data row: an event of the worker, or a cycle that read the timer code.
constexpr int CodeRead = -1;
}   // namespace

class TestCalRunTally : public QObject {
    Q_OBJECT
private slots:
    void endFollowsTheEvents_data()
    {
        using hart::EventType;
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("end");
        const auto e = [](EventType type) { return int(type); };
        QTest::newRow("stopped") << QList<int> {CodeRead} << int(CalRunEnd::Stopped);
        QTest::newRow("silent at the stop")
            << QList<int> {CodeRead, e(EventType::NoReply)} << int(CalRunEnd::DeviceSilent);
        QTest::newRow("silent, then answering")
            << QList<int> {e(EventType::NoReply), CodeRead} << int(CalRunEnd::Stopped);
        QTest::newRow("silent, then the minima saved")
            << QList<int> {e(EventType::NoReply), e(EventType::MinimaSaved)} << int(CalRunEnd::Stopped);
        QTest::newRow("no burst frame") << QList<int> {e(EventType::BurstSilent)} << int(CalRunEnd::DeviceSilent);
        // A refusal is an answer: the device is there.
        QTest::newRow("refused") << QList<int> {e(EventType::Refused)} << int(CalRunEnd::Stopped);
        QTest::newRow("port failed after a silence")
            << QList<int> {e(EventType::NoReply), e(EventType::SendFailed)} << int(CalRunEnd::LineFailed);
        QTest::newRow("port failed, then a code")
            << QList<int> {e(EventType::SendFailed), CodeRead} << int(CalRunEnd::LineFailed);
        QTest::newRow("exception") << QList<int> {CodeRead, e(EventType::Exception)} << int(CalRunEnd::Failed);
    }
    void endFollowsTheEvents()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, end);
        CalRunTally tally;
        // A run before leaves nothing behind.
        hart::ExchangeEvent earlier;
        earlier.Type = hart::EventType::SendFailed;
        tally.Start(3);
        tally.Note(earlier);
        tally.Start(3);
        CalRunWatch watch(tally);
        RefreshHint codeHint;
        codeHint.TimerCode = true;
        for (int step : steps) {
            if (step == CodeRead) {
                watch.Refresh(codeHint);
                continue;
            }
            hart::ExchangeEvent event;
            event.Type = hart::EventType(step);
            watch.OperationEvent(event, 0, QString());
        }
        QCOMPARE(int(tally.End()), end);
    }

    void takenRowsOfThisRun()
    {
        CalRunTally tally;
        tally.Take(1);   // no run: nothing counted
        tally.Start(3);
        QCOMPARE(tally.TakenCount(), 0);
        for (int row : {1, 1, 3, 0, 4})
            tally.Take(row);
        QCOMPARE(tally.TakenCount(), 2);
        tally.Resize(2);   // the last point deleted
        QCOMPARE(tally.Points(), 2);
        QCOMPARE(tally.TakenCount(), 1);
        tally.ClearTaken();
        QCOMPARE(tally.TakenCount(), 0);
        tally.Finish();
        QVERIFY(!tally.Active());
        // An ended run hears nothing more.
        CalRunWatch watch(tally);
        hart::ExchangeEvent failure;
        failure.Type = hart::EventType::SendFailed;
        watch.OperationEvent(failure, 1, QString());
        tally.Start(2);
        QCOMPARE(int(tally.End()), int(CalRunEnd::Stopped));
    }
};

QTEST_MAIN(TestCalRunTally)
#include "test_calruntally.moc"

// The frame recorder fed by the real transaction and receive path over a pseudo-terminal,
// with a scripted device that answers wrongly before it answers right.
#include "../worker/RecordingView.h"
#include "../worker/Responder.h"
#include "ScriptedThread.h"

#include "link/FrameDescription.h"
#include "link/FrameRecorder.h"
#include "link/TComPort.h"
#include "link/TraceFile.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QtTest>

namespace {
using Kind = TraceEvent::Kind;

TraceEvent Answer(double turnaroundMs)
{
    TraceEvent e;
    e.What = Kind::Reply;
    e.TurnaroundMs = turnaroundMs;
    return e;
}
}   // namespace

class TestTraceHooks : public QObject {
    Q_OBJECT
private slots:
    void retriesAndDroppedFramesAreRecorded();
    void nothingIsRecordedWhileNobodyListens();
    void traceFileWrittenAtTheEnd();
    void statistics_data();
    void statistics();
};

void TestTraceHooks::retriesAndDroppedFramesAreRecorded()
{
    hart::timing::Values quick;
    quick.RequestPauseMs = 2;
    quick.ReplyWaitMs = 300;
    hart::timing::OverrideForTests(quick);
    FrameRecorder& recorder = FrameRecorder::Instance();
    recorder.Clear();
    recorder.Acquire();

    PtyPair pty;
    TComPort port;
    port.Port = pty.path;
    RecordingView view;
    ScriptedThread worker(&port, &view);
    port.Open();
    // First a bad checksum, then the answer to another command, then the right answer.
    Responder responder(pty, [](Request& request, int index) {
        if (index == 0)
            return DeviceFrame(request.command, 0, 0, QByteArray(4, '\x11'), false, true);
        if (index == 1)
            return DeviceFrame(uint8_t(request.command + 1), 0, 0);
        return DeviceFrame(request.command, 0, 0x40, QByteArray::fromHex("41C80000"));
    });
    int16_t result = 99;
    worker.body = [&](ScriptedThread& t) {
        t.BuildLong(40, nullptr, 0);
        result = t.Transact();
    };
    worker.SetOperation(opCommand);
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 10000);
    worker.wait();
    port.Close();
    recorder.Release();
    QCOMPARE(result, int16_t(0));

    const QList<TraceEvent> events = recorder.Events();
    QList<Kind> kinds;
    for (const TraceEvent& e : events)
        kinds << e.What;
    QCOMPARE(kinds,
        (QList<Kind> {Kind::Request, Kind::Dropped, Kind::Retry, Kind::Request, Kind::Reply, Kind::Dropped, Kind::Retry,
            Kind::Request, Kind::Reply}));
    QCOMPARE(events[1].Reason, hart::trace::BadChecksum);
    QCOMPARE(events[2].Attempt, 2);
    QCOMPARE(events[5].Reason, hart::trace::WrongCommand);
    QCOMPARE(events[6].Attempt, 3);
    QVERIFY(events[8].TurnaroundMs >= 0);
    for (int i = 1; i < events.size(); ++i)
        QVERIFY(events[i].UtcUs >= events[i - 1].UtcUs);

    const FrameRow row = DescribeEvent(events[8], events[0].UtcUs);
    QCOMPARE(row.Command, QStringLiteral("40"));
    QCOMPARE(row.Status, QStringLiteral("00 40: успешно, конфигурация изменена"));
    QCOMPARE(row.Decoded, QStringLiteral("ток 25 мА"));
    QCOMPARE(DescribeEvent(events[1], events[0].UtcUs).Note, QStringLiteral("отброшен: неверная контрольная сумма"));
    QCOMPARE(DescribeEvent(events[2], events[0].UtcUs).Note, QStringLiteral("повтор, попытка 2"));

    const TraceStatistics s = TraceStatistics::Of(events);
    QCOMPARE(s.Requests, 3);
    QCOMPARE(s.Replies, 2);
    QCOMPARE(s.Retries, 2);
    QCOMPARE(s.BadChecksums, 1);
    QCOMPARE(s.Dropped, 2);
}

void TestTraceHooks::nothingIsRecordedWhileNobodyListens()
{
    FrameRecorder& recorder = FrameRecorder::Instance();
    recorder.Clear();
    QVERIFY(!FrameRecorder::Active());
    const uint8_t frame[] = {0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
    hart::trace::Request(frame, 6);
    hart::trace::Retry(2);
    QVERIFY(recorder.Events().isEmpty());
    // Two users: recording goes on until the last one lets go.
    recorder.Acquire();
    recorder.Acquire();
    recorder.Release();
    hart::trace::Request(frame, 6);
    recorder.Release();
    hart::trace::Request(frame, 6);
    QCOMPARE(recorder.Events().size(), 1);
}

void TestTraceHooks::traceFileWrittenAtTheEnd()
{
    FrameRecorder::Instance().Clear();
    QTemporaryDir dir;
    const QString file = dir.filePath("run.pcapng");
    {
        TraceFile trace(file);
        QVERIFY(FrameRecorder::Active());
        const uint8_t frame[] = {0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
        hart::trace::Request(frame, 7);
        QVERIFY(!QFile::exists(file));
    }   // the end of the run writes it
    QVERIFY(!FrameRecorder::Active());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes.left(4), QByteArray::fromHex("0A0D0D0A"));
    // The frame from its delimiter, behind the 8-byte HART-IP header: version 1, request, pass-through.
    QVERIFY(bytes.contains(QByteArray::fromHex("010003000001000D") + QByteArray::fromHex("0280000082")));

    TraceFile unwritable(dir.filePath("no-such-folder/run.pcapng"));
    QString error;
    QVERIFY(!unwritable.Finish(&error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл")), qPrintable(error));
}

void TestTraceHooks::statistics_data()
{
    QTest::addColumn<QList<double>>("turnarounds");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("maximum");
    QTest::newRow("none") << QList<double> {} << -1.0 << -1.0;
    QTest::newRow("odd count") << QList<double> {30, 10, 20} << 20.0 << 30.0;
    QTest::newRow("even count") << QList<double> {40, 10, 20, 30} << 25.0 << 40.0;
    QTest::newRow("replies without a measure are left out") << QList<double> {-1, 12} << 12.0 << 12.0;
}

void TestTraceHooks::statistics()
{
    QFETCH(QList<double>, turnarounds);
    QFETCH(double, median);
    QFETCH(double, maximum);
    QList<TraceEvent> events;
    for (double t : turnarounds)
        events << Answer(t);
    const TraceStatistics s = TraceStatistics::Of(events);
    QCOMPARE(s.Replies, int(turnarounds.size()));
    QCOMPARE(s.MedianTurnaroundMs, median);
    QCOMPARE(s.MaxTurnaroundMs, maximum);
}

QTEST_GUILESS_MAIN(TestTraceHooks)
#include "test_trace_hooks.moc"

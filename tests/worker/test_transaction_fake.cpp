// The transaction over a scripted line: the request's bytes, replies arriving in any cut, and a
// line that cannot be written. The timing of a real line is test_transact's, over a pty.
#include "FakeTransport.h"
#include "RecordingView.h"
#include "Responder.h"
#include "ScriptedThread.h"

#include "worker/Operation.h"
#include "worker/EventText.h"
#include "worker/Timing.h"

#include <QtTest>
#include <memory>

namespace timing = hart::timing;

namespace {
using Pieces = QList<QByteArray>;
using Log = QList<QPair<int, QString>>;

// The device DeviceFrame answers from.
const uint8_t Address[5] = {0x26, 0x0A, 0x01, 0x02, 0x03};

Pieces ByteByByte(const QByteArray& frame)
{
    Pieces pieces;
    for (char byte : frame)
        pieces.append(QByteArray(1, byte));
    return pieces;
}
}   // namespace

class TestTransactionFake : public QObject {
    Q_OBJECT
private slots:
    void init();
    void requestOnTheLine();
    void replyInPieces_data();
    void replyInPieces();
    void lineNotWritable();

private:
    // Runs `body` on a worker over the fake line until it ends.
    void run(const std::function<void(ScriptedThread&)>& body);

    std::unique_ptr<FakeTransport> fake_;
    RecordingView view_;
};

void TestTransactionFake::init()
{
    timing::Values v;
    v.RequestPauseMs = 2;
    v.ReplyWaitMs = 300;
    timing::OverrideForTests(v);
    view_.Reset();
    view_.Session().UseAddress({Address[0], Address[1], Address[2], Address[3], Address[4]});
    fake_ = std::make_unique<FakeTransport>();   // a fresh line: no requests of the row before
    fake_->Open();
}

void TestTransactionFake::run(const std::function<void(ScriptedThread&)>& body)
{
    ScriptedThread worker(fake_.get(), &view_);
    worker.SetOperation(opDownload);
    QVERIFY(fake_->HartLineAsked());
    worker.body = body;
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 10000);
    worker.wait();
}

void TestTransactionFake::requestOnTheLine()
{
    const QByteArray reply = DeviceFrame(1, 0, 0, QByteArray::fromHex("39"));
    fake_->SetAnswer([&](const QByteArray&) { return Pieces {reply}; });
    int result = 99;
    run([&](ScriptedThread& t) {
        const uint8_t data[] = {0x07};
        t.BuildLong(1, data, 1);
        result = t.Transact();
    });
    QCOMPARE(result, 0);
    // Five preambles, long frame to the primary master's device, command 1 with one data byte.
    QCOMPARE(fake_->Requests(), Pieces {QByteArray::fromHex("ffffffffff82a60a01020301010729")});
}

void TestTransactionFake::replyInPieces_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("dropped");   // frames the matching set aside, said in one grey line

    const QByteArray right = DeviceFrame(1, 0, 0x40, QByteArray::fromHex("0a3f800000"));
    QTest::newRow("whole") << Pieces {right} << 0 << 1 << 0;
    QTest::newRow("byte by byte") << ByteByByte(right) << 0 << 1 << 0;
    QTest::newRow("cut in the address") << Pieces {right.left(8), right.mid(8)} << 0 << 1 << 0;
    QTest::newRow("cut before the checksum") << Pieces {right.chopped(1), right.right(1)} << 0 << 1 << 0;
    QTest::newRow("other command in the same piece") << Pieces {DeviceFrame(3, 0, 0) + right} << 0 << 1 << 1;
    QTest::newRow("reply with a bad checksum, then the reply")
        << Pieces {DeviceFrame(1, 0, 0, {}, false, true), right} << 0 << 1 << 0;
    QTest::newRow("half a reply only") << Pieces {right.left(10)} << -1 << timing::Attempts() << 0;
    QTest::newRow("silence") << Pieces {} << -1 << timing::Attempts() << 0;
}

void TestTransactionFake::replyInPieces()
{
    QFETCH(Pieces, pieces);
    QFETCH(int, result);
    fake_->SetAnswer([&](const QByteArray&) { return pieces; });
    int got = 99;
    QByteArray data;
    run([&](ScriptedThread& t) {
        t.BuildLong(1);
        got = t.Transact();
        data = QByteArray(reinterpret_cast<const char*>(t.ReplySnapshot().Data()), t.ReplySnapshot().DataLength());
    });
    QCOMPARE(got, result);
    QTEST(int(fake_->Requests().size()), "requests");
    if (result < 0) {
        QCOMPARE(view_.log, (Log {{rkError, QStringLiteral("Устройство не отвечает.")}}));
        return;
    }
    QCOMPARE(data, QByteArray::fromHex("0a3f800000"));
    QFETCH(int, dropped);
    if (dropped == 0)
        QVERIFY(view_.log.isEmpty());
    else
        QCOMPARE(
            view_.log, (Log {{rkNote, QStringLiteral("Пропущено кадров: %1, см. «Монитор обмена»").arg(dropped)}}));
    QVERIFY(view_.status[1]);   // status byte 2, bit 0x40
}

void TestTransactionFake::lineNotWritable()
{
    fake_->FailWrites("line gone");
    int got = 99;
    bool writeFailed = false;
    run([&](ScriptedThread& t) {
        t.BuildLong(1);
        got = t.Transact();
        writeFailed = t.WriteFailed;
    });
    QCOMPARE(got, -1);
    QVERIFY(writeFailed);
    QVERIFY(fake_->Requests().isEmpty());
    const QString line = QStringLiteral("Не удалось отправить посылку, возможно, ошибка fake.\r\nline gone\r\n");
    QCOMPARE(view_.log, (Log {{rkError, line}}));
    QVERIFY(view_.finished.LastFailure);
    QCOMPARE(EventLine(*view_.finished.LastFailure).Text, line);
}

QTEST_GUILESS_MAIN(TestTransactionFake)
#include "test_transaction_fake.moc"

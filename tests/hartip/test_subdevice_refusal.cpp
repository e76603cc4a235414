// An I/O system that will not pass a request on to its sub-device (its 77 answered with an error
// code and no frame): the transaction ends at once with the I/O system's refusal, asks again only
// while it is busy, and tells it apart from the sub-device's own refusal carried inside the 77.
#include "../worker/RecordingView.h"
#include "../worker/Responder.h"
#include "FakeTransport.h"
#include "ScriptedThread.h"

#include "hartip/SubDeviceLine.h"
#include "worker/EventText.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QtTest>
#include <memory>

namespace timing = hart::timing;

namespace {
using Pieces = QList<QByteArray>;
using Log = QList<QPair<int, QString>>;

SubDeviceLine::Route TestRoute()
{
    SubDeviceLine::Route r;
    r.IoSystem = {0x26, 0xF0, 0xF0, 0x10, 0x00};
    r.Device = {0x26, 0x0A, 0x01, 0x02, 0x03};   // the device DeviceFrame answers from
    r.Index = 1;
    return r;
}

// The I/O system's reply to a 77 for the primary master: `code`, then card 0, channel 0 and the
// sub-device's frame when one is given.
QByteArray IoSystemReply(uint8_t code, const QByteArray& deviceFrame = {})
{
    QByteArray data;
    data.append(char(code));
    data.append('\0');
    if (!deviceFrame.isEmpty()) {
        data.append(QByteArray(2, '\0'));
        data.append(deviceFrame.mid(5, deviceFrame.size() - 6));   // no preambles, no checksum
    }
    QByteArray body = QByteArray::fromHex("86a6f0f010004d");
    body.append(char(data.size()));
    body.append(data);
    uint8_t sum = 0;
    for (char c : body)
        sum ^= uint8_t(c);
    body.append(char(sum));
    return QByteArray(5, char(0xFF)) + body;
}
}   // namespace

class TestSubDeviceRefusal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void refusalOfTheFrame_data();
    void refusalOfTheFrame();
    void refusedAtOnce_data();
    void refusedAtOnce();

private:
    std::unique_ptr<FakeTransport> fake_;
    RecordingView view_;
};

void TestSubDeviceRefusal::init()
{
    timing::Values v;
    v.RequestPauseMs = 2;
    v.ReplyWaitMs = 300;
    v.BusyPauseMs = 2;
    timing::OverrideForTests(v);
    view_.Reset();
    const auto device = TestRoute().Device;
    view_.Session().UseAddress({device[0], device[1], device[2], device[3], device[4]});
    fake_ = std::make_unique<FakeTransport>();
    fake_->Open();
}

void TestSubDeviceRefusal::refusalOfTheFrame_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");   // -1: no refusal
    QTest::newRow("invalid selection") << IoSystemReply(2) << 2;
    QTest::newRow("no sub-device answered") << IoSystemReply(35) << 35;
    QTest::newRow("carries the device's refusal") << IoSystemReply(0, DeviceFrame(1, 2, 0)) << -1;
    QTest::newRow("carries the device's reply") << IoSystemReply(0, DeviceFrame(1, 0, 0, "abcde")) << -1;
    QTest::newRow("success without a frame") << IoSystemReply(0) << -1;
    QTest::newRow("another command") << DeviceFrame(1, 2, 0) << -1;
}

void TestSubDeviceRefusal::refusalOfTheFrame()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QCOMPARE(SubDeviceLine::RefusalOf(reply).value_or(-1), code);
}

void TestSubDeviceRefusal::refusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("line");   // the last line of the log; empty: none

    const QString refused = QStringLiteral("Система ввода-вывода не передала подустройству команду 1; команда: 77; "
                                           "код ошибки: %1");
    QTest::newRow("invalid selection") << IoSystemReply(2) << -1 << 1 << int(hart::Outcome::Refused)
                                       << refused.arg("2 [Неверный выбор]");
    QTest::newRow("invalid card") << IoSystemReply(21) << -1 << 1 << int(hart::Outcome::Refused)
                                  << refused.arg("21 [Неверный номер карты ввода-вывода]");
    QTest::newRow("no sub-device answered")
        << IoSystemReply(35) << -1 << 1 << int(hart::Outcome::Refused) << refused.arg("35 [Подустройство не ответило]");
    QTest::newRow("busy to every ask") << IoSystemReply(32) << -1 << timing::BusyAsks() + 1
                                       << int(hart::Outcome::NoReply)
                                       << QStringLiteral(
                                              "Устройство занято; команда: 77; код ошибки: 32 [Устройство занято]");
    // The sub-device itself refused: that is its own response code, as on its own line.
    QTest::newRow("the sub-device refuses")
        << IoSystemReply(0, DeviceFrame(1, 2, 0)) << 2 << 1 << int(hart::Outcome::Done) << QString();
}

void TestSubDeviceRefusal::refusedAtOnce()
{
    QFETCH(QByteArray, reply);
    fake_->SetAnswer([&](const QByteArray&) { return Pieces {reply}; });
    SubDeviceLine subDevice(*fake_, TestRoute());
    ScriptedThread worker(&subDevice, &view_);
    worker.SetOperation(opDownload);
    int got = 99;
    worker.body = [&](ScriptedThread& t) {
        t.BuildLong(1);
        got = t.Transact();
    };
    worker.start();
    QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 10000);
    worker.wait();

    QTEST(got, "result");
    QTEST(int(fake_->Requests().size()), "requests");
    QTEST(int(view_.finished.Result), "outcome");
    QFETCH(QString, line);
    QCOMPARE(view_.log.isEmpty() ? QString() : view_.log.last().second, line);
    if (got == -1 && view_.finished.Result == hart::Outcome::Refused) {
        QCOMPARE(view_.finished.Command, 77);
        QCOMPARE(view_.finished.LastFailure->Type, hart::EventType::IoSystemRefused);
        QCOMPARE(view_.finished.LastFailure->Parameter, 1);
        QCOMPARE(view_.finished.LastFailure->Attempts, 1);
    }
}

QTEST_GUILESS_MAIN(TestSubDeviceRefusal)
#include "test_subdevice_refusal.moc"

#include "RecordingView.h"
#include "Responder.h"
#include "ScriptedThread.h"

#include "link/TComPort.h"
#include "worker/FindThread.h"
#include "worker/EventText.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "link/Encodings.h"

#include <QTimer>
#include <optional>
#include <QtTest>

namespace timing = hart::timing;

namespace {
const QString NoAnswer = QStringLiteral("Устройство не отвечает.");
const QString Aborted = QStringLiteral("Операция прервана.");

timing::Values Quick()
{
    timing::Values v;
    v.RequestPauseMs = 2;
    v.ReplyWaitMs = 300;
    v.BurstPreWaitMs = 300;
    return v;
}

using Log = QList<QPair<int, QString>>;

// `frame` (a DeviceFrame) sent from `address` instead of the one it was asked at.
QByteArray FromAddress(QByteArray frame, const QByteArray& address)
{
    uint8_t sum = uint8_t(frame[frame.size() - 1]);
    for (int k = 0; k < 5; ++k) {
        sum ^= uint8_t(frame[6 + k]) ^ uint8_t(address[k]);
        frame[6 + k] = address[k];
    }
    frame[frame.size() - 1] = char(sum);
    return frame;
}

// A frame whose byte count leaves no room for the status bytes: count 1, then one byte.
QByteArray CountOne(uint8_t command, uint8_t byte)
{
    QByteArray body = QByteArray::fromHex("86a60a010203");
    body += char(command);
    body += char(1);
    body += char(byte);
    body += char(hart::Checksum(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size())));
    return QByteArray(5, char(0xFF)) + body;
}
}   // namespace

class TestTransact : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reply_data();
    void reply();
    void writeFailure();
    void abortDuringReplyWait();
    void abortDuringPause();
    void abortDuringPendingWrite();
    void firstMatchingReplyWins();
    void burstFrameThenWaitForBurst();
    void exceptionIsReported();
    void replyNamesWhatWasAsked_data();
    void replyNamesWhatWasAsked();
    void countOneIsNoAccessChange();
    void loopAbort_data();
    void loopAbort();
    void responseCodeText_data();
    void responseCodeText();
    void eventExplanation_data();
    void eventExplanation();

private:
    // Runs `body` (or, without one, the real operation) on a worker over a fresh pseudo-terminal until it ends.
    void run(const Responder::Handler& handler, const std::function<void(ScriptedThread&)>& body,
        const std::function<void(ScriptedThread&)>& whileRunning = {}, bool farEndReads = true);

    RecordingView view_;
    int32_t operation_ = opDownload;
    PtyPair* pty_ = nullptr;
    Responder* responder_ = nullptr;
    TComPort* port_ = nullptr;
    QList<Request> requests_;
};

void TestTransact::init()
{
    timing::OverrideForTests(Quick());
    view_.Reset();
    operation_ = opDownload;
}

void TestTransact::run(const Responder::Handler& handler, const std::function<void(ScriptedThread&)>& body,
    const std::function<void(ScriptedThread&)>& whileRunning, bool farEndReads)
{
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort port;
    port.Port = pty.path;
    ScriptedThread worker(&port, &view_);
    QCOMPARE(port.BaudRate, TComPort::Baud::br1200);
    QCOMPARE(port.Parity, TComPort::ParityBits::Odd);
    port.Open();
    std::optional<Responder> responder;
    if (farEndReads)
        responder.emplace(pty, handler);
    pty_ = &pty;
    responder_ = responder ? &*responder : nullptr;
    port_ = &port;
    worker.body = body;
    worker.SetOperation(operation_);
    worker.realOperation = !body;   // no body of the test's own: the operation set
    worker.start();
    if (whileRunning)
        whileRunning(worker);
    QTRY_VERIFY_WITH_TIMEOUT(worker.isFinished(), 10000);
    worker.wait();
    requests_ = responder ? responder->requests() : QList<Request>();
    pty_ = nullptr;
    responder_ = nullptr;
    port_ = nullptr;
}

void TestTransact::reply_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("requests");
    QTest::addColumn<Log>("log");
    QTest::addColumn<int>("deviceStatus");

    const QByteArray right = DeviceFrame(1, 0, 0xC0, QByteArray::fromHex("39"));
    const Log noAnswer {{1, NoAnswer}};
    // The operation's one grey line about the frames its matching set aside.
    const auto dropped = [](int n) {
        return Log {{rkNote, QStringLiteral("Пропущено кадров: %1, см. «Монитор обмена»").arg(n)}};
    };
    QTest::newRow("matching") << int(opDownload) << right << 0 << 1 << Log() << 0xC0;
    QTest::newRow("response code 5") << int(opDownload) << DeviceFrame(1, 5, 0x2C) << 5 << 1 << Log() << 0x2C;
    QTest::newRow("other command first") << int(opDownload) << DeviceFrame(3, 0, 0x80) + right << 0 << 1 << dropped(1)
                                         << 0xC0;
    QTest::newRow("bad checksum first") << int(opDownload) << DeviceFrame(1, 0, 0x08, {}, false, true) + right << 0 << 1
                                        << Log() << 0xC0;
    QTest::newRow("silence") << int(opDownload) << QByteArray() << -1 << 4 << noAnswer << 0;
    QTest::newRow("bad checksum only") << int(opDownload) << DeviceFrame(1, 0, 0, {}, false, true) << -1 << 4
                                       << noAnswer << 0;
    QTest::newRow("other command only") << int(opDownload) << DeviceFrame(3, 0, 0) << -1 << 4 << noAnswer + dropped(4)
                                        << 0;
    QTest::newRow("silence in discovery") << int(opDeviceFound) << QByteArray() << -1 << 4 << Log() << 0;
    // Only the device asked, answering this master, ends the wait.
    const QByteArray otherDevice = FromAddress(DeviceFrame(1, 0, 0x80), QByteArray::fromHex("8000000001"));
    const QByteArray otherMaster = FromAddress(DeviceFrame(1, 0, 0x80), QByteArray::fromHex("0000000000"));
    QTest::newRow("another device first") << int(opDownload) << otherDevice + right << 0 << 1 << dropped(1) << 0xC0;
    QTest::newRow("another device only") << int(opDownload) << otherDevice << -1 << 4 << noAnswer + dropped(4) << 0;
    QTest::newRow("answer to the other master only")
        << int(opDownload) << otherMaster << -1 << 4 << noAnswer + dropped(4) << 0;
    // No room for the status bytes: no response code, so no reply.
    QTest::newRow("byte count 1 only") << int(opDownload) << CountOne(1, 0) << -1 << 4 << noAnswer << 0;
    QTest::newRow("byte count 1, then the reply")
        << int(opDownload) << CountOne(1, 0) + right << 0 << 1 << Log() << 0xC0;
    // Noise that looks like the start of a frame costs nothing when the reply follows.
    QTest::newRow("preambles and a delimiter as noise")
        << int(opDownload) << QByteArray::fromHex("ffff81") + right << 0 << 1 << Log() << 0xC0;
    QTest::newRow("reply cut, then whole") << int(opDownload) << right.left(9) + right << 0 << 1 << Log() << 0xC0;
    // Noise announcing more bytes than follow: the silence after the reply ends it, within this attempt.
    QTest::newRow("noise announcing 30 bytes")
        << int(opDownload) << QByteArray::fromHex("ffff0680001e") + right << 0 << 1 << Log() << 0xC0;
}

void TestTransact::reply()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, answer);
    QFETCH(int, result);
    QFETCH(int, deviceStatus);
    operation_ = operation;
    timing::Values v = Quick();
    v.ReplyWaitMs = result < 0 ? 50 : 2000;   // silence costs four waits
    timing::OverrideForTests(v);
    int got = 99;
    uint8_t command = 0;
    run([&](Request&, int) { return answer; },
        [&](ScriptedThread& t) {
            t.BuildLong(1);
            got = t.Transact();
            command = t.ReplySnapshot().Command();
        });
    QCOMPARE(got, result);
    QTEST(int(requests_.size()), "requests");
    for (const Request& r : requests_)
        QCOMPARE(r.command, uint8_t(1));
    QTEST(view_.log, "log");
    if (result < 0) {
        QVERIFY(view_.finished.LastFailure);
        const LogLine lastFailure = EventLine(*view_.finished.LastFailure);
        QCOMPARE(lastFailure.Text, NoAnswer);
        QCOMPARE(lastFailure.Kind, int(rkError));
        QCOMPARE(view_.statusUpdates, 0);
        return;
    }
    QCOMPARE(command, uint8_t(1));
    // Status rows follow status byte 2 of the reply, whatever its response code.
    const uint8_t bits[5] = {0x80, 0x40, 0x08, 0x04, 0x20};
    QCOMPARE(view_.statusUpdates, 5);
    for (int row = 0; row < 5; ++row)
        QCOMPARE(view_.status[row], (deviceStatus & bits[row]) != 0);
}

void TestTransact::writeFailure()
{
    int got = 99;
    QString path;
    run([](Request&, int) { return DeviceFrame(1, 0, 0); },
        [&](ScriptedThread& t) {
            path = t.Port()->Port;
            t.Synchronize([&] { t.Port()->Close(); });
            t.BuildLong(1);
            got = t.Transact();
        });
    QCOMPARE(got, -1);
    QCOMPARE(requests_.size(), 0);
    QCOMPARE(view_.log.size(), 1);
    QCOMPARE(view_.log[0].first, int(rkError));
    const QString prefix
        = QStringLiteral("Не удалось отправить посылку, возможно, ошибка ") + path + QStringLiteral(".\r\n");
    QVERIFY2(view_.log[0].second.startsWith(prefix), qPrintable(view_.log[0].second));
    QVERIFY(view_.log[0].second.contains(QStringLiteral("not open")));
}

void TestTransact::abortDuringReplyWait()
{
    timing::Values v = Quick();
    v.ReplyWaitMs = 60000;   // only the abort can end this wait in time
    timing::OverrideForTests(v);
    run([](Request&, int) { return QByteArray(); },
        [](ScriptedThread& t) {
            t.BuildLong(1);
            t.Transact();
            t.Note(hart::EventType::CommandDone);   // not reached
        },
        [this](ScriptedThread& t) {
            QTRY_COMPARE(responder_->count(), 1);
            t.Abort();
        });
    QCOMPARE(requests_.size(), 1);
    QCOMPARE(view_.log, (Log {{0, Aborted}}));
}

void TestTransact::abortDuringPause()
{
    timing::Values v = Quick();
    v.RequestPauseMs = 60000;
    timing::OverrideForTests(v);
    std::atomic<bool> inTransaction {false};
    run([](Request&, int) { return DeviceFrame(1, 0, 0); },
        [&](ScriptedThread& t) {
            t.BuildLong(1);
            inTransaction = true;
            t.Transact();
            t.Note(hart::EventType::CommandDone);   // not reached
        },
        [&](ScriptedThread& t) {
            QTRY_VERIFY(inTransaction.load());
            t.Abort();
        });
    QCOMPARE(requests_.size(), 0);
    QCOMPARE(view_.log, (Log {{0, Aborted}}));
}

void TestTransact::abortDuringPendingWrite()
{
    std::atomic<bool> lineFull {false};
    run(
        {},
        [&](ScriptedThread& t) {
            t.Synchronize([&] {
                // Nobody reads the far end: fill the line until a further write has to wait.
                fcntl(pty_->slave, F_SETFL, fcntl(pty_->slave, F_GETFL) | O_NONBLOCK);
                const QByteArray block(4096, 'x');
                while (::write(pty_->slave, block.constData(), size_t(block.size())) > 0) { }
                lineFull = true;
            });
            t.BuildLong(1);
            t.Transact();
            t.Note(hart::EventType::CommandDone);   // not reached
        },
        [&](ScriptedThread& t) {
            QTRY_VERIFY(lineFull.load());
            t.Abort();
        },
        false);
    QCOMPARE(view_.log, (Log {{0, Aborted}}));
}

void TestTransact::firstMatchingReplyWins()
{
    QByteArray first, last;
    const QByteArray answer
        = DeviceFrame(1, 0, 0, QByteArray::fromHex("11")) + DeviceFrame(1, 0, 0, QByteArray::fromHex("22"));
    run([&](Request&, int) { return answer; },
        [&](ScriptedThread& t) {
            t.BuildLong(1);
            QCOMPARE(t.Transact(), int16_t(0));
            // Let the second frame arrive, then look again.
            t.Synchronize([&] { QTRY_COMPARE(int(t.ReplyBuffer().Data()[0]), 0x22); });
            first = QByteArray(reinterpret_cast<const char*>(t.ReplySnapshot().Data()), t.ReplySnapshot().DataLength());
        });
    QCOMPARE(first, QByteArray::fromHex("11"));
}

void TestTransact::burstFrameThenWaitForBurst()
{
    timing::Values v = Quick();
    v.BurstPreWaitMs = 60000;   // the second request may only go out after a burst frame
    timing::OverrideForTests(v);
    std::atomic<int> burstsSent {0};
    QTimer burstTimer;
    connect(&burstTimer, &QTimer::timeout, this, [&] {
        ++burstsSent;
        pty_->write(DeviceFrame(3, 0, 0, QByteArray::fromHex("01020304"), true));
    });
    int first = 99, second = 99;
    bool flagAfterFirst = false;
    run(
        [&](Request& r, int index) {
            r.tag = burstsSent;
            return index == 0 ? DeviceFrame(3, 0, 0, {}, true) + DeviceFrame(1, 0, 0) : DeviceFrame(1, 0, 0);
        },
        [&](ScriptedThread& t) {
            t.BuildLong(1);
            first = t.Transact();
            flagAfterFirst = t.BurstFlag;
            t.Synchronize([&] { burstTimer.start(50); });
            second = t.Transact();
            t.Synchronize([&] { burstTimer.stop(); });
        });
    QCOMPARE(first, 0);
    QVERIFY(flagAfterFirst);
    QCOMPARE(second, 0);
    QCOMPARE(requests_.size(), 2);
    QVERIFY(requests_[1].tag >= 1);
}

void TestTransact::exceptionIsReported()
{
    run([](Request&, int) { return QByteArray(); }, [](ScriptedThread&) { throw std::runtime_error("bad number"); });
    QCOMPARE(view_.log, (Log {{1, QStringLiteral("Возникло исключение. bad number")}}));
}

void TestTransact::replyNamesWhatWasAsked_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("stale");   // data of a reply to the request before, arriving first
    QTest::addColumn<QByteArray>("right");
    const QByteArray slot = QByteArray::fromHex("2d40200000");
    QTest::newRow("command 33: other slot codes") << 33 << QByteArray::fromHex("08090a8f")
                                                  << QByteArray::fromHex("00") + slot + QByteArray::fromHex("01") + slot
            + QByteArray::fromHex("02") + slot + QByteArray::fromHex("03") + slot
                                                  << QByteArray::fromHex("08") + slot + QByteArray::fromHex("09") + slot
            + QByteArray::fromHex("0a") + slot + QByteArray::fromHex("8f") + slot;
    QTest::newRow("command 183: the point before")
        << 183 << QByteArray::fromHex("0003") << QByteArray::fromHex("02 3fc00000 e8030000")
        << QByteArray::fromHex("03 40000000 e9030000");
    QTest::newRow("command 183: the header reply")
        << 183 << QByteArray::fromHex("0000") << QByteArray::fromHex("06000000")
        << QByteArray::fromHex("00 00000000 64000000");
    QTest::newRow("command 184: the point before") << 184 << QByteArray::fromHex("0005 3fc00000 e8030000")
                                                   << QByteArray::fromHex("04") << QByteArray::fromHex("05");
    QTest::newRow("command 79: another parameter")
        << 79 << QByteArray::fromHex("21002740800000f0") << QByteArray::fromHex("20002740800000f0")
        << QByteArray::fromHex("21002740800000f0");
}

void TestTransact::replyNamesWhatWasAsked()
{
    QFETCH(int, command);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, stale);
    QFETCH(QByteArray, right);
    QByteArray got;
    int result = 99;
    run([&](Request&,
            int) { return DeviceFrame(uint8_t(command), 0, 0, stale) + DeviceFrame(uint8_t(command), 0, 0, right); },
        [&](ScriptedThread& t) {
            t.BuildLong(
                uint8_t(command), reinterpret_cast<const uint8_t*>(request.constData()), uint8_t(request.size()));
            result = t.Transact();
            got = QByteArray(reinterpret_cast<const char*>(t.ReplySnapshot().Data()), t.ReplySnapshot().DataLength());
        });
    QCOMPARE(result, 0);
    QCOMPARE(requests_.size(), 1);
    QCOMPARE(got.toHex(' '), right.toHex(' '));
}

void TestTransact::countOneIsNoAccessChange()
{
    // A device that answers the access change with byte count 1 carrying code 7.
    operation_ = opModeChange;
    timing::Values v = Quick();
    v.ReplyWaitMs = 50;
    timing::OverrideForTests(v);
    run([](Request& r, int) { return CountOne(r.command, 7); }, {});
    QCOMPARE(requests_.size(), 4);
    QCOMPARE(requests_[0].command, uint8_t(182));
    QCOMPARE(view_.log, (Log {{1, NoAnswer}}));
}

void TestTransact::loopAbort_data()
{
    QTest::addColumn<bool>("burst");
    QTest::addColumn<int>("requests");
    QTest::addColumn<Log>("log");
    QTest::newRow("burst mode") << true << 1 << Log {{2, QStringLiteral("Пакетный режим выключен.")}};
    QTest::newRow("no burst mode") << false << 0 << Log();
}

void TestTransact::loopAbort()
{
    QFETCH(bool, burst);
    operation_ = opRunStop;
    timing::Values v = Quick();
    v.BurstPreWaitMs = 20;
    timing::OverrideForTests(v);
    bool portOpenAfter = true;
    std::atomic<bool> looping {false};
    run([](Request& r, int) { return DeviceFrame(r.command, 0, 0); },
        [&](ScriptedThread& t) {
            t.BurstFlag = burst;
            looping = true;
            for (;;) {
                t.Pause(60000);
                t.CheckAbort();
            }
        },
        [&](ScriptedThread& t) {
            QTRY_VERIFY(looping.load());
            t.Abort();
            QTRY_VERIFY_WITH_TIMEOUT(t.isFinished(), 10000);
            portOpenAfter = port_->Connected();
        });
    QTEST(int(requests_.size()), "requests");
    if (burst) {
        QCOMPARE(requests_[0].command, uint8_t(109));
        QCOMPARE(requests_[0].data, QByteArray(1, '\0'));
    }
    QTEST(view_.log, "log");
    QCOMPARE(view_.loopStopped, 1);
    QVERIFY(!portOpenAfter);
}

void TestTransact::responseCodeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "[Успешное выполнение]";
    QTest::newRow("1") << 1 << "[Доступ ограничен]";
    QTest::newRow("16") << 16 << "[Доступ ограничен]";
    QTest::newRow("9") << 9 << "[Неверный режим токовой петли или значение тока]";
    QTest::newRow("19") << 19 << "[Неизвестный код ошибки]";
    QTest::newRow("21") << 21 << "[Значение параметра выходит за допустимый диапазон]";
    // Above the program's own table, the codes every command shares, then what each range is for.
    QTest::newRow("22") << 22 << "[Неверный номер канала]";
    QTest::newRow("32") << 32 << "[Устройство занято]";
    QTest::newRow("33") << 33 << "[Начато отложенное выполнение]";
    QTest::newRow("34") << 34 << "[Отложенное выполнение продолжается]";
    QTest::newRow("35") << 35 << "[Отложенное выполнение прекращено]";
    QTest::newRow("36") << 36 << "[Конфликт отложенного выполнения]";
    QTest::newRow("64") << 64 << "[Команда не поддерживается]";
    QTest::newRow("28") << 28 << "[Ошибка, определяемая командой]";
    QTest::newRow("80") << 80 << "[Ошибка, определяемая командой]";
    QTest::newRow("30") << 30 << "[Предупреждение, определяемое командой]";
    QTest::newRow("120") << 120 << "[Предупреждение, определяемое командой]";
    QTest::newRow("40") << 40 << "[Зарезервированный код ошибки]";
    QTest::newRow("100") << 100 << "[Зарезервированное предупреждение]";
    QTest::newRow("0x82") << 0x82 << "[Неизвестный код ошибки]";
    QTest::newRow("-1") << -1 << "[Неизвестный код ошибки]";
}

void TestTransact::responseCodeText()
{
    QFETCH(int, code);
    QTEST(ResponseCodeText(code), "text");
}

void TestTransact::eventExplanation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("family");
    QTest::addColumn<QString>("meaning");
    using hart::EventType;
    const QString forbidden
        = QStringLiteral("Запись запрещена: уровень доступа недостаточен — нажмите F8 и разрешите изменение.");
    QTest::newRow("79 write protected") << int(EventType::ParameterNotWritten) << 79 << 7 << true << forbidden;
    QTest::newRow("35 write protected") << int(EventType::Refused) << 35 << 7 << true << forbidden;
    QTest::newRow("another maker's device") << int(EventType::Refused) << 35 << 7 << false
                                            << QStringLiteral("Прибор защищен от записи: снимите защиту на приборе.");
    QTest::newRow("wrong password")
        << int(EventType::AccessNotChanged) << 182 << 16 << true
        << QStringLiteral("Неверный пароль: уровень доступа не изменен. Проверьте пароль и повторите (F8).");
    QTest::newRow("access restricted") << int(EventType::Refused) << 184 << 16 << true
                                       << QStringLiteral(
                                              "Доступ ограничен: уровень доступа недостаточен — нажмите F8.");
    QTest::newRow("too large") << int(EventType::ParameterNotWritten) << 79 << 3 << true
                               << QStringLiteral(
                                      "Значение вне допустимого диапазона прибора: введите другое значение.");
    // The line already says all the code tells.
    QTest::newRow("wrong byte count") << int(EventType::Refused) << 33 << 5 << true << QString();
    QTest::newRow("no reply") << int(EventType::NoReply) << 33 << 0 << true << QString();
    QTest::newRow("success line") << int(EventType::ParametersWritten) << -1 << 7 << true << QString();
}

void TestTransact::eventExplanation()
{
    QFETCH(int, type);
    QFETCH(int, command);
    QFETCH(int, code);
    QFETCH(bool, family);
    hart::ExchangeEvent event;
    event.Type = hart::EventType(type);
    event.Command = command;
    event.ResponseCode = code;
    QTEST(EventExplanation(event, family), "meaning");
}

QTEST_GUILESS_MAIN(TestTransact)
#include "test_transact.moc"

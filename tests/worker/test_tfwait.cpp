#include "RecordingView.h"
#include "Responder.h"
#include "ScriptedThread.h"

#include "link/TComPort.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace timing = hart::timing;
using Log = QList<QPair<int, QString>>;

class TestTFWait : public QObject {
    Q_OBJECT
private slots:
    void init();
    void form();
    void cancelDuringSilentExchange();
    void unknownOperationClosesQuietly();
    void openFailure();
    void comment_data();
    void comment();
    void progressStopsAtEnd();
    void discoveryShowsAddressAndTimeLeft();
    void scanShowsItsRangeAndTimeLeft();

private:
    RecordingView view_;
    std::unique_ptr<PtyPair> pty;
};

void TestTFWait::init()
{
    timing::Values v;
    v.RequestPauseMs = 2;
    v.ReplyWaitMs = 60000;   // only a cancel ends a silent exchange in time
    timing::OverrideForTests(v);
    view_.Reset();
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->ok());
}

void TestTFWait::form()
{
    TFWait wait(&view_);
    QCOMPARE(wait.windowTitle(), QStringLiteral("Обмен по HART"));
    QVERIFY(!(wait.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(wait.findChild<QPushButton*>("BCancel")->text(), QStringLiteral("Отмена"));
    QVERIFY(wait.findChild<QLabel*>("LComment"));
    QVERIFY(wait.findChild<QProgressBar*>("PrBar"));
    QCOMPARE(wait.ComPort().objectName(), QStringLiteral("ComPort"));
}

void TestTFWait::cancelDuringSilentExchange()
{
    Responder responder(*pty, [](Request&, int) { return QByteArray(); });
    TFWait wait(&view_);
    wait.ComPort().Port = pty->path;
    wait.SetWorkerFactory([](LineTransport* port, SessionFrontEnd* main, ExchangeObserver* progress) {
        auto* worker = new ScriptedThread(port, main, progress);
        worker->body = [](ScriptedThread& t) {
            t.BuildLong(1);
            t.Transact();
            t.Note(hart::EventType::CommandDone);   // not reached
        };
        return worker;
    });
    wait.SetOperation(opDownload);
    wait.open();
    QTRY_COMPARE(responder.count(), 1);
    QTest::mouseClick(wait.findChild<QPushButton*>("BCancel"), Qt::LeftButton);
    QTRY_VERIFY(!wait.isVisible());
    QCOMPARE(view_.log, (Log {{0, QStringLiteral("Операция прервана.")}}));
    QVERIFY(!wait.Worker());
    QVERIFY(!wait.ComPort().Connected());
    QCOMPARE(wait.result(), int(QDialog::Rejected));
}

void TestTFWait::unknownOperationClosesQuietly()
{
    TFWait wait(&view_);
    wait.ComPort().Port = pty->path;
    wait.SetOperation(9);
    wait.open();
    QTRY_VERIFY(!wait.isVisible());
    QCOMPARE(view_.log, Log());
    QVERIFY(!wait.Worker());
    QVERIFY(!wait.ComPort().Connected());
}

void TestTFWait::openFailure()
{
    TFWait wait(&view_);
    const QString name = QStringLiteral("/dev/hart-no-such-port");
    wait.ComPort().Port = name;
    wait.SetOperation(opDeviceFound);
    wait.open();
    QTRY_VERIFY(!wait.isVisible());
    QCOMPARE(view_.log.size(), 3);
    QCOMPARE(view_.log[0], qMakePair(1, QStringLiteral("Невозможно открыть порт ") + name + QStringLiteral(".")));
    QCOMPARE(view_.log[1].first, 1);
    QVERIFY2(view_.log[1].second.startsWith(QStringLiteral("Порт ") + name + QStringLiteral(" не найден")),
        qPrintable(view_.log[1].second));
    QCOMPARE(view_.log[2], qMakePair(0, QStringLiteral("Операция прервана.")));
}

void TestTFWait::comment_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("text");
    QTest::newRow("discovery") << int(opDeviceFound) << "Ждите, выполняется поиск устройств...";
    QTest::newRow("read") << int(opDownload) << "Ждите, выполняется чтение параметров...";
    QTest::newRow("write") << int(opUpload) << "Ждите, выполняется запись параметров...";
    QTest::newRow("table read") << int(opReadCalTable) << "Ждите, выполняется чтение калибровочной таблицы...";
    QTest::newRow("access") << int(opModeChange) << "Ждите, выполняется обмен данными...";
    QTest::newRow("table write") << int(opWriteCalTable) << "Ждите, выполняется обмен данными...";
}

void TestTFWait::comment()
{
    QFETCH(int, operation);
    TFWait wait(&view_);
    wait.ComPort().Port = pty->path;
    // The real operations are not the point here: this worker only ends.
    wait.SetWorkerFactory([](LineTransport* port, SessionFrontEnd* main, ExchangeObserver* progress) {
        return new ScriptedThread(port, main, progress);
    });
    wait.SetOperation(operation);
    wait.open();
    QTEST(wait.findChild<QLabel*>("LComment")->text(), "text");
    QTRY_VERIFY(!wait.isVisible());
}

void TestTFWait::progressStopsAtEnd()
{
    TFWait wait(&view_);
    wait.ComPort().Port = pty->path;
    wait.SetWorkerFactory([](LineTransport* port, SessionFrontEnd* main, ExchangeObserver* progress) {
        auto* worker = new ScriptedThread(port, main, progress);
        worker->body = [](ScriptedThread& t) {
            t.ProgressStep = 40;
            t.Step();
            t.Step();
            t.Step();
        };
        return worker;
    });
    wait.SetOperation(opDownload);
    wait.open();
    QTRY_VERIFY(!wait.isVisible());
    QCOMPARE(wait.findChild<QProgressBar*>("PrBar")->value(), 100);
}

// A silent line: the dialog says which address is polled and the most the search can still take.
void TestTFWait::discoveryShowsAddressAndTimeLeft()
{
    timing::Values v;
    v.RequestPauseMs = 2;
    v.ReplyWaitMs = 300;
    timing::OverrideForTests(v);
    Responder responder(*pty, [](Request&, int) { return QByteArray(); });
    TFWait wait(&view_);
    wait.ComPort().Port = pty->path;
    wait.SetOperation(opDeviceFound);
    wait.open();
    auto* polling = wait.findChild<QLabel*>("LPolling");
    QVERIFY(polling);
    const QRegularExpression line(QStringLiteral("^Опрашивается адрес (\\d+) из 0–15, осталось не более (\\d+) с$"));
    auto seen = [&] { return line.match(polling->text()); };
    QVERIFY2(seen().hasMatch(), qPrintable(polling->text()));
    QVERIFY(polling->isVisible());
    QCOMPARE(seen().captured(1), QStringLiteral("0"));
    // 16 addresses of four attempts, each a pause, a 10-character request and the full wait.
    const int worst = 16 * 4 * (2 + 91 + 300);
    QVERIFY(seen().captured(2).toInt() <= (worst + 999) / 1000);
    QVERIFY(seen().captured(2).toInt() >= worst / 1000 - 1);
    const int firstLeft = seen().captured(2).toInt();
    QTRY_COMPARE_WITH_TIMEOUT(seen().captured(1), QStringLiteral("1"), 10000);
    QVERIFY(seen().captured(2).toInt() < firstLeft);
    // The search's own caption stays as it is.
    QCOMPARE(wait.findChild<QLabel*>("LComment")->text(), QStringLiteral("Ждите, выполняется поиск устройств..."));
    QTest::mouseClick(wait.findChild<QPushButton*>("BCancel"), Qt::LeftButton);
    QTRY_VERIFY(!wait.isVisible());
    QVERIFY(!polling->isVisible());
}

// The scan of every address shows the range it polls and the time it can still take, to its end.
void TestTFWait::scanShowsItsRangeAndTimeLeft()
{
    timing::Values v;
    v.RequestPauseMs = 2;
    v.ReplyWaitMs = 100;
    timing::OverrideForTests(v);
    Responder responder(*pty, [](Request&, int) { return QByteArray(); });
    TFWait wait(&view_);
    wait.ComPort().Port = pty->path;
    wait.SetOperation(opDeviceScan, [](FindThread& worker) {
        worker.FirstPollingAddress = 0;
        worker.LastPollingAddress = 63;
    });
    wait.open();
    auto* polling = wait.findChild<QLabel*>("LPolling");
    const QRegularExpression line(QStringLiteral("^Опрашивается адрес (\\d+) из 0–63, осталось не более (.+)$"));
    auto seen = [&] { return line.match(polling->text()); };
    QVERIFY2(seen().hasMatch(), qPrintable(polling->text()));
    // 64 addresses of four attempts, each a pause, a 10-character request and the full wait.
    const int worst = 64 * 4 * (2 + 91 + 100);
    const QString left = seen().captured(2);
    QVERIFY2(left.endsWith(QStringLiteral(" с")) && left.chopped(2).toInt() <= (worst + 999) / 1000
            && left.chopped(2).toInt() >= worst / 1000 - 1,
        qPrintable(left));
    QCOMPARE(wait.findChild<QLabel*>("LComment")->text(), QStringLiteral("Ждите, выполняется опрос всех адресов..."));
    QTRY_COMPARE_WITH_TIMEOUT(seen().captured(1), QStringLiteral("2"), 10000);
    QTest::mouseClick(wait.findChild<QPushButton*>("BCancel"), Qt::LeftButton);
    QTRY_VERIFY(!wait.isVisible());
}

QTEST_MAIN(TestTFWait)
#include "test_tfwait.moc"

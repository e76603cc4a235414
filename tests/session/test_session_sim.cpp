#include "Simulator.h"
#include "link/TComPort.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/HeadlessView.h"
#include "worker/Timing.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

// Discovery and the parameter read against the simulated gauge with the core alone: no window,
// no widget library, the session as the only model.
class TestSessionSim : public QObject {
    Q_OBJECT
private slots:
    void discoveryFillsTheSession();
    void framesAreLoggedInHex();
};

namespace {

class LogView : public HeadlessView {
public:
    QList<QPair<int, QString>> log;
    void AddLogLine(int kind, const QString& text) override { log.append({kind, text}); }
};

QStringList frameLines;

void KeepFrameLine(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QByteArray(context.category) == "hart.frames")
        frameLines.append(text);
}

// Discovery, as the window's menu entry starts it, against a simulator of its own.
void RunDiscovery(LogView& view)
{
    hart::timing::Values v;
    v.ReplyWaitMs = 800;   // a paced reply takes about 300 ms
    hart::timing::OverrideForTests(v);
    std::string error;
    auto sim = hartsim::Simulator::Start(hartsim::Options(), &error);
    QVERIFY2(sim, error.c_str());
    TComPort port;
    port.Port = QString::fromStdString(sim->SlavePath());
    FindThread worker(&port, &view);
    port.Open();
    worker.SetOperation(opDeviceFound);
    worker.start();
    worker.WaitDispatching();
    port.Close();
}

}   // namespace

void TestSessionSim::discoveryFillsTheSession()
{
    LogView view;
    DeviceSession& session = view.Session();
    QSignalSpy loaded(&session, &DeviceSession::CatalogueLoaded);
    QSignalSpy values(&session, &DeviceSession::ValueChanged);
    RunDiscovery(view);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(view.log.value(0), qMakePair(int(rkSuccess), QStringLiteral("Устройство найдено.")));
    QCOMPARE(view.log.value(1), qMakePair(int(rkSuccess), QStringLiteral("Параметры успешно считаны.")));

    const DeviceIdentity& identity = session.Identity();
    QVERIFY(identity.Found);
    QCOMPARE(int(identity.Ids.Manufacturer), 0xE6);
    QCOMPARE(int(identity.Ids.Address[0]), 0x26);   // the long address keeps six bits
    QCOMPARE(int(identity.Ids.DeviceType), 10);
    QCOMPARE(int(identity.Ids.SoftwareRevision), 3);
    QVERIFY(identity.Polling);
    QVERIFY(identity.Message);
    QVERIFY(identity.Tag);

    QCOMPARE(loaded.count(), 1);
    QCOMPARE(QFileInfo(session.Catalogue().LoadedPath()).fileName(), QStringLiteral("10-3.ini"));
    QVERIFY(session.Catalogue().Count() > 0);
    QVERIFY(values.count() > 0);
    // Every parameter the read asked for came back: the range the simulator holds among them.
    QCOMPARE(session.Catalogue().ValueTextFor(140).isEmpty(), false);
    QVERIFY(session.Catalogue().ValueTextFor(140) != QStringLiteral("-"));
    int valid = 0;
    for (int i = 0; i < session.Catalogue().Count(); ++i)
        valid += session.Catalogue().Item(i).Valid ? 1 : 0;
    QVERIFY(valid > 0);
}

void TestSessionSim::framesAreLoggedInHex()
{
    QLoggingCategory::setFilterRules(QStringLiteral("hart.frames.debug=true"));
    frameLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepFrameLine);
    LogView view;
    RunDiscovery(view);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    if (QTest::currentTestFailed())
        return;
    // The first request is command 0 to polling address 0, after the preambles.
    QVERIFY(!frameLines.isEmpty());
    QVERIFY2(frameLines.first().startsWith(QStringLiteral("sent: ff ff ff ff ff 02 80 00 00 82")),
        qPrintable(frameLines.first()));
    const auto received = std::find_if(frameLines.begin(), frameLines.end(),
        [](const QString& line) { return line.startsWith(QStringLiteral("received: ")); });
    QVERIFY(received != frameLines.end());
    QVERIFY(received->contains(QStringLiteral(" 06 80 00 ")));   // reply to command 0 from address 0
}

QTEST_GUILESS_MAIN(TestSessionSim)
#include "test_session_sim.moc"

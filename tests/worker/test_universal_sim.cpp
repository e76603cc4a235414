// The universal page's operations against the simulated devices on a real pty: the family's gauge
// (HART 5) and another manufacturer's revision-7 transmitter. What went on the line is read from
// the simulator's own trace.
#include "RecordingView.h"
#include "ForeignDevice.h"

#include "link/TComPort.h"
#include "session/UniversalPlan.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"

#include <QtTest>

namespace {

hart::OperationResult Run(
    hartsim::Simulator& sim, RecordingView& view, int32_t operation, const hart::UniversalPlan& plan = {})
{
    TComPort port;
    port.Port = QString::fromStdString(sim.SlavePath());
    port.Open();
    AddressSimulatedDevice(sim, view.Session());
    FindThread worker(&port, &view);
    worker.SetAddress(view.Session().Address());
    worker.SetOperation(operation);
    worker.SetUniversalPlan(plan);
    worker.start();
    worker.WaitDispatching();
    port.Close();
    return worker.Result();
}

}   // namespace

class TestUniversalSim : public QObject {
    Q_OBJECT
private slots:
    void init() { hart::timing::OverrideForTests(hart::timing::Values()); }
    void readsAnyDevice_data();
    void readsAnyDevice();
    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void refusalEndsThePlan();
    void loopTestEndsAtTheMeasuredCurrent();
    void shortReplyIsAWrongByteCount();
    void configChangedFlagIsReset();
};

void TestUniversalSim::readsAnyDevice_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<int>("pvUnit");
    QTest::addColumn<float>("upper");
    QTest::addColumn<QList<int>>("commands");
    // HART 5 has no command 9 or 20; revision 7 has both.
    QTest::newRow("family gauge, HART 5") << false << 45 << 5.0f << QList<int> {0, 7, 12, 13, 1, 2, 3, 14, 15, 16, 48};
    QTest::newRow("foreign, revision 7") << true << 12 << 1000.0f
                                         << QList<int> {0, 7, 12, 13, 20, 1, 2, 3, 9, 14, 15, 16, 48};
}

void TestUniversalSim::readsAnyDevice()
{
    QFETCH(bool, foreign);
    QFETCH(int, pvUnit);
    QFETCH(float, upper);
    QFETCH(QList<int>, commands);
    auto sim = StartOursOrForeign(foreign);
    QVERIFY(sim);
    RecordingView view;
    const hart::OperationResult result = Run(*sim, view, opUniversalRead);
    QVERIFY2(result.Ok(), qPrintable(view.log.isEmpty() ? QString() : view.log.last().second));
    QCOMPARE(RequestedCommands(*sim), commands);
    const hart::UniversalValues& u = view.Session().Universal();
    QVERIFY(u.Read);
    QVERIFY(u.Unread.isEmpty());
    QCOMPARE(int(u.PrimaryVariable->UnitCode), pvUnit);
    QCOMPARE(int(u.Dynamic->Values.size()), 4);
    QCOMPARE(int(u.Dynamic->Values[0].UnitCode), pvUnit);
    QCOMPARE(u.Range->Upper, upper);
    QCOMPARE(u.Range->Damping, 1.0f);
    QVERIFY(u.Loop->Current >= 3.8f && u.Loop->Current <= 20.8f);
    QVERIFY(u.Limits && u.FinalAssembly && u.AdditionalStatus);
    QCOMPARE(u.LongTag.has_value(), foreign);
    QCOMPARE(u.Variables.has_value(), foreign);
    QCOMPARE(u.ConfigCounter.has_value(), foreign);
    if (foreign)
        QCOMPARE(u.Variables->Variables.size(), 4);
    QVERIFY(view.Session().Identity().Tag.has_value());
    QCOMPARE(FamilyCommandIn(RequestedCommands(*sim)), QString());
}

void TestUniversalSim::writesAndReadsBack_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::newRow("family gauge") << false;
    QTest::newRow("foreign") << true;
}

void TestUniversalSim::writesAndReadsBack()
{
    QFETCH(bool, foreign);
    auto sim = StartOursOrForeign(foreign);
    QVERIFY(sim);
    RecordingView view;
    hart::UniversalPlan plan;
    QString error;
    for (const auto& [key, text] : {std::pair {"tag", "NEW-1"}, {"message", "SERVICED"}})
        QVERIFY2(hart::TakeUniversalValue(key, text, plan, &error), qPrintable(error));
    // The gauge keeps its metrological values behind its access level; the stranger has none.
    if (foreign)
        for (const auto& [key, text] : {std::pair {"long-tag", "Line 7 feed"}, {"damping", "2.5"}, {"range", "0.5:4"}})
            QVERIFY2(hart::TakeUniversalValue(key, text, plan, &error), qPrintable(error));
    hart::OperationResult result = Run(*sim, view, opUniversalWrite, plan);
    QVERIFY2(result.Ok(), qPrintable(view.log.isEmpty() ? QString() : view.log.last().second));
    const QList<int> written = RequestedCommands(*sim);
    // The descriptor and date the device held go back with the new tag; the range in its unit.
    QCOMPARE(written, foreign ? (QList<int> {0, 13, 18, 17, 22, 34, 15, 35}) : (QList<int> {0, 13, 18, 17}));
    sim->ClearTrace();
    view.Reset();
    result = Run(*sim, view, opUniversalRead);
    QVERIFY(result.Ok());
    const DeviceIdentity& id = view.Session().Identity();
    QCOMPARE(id.Tag->Tag.trimmed(), QStringLiteral("NEW-1"));
    QCOMPARE(id.Tag->Descriptor.trimmed(), foreign ? QStringLiteral("PRESSURE") : QStringLiteral("LEVEL GAUGE"));
    QCOMPARE(id.Message->trimmed(), QStringLiteral("SERVICED"));
    const hart::UniversalValues& u = view.Session().Universal();
    if (foreign) {
        QCOMPARE(u.Range->Damping, 2.5f);
        QCOMPARE(u.Range->Lower, 0.5f);
        QCOMPARE(u.Range->Upper, 4.0f);
        QCOMPARE(*u.LongTag, QStringLiteral("Line 7 feed"));
    }
    QCOMPARE(FamilyCommandIn(written + RequestedCommands(*sim)), QString());
}

void TestUniversalSim::refusalEndsThePlan()
{
    // The HART 5 gauge takes addresses 0..15 only: the refusal is the write's outcome and the
    // damping after it is not sent.
    auto sim = StartOursOrForeign(false);
    QVERIFY(sim);
    RecordingView view;
    hart::UniversalPlan plan;
    plan.PollingAddress = 20;
    plan.Damping = 3.0f;
    const hart::OperationResult result = Run(*sim, view, opUniversalWrite, plan);
    QCOMPARE(result.Result, hart::Outcome::Refused);
    QCOMPARE(result.Command, 6);
    QCOMPARE(result.ResponseCode, 2);
    QCOMPARE(RequestedCommands(*sim), (QList<int> {0, 6}));
    QVERIFY(result.Has(hart::EventType::UniversalWriteFailed));
    // Damping is metrological: the gauge at its default access level says "write protected".
    sim->ClearTrace();
    hart::UniversalPlan damping;
    damping.Damping = 3.0f;
    const hart::OperationResult protectedResult = Run(*sim, view, opUniversalWrite, damping);
    QCOMPARE(protectedResult.Result, hart::Outcome::Refused);
    QCOMPARE(protectedResult.Command, 34);
    QCOMPARE(protectedResult.ResponseCode, 7);
    // The loop current mode has no place in a HART 5 command 6: said, and nothing sent for it.
    sim->ClearTrace();
    hart::UniversalPlan mode;
    mode.LoopCurrentMode = 0;
    const hart::OperationResult modeResult = Run(*sim, view, opUniversalWrite, mode);
    QCOMPARE(modeResult.Result, hart::Outcome::NotSupported);
    QCOMPARE(RequestedCommands(*sim), (QList<int> {0}));
}

void TestUniversalSim::loopTestEndsAtTheMeasuredCurrent()
{
    auto sim = StartOursOrForeign(false);
    QVERIFY(sim);
    RecordingView view;
    hart::UniversalPlan fix;
    fix.LoopCurrent = 12.0f;
    QVERIFY(Run(*sim, view, opUniversalWrite, fix).Ok());
    QCOMPARE(*view.Session().FixedCurrent(), 12.0f);
    RecordingView reading;
    QVERIFY(Run(*sim, reading, opUniversalRead).Ok());
    QCOMPARE(reading.Session().Universal().Loop->Current, 12.0f);
    hart::UniversalPlan end;
    end.LoopCurrent = 0.0f;
    QVERIFY(Run(*sim, view, opUniversalWrite, end).Ok());
    reading.Reset();
    QVERIFY(Run(*sim, reading, opUniversalRead).Ok());
    QVERIFY(reading.Session().Universal().Loop->Current != 12.0f);
    QVERIFY((reading.Session().Universal().AdditionalStatus->at(11) & 0x01) == 0);
}

void TestUniversalSim::shortReplyIsAWrongByteCount()
{
    // A command-14 reply without its last byte: the limits are not read, and said so; the rest is.
    auto sim = StartOursOrForeign(true);
    QVERIFY(sim);
    hartsim::Faults faults;
    faults.shortReply = 14;
    sim->SetFaults(faults);
    RecordingView view;
    const hart::OperationResult result = Run(*sim, view, opUniversalRead);
    QVERIFY(result.Ok());
    const hart::UniversalValues& u = view.Session().Universal();
    QVERIFY(u.Read);
    QVERIFY(!u.Limits.has_value());
    QVERIFY(u.Range.has_value());
    QCOMPARE(u.Unread.size(), 1);
    QCOMPARE(u.Unread[0].Command, 14);
    QCOMPARE(u.Unread[0].ResponseCode, 5);
}

void TestUniversalSim::configChangedFlagIsReset()
{
    // A revision-7 device resets the flag only for a master that names the latest change.
    auto sim = StartOursOrForeign(true);
    QVERIFY(sim);
    RecordingView view;
    hart::UniversalPlan tag;
    tag.Tag = QStringLiteral("CHANGED");
    QVERIFY(Run(*sim, view, opUniversalWrite, tag).Ok());
    QVERIFY(Run(*sim, view, opUniversalRead).Ok());
    QVERIFY(*view.Session().DeviceStatus() & 0x40);
    hart::UniversalPlan reset;
    reset.ResetConfigChanged = true;
    const hart::OperationResult result = Run(*sim, view, opUniversalWrite, reset);
    QVERIFY2(result.Ok(), qPrintable(view.log.last().second));
    QVERIFY(Run(*sim, view, opUniversalRead).Ok());
    QVERIFY(!(*view.Session().DeviceStatus() & 0x40));
}

QTEST_GUILESS_MAIN(TestUniversalSim)
#include "test_universal_sim.moc"

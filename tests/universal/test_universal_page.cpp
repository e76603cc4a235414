// The window's universal page offscreen, on a session the real worker filled from the simulated
// devices: the rows it shows, and the confirmation every change goes through before anything is
// handed on to be sent.
#include "SimulatorStart.h"
#include "TestSetup.h"

#include "link/TComPort.h"
#include "session/DeviceSession.h"
#include "ui/gui/TFHART.h"
#include "universal/gui/UniversalPage.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

class PageSession : public SessionFrontEnd {
public:
    explicit PageSession(DeviceSession& session)
        : session_(session)
    {
    }
    DeviceSession& Session() override { return session_; }

private:
    DeviceSession& session_;
};

// The universal read, as the window's progress dialog runs it, into `session`.
bool ReadUniversal(hartsim::Simulator& sim, DeviceSession& session)
{
    PageSession front(session);
    TComPort port;
    port.Port = QString::fromStdString(sim.SlavePath());
    port.Open();
    AddressSimulatedDevice(sim, session);
    FindThread worker(&port, &front);
    worker.SetAddress(session.Address());
    worker.SetOperation(opUniversalRead);
    worker.start();
    worker.WaitDispatching();
    port.Close();
    return worker.Result().Ok();
}

QString Shown(const UniversalPage& page, const QString& key)
{
    const QTableWidget* table = page.Values();
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1)->data(Qt::UserRole).toString() == key)
            return table->item(row, 1)->text();
    return QStringLiteral("<no row %1>").arg(key);
}

}   // namespace

class TestUniversalPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::UseRussianLocaleAndShippedCatalogues();
        hart::timing::OverrideForTests(hart::timing::Values());
    }
    void showsTheForeignDevice();
    void changesAskFirst_data();
    void changesAskFirst();
    void badTextIsRefusedBeforeTheQuestion();
    void loopTest();
    void inTheWindow();
};

void TestUniversalPage::showsTheForeignDevice()
{
    hartsim::DeviceOptions foreign;
    foreign.kind = hartsim::DeviceKind::Foreign;
    foreign.pollingAddress = 20;
    foreign.level = 250.0f;
    hartsim::Options options;
    options.devices = {foreign};
    auto sim = StartFastSimulator(options);
    QVERIFY(sim);
    DeviceSession session;
    UniversalPage page(session);
    // Nothing to change before a device has said who it is.
    QVERIFY(!page.WriteButton("tag")->isEnabled());
    QVERIFY(ReadUniversal(*sim, session));
    QVERIFY(page.WriteButton("tag")->isEnabled());
    QCOMPARE(Shown(page, "tag"), QStringLiteral("PT-301"));
    QCOMPARE(Shown(page, "long_tag"), QStringLiteral("PT-301 PRESSURE TRANSMITTER"));
    // Units by name from the unit table, in the interface's language.
    QVERIFY2(Shown(page, "pv").endsWith(QStringLiteral(" кПа")), qPrintable(Shown(page, "pv")));
    QCOMPARE(Shown(page, "qv"), QStringLiteral("23,8 В"));
    QCOMPARE(Shown(page, "upper_range_value"), QStringLiteral("1000 кПа"));
    QCOMPARE(Shown(page, "write_protect"), QStringLiteral("не поддерживается"));
    QCOMPARE(Shown(page, "universal_revision"), QStringLiteral("7"));
}

void TestUniversalPage::changesAskFirst_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("command");
    QTest::newRow("tag") << "tag"
                         << "ft-7"
                         << "Тэг: FT-7" << 18;
    QTest::newRow("damping") << "damping"
                             << "2,5"
                             << "Демпфирование: 2,5 с" << 34;
    QTest::newRow("unit by symbol") << "pv-unit"
                                    << "бар"
                                    << "Единица первичной переменной: бар" << 44;
    QTest::newRow("polling address") << "poll-address"
                                     << "5"
                                     << "Адрес опроса: 5" << 6;
}

void TestUniversalPage::changesAskFirst()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(int, command);
    DeviceSession session;
    const QByteArray identity = QByteArray::fromHex("fe e6 0a 05 05 01 03 08 00 0a 10 00");
    session.ApplyReply(0, reinterpret_cast<const uint8_t*>(identity.constData()), int(identity.size()));
    UniversalPage page(session);
    QStringList questions;
    bool agree = false;
    page.confirm = [&](const QString& question) {
        questions << question;
        return agree;
    };
    QVector<hart::UniversalPlan> handed;
    page.onWrite = [&](const hart::UniversalPlan& plan) { handed << plan; };
    page.Field(key)->setText(text);
    // Declined: asked, nothing handed on.
    QTest::mouseClick(page.WriteButton(key), Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].contains(named), qPrintable(questions[0]));
    QVERIFY(handed.isEmpty());
    agree = true;
    QTest::mouseClick(page.WriteButton(key), Qt::LeftButton);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed[0].Commands(), QVector<int> {command});
}

void TestUniversalPage::badTextIsRefusedBeforeTheQuestion()
{
    DeviceSession session;
    const QByteArray identity = QByteArray::fromHex("fe e6 0a 05 05 01 03 08 00 0a 10 00");
    session.ApplyReply(0, reinterpret_cast<const uint8_t*>(identity.constData()), int(identity.size()));
    UniversalPage page(session);
    int asked = 0;
    QStringList warnings;
    page.confirm = [&](const QString&) { return ++asked, true; };
    page.warn = [&](const QString& reason) { warnings << reason; };
    int handed = 0;
    page.onWrite = [&](const hart::UniversalPlan&) { ++handed; };
    page.Field("tag")->setText(QStringLiteral("БАК-1"));
    QTest::mouseClick(page.WriteButton("tag"), Qt::LeftButton);
    page.Field("range-low")->setText(QStringLiteral("4"));
    page.Field("range-high")->setText(QStringLiteral("4"));
    QTest::mouseClick(page.WriteButton("range-low"), Qt::LeftButton);
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings[0].startsWith(QStringLiteral("Тэг: не более 8 знаков")), qPrintable(warnings[0]));
    QVERIFY2(warnings[1].startsWith(QStringLiteral("Диапазон «4:4»")), qPrintable(warnings[1]));
    QCOMPARE(asked, 0);
    QCOMPARE(handed, 0);
}

void TestUniversalPage::loopTest()
{
    DeviceSession session;
    const QByteArray identity = QByteArray::fromHex("fe e6 0a 05 05 01 03 08 00 0a 10 00");
    session.ApplyReply(0, reinterpret_cast<const uint8_t*>(identity.constData()), int(identity.size()));
    UniversalPage page(session);
    QStringList questions;
    page.confirm = [&](const QString& question) { return questions << question, true; };
    QVector<hart::UniversalPlan> handed;
    page.onWrite = [&](const hart::UniversalPlan& plan) { handed << plan; };
    page.Field("loop-current")->setText(QStringLiteral("12"));
    QTest::mouseClick(page.LoopTestButton(), Qt::LeftButton);
    QTest::mouseClick(page.LoopEndButton(), Qt::LeftButton);
    // The fixed current is asked for; the end back to the measured current is not.
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].contains(QStringLiteral("фиксированный 12 мА")), qPrintable(questions[0]));
    QCOMPARE(handed.size(), 2);
    QCOMPARE(*handed[0].LoopCurrent, 12.0f);
    QCOMPARE(*handed[1].LoopCurrent, 0.0f);
    // The loop current's mode and the flag's reset ask too.
    page.LoopModeBox()->setCurrentIndex(1);
    QTest::mouseClick(page.LoopModeButton(), Qt::LeftButton);
    QTest::mouseClick(page.ResetConfigButton(), Qt::LeftButton);
    QCOMPARE(questions.size(), 3);
    QVERIFY2(questions[1].contains(QStringLiteral("Ток в петле: не используется")), qPrintable(questions[1]));
    QVERIFY2(questions[2].contains(QStringLiteral("Сброс флага изменения конфигурации")), qPrintable(questions[2]));
    QCOMPARE(handed.size(), 4);
    QCOMPARE(*handed[2].LoopCurrentMode, uint8_t(0));
    QCOMPARE(handed[3].Commands(), QVector<int> {38});
}

void TestUniversalPage::inTheWindow()
{
    // The foreign device found by the window's search, then read and changed from the page: the
    // page's buttons run the worker on the progress dialog's port, and nothing of the family's
    // own reaches the line.
    hartsim::DeviceOptions foreign;
    foreign.kind = hartsim::DeviceKind::Foreign;
    foreign.pollingAddress = 3;
    hartsim::Options options;
    options.devices = {foreign};
    auto sim = StartFastSimulator(options);
    QVERIFY(sim);
    // The search asks addresses 0..2 before the device: short waits for their silence.
    hart::timing::Values quick;
    quick.RequestPauseMs = 1;
    quick.ReplyWaitMs = 200;
    hart::timing::OverrideForTests(quick);
    const auto restore = qScopeGuard([] { hart::timing::OverrideForTests(hart::timing::Values()); });
    TFHART w;
    w.UsePortPath(QString::fromStdString(sim->SlavePath()));
    w.DeviceFoundExecute();
    UniversalPage* page = w.UniversalPageWidget();
    QVERIFY(page);
    QVERIFY(w.PageControl1->isTabVisible(w.PageControl1->indexOf(page->parentWidget()->parentWidget())));
    page->ReadButton()->click();
    QCOMPARE(Shown(*page, "long_tag"), QStringLiteral("PT-301 PRESSURE TRANSMITTER"));
    QStringList questions;
    page->confirm = [&](const QString& question) { return questions << question, true; };
    page->Field("descriptor")->setText(QStringLiteral("TANK 9"));
    page->WriteButton("descriptor")->click();
    QCOMPARE(questions.size(), 1);
    // Read again after the write: the page shows what the device holds now.
    QCOMPARE(Shown(*page, "descriptor"), QStringLiteral("TANK 9"));
    QCOMPARE(Shown(*page, "tag"), QStringLiteral("PT-301"));
    for (const hartsim::TraceEntry& e : sim->Trace())
        if (!e.out && e.kind == "request")
            QVERIFY2(e.command < 128 && e.command != 79 && e.command != 71, e.hex.c_str());
}

QTEST_MAIN(TestUniversalPage)
#include "test_universal_page.moc"

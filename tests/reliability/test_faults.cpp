// The fault matrix: the window against the simulated gauge misbehaving in every way the line can.
// Each case ends with the window idle, the expected log lines, and no value shown that was not read.
#include "TestSetup.h"
#include "../integration/Harness.h"
#include "../worker/RecordingView.h"
#include "../worker/Responder.h"

#include "catalogue/gui/ParamPage.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace harness;

namespace {

const QString Found = QStringLiteral("Устройство найдено.");
// Stands for the line naming the device catalogue that is missing and the one used instead.
const QString FallbackLine = QStringLiteral("<fallback>");

QStringList WithFallbackMarked(QStringList texts)
{
    static const QRegularExpression fallback(
        QStringLiteral("^Каталог .*/\\d+-\\d+\\.ini не найден; используется каталог .*/param\\.ini\\.$"));
    for (QString& text : texts)
        if (fallback.match(text).hasMatch())
            text = FallbackLine;
    return texts;
}
const QString ReadOk = QStringLiteral("Параметры успешно считаны.");
const QString ForeignLine = QStringLiteral("Устройство другого производителя: доступны только универсальные команды.");
const QString ReadFailed = QStringLiteral("Возникла ошибка при чтении параметров.");

enum class Fault {
    None,
    Noise,
    FrameLikeNoise,
    Echo,
    BadChecksumOnce,
    FourthAttempt,
    CutReplies,
    DoubledReplies,
    ForeignReplyFirst,
    OtherCommand,
    ShortReply,
    SilentCommand
};

QStringList PageValues(TFHART& w)
{
    QStringList values;
    const ParamPage* page = w.ParamPageWidget();
    for (int row = 0; row < page->RowCount(); ++row)
        values << page->Row(row).ValueText;
    return values;
}

// Idle: no dialog, no loop, the port closed, the actions back.
void VerifyIdle(TFHART& w)
{
    QVERIFY(!w.Wait()->isVisible());
    QVERIFY(!w.LoopRunning);
    QVERIFY(!w.ComPort().Connected());
    QVERIFY(!w.Wait()->ComPort().Connected());
    QVERIFY(w.DeviceFound->isEnabled());
}

// A worker of its own on the line, as another master would send one command.
int SendOnce(const hartsim::Simulator& sim, uint8_t command, const QByteArray& data)
{
    TFHART view;
    AddressSimulatedDevice(sim, view.Session());
    return SendOnce(view, QString::fromStdString(sim.SlavePath()), command, data);
}

// The simulated gauge behind its adapter's stable name, as udev makes one under /dev/serial/by-id.
// Unplugging removes the name, so it cannot come back as another process's pseudo-terminal (pty
// numbers are reused at once).
struct GaugeBehindAdapter {
    explicit GaugeBehindAdapter(const hartsim::Options& options = {})
        : sim(StartSim(options))
        , path(dir.filePath(QStringLiteral("usb-HART_Modem-if00")))
    {
        linked = sim && QFile::link(QString::fromStdString(sim->SlavePath()), path);
    }
    void Unplug() { QFile::remove(path); }
    std::unique_ptr<hartsim::Simulator> sim;
    QTemporaryDir dir;
    QString path;
    bool linked = false;
};

// A search on a port that cannot be opened: the port line, its reason, and the worker's abort line.
void VerifyOpenRefused(TFHART& w, int logBefore, const QString& path)
{
    VerifyIdle(w);
    const QList<LogLine> log = Log(w).mid(logBefore);
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].text, QStringLiteral("Невозможно открыть порт %1.").arg(path));
    QCOMPARE(log[0].colour, Red);
    // The reason, in the user's words, names the port.
    QVERIFY2(log[1].text.contains(path) && !log[1].text.startsWith(path), qPrintable(log[1].text));
    QCOMPARE(log[1].colour, Red);
    QCOMPARE(log[2].text, QStringLiteral("Операция прервана."));
    QCOMPARE(log[2].colour, Olive);
}

// A field device played by the test on a pseudo-terminal, for what the simulator does not do.
struct ScriptedDevice {
    uint8_t revision = 5;   // universal command revision
    uint16_t type = 10;   // the expanded device type from revision 7 on
    uint16_t manufacturer = 0xE6;   // the family's; its long address carries 0x26
    bool command0Short = false;   // a revision-7 reply that stops where revision 5 does
    int refusedCode = -1;   // a read block asking for this code is refused with 2
};

QByteArray ShortAddressFrame(uint8_t command, const QByteArray& data)
{
    QByteArray body = QByteArray::fromHex("0680");   // polling address 0, primary master
    body.append(char(command));
    body.append(char(data.size() + 2));
    body.append(QByteArray(2, 0));
    body.append(data);
    body.append(char(hart::Checksum(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size()))));
    return QByteArray(5, char(0xFF)) + body;
}

QByteArray ScriptedAnswer(const ScriptedDevice& device, const Request& request)
{
    const QByteArray serial = QByteArray::fromHex("0a1000");
    switch (request.command) {
    case 0: {
        QByteArray data;
        if (device.revision >= 7) {
            data = QByteArray::fromHex("fe");
            data += char(device.type >> 8);
            data += char(device.type);
        } else {
            data = QByteArray::fromHex("fe");
            data += char(device.manufacturer);
            data += char(device.type);
        }
        data += char(5);
        data += char(device.revision);
        data += QByteArray::fromHex("01030800") + serial;
        if (device.revision >= 7 && !device.command0Short) {
            data += QByteArray::fromHex("0500000000");   // response preambles, variables, change counter, status
            data += char(device.manufacturer >> 8);
            data += char(device.manufacturer);
            data += QByteArray::fromHex("000000");   // private label, profile
        }
        return ShortAddressFrame(0, data);
    }
    case 7: return DeviceFrame(7, 0, 0, QByteArray::fromHex("0000"));
    case 12: return DeviceFrame(12, 0, 0, QByteArray(24, 0));
    case 13: return DeviceFrame(13, 0, 0, QByteArray(18, 0) + QByteArray::fromHex("18127e"));
    case 33: {
        QByteArray variables;
        for (char code : request.data) {
            if (uint8_t(code) == device.refusedCode)
                return DeviceFrame(33, 2, 0);
            variables += code + QByteArray::fromHex("fa3f800000");   // 1.0, unit unchanged
        }
        return DeviceFrame(33, 0, 0, variables);
    }
    default: return DeviceFrame(request.command, 64, 0);
    }
}

}   // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(ScriptedDevice)

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    // A reply wait a loaded machine (sanitizers, two cores) can meet; silence costs four of them.
    void init() { QuickTimings(300); }

    void search_data();
    void search();
    void searchOnScriptedDevices_data();
    void searchOnScriptedDevices();
    void burstFrameBeforeTheReply();
    void burstFramesDuringParameterRead();
    void lineClosedUnderReadout();
    void portVanishesBetweenOperations();
    void answerAtTheTurnaroundLimit();
};

void TestFaults::search_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("valuesRead");
    const QStringList fine {Found, ReadOk};
    QTest::newRow("noise before replies") << Fault::Noise << fine << true;
    QTest::newRow("preambles and a delimiter as noise") << Fault::FrameLikeNoise << fine << true;
    QTest::newRow("echo of every request") << Fault::Echo << fine << true;
    QTest::newRow("every other reply cut off") << Fault::CutReplies << fine << true;
    // Each answer once more after it: a late copy is never taken for the next request's reply. The
    // frames set aside are counted in one grey line.
    const auto dropped = [](int n) { return QStringLiteral("Пропущено кадров: %1, см. «Монитор обмена»").arg(n); };
    // How many late copies meet a later request's wait depends on the machine's pace: any number.
    QTest::newRow("every reply twice") << Fault::DoubledReplies
                                       << fine
            + QStringList {QStringLiteral("Пропущено кадров: N, см. «Монитор обмена»")}
                                       << true;
    QTest::newRow("another device answers first")
        << Fault::ForeignReplyFirst << fine + QStringList {dropped(11)} << true;
    QTest::newRow("bad checksum once") << Fault::BadChecksumOnce << fine << true;
    QTest::newRow("answers on the fourth attempt") << Fault::FourthAttempt << fine << true;
    // The read goes on past one silent block and stops at the second in a row; each silence is said
    // after the search too, and the unread parameters are named.
    const QString silent = QStringLiteral("Устройство не отвечает.");
    const QString unread
        = QStringLiteral("Прибор не ответил на чтение параметров: L, D, I, PR, A, T, TC, URV, LRV, Damp, "
                         "LUnit, Probe, Dead, Offset, LoopMode, Lock, PollAddr, Preambles, Access1, "
                         "Access2, SN, Flags, Points, UTP, LTP, Trim4, Trim20.");
    QTest::newRow("reply for another command")
        << Fault::OtherCommand << QStringList {Found, silent, silent, unread, ReadFailed, dropped(8)} << false;
    QTest::newRow("silence from the read command")
        << Fault::SilentCommand << QStringList {Found, silent, silent, unread, ReadFailed} << false;
    const QString refused = QStringLiteral("Команда: 33; Ответ устройства короче ожидаемого.");
    QTest::newRow("reply too short for its command")
        << Fault::ShortReply << (QStringList {Found} + QStringList(7, refused) + QStringList {ReadFailed}) << false;
}

void TestFaults::search()
{
    QFETCH(Fault, fault);
    QFETCH(QStringList, log);
    QFETCH(bool, valuesRead);
    hartsim::Options options;
    options.devices.front().level = 2.5f;
    hartsim::Faults& f = options.faults;
    switch (fault) {
    case Fault::None: break;
    case Fault::Noise: f.noiseBytes = 5; break;
    case Fault::FrameLikeNoise: f.frameLikeNoise = true; break;
    case Fault::Echo: f.echo = true; break;
    case Fault::CutReplies: f.cutEveryOtherReply = true; break;
    case Fault::DoubledReplies: f.doubledReplies = true; break;
    case Fault::ForeignReplyFirst: f.foreignReplyFirst = true; break;
    case Fault::BadChecksumOnce: f.checksum = hartsim::Faults::Checksum::BadOnce; break;
    case Fault::FourthAttempt: f.answerAfter = 3; break;
    case Fault::OtherCommand: f.otherCommand = 33; break;
    case Fault::ShortReply: f.shortReply = 33; break;
    case Fault::SilentCommand: f.silentCommand = 33; break;
    }
    auto sim = StartSim(options);
    QVERIFY(sim);
    TFHART w;
    UseLine(w, *sim);
    w.DeviceFoundExecute();

    VerifyIdle(w);
    QStringList texts = LogTexts(w);
    if (log.last().startsWith(QStringLiteral("Пропущено кадров: N")))
        texts.last().replace(
            QRegularExpression(QStringLiteral("^Пропущено кадров: [1-9]\\d*")), QStringLiteral("Пропущено кадров: N"));
    QCOMPARE(texts, log);
    QList<LogLine> lines = Log(w);
    // The count of frames set aside follows the verdict, grey.
    if (lines.last().text.startsWith(QStringLiteral("Пропущено кадров")))
        QCOMPARE(lines.takeLast().colour, QColor(128, 128, 128));
    QCOMPARE(lines.last().colour, valuesRead ? Green : Olive);
    QCOMPARE(w.SummaryText(8), QStringLiteral("260a0a1000"));
    const QStringList values = PageValues(w);
    QVERIFY(!values.isEmpty());
    for (const QString& value : values)
        QVERIFY2((value == QLatin1String("-")) != valuesRead, qPrintable(values.join(QLatin1Char('|'))));
    if (fault == Fault::FourthAttempt)
        QCOMPARE(RequestCount(*sim, 0), 4);
}

void TestFaults::searchOnScriptedDevices_data()
{
    QTest::addColumn<ScriptedDevice>("device");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("identity");   // summary rows 0, 1, 2 and 8
    QTest::addColumn<QString>("catalogue");
    const QString gauge = QStringLiteral("10-3.ini");
    const QString general = QStringLiteral("param.ini");
    const QStringList gaugeIdentity {"230", "10", "HART Revision 5", "260a0a1000"};

    QTest::newRow("level gauge") << ScriptedDevice() << QStringList {Found, ReadOk} << gaugeIdentity << gauge;
    ScriptedDevice refusing;
    refusing.refusedCode = 143;   // the fourth of seven blocks
    QTest::newRow("middle read block refused")
        << refusing << QStringList {Found, QStringLiteral("Команда: 33; Код ошибки: 2 [Неверный выбор]"), ReadFailed}
        << gaugeIdentity << gauge;
    // Expanded type 0xE10A: its low byte is the gauge's type, its catalogue is not the gauge's.
    ScriptedDevice hart7;
    hart7.revision = 7;
    hart7.type = 0xE10A;
    hart7.manufacturer = 0x6041;
    // Another manufacturer's device gets the general catalogue, never the family's, and the log says so.
    QTest::newRow("revision 7 device") << hart7 << QStringList {Found, ForeignLine, ReadOk}
                                       << QStringList {"24641", "57610", "HART Revision 7", "210a0a1000"} << general;
    // The type byte of the gauge, and the gauge's six address bits, from another manufacturer.
    ScriptedDevice stranger;
    stranger.manufacturer = 0x26;
    QTest::newRow("revision 5 device of another manufacturer")
        << stranger << QStringList {Found, ForeignLine, ReadOk}
        << QStringList {"38", "10", "HART Revision 5", "260a0a1000"} << general;
    ScriptedDevice hart7Short = hart7;
    hart7Short.command0Short = true;
    QTest::newRow("revision 7 reply without its manufacturer")
        << hart7Short << QStringList {QStringLiteral("Команда: 0; Ответ устройства короче ожидаемого.")}
        << QStringList {"", "", "", ""} << general;
}

void TestFaults::searchOnScriptedDevices()
{
    QFETCH(ScriptedDevice, device);
    QFETCH(QStringList, log);
    QFETCH(QStringList, identity);
    QFETCH(QString, catalogue);
    PtyPair pty;
    QVERIFY(pty.ok());
    Responder responder(pty, [&device](Request& request, int) { return ScriptedAnswer(device, request); });
    TFHART w(QStringList {"hartconf", "-qk"});
    w.UsePortPath(pty.path);
    w.DeviceFoundExecute();

    VerifyIdle(w);
    QCOMPARE(WithFallbackMarked(LogTexts(w)), log);
    QCOMPARE(Log(w).last().colour, log.size() == 1 ? Red : log.last() == ReadOk ? Green : Olive);
    QCOMPARE((QStringList {w.SummaryText(0), w.SummaryText(1), w.SummaryText(2), w.SummaryText(8)}), identity);
    QVERIFY2(w.Catalogue().LoadedPath().endsWith(QLatin1Char('/') + catalogue), qPrintable(w.Catalogue().LoadedPath()));
    // The calibration-table page belongs to the gauge alone.
    QCOMPARE(w.PageControl1->isTabVisible(3), catalogue == QLatin1String("10-3.ini"));
    if (device.refusedCode >= 0) {
        // The blocks before and after the refused one are read and shown.
        const ParamPage* page = w.ParamPageWidget();
        QCOMPARE(page->RowCount(), 27);
        for (int row = 0; row < page->RowCount(); ++row) {
            const bool inRefusedBlock = row >= 12 && row < 16;
            QVERIFY2((page->Row(row).ValueText == QLatin1String("-")) == inRefusedBlock,
                qPrintable(page->Row(row).CodeText));
        }
    }
}

// A device in burst mode whose burst frame (command 33, its own four variables) comes between a
// request for four other variables and the reply to it.
void TestFaults::burstFrameBeforeTheReply()
{
    const auto variables = [](const QList<int>& codes) {
        QByteArray data;
        for (int code : codes)
            data += char(code) + QByteArray::fromHex("2D") + QByteArray::fromHex("40200000");
        return data;
    };
    PtyPair pty;
    QVERIFY(pty.ok());
    Responder device(pty, [&](Request&, int) {
        return DeviceFrame(33, 0, 0, variables({0, 1, 2, 3}), true) + DeviceFrame(33, 0, 0, variables({8, 9, 10, 143}));
    });
    RecordingView view;
    TComPort port;
    port.Port = pty.path;
    ScriptedThread worker(&port, &view);
    int result = 99;
    QByteArray codes;
    worker.body = [&](FindThread& t) {
        const uint8_t asked[4] = {8, 9, 10, 143};
        t.BuildLong(33, asked, 4);
        result = t.Transact();
        for (int k = 0; k < 4 && t.ReplySnapshot().DataLength() >= 24; ++k)
            codes += char(t.ReplySnapshot().Data()[6 * k]);
    };
    port.Open();
    worker.SetOperation(opDownload);
    worker.start();
    worker.WaitDispatching();
    port.Close();
    QCOMPARE(result, 0);
    QCOMPARE(codes.toHex(' '), QByteArray("08 09 0a 8f"));
    QVERIFY(worker.BurstFlag);   // the burst frame was still noticed
    QVERIFY2(view.log.isEmpty(), "a burst frame is the loop's traffic, not a dropped frame");
}

void TestFaults::burstFramesDuringParameterRead()
{
    hartsim::Options options;
    options.devices.front().level = 2.5f;
    // A frame whenever the line is free: one is on its way whenever a request goes out.
    options.burstPeriodMs = 1;
    options.burstQuietMs = 0;
    auto sim = StartSim(options);
    QVERIFY(sim);

    // The settings as a quiet line reads them.
    TFHART quiet;
    UseLine(quiet, *sim);
    quiet.DeviceFoundExecute();
    QCOMPARE(LogTexts(quiet), (QStringList {Found, ReadOk}));
    const QStringList expected = PageValues(quiet);

    // Burst frames carry command 33 with the variables 0..3 between the replies.
    QCOMPARE(SendOnce(*sim, 109, QByteArray(1, char(1))), 0);
    QVERIFY(sim->BurstMode(0));
    TFHART w;
    UseLine(w, *sim);
    w.DeviceFoundExecute();
    VerifyIdle(w);
    QCOMPARE(LogTexts(w), (QStringList {Found, ReadOk}));
    const QStringList values = PageValues(w);
    QCOMPARE(values.size(), expected.size());
    // Settings do not drift: each row holds what the device holds for its own code.
    const ParamPage* page = w.ParamPageWidget();
    for (int row = 0; row < page->RowCount(); ++row)
        if (page->Row(row).Group != 0)
            QCOMPARE(values[row], expected[row]);
}

void TestFaults::lineClosedUnderReadout()
{
    hartsim::Options options;
    options.faults.closeAfterFrames = 12;   // a few passes of the readout
    GaugeBehindAdapter gauge(options);
    QVERIFY(gauge.sim);
    QVERIFY(gauge.linked);
    TFHART w;
    w.UsePortPath(gauge.path);
    w.LoadCatalogue(CatalogueFolder() + QStringLiteral("/10-3.ini"));
    w.SelectDeviceVariant(10, 3);
    AddressSimulatedDevice(*gauge.sim, w.Session());
    w.RunStop->setEnabled(true);
    w.PageControl1->setCurrentIndex(2);

    QTest::mouseClick(w.BRunStop, Qt::LeftButton);
    QVERIFY(w.LoopRunning);
    QTRY_VERIFY_WITH_TIMEOUT(gauge.sim->LineClosed(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.LoopRunning, 10000);
    VerifyIdle(w);
    QCOMPARE(w.BRunStop->text(), QStringLiteral("Запустить"));
    // One line about the failed write, then the loop is over.
    QCOMPARE(Log(w).size(), 1);
    QVERIFY2(
        Log(w).last().text.startsWith(QStringLiteral("Не удалось отправить посылку")), qPrintable(Log(w).last().text));
    QCOMPARE(Log(w).last().colour, Red);

    gauge.Unplug();
    const int before = Log(w).size();
    w.DeviceFoundExecute();
    VerifyOpenRefused(w, before, gauge.path);
}

void TestFaults::portVanishesBetweenOperations()
{
    GaugeBehindAdapter gauge;
    QVERIFY(gauge.sim);
    QVERIFY(gauge.linked);
    TFHART w;
    w.UsePortPath(gauge.path);
    w.DeviceFoundExecute();
    QCOMPARE(LogTexts(w), (QStringList {Found, ReadOk}));
    const QStringList values = PageValues(w);

    gauge.sim.reset();   // the adapter is unplugged
    gauge.Unplug();
    w.DeviceFoundExecute();
    VerifyOpenRefused(w, 2, gauge.path);
    // What was read before stays as it was read; nothing new is claimed.
    QCOMPARE(PageValues(w), values);
    QCOMPARE(w.SummaryText(8), QStringLiteral("260a0a1000"));
}

void TestFaults::answerAtTheTurnaroundLimit()
{
    hart::timing::OverrideForTests(hart::timing::Values());   // the real reply wait
    hartsim::Options options;
    options.turnaroundMs = 256;
    options.baud = 19200;   // line pacing kept short; the turnaround is what is measured
    std::string error;
    auto sim = hartsim::Simulator::Start(options, &error);
    QVERIFY2(sim, error.c_str());
    TFHART w;
    UseLine(w, *sim);
    w.DeviceFoundExecute();
    VerifyIdle(w);
    QCOMPARE(LogTexts(w), (QStringList {Found, ReadOk}));
    // Every request answered at the first attempt.
    QCOMPARE(Requests(*sim).size(), 11);
}

QTEST_MAIN(TestFaults)
#include "test_faults.moc"

// The calibration page's readout and commands, and the access and free commands, against the
// simulated devices through the real window.
#include "GuiReadoutBench.h"
#include "QuestionAnswerer.h"
#include "TestSetup.h"
#include "Simulator.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "link/Frame.h"
#include "link/TComPort.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFHART.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include "../worker/Responder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using hartsim::DeviceKind;
using Data = QList<int>;   // data bytes of a request; -1 where the trace masks a byte

// Four command-33 slots holding `value` for the codes asked, unit unchanged.
QByteArray Slots(const QByteArray& codes, float value)
{
    uint8_t bytes[4];
    FloatToBigEndian(value, bytes);
    QByteArray data;
    for (char code : codes)
        data += code + QByteArray(1, char(0xFB)) + QByteArray(reinterpret_cast<const char*>(bytes), 4);
    return data;
}

QByteArray FloatData(float value)
{
    uint8_t bytes[4];
    FloatToBigEndian(value, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), 4);
}

QStringList LogTexts(const TFHART& w)
{
    QStringList texts;
    for (const QString& line : w.RELog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        texts << line.section(QStringLiteral(" - "), 1);
    return texts;
}

struct SentRequest {
    int command = -1;
    Data data;
    QString hex;
};

QList<SentRequest> Requests(const hartsim::Simulator& sim)
{
    QList<SentRequest> requests;
    for (const hartsim::TraceEntry& e : sim.Trace()) {
        if (e.out || e.kind != "request")
            continue;
        QStringList tokens = QString::fromStdString(e.hex).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        while (!tokens.isEmpty() && tokens.front() == QLatin1String("FF"))
            tokens.removeFirst();
        // delimiter, five address bytes, command, byte count, data, checksum
        if (tokens.size() < 9)
            continue;
        SentRequest r;
        r.command = tokens.at(6).toInt(nullptr, 16);
        const int count = tokens.at(7).toInt(nullptr, 16);
        for (int i = 0; i < count && 8 + i < tokens.size(); ++i) {
            bool ok = false;
            const int byte = tokens.at(8 + i).toInt(&ok, 16);
            r.data << (ok ? byte : -1);
        }
        r.hex = QString::fromStdString(e.hex);
        requests << r;
    }
    return requests;
}

QList<SentRequest> RequestsFor(const hartsim::Simulator& sim, int command)
{
    QList<SentRequest> matching;
    for (const SentRequest& r : Requests(sim))
        if (r.command == command)
            matching << r;
    return matching;
}

// The whole frame this program must put on the line for `command` with `data`.
QString FrameHex(const hartsim::Simulator& sim, int command, const Data& data)
{
    uint8_t bytes[16] = {};
    for (int i = 0; i < data.size(); ++i)
        bytes[i] = uint8_t(data.at(i));
    clSend frame;
    frame.BuildLongFrame(5, SimulatedAddress(sim).data(), uint8_t(command), bytes, uint8_t(data.size()));
    QStringList hex;
    for (uint32_t i = 0; i < frame.Length(); ++i)
        hex << QStringLiteral("%1").arg(frame.Bytes()[i], 2, 16, QLatin1Char('0')).toUpper();
    return hex.join(QLatin1Char(' '));
}

Data FloatBytes(float value)
{
    uint8_t b[4];
    FloatToBigEndian(value, b);
    return {b[0], b[1], b[2], b[3]};
}

// Acts on each modal widget that opens until the handler goes out of scope. The action runs from
// its own single-shot timer: a periodic timer is not fired again while its slot runs, and the
// action may open the next modal widget.
class ModalHandler {
public:
    explicit ModalHandler(std::function<void(QWidget*)> act)
        : act_(std::move(act))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            handled_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || handled_.contains(modal))
                return;
            handled_ << modal;
            // The call belongs to this handler, not to the widget: the progress dialog outlives
            // the handler, and a call still queued when the handler goes must go with it.
            QTimer::singleShot(0, &calls_, [this, modal = QPointer<QWidget>(modal)] {
                if (modal)
                    act_(modal);
            });
        });
        timer_.start(5);
    }

private:
    std::function<void(QWidget*)> act_;
    QList<QPointer<QWidget>> handled_;
    QTimer timer_;
    QObject calls_;
};

// The access dialog as a user fills it; the progress dialog that follows closes by itself.
void ChangeAccess(TFHART& w, int level, const QString& password)
{
    ModalHandler handler([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFAccess*>(modal);
        if (!dialog)
            return;
        QRadioButton* button = level == 230 ? dialog->RadioButton1() : dialog->RadioButton2();
        QTest::mouseClick(button, Qt::LeftButton);
        dialog->LEPas()->setText(password);
        QTest::mouseClick(dialog->BEnter(), Qt::LeftButton);
    });
    w.ModeChangeExecute();
}

}   // namespace

// Edit1 shows a time only from the first read after the first pass.
#define WAIT_FOR_READS(w)                                                                                              \
    QTRY_VERIFY2_WITH_TIMEOUT((w).Edit1->text() != QLatin1String("-"), qPrintable((w).RELog->toPlainText()), 5000)

#define STOP_READOUT(w)                                                                                                \
    do {                                                                                                               \
        if ((w).LoopRunning)                                                                                           \
            QTest::mouseClick((w).BRunStop, Qt::LeftButton);                                                           \
        QTRY_VERIFY_WITH_TIMEOUT(!(w).LoopRunning, 5000);                                                              \
    } while (false)

class TestReadout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { hart::timing::OverrideForTests(ReadoutTimings()); }
    void cleanup() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void firstPassThenSelectedVariables()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QVERIFY(w->LoopRunning);
        WAIT_FOR_READS(*w);

        const QList<SentRequest> reads = RequestsFor(*sim, 33);
        QVERIFY(reads.size() >= 2);
        QCOMPARE(reads.at(0).hex, FrameHex(*sim, 33, {201, 202, 140, 141}));
        QCOMPARE(reads.at(1).hex, FrameHex(*sim, 33, {0, 1, 2, 3}));
        // The simulated gauge: trim points 5 and 0 m, range 5..0 m, level 2,5 m, so 12 mA.
        QCOMPARE(ShownNumber(w->eLH->text()), 5.0f);
        QCOMPARE(ShownNumber(w->eLL->text()), 0.0f);
        QCOMPARE(ShownNumber(w->Ehbp->text()), 5.0f);
        QCOMPARE(ShownNumber(w->Elbp->text()), 0.0f);
        for (QLabel* unit : {w->Lhbp, w->Llbp, w->Lhl, w->Lll})
            QCOMPARE(unit->text(), QStringLiteral("м"));
        QCOMPARE(ShownNumber(w->var1->text()), 2.5f);
        QCOMPARE(ShownNumber(w->var3->text()), 12.0f);
        QCOMPARE(w->ei1->text(), QStringLiteral("м"));
        QCOMPARE(w->ei3->text(), QStringLiteral("мА"));
        // Data byte 14, the first byte of 12.0 (41 40 00 00), into CBBSbit0 (0x80) .. CBBSbit7 (0x01).
        const QCheckBox* bits[]
            = {w->CBBSbit0, w->CBBSbit1, w->CBBSbit2, w->CBBSbit3, w->CBBSbit4, w->CBBSbit5, w->CBBSbit6, w->CBBSbit7};
        for (int bit = 0; bit < 8; ++bit)
            QCOMPARE(bits[bit]->isChecked(), bit == 1 || bit == 7);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$")).match(w->Edit1->text()).hasMatch(),
            qPrintable(w->Edit1->text()));

        // A selector change takes effect from the next read.
        w->cb2->setCurrentIndex(4);
        const int before = RequestsFor(*sim, 33).size();
        QTRY_VERIFY(RequestsFor(*sim, 33).size() > before + 1);
        QCOMPARE(RequestsFor(*sim, 33).last().hex, FrameHex(*sim, 33, {0, 4, 2, 3}));
        STOP_READOUT(*w);
        QCOMPARE(w->Edit1->text(), QStringLiteral("-"));
    }

    // The window goes while its loop still runs: the worker ends, frees itself on `finished`,
    // and the window must not free it a second time.
    void windowDestroyedDuringReadout()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        QVERIFY(w->LoopRunning);
        QPointer<FindThread> worker = w->LoopThread;
        QVERIFY(worker);
        w.reset();
        QVERIFY(!worker);
        // The line is quiet afterwards: no worker is left writing to it.
        const int requests = Requests(*sim).size();
        QTest::qWait(100);
        QCOMPARE(Requests(*sim).size(), requests);
    }

    // A refused first pass is said once; the loop goes on to the selected variables.
    void refusedFirstPassIsNotRepeated()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        hartsim::Faults refuse;
        refuse.errorCommand = 33;
        refuse.errorCode = 6;
        sim->SetFaults(refuse);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY(LogTexts(*w).size() >= 3);
        STOP_READOUT(*w);

        const QList<SentRequest> reads = RequestsFor(*sim, 33);
        QCOMPARE(reads.at(0).data, (Data {201, 202, 140, 141}));
        for (int i = 1; i < reads.size(); ++i)
            QCOMPARE(reads.at(i).data, (Data {0, 1, 2, 3}));
        // One line per refused read (a stop may cut the last exchange short).
        const QStringList log = LogTexts(*w);
        QVERIFY(log.size() == reads.size() || log.size() == reads.size() - 1);
        QCOMPARE(log, QStringList(log.size(), QStringLiteral("Команда: 33; Код ошибки: 6 [Ошибка]")));
    }

    // After a refused first read the calibration points and the range are unknown: their commands
    // stay off until a number is typed, instead of ending the readout on "-".
    void unknownValuesKeepTheirCommandsOff()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        hartsim::Faults refuse;
        refuse.errorCommand = 33;
        refuse.errorCode = 6;
        sim->SetFaults(refuse);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QCOMPARE(w->eLH->text(), QStringLiteral("-"));
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY(!w->BSetH->isEnabled());
        QVERIFY(!w->BSetL->isEnabled());
        QVERIFY(!w->BSet4bp->isEnabled());
        QVERIFY(w->Button42->isEnabled());   // a command without numbers stays on
        w->eLH->setText(QStringLiteral("4"));
        QVERIFY(w->BSetH->isEnabled());
        QVERIFY(w->LoopRunning);
        STOP_READOUT(*w);
    }

    // A device that knows neither trim point reaches the selected variables at the usual pace,
    // with one red line; the range and trim boxes keep what they showed.
    void deviceWithoutTrimPoints()
    {
        hart::timing::Values v = ReadoutTimings();
        v.ReadoutPauseMs = hart::timing::Values().ReadoutPauseMs;   // the real pause between reads
        hart::timing::OverrideForTests(v);
        PtyPair pty;
        QVERIFY(pty.ok());
        Responder device(pty, [](Request& request, int) {
            if (request.command != 33)
                return QByteArray();
            if (request.data.contains(char(201)) || request.data.contains(char(202)))
                return DeviceFrame(33, 2, 0);
            return DeviceFrame(33, 0, 0, Slots(request.data, 2.5f));
        });
        auto w = ReadoutWindowOn(pty.path, DeviceKind::LevelGauge);
        const QStringList boxes {w->Ehbp->text(), w->Elbp->text(), w->eLH->text(), w->eLL->text()};
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w->Edit1->text() != QLatin1String("-"), 2000);
        STOP_READOUT(*w);

        QCOMPARE(ShownNumber(w->var1->text()), 2.5f);
        QCOMPARE((QStringList {w->Ehbp->text(), w->Elbp->text(), w->eLH->text(), w->eLL->text()}), boxes);
        const QList<Request> sent = device.requests();
        QVERIFY(sent.size() >= 2);
        QCOMPARE(sent.at(0).data, QByteArray::fromHex("c9ca8c8d"));
        for (int i = 1; i < sent.size(); ++i)
            QCOMPARE(sent.at(i).data, QByteArray::fromHex("00010203"));
        QCOMPARE(LogTexts(*w), QStringList {QStringLiteral("Команда: 33; Код ошибки: 2 [Неверный выбор]")});
    }

    // The device's answer to the fixed current, shown as the page shows values: 8 digits at most.
    void fixedCurrentAnswerShown_data()
    {
        QTest::addColumn<bool>("pointLocale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << false << "12345,6790";
        QTest::newRow("point") << true << "12345.6790";
    }
    void fixedCurrentAnswerShown()
    {
        QFETCH(bool, pointLocale);
        QFETCH(QString, shown);
        if (pointLocale)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PtyPair pty;
        QVERIFY(pty.ok());
        Responder device(pty, [](Request& request, int) {
            if (request.command == 40)
                return DeviceFrame(40, 0, 0, FloatData(12345.679f));
            return DeviceFrame(request.command, 0, 0, Slots(request.data, 1.0f));
        });
        auto w = ReadoutWindowOn(pty.path, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        w->EFixed->setText(QStringLiteral("12"));
        QuestionAnswerer yes;
        w->Button40->click();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Ток в петле фиксирован")));
        QTRY_COMPARE(w->EFixed->text(), shown);
        STOP_READOUT(*w);
    }

    // A burst frame too short for its four slots is refused like a short reply, and is no read.
    void shortBurstFrameIsNoRead()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        Responder device(pty, [](Request& request, int) { return DeviceFrame(request.command, 0, 0, request.data); });
        auto w = ReadoutWindowOn(pty.path, DeviceKind::LevelGauge, true);
        // The burst frames below come from the scripted device's own address.
        w->Session().UseAddress({0x26, 0x0a, 0x01, 0x02, 0x03});
        w->chbBurst->setChecked(true);
        QByteArray variables = Slots(QByteArray::fromHex("00010203"), 2.5f);
        QTimer burst;
        QObject::connect(&burst, &QTimer::timeout, [&] { pty.write(DeviceFrame(33, 0, 0, variables, true)); });
        variables.chop(1);
        burst.start(50);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        const QString refused = QStringLiteral("Команда: 33; Ответ устройства короче ожидаемого.");
        QTRY_VERIFY(LogTexts(*w).count(refused) >= 3);
        QCOMPARE(w->Edit1->text(), QStringLiteral("-"));
        QCOMPARE(w->var1->text(), QStringLiteral("-"));

        // Whole frames are reads again.
        variables = Slots(QByteArray::fromHex("00010203"), 2.5f);
        WAIT_FOR_READS(*w);
        QCOMPARE(ShownNumber(w->var1->text()), 2.5f);
        STOP_READOUT(*w);
        burst.stop();
    }

    void burstModeRefused()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        hartsim::Faults refuse;
        refuse.errorCommand = 108;
        sim->SetFaults(refuse);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge, true);
        w->chbBurst->setChecked(true);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QTRY_VERIFY(!w->LoopRunning);
        QCOMPARE(LogTexts(*w), QStringList {QStringLiteral("Невозможно запустить пакетный режим.")});
        QCOMPARE(RequestsFor(*sim, 107).size(), 1);
        QVERIFY(RequestsFor(*sim, 109).isEmpty());
        QVERIFY(RequestsFor(*sim, 33).isEmpty());
    }

    void commandButton_data()
    {
        QTest::addColumn<bool>("gas");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<int>("command");
        QTest::addColumn<Data>("data");
        QTest::addColumn<QString>("success");

        const Data none;
        QTest::newRow("range") << false << "BSet4bp"
                               << "Ehbp"
                               << "4,5" << 35 << (Data {45} + FloatBytes(4.5f) + FloatBytes(0.0f))
                               << "Диапазон установлен";
        QTest::newRow("upper from PV") << false << "BSet20"
                                       << ""
                                       << "" << 36 << none << "Установлен уровень для 20 мА";
        QTest::newRow("lower from PV") << false << "BSet4"
                                       << ""
                                       << "" << 37 << none << "Установлен уровень для 4 мА";
        QTest::newRow("config flag") << false << "Button38"
                                     << ""
                                     << "" << 38 << none << "Флаг изменения конфигурации сброшен";
        QTest::newRow("fixed current") << false << "Button40"
                                       << "EFixed"
                                       << "12,5" << 40 << FloatBytes(12.5f) << "Ток в петле фиксирован";
        QTest::newRow("leave fixed current")
            << false << "Button400"
            << ""
            << "" << 40 << FloatBytes(0.0f) << "Выход из режима фиксированного тока выполнен";
        QTest::newRow("restart") << false << "Button42"
                                 << ""
                                 << "" << 42 << none << "Перезапуск выполнен";
        QTest::newRow("trim 4 mA") << false << "BSetCur4"
                                   << "eCL"
                                   << "4,02" << 45 << FloatBytes(4.02f) << "Ток 4 мА подстроен";
        QTest::newRow("trim 20 mA") << false << "BSetCur20"
                                    << "eCH"
                                    << "19,97" << 46 << FloatBytes(19.97f) << "Ток 20 мА подстроен";
        QTest::newRow("reset trim") << false << "Button83"
                                    << ""
                                    << "" << 83 << Data {0} << "Сброс подстройки выполнен";
        QTest::newRow("upper trim point")
            << false << "BSetH"
            << "eLH"
            << "4,75" << 82 << (Data {0, 2, 45} + FloatBytes(4.75f)) << "Верхний предельный уровень установлен";
        QTest::newRow("lower trim point")
            << false << "BSetL"
            << "eLL"
            << "0,25" << 82 << (Data {0, 1, 45} + FloatBytes(0.25f)) << "Нижний предельный уровень установлен";
        QTest::newRow("zero, gas detector") << true << "Button43"
                                            << ""
                                            << "" << 43 << none << "Выполнена установка нуля";
    }

    void commandButton()
    {
        QFETCH(bool, gas);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, boxText);
        QFETCH(int, command);
        QFETCH(Data, data);
        QFETCH(QString, success);
        const DeviceKind kind = gas ? DeviceKind::GasDetector : DeviceKind::LevelGauge;
        auto sim = StartReadoutSimulator(kind);
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, kind);
        ChangeAccess(*w, 231, QStringLiteral("1234"));
        QCOMPARE(sim->AccessLevel(0), 231);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        if (!box.isEmpty())
            w->findChild<QLineEdit*>(box)->setText(boxText);
        auto* pressed = w->findChild<QPushButton*>(button);
        QVERIFY(pressed->isEnabled());
        QuestionAnswerer yes;
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(LogTexts(*w).contains(success), 5000);

        const QList<SentRequest> sent = RequestsFor(*sim, command);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).hex, FrameHex(*sim, command, data));
        // A read follows the command.
        const int reads = RequestsFor(*sim, 33).size();
        QTRY_VERIFY(RequestsFor(*sim, 33).size() > reads);
        QVERIFY(w->LoopRunning);
        STOP_READOUT(*w);
    }

    // The commands that move the loop current or the device say what they will do and send
    // nothing when answered No; the readout goes on.
    void loopMovingCommandAsks_data()
    {
        QTest::addColumn<bool>("gas");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("says");
        QTest::newRow("upper from PV") << false << "BSet20" << 36 << "верхний предел измерения (20 мА)";
        QTest::newRow("lower from PV") << false << "BSet4" << 37 << "нижний предел измерения (4 мА)";
        QTest::newRow("fixed current") << false << "Button40" << 40 << "Зафиксировать ток в петле на 12,5 мА?";
        QTest::newRow("restart") << false << "Button42" << 42 << "Перезапустить прибор?";
        QTest::newRow("zero, gas detector") << true << "Button43" << 43 << "Установить ноль?";
    }
    void loopMovingCommandAsks()
    {
        QFETCH(bool, gas);
        QFETCH(QString, button);
        QFETCH(int, command);
        QFETCH(QString, says);
        const DeviceKind kind = gas ? DeviceKind::GasDetector : DeviceKind::LevelGauge;
        auto sim = StartReadoutSimulator(kind);
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, kind);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        w->EFixed->setText(QStringLiteral("12,5"));
        const QStringList before = LogTexts(*w);
        {
            QuestionAnswerer no(QMessageBox::No);
            QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
            QCOMPARE(no.questions.size(), 1);
            QVERIFY2(no.questions.first().contains(says), qPrintable(no.questions.first()));
        }
        // Reads go on, and the command never went out.
        const int reads = RequestsFor(*sim, 33).size();
        QTRY_VERIFY(RequestsFor(*sim, 33).size() > reads + 1);
        QVERIFY(RequestsFor(*sim, command).isEmpty());
        QCOMPARE(LogTexts(*w).mid(0, before.size()), before);
        QVERIFY(w->LoopRunning);
        STOP_READOUT(*w);
    }

    // A range whose lower end is not below the upper one is refused on the page: nothing is sent.
    void reversedRangeIsNotSent()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        ChangeAccess(*w, 231, QStringLiteral("1234"));
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        w->Ehbp->setText(QStringLiteral("0,5"));
        w->Elbp->setText(QStringLiteral("4,5"));
        {
            QuestionAnswerer ok;
            w->BSet4bp->click();
            QCOMPARE(ok.questions,
                QStringList {
                    QStringLiteral("Диапазон не установлен: нижний предел (4,5) должен быть меньше верхнего (0,5).")});
        }
        const int reads = RequestsFor(*sim, 33).size();
        QTRY_VERIFY(RequestsFor(*sim, 33).size() > reads + 1);
        QVERIFY(RequestsFor(*sim, 35).isEmpty());
        QVERIFY(!LogTexts(*w).contains(QStringLiteral("Установка диапазона 4-20 мА...")));
        STOP_READOUT(*w);
    }

    void commandRepliesReachThePage()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        ChangeAccess(*w, 231, QStringLiteral("1234"));
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);

        QuestionAnswerer yes;
        w->Ehbp->setText(QStringLiteral("4,5"));
        w->Elbp->setText(QStringLiteral("0,5"));
        w->BSet4bp->click();
        // The success line comes first, the page follows in the same cycle.
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Диапазон установлен")));
        QTRY_COMPARE(w->Catalogue().ValueTextFor(140), w->Ehbp->text());
        QCOMPARE(ShownNumber(w->Ehbp->text()), 4.5f);
        QCOMPARE(w->Catalogue().ValueTextFor(141), w->Elbp->text());
        QCOMPARE(ShownNumber(w->Elbp->text()), 0.5f);

        w->EFixed->setText(QStringLiteral("8"));
        w->Button40->click();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Ток в петле фиксирован")));
        QTRY_COMPARE(w->EFixed->text(), QStringLiteral("8,0000"));
        // Status row 2 shows the device's fixed-current bit.
        QTRY_COMPARE(w->LVStatus->item(2)->checkState(), Qt::Checked);
        w->Button400->click();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Выход из режима фиксированного тока выполнен")));
        QTRY_COMPARE(w->LVStatus->item(2)->checkState(), Qt::Unchecked);

        w->eCH->setText(QStringLiteral("20,03"));
        w->BSetCur20->click();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Ток 20 мА подстроен")));
        QTRY_COMPARE(w->Catalogue().ValueTextFor(148), w->eCH->text());
        QCOMPARE(ShownNumber(w->eCH->text()), 20.03f);
        STOP_READOUT(*w);
    }

    void secondPressReplacesTheFirst()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        QuestionAnswerer yes;
        w->Button42->click();
        w->Button38->click();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Флаг изменения конфигурации сброшен")));
        const QStringList texts = LogTexts(*w);
        QVERIFY(texts.contains(QStringLiteral("Перезапуск устройства...")));
        QVERIFY(texts.contains(QStringLiteral("Сброс флага изменения конфигурации...")));
        QVERIFY(!texts.contains(QStringLiteral("Перезапуск выполнен")));
        QVERIFY(RequestsFor(*sim, 42).isEmpty());
        QCOMPARE(RequestsFor(*sim, 38).size(), 1);
        STOP_READOUT(*w);
    }

    void refusedCommandKeepsTheLoop()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        w->eLH->setText(QStringLiteral("4"));
        w->BSetH->click();   // the simulated device starts with metrological changes forbidden
        const QString refused = QStringLiteral("Команда: 82; Код ошибки: 7 [Включена защита от записи]");
        QTRY_VERIFY(LogTexts(*w).contains(refused));
        const int reads = RequestsFor(*sim, 33).size();
        QTRY_VERIFY(RequestsFor(*sim, 33).size() > reads + 1);
        QVERIFY(w->LoopRunning);
        STOP_READOUT(*w);
    }

    void numberThatIsNotOneEndsTheLoop()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        WAIT_FOR_READS(*w);
        w->EFixed->setText(QStringLiteral("-"));
        w->Button40->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->LoopRunning, 5000);
        QCOMPARE(LogTexts(*w).last(), QStringLiteral("Возникло исключение. «-» не является числом."));
        QVERIFY(RequestsFor(*sim, 40).isEmpty());
        QCOMPARE(w->BRunStop->text(), QStringLiteral("Запустить"));
        QVERIFY(!w->Button40->isEnabled());
        QVERIFY(w->DeviceFound->isEnabled());
        QVERIFY(!w->ComPort().Connected());
    }

    void serviceSwitchShowsHiddenControls_data()
    {
        QTest::addColumn<bool>("service");
        QTest::newRow("plain") << false;
        QTest::newRow("-qk") << true;
    }

    void serviceSwitchShowsHiddenControls()
    {
        QFETCH(bool, service);
        TFHART w(service ? QStringList {"hartconf", "-qk"} : QStringList {"hartconf"});
        for (QWidget* control : std::initializer_list<QWidget*> {w.chbBurst, w.GroupBox8, w.btnRunCommand})
            QCOMPARE(!control->isHidden(), service);
        QVERIFY(w.btnTest->isHidden());
    }

    void burstMode()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge, true);
        w->chbBurst->setChecked(true);
        QTest::mouseClick(w->BRunStop, Qt::LeftButton);
        QVERIFY(w->LoopRunning);
        QVERIFY(!w->cb1->isEnabled());
        QVERIFY(!w->chbBurst->isEnabled());
        WAIT_FOR_READS(*w);
        QCOMPARE(RequestsFor(*sim, 107).value(0).hex, FrameHex(*sim, 107, {0, 1, 2, 3}));
        QCOMPARE(RequestsFor(*sim, 108).value(0).hex, FrameHex(*sim, 108, {33}));
        QCOMPARE(RequestsFor(*sim, 109).value(0).hex, FrameHex(*sim, 109, {1}));
        QVERIFY(sim->BurstMode(0));
        // The values come from the device's own frames: nothing asks for them.
        const QString shown = w->Edit1->text();
        QTRY_VERIFY(w->Edit1->text() != shown);
        QVERIFY(RequestsFor(*sim, 33).isEmpty());
        QCOMPARE(ShownNumber(w->var1->text()), 2.5f);

        STOP_READOUT(*w);
        QVERIFY(LogTexts(*w).contains(QStringLiteral("Пакетный режим выключен.")));
        QCOMPARE(RequestsFor(*sim, 109).last().hex, FrameHex(*sim, 109, {0}));
        QVERIFY(!sim->BurstMode(0));
        QVERIFY(w->chbBurst->isEnabled());
        QVERIFY(w->cb1->isEnabled());
    }

    void accessLevels()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        auto rangeWrite = [&] {
            QTest::mouseClick(w->BRunStop, Qt::LeftButton);
            WAIT_FOR_READS(*w);
            w->Ehbp->setText(QStringLiteral("4"));
            w->BSet4bp->click();
        };

        ChangeAccess(*w, 230, QStringLiteral("0"));
        QCOMPARE(LogTexts(*w).last(), QStringLiteral("Уровень доступа изменен."));
        QCOMPARE(RequestsFor(*sim, 182).last().data, (Data {230, 244, 250, -1, -1, -1, -1}));
        rangeWrite();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Команда: 35; Код ошибки: 7 [Включена защита от записи]")));
        // The refused range is not kept: the next read shows the device's range again.
        QTRY_COMPARE(ShownNumber(w->Ehbp->text()), 5.0f);
        STOP_READOUT(*w);

        ChangeAccess(*w, 231, QStringLiteral("4321"));
        // The device's words, then what they mean here: a wrong password.
        QCOMPARE(LogTexts(*w).mid(LogTexts(*w).size() - 2),
            (QStringList {QStringLiteral("Уровень доступа не изменен; команда: 182; код ошибки: 16 [Доступ ограничен]"),
                QStringLiteral("Неверный пароль: уровень доступа не изменен. Проверьте пароль и повторите (F8).")}));
        QCOMPARE(sim->AccessLevel(0), 230);

        ChangeAccess(*w, 231, QStringLiteral("1234"));
        QCOMPARE(LogTexts(*w).last(), QStringLiteral("Уровень доступа изменен."));
        QCOMPARE(sim->AccessLevel(0), 231);
        rangeWrite();
        QTRY_VERIFY(LogTexts(*w).contains(QStringLiteral("Диапазон установлен")));
        STOP_READOUT(*w);

        // The password never shows: not in the log, not in the trace, not on the screen.
        for (const SentRequest& r : RequestsFor(*sim, 182))
            QCOMPARE(r.data.mid(3), (Data {-1, -1, -1, -1}));
        QVERIFY(!w->RELog->toPlainText().contains(QStringLiteral("1234")));
        QCOMPARE(w->findChild<TFAccess*>()->LEPas()->echoMode(), QLineEdit::Password);
    }

    void forbiddingSendsTheLastPassword()
    {
        auto sim = StartReadoutSimulator(DeviceKind::LevelGauge, true);
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        ChangeAccess(*w, 231, QStringLiteral("1234"));
        ChangeAccess(*w, 230, QStringLiteral("0"));   // the box is disabled and not read
        const QList<SentRequest> sent = RequestsFor(*sim, 182);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).data, (Data {231, 245, 250} + FloatBytes(1234.0f)));
        QCOMPARE(sent.at(1).data, (Data {230, 244, 250} + FloatBytes(1234.0f)));
        QCOMPARE(sim->AccessLevel(0), 230);
    }

    void badPasswordIsRefused()
    {
        auto sim = StartReadoutSimulator();
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge);
        QString boxText;
        bool boxSeen = false;
        ModalHandler handler([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<TFAccess*>(modal)) {
                dialog->LEPas()->setText(QStringLiteral("12.5"));   // the regional separator is a comma
                QTest::mouseClick(dialog->BEnter(), Qt::LeftButton);
                QTRY_VERIFY(boxSeen);
                QVERIFY(dialog->isVisible());
                QCOMPARE(dialog->LEPas()->text(), QStringLiteral("12.5"));
                dialog->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxText = box->text();
                QCOMPARE(box->windowTitle(), QStringLiteral("Ошибка ввода"));
                QCOMPARE(box->icon(), QMessageBox::Critical);
                boxSeen = true;
                box->accept();
            }
        });
        w->ModeChangeExecute();
        QCOMPARE(boxText, QStringLiteral("Некорректно введен пароль!"));
        QVERIFY(RequestsFor(*sim, 182).isEmpty());
    }

    void freeCommand()
    {
        auto sim = StartReadoutSimulator(DeviceKind::LevelGauge, true);
        QVERIFY(sim);
        auto w = ReadoutWindow(*sim, DeviceKind::LevelGauge, true);
        w->btnRunCommand->setEnabled(true);
        ModalHandler handler([&](QWidget* modal) {
            auto* dialog = qobject_cast<TFCommand*>(modal);
            if (!dialog)
                return;
            QCOMPARE(dialog->edParam()->text(), QStringLiteral("0"));
            dialog->edCommand()->setText(QStringLiteral("300"));
            dialog->edParam()->setText(QStringLiteral("1,5"));
            QTest::mouseClick(dialog->btnRun(), Qt::LeftButton);
        });
        QTest::mouseClick(w->btnRunCommand, Qt::LeftButton);
        const QList<SentRequest> sent = RequestsFor(*sim, 182);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).data, (Data {44, 58, 250} + FloatBytes(1.5f)));
        QCOMPARE(LogTexts(*w).last(), QStringLiteral("Не выполнено; команда: 182; код ошибки: 2 [Неверный выбор]"));
    }
};

QTEST_MAIN(TestReadout)
#include "test_readout.moc"

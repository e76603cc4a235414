// The calibration table against a device: read, write and the calibration run, driven through the
// main window's actions on the table page, with the simulated gauge or a scripted device on a pty.
#include "SimulatorStart.h"
#include "TestSetup.h"
#include "../caltable/ModalDriver.h"
#include "../worker/Responder.h"
#include "ScriptedThread.h"

#include "Simulator.h"
#include "caltable/gui/CalTablePage.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "link/TComPort.h"
#include "ui/gui/TFHART.h"
#include "worker/FindThread.h"
#include "worker/EventText.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include <QDate>
#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int TablePage = 3;

std::unique_ptr<hartsim::Simulator> StartSimulator(const hartsim::Faults& faults = {}, int burstPeriodMs = 500)
{
    hartsim::Options options;
    options.burstPeriodMs = burstPeriodMs;
    options.burstQuietMs = burstPeriodMs / 5;
    options.faults = faults;
    options.traceSecrets = true;   // the run's command 182 carries no password
    return StartFastSimulator(options);
}

// Data bytes of a request as the trace shows the frame on the line.
QByteArray RequestData(const hartsim::TraceEntry& entry)
{
    const QByteArray frame = QByteArray::fromHex(QByteArray::fromStdString(entry.hex).replace(' ', ""));
    int i = 0;
    while (i < frame.size() && uint8_t(frame[i]) == 0xFF)
        ++i;
    const int head = i + 1 + ((uint8_t(frame[i]) & 0x80) ? 5 : 1);
    return frame.mid(head + 2, uint8_t(frame[head + 1]));
}

QList<QByteArray> Requests(const hartsim::Simulator& sim, int command)
{
    QList<QByteArray> requests;
    for (const hartsim::TraceEntry& e : sim.Trace()) {
        if (!e.out && e.kind == "request" && e.command == command)
            requests << RequestData(e);
    }
    return requests;
}

QByteArray LittleEndian(int32_t value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char(uint32_t(value) >> (8 * i)));
    return bytes;
}

QByteArray BigEndian(float value)
{
    uint8_t bytes[4];
    FloatToBigEndian(value, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), 4);
}

// One request on its own worker, as the one-shot operations run; true on response code 0.
bool Exchange(SessionFrontEnd& view, const QString& line, uint8_t command, const QByteArray& data)
{
    return SendOnce(view, line, command, data) == 0;
}

// The gauge takes a new table only at access level 231 (password 1234, the simulator's default).
bool AllowMetrologicalChanges(SessionFrontEnd& view, const QString& line)
{
    return Exchange(view, line, 182, QByteArray::fromHex("E7F5FA") + BigEndian(1234.0f));
}

QStringList Column(const CalTablePage& page, int column)
{
    QStringList texts;
    for (int row = 1; row < page.CalGridRowCount(); ++row)
        texts << page.CalGridCell(row, column);
    return texts;
}

QStringList LogLines(const TFHART& w)
{
    return w.RELog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The line a run stopped by the user ends with: a full table is to be written, another one to be
// completed by a run over the page's table.
QString Summary(int taken, int points)
{
    if (taken == points)
        return QStringLiteral("Калибровка остановлена: коды есть в %1 из %2 точек. Далее: «Записать параметры» (F4) "
                              "на этой странице запишет таблицу в прибор.")
            .arg(taken)
            .arg(points);
    return QStringLiteral("Калибровка остановлена: коды есть в %1 из %2 точек. Таблица не заполнена; снятые коды "
                          "остались на странице, таблица в приборе не изменена. Далее: «Запустить» (F5) при "
                          "отмеченном «Редактировать таблицу» продолжит калибровку с сохранёнными кодами.")
        .arg(taken)
        .arg(points);
}

// The line a run ends with when the line or the device failed it, one point of three taken.
QString FailedSummary(const QString& head)
{
    return head
        + QStringLiteral(": коды есть в 1 из 3 точек. Таблица не заполнена; снятые коды остались на странице, "
                         "таблица в приборе не изменена. Далее: проверьте подключение прибора; «Запустить» (F5) при "
                         "отмеченном «Редактировать таблицу» продолжит калибровку с сохранёнными кодами.");
}

// The text of each log line after its time stamp.
QStringList LogTexts(const TFHART& w)
{
    QStringList texts;
    for (const QString& line : LogLines(w))
        texts << line.section(QStringLiteral(" - "), 1);
    return texts;
}

// The window as discovery leaves it for the simulated gauge: its catalogue, its long address, the
// table page shown under the service switch, both ports on `line`.
struct Window {
    explicit Window(const QString& line)
        : w(QStringList {"hartconf", "-qk"})
    {
        w.UsePortPath(line);
        w.Session().UseAddress({0x26, 0x0A, 0x0A, 0x10, 0x00});
        w.LoadCatalogue(QDir::currentPath() + QStringLiteral("/data/10-3.ini"));
        w.SelectDeviceVariant(10, 3);
        for (QAction* action : {w.Download, w.Upload, w.RunStop, w.ModeChange})
            action->setEnabled(true);
        w.show();
        w.PageControl1->setCurrentIndex(TablePage);
        page = w.CalTablePageWidget();
    }
    void Fill(const QList<QPair<QString, QString>>& rows)
    {
        page->SetCalGridRowCount(rows.size() + 1);
        for (int r = 0; r < rows.size(); ++r) {
            page->SetCalGridCell(r + 1, 0, QString::number(r + 1));
            page->SetCalGridCell(r + 1, 1, rows[r].first);
            page->SetCalGridCell(r + 1, 2, rows[r].second);
        }
    }
    // The key goes where the user's key would: to the focused control, through the window's preview.
    void Key(Qt::Key key)
    {
        QApplication::setActiveWindow(&w);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, key);
    }
    TFHART w;
    CalTablePage* page = nullptr;
};

// The run's progress beside its controls, label and bar; empty while they are hidden.
QString Progress(const CalTablePage& page)
{
    const auto* label = page.findChild<QLabel*>(QStringLiteral("lblRunProgress"));
    const auto* bar = page.findChild<QProgressBar*>(QStringLiteral("prbRunProgress"));
    if (!label || !bar)
        return QStringLiteral("no progress widgets");
    if (label->isHidden() != bar->isHidden())
        return QStringLiteral("label and bar disagree");
    return label->isHidden() ? QString() : label->text() + QStringLiteral(" | ") + bar->text();
}

const QStringList FactoryLevels {"0,0000", "1,0000", "2,0000", "3,0000", "4,0000", "5,0000"};
const QStringList FactoryCodes {"1000", "2510", "4030", "5560", "7100", "8650"};

class Steps : public ExchangeObserver {
public:
    QList<int> steps;
    void OperationProgress(int step) override { steps << step; }
};

}   // namespace

class TestCalTableOps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::UseRussianLocaleAndShippedCatalogues();
        hart::timing::ShortenPausesForTests(100, 300);
    }
    // The window goes before the simulator it talks to.
    void cleanup()
    {
        win.reset();
        sim.reset();
    }

    void readSixPoints()
    {
        QVERIFY(StartGauge());
        win->w.Download->trigger();

        QList<QByteArray> expected {QByteArray::fromHex("01")};
        for (int i = 0; i < 6; ++i)
            expected << QByteArray::fromHex("00") + char(i);
        QCOMPARE(Requests(*sim, 183), expected);
        QCOMPARE(win->page->CalGridRowCount(), 7);
        QCOMPARE(Column(*win->page, 0), (QStringList {"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(Column(*win->page, 1), FactoryLevels);
        QCOMPARE(Column(*win->page, 2), FactoryCodes);
        QCOMPARE(win->w.Catalogue().ValueTextFor(200), QStringLiteral("6"));
        QCOMPARE(win->page->CalTable().CalReadCount, 6);
        QCOMPARE(win->page->CalTable().CalTableRead[5].Code, 8650);
        QCOMPARE(LogTexts(win->w).last(), QStringLiteral("Калибровочная таблица успешно считана."));
        // The cursor follows the points as they land.
        QCOMPARE(win->page->CalSelectedRow, 6);
    }

    // As the engineer meets it: search first, then the table page of the gauge found.
    void tablePageAfterDiscovery()
    {
        sim = StartSimulator();
        QVERIFY(sim);
        TFHART w(QStringList {"hartconf", "-qk"});
        w.UsePortPath(QString::fromStdString(sim->SlavePath()));
        w.show();
        QVERIFY(!w.PageControl1->isTabVisible(TablePage));
        w.DeviceFound->trigger();
        QVERIFY2(w.PageControl1->isTabVisible(TablePage), qPrintable(w.RELog->toPlainText()));
        w.PageControl1->setCurrentIndex(TablePage);
        w.Download->trigger();
        QCOMPARE(Column(*w.CalTablePageWidget(), 2), FactoryCodes);
        QCOMPARE(w.Catalogue().ValueTextFor(200), QStringLiteral("6"));
    }

    void progressSteps()
    {
        QVERIFY(StartGauge());
        TComPort port;
        port.Port = QString::fromStdString(sim->SlavePath());
        Steps progress;
        QVERIFY(AllowMetrologicalChanges(win->w, port.Port));
        {
            FindThread worker(&port, &win->w, &progress);
            worker.SetOperation(opReadCalTable);
            port.Open();
            worker.start();
            worker.WaitDispatching();
        }
        QCOMPARE(progress.steps, (QList<int> {10, 18, 18, 18, 18, 18, 18}));

        progress.steps.clear();
        win->page->CalTable().CalWriteCount = 6;
        {
            FindThread worker(&port, &win->w, &progress);
            worker.SetOperation(opWriteCalTable);
            worker.start();
            worker.WaitDispatching();
        }
        QCOMPARE(progress.steps, QList<int>(7, 17));
    }

    // A device whose replies the table does not fit, or that fails in the middle.
    void scriptedDevice_data()
    {
        QTest::addColumn<QByteArray>("header");   // count bytes of the header reply
        QTest::addColumn<int>("failingPoint");   // this point request is answered with code 6
        QTest::addColumn<int>("wrongIndexPoint");   // this point request is answered with index 60
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("errorLine");
        const QString failed = QStringLiteral("Возникла ошибка при чтении калибровочной таблицы.");
        QTest::newRow("error on the third point")
            << LittleEndian(6) << 2 << -1 << 4 << QStringList {"100", "101", "", "", "", ""}
            << QStringLiteral("Команда: 183; Код ошибки: 6 ") + ResponseCodeText(6);
        QTest::newRow("one point") << LittleEndian(1) << -1 << -1 << 1 << QStringList {""}
                                   << QStringLiteral(
                                          "Команда: 183; Неверное количество точек калибровочной таблицы: 1.");
        QTest::newRow("52 points") << LittleEndian(52) << -1 << -1 << 1 << QStringList {""}
                                   << QStringLiteral(
                                          "Команда: 183; Неверное количество точек калибровочной таблицы: 52.");
        QTest::newRow("count sent most significant byte first")
            << QByteArray::fromHex("00000006") << -1 << -1 << 1 << QStringList {""}
            << QStringLiteral("Команда: 183; Неверное количество точек калибровочной таблицы: 100663296.");
        // A reply naming another point is not the reply: all four attempts, then no answer.
        QTest::newRow("point index 60") << LittleEndian(6) << -1 << 2 << 7 << QStringList {"100", "101", "", "", "", ""}
                                        << QStringLiteral("Устройство не отвечает.");
    }

    void scriptedDevice()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, failingPoint);
        QFETCH(int, wrongIndexPoint);
        QFETCH(int, requests);
        QFETCH(QStringList, codes);
        QFETCH(QString, errorLine);
        PtyPair pty;
        QVERIFY(pty.ok());
        Responder device(pty, [&](Request& request, int) {
            if (request.command != 183)
                return QByteArray();
            if (uint8_t(request.data[0]) == 1)
                return DeviceFrame(183, 0, 0, header);
            const int index = uint8_t(request.data[1]);
            if (index == failingPoint)
                return DeviceFrame(183, 6, 0);
            const int answered = index == wrongIndexPoint ? 60 : index;
            return DeviceFrame(183, 0, 0, char(answered) + BigEndian(0.5f * index) + LittleEndian(100 + index));
        });
        Window window(pty.path);
        window.w.Download->trigger();

        QCOMPARE(device.count(), requests);
        QCOMPARE(Column(*window.page, 2), codes);
        QStringList log = LogTexts(window.w);
        // The replies naming another point are set aside, and the operation says how many.
        if (wrongIndexPoint >= 0)
            QCOMPARE(log.takeLast(), QStringLiteral("Пропущено кадров: 4, см. «Монитор обмена»"));
        QVERIFY2(log.size() >= 2, qPrintable(log.join('\n')));
        QCOMPARE(log.mid(log.size() - 2),
            (QStringList {errorLine, QStringLiteral("Возникла ошибка при чтении калибровочной таблицы.")}));
    }

    void shortReplyIsAnError()
    {
        hartsim::Faults faults;
        faults.shortReply = 183;
        QVERIFY(StartGauge(faults));
        win->w.Download->trigger();
        QCOMPARE(LogTexts(win->w).mid(0, 2),
            (QStringList {QStringLiteral("Команда: 183; Ответ устройства короче ожидаемого."),
                QStringLiteral("Возникла ошибка при чтении калибровочной таблицы.")}));
        QCOMPARE(win->page->CalGridRowCount(), 2);
    }

    void checkRefusesIncompleteTable_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("empty code") << QStringList {"1000", "", "3000"};
        QTest::newRow("zero code") << QStringList {"1000", "00", "3000"};
        QTest::newRow("one row") << QStringList {"1000"};
    }

    void checkRefusesIncompleteTable()
    {
        QFETCH(QStringList, codes);
        QVERIFY(StartGauge());
        QList<QPair<QString, QString>> rows;
        for (int i = 0; i < codes.size(); ++i)
            rows.append({QString::number(i) + QStringLiteral(",0"), codes[i]});
        win->Fill(rows);
        ModalDriver driver;
        win->w.Upload->trigger();
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text, QStringLiteral("Таблица не заполнена или введено некорректное значение."));
        QVERIFY(sim->Trace().empty());
    }

    // A table the curve marks (a level that falls) is written only when the user says so.
    void unrisingTableAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("written");   // requests of command 184
        QTest::newRow("no") << int(QMessageBox::No) << 0;
        QTest::newRow("yes") << int(QMessageBox::Yes) << 7;
    }
    void unrisingTableAsksFirst()
    {
        QFETCH(int, answer);
        QVERIFY(StartGauge());
        win->Fill(
            {{"0,25", "900"}, {"0,75", "950"}, {"0,5", "1000"}, {"2,5", "3800"}, {"3,75", "5900"}, {"4,9", "8600"}});
        QVERIFY(AllowMetrologicalChanges(win->w, win->w.ComPort().Port));
        sim->ClearTrace();
        ModalDriver driver {QMessageBox::StandardButton(answer)};
        win->w.Upload->trigger();
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text,
            QStringLiteral("Уровень или код не возрастает в строках: 3. Записать таблицу в прибор?"));
        QTEST(int(Requests(*sim, 184).size()), "written");
    }

    void writeAndReadBack()
    {
        QVERIFY(StartGauge());
        const QList<QPair<QString, QString>> rows {
            {"0,25", "900"}, {"0,75", "950"}, {"1,5", "1000"}, {"2,5", "3800"}, {"3,75", "5900"}, {"4,9", "8600"}};
        win->Fill(rows);
        QVERIFY(AllowMetrologicalChanges(win->w, win->w.ComPort().Port));
        sim->ClearTrace();
        win->w.Upload->trigger();
        QCOMPARE(LogTexts(win->w).last(), QStringLiteral("Калибровочная таблица успешно записана."));
        QCOMPARE(win->page->CalGridCurrentRow(), 6);   // the cursor followed the acknowledged points

        const QList<QByteArray> sent = Requests(*sim, 184);
        QCOMPARE(sent.size(), 7);
        const QDate today = QDate::currentDate();
        QByteArray header = QByteArray::fromHex("0106000000");
        header += char(today.day());
        header += char(today.month());
        header += char(today.year() - 1900);
        QCOMPARE(sent[0], header);
        QCOMPARE(sent[3], QByteArray::fromHex("00023FC00000E8030000"));

        const std::vector<hartsim::CalPoint> table = sim->Table(0);
        QCOMPARE(int(table.size()), 6);
        const float levels[6] = {0.25f, 0.75f, 1.5f, 2.5f, 3.75f, 4.9f};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(table[size_t(i)].level, levels[i]);
            QCOMPARE(table[size_t(i)].code, rows[i].second.toInt());
        }
        QCOMPARE(win->w.Catalogue().ValueTextFor(200), QStringLiteral("6"));

        const QStringList writtenLevels {"0,2500", "0,7500", "1,5000", "2,5000", "3,7500", "4,9000"};
        win->page->SetCalGridRowCount(2);
        win->w.Download->trigger();
        QCOMPARE(Column(*win->page, 1), writtenLevels);
        QCOMPARE(Column(*win->page, 2), (QStringList {"900", "950", "1000", "3800", "5900", "8600"}));
    }

    // A whole calibration: new layout, saved minima, live codes copied row by row, written.
    void calibrationRun()
    {
        QVERIFY(StartGauge());
        sim->SetLevel(0, 0.0f);
        QVERIFY(QTest::qWaitForWindowExposed(&win->w));
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) { dialog->findChild<QPushButton*>("btnNext")->click(); };
        win->Key(Qt::Key_F5);
        QVERIFY2(win->w.LoopRunning, qPrintable(win->w.RELog->toPlainText()));
        QCOMPARE(win->w.LoopOperation, int(opCalibr));
        QCOMPARE(Column(*win->page, 1), FactoryLevels);
        QCOMPARE(Column(*win->page, 2), QStringList(6, "0"));
        QCOMPARE(win->page->CalGridCurrentRow(), 1);
        QTRY_COMPARE(LogTexts(win->w).size(), 2);
        QCOMPARE(LogTexts(win->w),
            (QStringList {QStringLiteral("Сохранение минимумов отраженного сигнала..."),
                QStringLiteral("Минимумы отраженного сигнала сохранены.")}));
        QCOMPARE(sim->MinimaSaves(0), 1);
        QCOMPARE(Requests(*sim, 182).first(), QByteArray::fromHex("0816FA00000000"));

        // The table page cannot be left while the run goes on.
        win->w.PageControl1->setCurrentIndex(0);
        QCOMPARE(win->w.PageControl1->currentIndex(), TablePage);

        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QLineEdit* timeUpdate = win->page->findChild<QLineEdit*>("ledTimeUpdate");
        for (int i = 0; i < 6; ++i) {
            sim->SetLevel(0, float(i));
            QTRY_COMPARE(curCode->text(), FactoryCodes[i]);
            win->Key(Qt::Key_Insert);
        }
        QVERIFY(timeUpdate->text().contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")));
        QCOMPARE(Column(*win->page, 2), FactoryCodes);
        sim->SetLevel(0, 4.5f);
        QTRY_VERIFY(curCode->text() != FactoryCodes[5]);
        const QString between = curCode->text();   // the level stays, so does its code
        win->Key(Qt::Key_Insert);
        QCOMPARE(win->page->CalGridCell(6, 2), between);
        QCOMPARE(win->page->CalGridCell(5, 2), FactoryCodes[4]);
        QCOMPARE(win->page->CalGridCurrentRow(), 6);

        win->Key(Qt::Key_Delete);
        QCOMPARE(Column(*win->page, 2), QStringList(6, "0"));
        QCOMPARE(win->page->CalGridCurrentRow(), 1);
        win->Key(Qt::Key_Backspace);
        QCOMPARE(win->page->CalGridCurrentRow(), 1);

        // The codes again, then stop: no abort line for the run.
        for (int i = 0; i < 6; ++i) {
            sim->SetLevel(0, float(i));
            QTRY_COMPARE(curCode->text(), FactoryCodes[i]);
            win->Key(Qt::Key_Insert);
        }
        win->Key(Qt::Key_F5);
        QTRY_VERIFY(!win->w.LoopRunning);
        QCOMPARE(win->page->StartStopButton()->text(), QStringLiteral("Запустить"));
        QVERIFY(!LogTexts(win->w).contains(QStringLiteral("Операция прервана.")));
        QVERIFY(win->w.Upload->isEnabled());

        QVERIFY(AllowMetrologicalChanges(win->w, win->w.ComPort().Port));
        win->w.Upload->trigger();
        QCOMPARE(LogTexts(win->w).last(), QStringLiteral("Калибровочная таблица успешно записана."));
        const std::vector<hartsim::CalPoint> table = sim->Table(0);
        QCOMPARE(int(table.size()), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(table[size_t(i)].code, FactoryCodes[i].toInt());
    }

    void editModeRunKeepsCodes()
    {
        QVERIFY(StartGauge());
        win->Fill({{"0,0", "111"}, {"1,0", "222"}, {"2,0", "333"}});
        win->page->findChild<QCheckBox*>("cbEditTable")->click();
        ModalDriver driver;
        win->w.RunStop->trigger();
        QVERIFY(win->w.LoopRunning);
        QTRY_VERIFY(!Requests(*sim, 33).isEmpty());
        QCOMPARE(driver.boxes.size(), 1);   // the run's question, answered Yes
        QCOMPARE(Column(*win->page, 2), (QStringList {"111", "222", "333"}));
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
        QVERIFY(Requests(*sim, 182).isEmpty());
        QCOMPARE(sim->MinimaSaves(0), 0);
        // The run ends with its summary and the next step, and nothing else.
        QCOMPARE(LogTexts(win->w), QStringList {Summary(3, 3)});
    }

    void errorCodeKeepsTheRunGoing()
    {
        hartsim::Faults faults;
        faults.errorCommand = 33;
        faults.errorCode = 6;
        QVERIFY(StartGauge(faults));
        win->Fill({{"0,0", "111"}, {"1,0", "222"}});
        win->page->findChild<QCheckBox*>("cbEditTable")->click();
        ModalDriver driver;
        win->w.RunStop->trigger();
        const QString errorLine = QStringLiteral("Команда: 33; Код ошибки: 6 ") + ResponseCodeText(6);
        QTRY_VERIFY(LogTexts(win->w).count(errorLine) >= 2);
        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QCOMPARE(curCode->text(), QStringLiteral("0"));
        sim->SetFaults({});
        sim->SetLevel(0, 1.0f);
        QTRY_COMPARE(curCode->text(), QStringLiteral("2510"));
        QVERIFY(win->w.LoopRunning);
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
    }

    // A gauge already in burst mode: the run listens instead of asking, and leaves burst mode when stopped.
    void burstModeRun()
    {
        QVERIFY(StartGauge({}, 20));
        sim->SetLevel(0, 2.0f);
        // A late burst frame on a busy machine is not what this is about.
        const hart::timing::Values shortened = hart::timing::Current();
        hart::timing::Values patient = shortened;
        patient.BurstWaitMs = 2000;
        hart::timing::OverrideForTests(patient);
        auto restore = qScopeGuard([shortened] { hart::timing::OverrideForTests(shortened); });
        QVERIFY(Exchange(win->w, win->w.ComPort().Port, 107, QByteArray::fromHex("C7000203")));
        QVERIFY(Exchange(win->w, win->w.ComPort().Port, 109, QByteArray::fromHex("01")));
        QVERIFY(sim->BurstMode(0));
        win->Fill({{"0,0", "111"}, {"1,0", "222"}});
        win->page->findChild<QCheckBox*>("cbEditTable")->click();
        sim->ClearTrace();
        ModalDriver driver;
        win->w.RunStop->trigger();
        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QTRY_COMPARE(curCode->text(), QStringLiteral("4030"));
        const int asked = Requests(*sim, 33).size();
        sim->SetLevel(0, 3.0f);
        QTRY_COMPARE(curCode->text(), QStringLiteral("5560"));
        QCOMPARE(Requests(*sim, 33).size(), asked);
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
        QVERIFY(!sim->BurstMode(0));
        QCOMPARE(LogTexts(win->w).mid(LogTexts(win->w).size() - 2),
            (QStringList {QStringLiteral("Пакетный режим выключен."), Summary(2, 2)}));
        QVERIFY(!LogTexts(win->w).contains(QStringLiteral("Устройство не шлет посылки в пакетном режиме.")));
    }

    void unansweredSaveIsSentTwice()
    {
        hartsim::Faults faults;
        faults.silentCommand = 182;
        QVERIFY(StartGauge(faults));
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) { dialog->findChild<QPushButton*>("btnNext")->click(); };
        win->w.RunStop->trigger();
        QVERIFY(win->w.LoopRunning);
        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QTRY_VERIFY(curCode->text() != QStringLiteral("0"));
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
        QCOMPARE(Requests(*sim, 182).size(), 2 * hart::timing::Attempts());
        QCOMPARE(LogTexts(win->w),
            (QStringList {QStringLiteral("Сохранение минимумов отраженного сигнала..."),
                QStringLiteral("Устройство не отвечает."), QStringLiteral("Устройство не отвечает."), Summary(0, 6)}));
    }

    // A new run through the window: each point taken is said with its level and code, and the stop
    // says how many points have codes and what comes next.
    void runSaysEachPointAndItsEnd()
    {
        QVERIFY(StartGauge());
        sim->SetLevel(0, 1.0f);
        ModalDriver driver;
        AnswerThreePoints(driver);
        win->w.RunStop->trigger();
        QVERIFY(win->w.LoopRunning);
        QCOMPARE(driver.boxes.size(), 1);
        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QTRY_COMPARE(curCode->text(), QStringLiteral("2510"));
        win->page->findChild<QPushButton*>("btnReadCode")->click();
        win->page->findChild<QPushButton*>("btnReadCode")->click();
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
        const QStringList log = LogTexts(win->w);
        QVERIFY2(log.contains(QStringLiteral("Точка 1 из 3: уровень 0,0000 м, код 2510.")), qPrintable(log.join('\n')));
        QVERIFY(log.contains(QStringLiteral("Точка 2 из 3: уровень 2,5000 м, код 2510.")));
        QCOMPARE(log.last(), Summary(2, 3));
    }

    // The run's progress stands beside its controls, point by point, from its start to its summary.
    void runShowsItsProgress()
    {
        QVERIFY(StartGauge());
        sim->SetLevel(0, 1.0f);
        QCOMPARE(Progress(*win->page), QString());
        ModalDriver driver;
        AnswerThreePoints(driver);
        win->w.RunStop->trigger();
        QVERIFY(win->w.LoopRunning);
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 1 из 3 | Снято: 0 из 3"));
        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QTRY_COMPARE(curCode->text(), QStringLiteral("2510"));
        QPushButton* take = win->page->findChild<QPushButton*>("btnReadCode");
        take->click();
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 2 из 3 | Снято: 1 из 3"));
        take->click();
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 3 из 3 | Снято: 2 из 3"));
        take->click();
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 3 из 3 | Снято: 3 из 3"));
        // A point taken again is not counted twice.
        win->page->findChild<QPushButton*>("btnBack")->click();
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 2 из 3 | Снято: 3 из 3"));
        take->click();
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 3 из 3 | Снято: 3 из 3"));
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
        QCOMPARE(Progress(*win->page), QString());
        QCOMPARE(LogTexts(win->w).last(), Summary(3, 3));
    }

    // A run over the page's table asks first, naming what it changes; No leaves table and device alone.
    void editModeRunAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes runs") << true;
        QTest::newRow("No changes nothing") << false;
    }
    void editModeRunAsks()
    {
        QFETCH(bool, yes);
        QVERIFY(StartGauge());
        win->Fill({{"0,0000", "111"}, {"1,0000", "222"}, {"2,0000", "333"}, {"3,0000", "444"}});
        win->page->findChild<QCheckBox*>("cbEditTable")->click();
        win->page->SetCalGridCurrentRow(2);
        sim->ClearTrace();
        ModalDriver driver(yes ? QMessageBox::Yes : QMessageBox::No);
        win->w.RunStop->trigger();
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text,
            QStringLiteral("Калибровка по таблице на странице: точек 4, уровни от 0,0000 до 3,0000 м.\n\n"
                           "Уровни не меняются; коды строк с 2 по 4 будут заменяться кодами, снятыми кнопкой "
                           "«Считать код»; новые точки добавляются кнопкой «Добавить точку». Код таймера будет "
                           "считываться из прибора непрерывно, минимумы отраженного сигнала не сохраняются. "
                           "Таблица в приборе не меняется до записи. Начать?"));
        QCOMPARE(driver.boxes[0].defaultButton, QMessageBox::No);
        const QStringList codes {"111", "222", "333", "444"};
        if (!yes) {
            // No worker was made: nothing was sent and nothing can be.
            QVERIFY(!win->w.LoopRunning);
            QVERIFY(sim->Trace().empty());
            QCOMPARE(Column(*win->page, 2), codes);
            QCOMPARE(Column(*win->page, 1), (QStringList {"0,0000", "1,0000", "2,0000", "3,0000"}));
            QCOMPARE(win->page->CalGridCurrentRow(), 2);
            QCOMPARE(LogTexts(win->w), QStringList());
            QCOMPARE(Progress(*win->page), QString());
            QCOMPARE(win->page->StartStopButton()->text(), QStringLiteral("Запустить"));
            return;
        }
        QVERIFY(win->w.LoopRunning);
        // Codes already in the table are not this run's points.
        QCOMPARE(Progress(*win->page), QStringLiteral("Точка 2 из 4 | Снято: 0 из 4"));
        QTRY_VERIFY(!Requests(*sim, 33).isEmpty());
        QCOMPARE(Column(*win->page, 2), codes);
        win->w.RunStop->trigger();
        QTRY_VERIFY(!win->w.LoopRunning);
        QVERIFY(Requests(*sim, 182).isEmpty());
    }

    // A run the line or the device fails still ends with its summary; the codes taken stay.
    void failedRunEndsWithSummary_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("head");
        const QString portHead = QStringLiteral("Калибровка прервана, порт не работает");
        QTest::newRow("line closed") << "closed" << portHead;
        QTest::newRow("simulator gone") << "gone" << portHead;
        QTest::newRow("device silent, then stopped")
            << "silent" << QStringLiteral("Калибровка остановлена, прибор не отвечает");
    }
    void failedRunEndsWithSummary()
    {
        QFETCH(QString, failure);
        QFETCH(QString, head);
        QVERIFY(StartGauge());
        sim->SetLevel(0, 1.0f);
        ModalDriver driver;
        AnswerThreePoints(driver);
        win->w.RunStop->trigger();
        QVERIFY(win->w.LoopRunning);
        QLineEdit* curCode = win->page->findChild<QLineEdit*>("edCurCode");
        QTRY_COMPARE(curCode->text(), QStringLiteral("2510"));
        win->page->findChild<QPushButton*>("btnReadCode")->click();

        hartsim::Faults faults;
        if (failure == QLatin1String("closed")) {
            faults.closeAfterFrames = 1;   // at the next request
            sim->SetFaults(faults);
        } else if (failure == QLatin1String("gone")) {
            sim.reset();
        } else {
            faults.silent = true;
            sim->SetFaults(faults);
            QTRY_VERIFY_WITH_TIMEOUT(LogTexts(win->w).contains(QStringLiteral("Устройство не отвечает.")), 10000);
            QVERIFY(win->w.LoopRunning);   // a silent device does not end the run: the user does
            win->w.RunStop->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!win->w.LoopRunning, 10000);
        const QStringList log = LogTexts(win->w);
        QCOMPARE(log.last(), FailedSummary(head));
        if (failure != QLatin1String("silent"))
            QVERIFY2(log.at(log.size() - 2).startsWith(QStringLiteral("Не удалось отправить посылку")),
                qPrintable(log.join('\n')));
        // The point measured stays on the page; the device's table is the one it had.
        QCOMPARE(Column(*win->page, 2), (QStringList {"2510", "0", "0"}));
        QCOMPARE(Column(*win->page, 1), (QStringList {"0,0000", "2,5000", "5,0000"}));
        QVERIFY(win->page->TableEdited());
        QCOMPARE(Progress(*win->page), QString());
        QCOMPARE(win->page->StartStopButton()->text(), QStringLiteral("Запустить"));
        if (sim) {
            const std::vector<hartsim::CalPoint> table = sim->Table(0);
            QCOMPARE(int(table.size()), FactoryCodes.size());
            for (int i = 0; i < FactoryCodes.size(); ++i)
                QCOMPARE(table[size_t(i)].code, FactoryCodes[i].toInt());
        }
    }

private:
    // The simulated gauge and the window on its line; false when the simulator did not start.
    // The start-parameters dialog of a new run is answered with three points.
    static void AnswerThreePoints(ModalDriver& driver)
    {
        driver.onDialog = [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("LENumCalibrPoint")->setText("3");
            dialog->findChild<QPushButton*>("btnNext")->click();
        };
    }

    bool StartGauge(const hartsim::Faults& faults = {}, int burstPeriodMs = 500)
    {
        sim = StartSimulator(faults, burstPeriodMs);
        if (!sim)
            return false;
        win = std::make_unique<Window>(QString::fromStdString(sim->SlavePath()));
        return true;
    }

    std::unique_ptr<hartsim::Simulator> sim;
    std::unique_ptr<Window> win;
};

QTEST_MAIN(TestCalTableOps)
#include "test_caltable_ops.moc"

// F3 on the main window: discovery, identity and the parameter read against the simulated gauge.
#include "TestSetup.h"
#include "Harness.h"

#include "catalogue/gui/ParamPage.h"
#include "worker/Operation.h"

#include <QTreeWidget>

using namespace harness;

namespace {

const QString GaugeAddressLong = QStringLiteral("A6 0A 0A 10 00");

// The value cell of the page row that holds `code`.
QString PageValue(TFHART& w, const QString& code)
{
    ParamPage* page = w.ParamPageWidget();
    for (int row = 0; row < page->RowCount(); ++row)
        if (page->Row(row).CodeText == code)
            return page->Row(row).ValueText;
    return QStringLiteral("<no row %1>").arg(code);
}

QStringList SummaryTexts(TFHART& w)
{
    QStringList texts;
    for (int row = 0; row < 14; ++row)
        texts << w.SummaryText(row);
    return texts;
}

// One search (F3's action) on the simulator's line; returns the catalogue path from before it.
QString SearchOnce(TFHART& w, const hartsim::Simulator& sim)
{
    UseLine(w, sim);
    const QString before = w.Catalogue().LoadedPath();
    w.DeviceFoundExecute();
    return before;
}

// A search that ended with `line` alone, in red: only the summary rows `filledRows` hold a value, and
// the catalogue is the one from before.
void VerifySearchFailed(TFHART& w, const QString& line, const QList<int>& filledRows, const QString& catalogueBefore)
{
    const QStringList rows = SummaryTexts(w);
    for (int row = 0; row < 14; ++row)
        QVERIFY2(rows[row].isEmpty() != filledRows.contains(row), qPrintable(QStringLiteral("row %1").arg(row)));
    const QList<LogLine> log = Log(w);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].text, line);
    QCOMPARE(log[0].colour, Red);
    QCOMPARE(w.Catalogue().LoadedPath(), catalogueBefore);
}

}   // namespace

class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(); }

    void findsTheGaugeAndReadsItsParameters()
    {
        auto sim = StartSim();
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        QTest::keyClick(&w, Qt::Key_F3);   // returns when the progress dialog has closed

        QCOMPARE(SummaryTexts(w),
            (QStringList {
                QStringLiteral("230"),
                QStringLiteral("10"),
                QStringLiteral("HART Revision 5"),
                QStringLiteral("1"),
                QStringLiteral("3"),
                QStringLiteral("1"),
                QStringLiteral("Bell 202 Current"),
                QStringLiteral("0a1000"),
                QStringLiteral("260a0a1000"),
                QStringLiteral("0"),
                QStringLiteral("24.12.2026"),
                QStringLiteral("LT-101").leftJustified(8),
                QStringLiteral("LEVEL GAUGE").leftJustified(16),
                QStringLiteral("HARTCONF SIMULATED DEVICE").leftJustified(32),
            }));
        QVERIFY(w.Catalogue().LoadedPath().endsWith(QStringLiteral("/10-3.ini")));
        const QList<LogLine> log = Log(w);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].text, QStringLiteral("Устройство найдено."));
        QCOMPARE(log[0].colour, Green);
        QCOMPARE(log[1].text, QStringLiteral("Параметры успешно считаны."));
        QCOMPARE(log[1].colour, Green);

        // What the device holds, as the page shows it.
        QCOMPARE(PageValue(w, QStringLiteral("0x08")), QStringLiteral("6,0000"));
        QCOMPARE(PageValue(w, QStringLiteral("0x07")), QStringLiteral("м"));
        QCOMPARE(PageValue(w, QStringLiteral("0x8f")), QStringLiteral("Многоточечный"));
        QCOMPARE(PageValue(w, QStringLiteral("0x90")), QStringLiteral("Не заблокировано"));
        QCOMPARE(PageValue(w, QStringLiteral("0x0c")), QStringLiteral("5"));
        QCOMPARE(w.Ehbp->text(), PageValue(w, QStringLiteral("0x8c")));
        QCOMPARE(w.Lhbp->text(), QStringLiteral("м"));

        const QString lead = QStringLiteral("FF FF FF FF FF 82 ") + GaugeAddressLong;
        QCOMPARE(Requests(*sim),
            (QStringList {
                QStringLiteral("FF FF FF FF FF 02 80 00 00 82"),
                lead + QStringLiteral(" 07 00 33"),
                lead + QStringLiteral(" 0C 00 38"),
                lead + QStringLiteral(" 0D 00 39"),
                lead + QStringLiteral(" 21 04 00 01 02 03 11"),
                lead + QStringLiteral(" 21 04 04 05 C7 8C 5B"),
                lead + QStringLiteral(" 21 04 8D 06 07 08 95"),
                lead + QStringLiteral(" 21 04 09 0A 8F 90 0D"),
                lead + QStringLiteral(" 21 04 0B 0C F5 F6 15"),
                lead + QStringLiteral(" 21 04 0D 0E C8 C9 13"),
                lead + QStringLiteral(" 21 04 CA 93 94 FA 26"),
            }));

        // For a person to look at: the identity page and the parameters after the search.
        QDir().mkpath(QStringLiteral("screenshots"));
        QVERIFY(w.grab().save(QStringLiteral("screenshots/after-f3-summary.png")));
        w.PageControl1->setCurrentIndex(1);
        QVERIFY(w.grab().save(QStringLiteral("screenshots/after-f3-parameters.png")));
    }

    void deviceAtAddressThree()
    {
        QuickTimings(300);   // silence is what costs; a reply on a loaded machine still fits
        hartsim::Options options;
        options.devices.front().pollingAddress = 3;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.DeviceFoundExecute();

        QStringList polls;
        for (const QString& frame : Requests(*sim))
            if (frame.startsWith(QStringLiteral("FF FF FF FF FF 02")))
                polls << frame.mid(18, 2);
        QCOMPARE(polls, (QStringList {"80", "80", "80", "80", "81", "81", "81", "81", "82", "82", "82", "82", "83"}));
        QCOMPARE(w.SummaryText(9), QStringLiteral("3"));
        QCOMPARE(w.SummaryText(8), QStringLiteral("260a0a1003"));
        QCOMPARE(LogTexts(w),
            (QStringList {QStringLiteral("Устройство найдено."), QStringLiteral("Параметры успешно считаны.")}));
    }

    void noDevice()
    {
        QuickTimings(20);
        hartsim::Options options;
        options.faults.silent = true;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        const QString before = SearchOnce(w, *sim);

        QCOMPARE(RequestCount(*sim, 0), 16 * 4);
        VerifySearchFailed(w, QStringLiteral("Устройство не найдено."), {}, before);
    }

    // The first device that answers is the one, whatever it answers.
    void identityRefused_data()
    {
        QTest::addColumn<int>("shortReply");
        QTest::addColumn<QString>("line");
        QTest::newRow("code 6") << hartsim::kOff << QStringLiteral("Команда: 0; Код ошибки: 6 [Ошибка]");
        QTest::newRow("reply one byte short") << 0 << QStringLiteral("Команда: 0; Ответ устройства короче ожидаемого.");
    }
    void identityRefused()
    {
        QFETCH(int, shortReply);
        QFETCH(QString, line);
        hartsim::Options options;
        if (shortReply == hartsim::kOff) {
            options.faults.errorCommand = 0;
            options.faults.errorCode = 6;
        } else {
            options.faults.shortReply = shortReply;
        }
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        const QString before = SearchOnce(w, *sim);

        QCOMPARE(Requests(*sim), QStringList {QStringLiteral("FF FF FF FF FF 02 80 00 00 82")});
        VerifySearchFailed(w, line, {}, before);
    }

    // An identity command without a usable answer ends the search with its reason: no catalogue change.
    void identityCommandFails_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("filledRows");
        QTest::addColumn<QString>("line");
        const QList<int> fromCommand0 {0, 1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("command 7 not implemented")
            << 7 << "error" << 64 << fromCommand0
            << QStringLiteral("Команда: 7; Код ошибки: 64 [Команда не поддерживается]");
        QTest::newRow("command 12 silent")
            << 12 << "silent" << 0 << (fromCommand0 + QList<int> {9}) << QStringLiteral("Устройство не отвечает.");
        QTest::newRow("command 13 one byte short")
            << 13 << "short" << 0 << (fromCommand0 + QList<int> {9, 13})
            << QStringLiteral("Команда: 13; Ответ устройства короче ожидаемого.");
    }
    void identityCommandFails()
    {
        QFETCH(int, command);
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(QList<int>, filledRows);
        QFETCH(QString, line);
        QuickTimings(300);   // silence is what costs; a reply on a loaded machine still fits
        hartsim::Options options;
        if (fault == QLatin1String("silent")) {
            options.faults.silentCommand = command;
        } else if (fault == QLatin1String("short")) {
            options.faults.shortReply = command;
        } else {
            options.faults.errorCommand = command;
            options.faults.errorCode = uint8_t(code);
        }
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        const QString before = SearchOnce(w, *sim);

        VerifySearchFailed(w, line, filledRows, before);
        QCOMPARE(RequestCount(*sim, 33), 0);
    }

    void shortReadReplyIsNotStored()
    {
        hartsim::Options options;
        options.faults.shortReply = 33;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.DeviceFoundExecute();

        const QString refused = QStringLiteral("Команда: 33; Ответ устройства короче ожидаемого.");
        QStringList expected {QStringLiteral("Устройство найдено.")};
        for (int block = 0; block < 7; ++block)
            expected << refused;
        expected << QStringLiteral("Возникла ошибка при чтении параметров.");
        QCOMPARE(LogTexts(w), expected);
        QCOMPARE(Log(w).last().colour, Olive);
        QCOMPARE(PageValue(w, QStringLiteral("0x08")), QStringLiteral("-"));
        QCOMPARE(PageValue(w, QStringLiteral("0x00")), QStringLiteral("-"));
    }

    // One block of the read unanswered: the blocks after it are still read, the silence is said
    // although the search keeps its own silent addresses quiet, and the block's parameters are named.
    void silentReadBlockIsNamedAndTheRestRead()
    {
        QuickTimings(300);
        hartsim::Options options;
        options.faults.silentCode = 8;   // the third block: LRV, Damp, LUnit, Probe
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.DeviceFoundExecute();

        QCOMPARE(LogTexts(w),
            (QStringList {QStringLiteral("Устройство найдено."), QStringLiteral("Устройство не отвечает."),
                QStringLiteral("Прибор не ответил на чтение параметров: LRV, Damp, LUnit, Probe."),
                QStringLiteral("Возникла ошибка при чтении параметров.")}));
        QCOMPARE(Log(w).last().colour, Olive);
        QCOMPARE(RequestCount(*sim, 33), 7 + 3);   // the silent block asked four times
        QCOMPARE(PageValue(w, QStringLiteral("0x08")), QStringLiteral("-"));
        QCOMPARE(PageValue(w, QStringLiteral("0x06")), QStringLiteral("-"));
        for (const QString& code : {QStringLiteral("0x8c"), QStringLiteral("0x09"), QStringLiteral("0x94")})
            QVERIFY2(PageValue(w, code) != QLatin1String("-"), qPrintable(code));
    }

    // A revision-7 device of another manufacturer at polling address 20: found only when the
    // search polls 0..63, and then offered nothing of the family's.
    void foreignDeviceAtAddress20_data()
    {
        QTest::addColumn<bool>("wideScan");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("addresses 0..15") << false << QStringList {QStringLiteral("Устройство не найдено.")};
        QTest::newRow("addresses 0..63")
            << true
            << QStringList {QStringLiteral("Поиск опрашивает адреса 0–63; без ответа он займет не более 37 с."),
                   QStringLiteral("Устройство найдено."),
                   QStringLiteral("Устройство другого производителя: доступны только универсальные команды."),
                   QStringLiteral("Параметры успешно считаны.")};
    }
    void foreignDeviceAtAddress20()
    {
        QFETCH(bool, wideScan);
        QuickTimings(50);
        hartsim::Options options;
        options.devices[0].kind = hartsim::DeviceKind::Foreign;
        options.devices[0].pollingAddress = 20;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w(QStringList {"hartconf", "-qk"});
        auto* wide = w.findChild<QAction*>(QStringLiteral("WideScan"));
        QVERIFY(wide);
        QVERIFY(!wide->isChecked());
        wide->setChecked(wideScan);
        SearchOnce(w, *sim);
        QTEST(LogTexts(w), "log");
        if (!wideScan)
            return;
        QCOMPARE(w.SummaryText(0), QStringLiteral("24658"));   // 0x6052, bytes 17-18
        QCOMPARE(w.SummaryText(9), QStringLiteral("20"));
        QVERIFY(w.Catalogue().LoadedPath().endsWith(QStringLiteral("/param.ini")));
        QVERIFY(!w.PageControl1->isTabVisible(3));
        QVERIFY(!w.ModeChange->isEnabled());
        QVERIFY(!w.Upload->isEnabled());
        QVERIFY(!w.btnRunCommand->isEnabled());
        // Asked to write all the same, the worker sends no catalogue code.
        w.UploadExecute();
        QVERIFY2(LogTexts(w).contains(QStringLiteral(
                     "Команда 79 не отправлена: она не предназначена для устройства другого производителя.")),
            qPrintable(LogTexts(w).join(QLatin1Char('\n'))));
        // The readout runs; the level limits and the trim reset are not offered.
        w.BRunStop->click();
        QVERIFY(w.LoopRunning);
        for (QPushButton* button : {w.BSetH, w.BSetL, w.Button83})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(w.Button40->isEnabled());
        w.BRunStop->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.LoopRunning, 5000);
        QVERIFY(!w.btnRunCommand->isEnabled());
        QVERIFY(!w.ModeChange->isEnabled());
        for (const hartsim::TraceEntry& e : sim->Trace())
            if (!e.out && e.kind == "request")
                QVERIFY2(e.command < 128 && e.command != 79 && e.command != 71, e.hex.c_str());
    }
};

QTEST_MAIN(TestDiscovery)
#include "test_discovery.moc"

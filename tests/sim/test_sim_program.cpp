// The program's discovery (F3) against a busy device and a device with delayed responses: a
// busy or delayed reply is asked again (three more asks at most, each an info line), and a device
// still busy after them is said to be busy, at its address, without polling the others.
#include "TestSetup.h"
#include "../integration/Harness.h"

#include "worker/Operation.h"

using namespace harness;

class TestSimProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(); }

    void codedRepliesOfDiscovery_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("busy");   // busy replies before the device takes requests
        QTest::addColumn<QStringList>("firstSearch");   // the log of the first search, to its last line
        QTest::addColumn<int>("requests");   // command 0 requests of the first search
        const auto ask = [](int code, const char* text, int n) {
            return QStringLiteral("Команда: 0; Код ошибки: %1 [%2]; повторный запрос %3.")
                .arg(code)
                .arg(QString::fromUtf8(text))
                .arg(n);
        };
        const QString found = QStringLiteral("Устройство найдено.");
        QTest::newRow("busy twice") << "busy" << 2
                                    << QStringList {ask(32, "Устройство занято", 1), ask(32, "Устройство занято", 2),
                                           found}
                                    << 3;
        QTest::newRow("delayed response") << "delayed" << 0
                                          << QStringList {ask(33, "Начато отложенное выполнение", 1),
                                                 ask(34, "Отложенное выполнение продолжается", 2), found}
                                          << 3;
        QTest::newRow("busy beyond the asks")
            << "busy" << 5
            << QStringList {ask(32, "Устройство занято", 1), ask(32, "Устройство занято", 2),
                   ask(32, "Устройство занято", 3),
                   QStringLiteral("Устройство занято; команда: 0; код ошибки: 32 [Устройство занято]")}
            << 4;
    }
    void codedRepliesOfDiscovery()
    {
        QFETCH(QString, fault);
        QFETCH(int, busy);
        QFETCH(QStringList, firstSearch);
        QFETCH(int, requests);
        hartsim::Options options;
        if (fault == "busy")
            options.faults.busyReplies = busy;
        else
            options.faults.delayedCommand = 0;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.DeviceFoundExecute();
        QCOMPARE(LogTexts(w).mid(0, firstSearch.size()), firstSearch);
        // The other addresses are not polled after a busy one: its asks are all the requests.
        QCOMPARE(RequestCount(*sim, 0), requests);
        // The asks again are no failures; a device busy to the end is one.
        for (int i = 0; i + 1 < firstSearch.size(); ++i)
            QVERIFY(Log(w)[i].colour != Red);
        if (firstSearch.last() != QStringLiteral("Устройство найдено.")) {
            QCOMPARE(Log(w).size(), firstSearch.size());
            QCOMPARE(Log(w).last().colour, Red);
            w.DeviceFoundExecute();
            QCOMPARE(Log(w).last().text, QStringLiteral("Параметры успешно считаны."));
        }
        QCOMPARE(w.SummaryText(1), QStringLiteral("10"));
    }

    // Every command busy at its first request: each is asked once more, and the search and the
    // read go through as if nothing had happened, but for the info lines.
    void busyOnceForEachCommand()
    {
        hartsim::Options options;
        options.faults.busyEachCommand = 1;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.DeviceFoundExecute();
        const QStringList texts = LogTexts(w);
        QCOMPARE(texts.last(), QStringLiteral("Параметры успешно считаны."));
        QVERIFY(texts.contains(QStringLiteral("Устройство найдено.")));
        QStringList asks;
        for (const LogLine& line : Log(w))
            if (line.text.endsWith(QStringLiteral("; повторный запрос 1."))) {
                QVERIFY(line.colour != Red);
                asks << line.text.section(QLatin1Char(';'), 0, 0);
            }
        QCOMPARE(asks, (QStringList {"Команда: 0", "Команда: 7", "Команда: 12", "Команда: 13", "Команда: 33"}));
        for (int command : {0, 7, 12, 13})
            QCOMPARE(RequestCount(*sim, command), 2);
    }
};

QTEST_MAIN(TestSimProgram)
#include "test_sim_program.moc"

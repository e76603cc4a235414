// The program's discovery (F3) against a busy device and a device with delayed responses: each
// coded reply is a device error, logged with the code's text, and the next search goes on.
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
        QTest::addColumn<QList<int>>("codes");   // the code of each search before the one that finds the device
        QTest::newRow("busy twice") << "busy" << QList<int> {32, 32};
        QTest::newRow("delayed response") << "delayed" << QList<int> {33, 34};
    }
    void codedRepliesOfDiscovery()
    {
        QFETCH(QString, fault);
        QFETCH(QList<int>, codes);
        hartsim::Options options;
        if (fault == "busy")
            options.faults.busyReplies = 2;
        else
            options.faults.delayedCommand = 0;
        auto sim = StartSim(options);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        for (int i = 0; i < codes.size(); ++i) {
            w.DeviceFoundExecute();
            const QList<LogLine> log = Log(w);
            QCOMPARE(log.size(), i + 1);
            QCOMPARE(
                log.last().text, QStringLiteral("Команда: 0; Код ошибки: %1 [Неизвестный код ошибки]").arg(codes[i]));
            QCOMPARE(log.last().colour, Red);
            QCOMPARE(RequestCount(*sim, 0), i + 1);   // a coded reply is not repeated
        }
        w.DeviceFoundExecute();
        QCOMPARE(Log(w).value(codes.size()).text, QStringLiteral("Устройство найдено."));
        QCOMPARE(w.SummaryText(1), QStringLiteral("10"));
    }
};

QTEST_MAIN(TestSimProgram)
#include "test_sim_program.moc"

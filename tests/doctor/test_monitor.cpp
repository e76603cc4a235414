// The frame monitor on the main window against the simulated gauge: rows of a discovery and
// the parameter read that follows it, the masked password, the saved file read by tshark.
#include "TestSetup.h"
#include "Harness.h"

#include "catalogue/clProperties.h"
#include "link/FrameRecorder.h"
#include "link/gui/TFMonitor.h"

#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

using namespace harness;

namespace {
struct Row {
    QString direction, delimiter, command, byteCount, status, data, decoded, note;
};

QList<Row> Rows(TFMonitor& monitor)
{
    QAbstractItemModel* model = monitor.findChild<QTableView*>("LVframes")->model();
    QList<Row> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        auto cell = [&](int c) { return model->index(r, c).data().toString(); };
        rows.append({cell(1), cell(2), cell(4), cell(5), cell(6), cell(7), cell(8), cell(9)});
    }
    return rows;
}
}   // namespace

class TestMonitor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init()
    {
        QuickTimings();
        FrameRecorder::Instance().Clear();
    }
    void showsDiscoveryAndReadLive();
};

void TestMonitor::showsDiscoveryAndReadLive()
{
    auto sim = StartSim();
    QVERIFY(sim);
    TFHART w;
    UseLine(w, *sim);
    auto* menu = w.findChild<QMenu*>("N2");
    QVERIFY(menu);
    TFMonitor* monitor = AddFrameMonitor(menu, &w);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Closed, it records nothing.
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(!FrameRecorder::Active());
    QVERIFY(FrameRecorder::Instance().Events().isEmpty());

    QAction* open = menu->findChild<QAction*>("FrameMonitor");
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("Монитор обмена"));
    open->trigger();
    QVERIFY(monitor->isVisible());
    QCOMPARE(monitor->windowTitle(), QStringLiteral("Монитор обмена"));
    sim->ClearTrace();
    w.DeviceFound->trigger();   // discovery, then the parameter read; the monitor has the focus

    const int requests = int(Requests(*sim).size());
    QVERIFY(requests > 2);
    QTRY_COMPARE(Rows(*monitor).size(), 2 * requests);
    const QList<Row> rows = Rows(*monitor);
    // The poll of address 0 and the gauge's identity.
    QCOMPARE(rows[0].direction, QStringLiteral("→"));
    QCOMPARE(rows[0].delimiter, QStringLiteral("02 запрос, короткий"));
    QCOMPARE(rows[0].command, QStringLiteral("0"));
    QCOMPARE(rows[0].byteCount, QStringLiteral("0"));
    QCOMPARE(rows[1].direction, QStringLiteral("←"));
    QCOMPARE(rows[1].delimiter, QStringLiteral("06 ответ, короткий"));
    QCOMPARE(rows[1].command, QStringLiteral("0"));
    QVERIFY2(rows[1].status.startsWith(QStringLiteral("00 ")), qPrintable(rows[1].status));
    QVERIFY2(rows[1].decoded.contains(QStringLiteral("изготовитель 38; тип 10")), qPrintable(rows[1].decoded));
    QVERIFY2(rows[1].note.startsWith(QStringLiteral("ответ через ")), qPrintable(rows[1].note));
    // Each later request is long-addressed and answered by the same command.
    for (int i = 2; i < rows.size(); i += 2) {
        QCOMPARE(rows[i].direction, QStringLiteral("→"));
        QCOMPARE(rows[i].delimiter, QStringLiteral("82 запрос, длинный"));
        QCOMPARE(rows[i + 1].direction, QStringLiteral("←"));
        QCOMPARE(rows[i + 1].command, rows[i].command);
    }
    const QString statistics = monitor->findChild<QLabel*>("LStatistics")->text();
    QVERIFY2(statistics.startsWith(
                 QStringLiteral("Запросов: %1, ответов: %1, повторов: 0, неверных контрольных сумм: 0").arg(requests)),
        qPrintable(statistics));
    QVERIFY(statistics.contains(QStringLiteral("медиана ")) && !statistics.contains(QStringLiteral("медиана —")));

    // The access password never reaches the view or the file.
    QCOMPARE(GrantWriteAccess(w, *sim), 0);
    QTRY_COMPARE(Rows(*monitor).size(), 2 * requests + 2);
    const Row access = Rows(*monitor)[2 * requests];
    QCOMPARE(access.command, QStringLiteral("182"));
    QCOMPARE(access.data, QStringLiteral("E7 F5 FA 2A 2A 2A 2A"));
    QCOMPARE(access.decoded, QStringLiteral("подкоманда 231, число ****"));

    QTemporaryDir dir;
    const QString file = dir.filePath("demo.pcapng");
    QVERIFY(monitor->SaveExchange(file));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    uint8_t password[4];
    FloatToBigEndian(1234.0f, password);
    QVERIFY(!saved.readAll().contains(QByteArray(reinterpret_cast<const char*>(password), 4)));

    // ThreadSanitizer cannot follow a fork from a threaded process; test_doctor decodes files
    // with tshark outside it.
#if defined(__SANITIZE_THREAD__)
    const QString tshark;
#else
    const QString tshark = QStandardPaths::findExecutable("tshark");
#endif
    if (!tshark.isEmpty()) {
        QProcess p;
        p.start(tshark,
            {"-r", file, "-T", "fields", "-E", "separator=,", "-e", "hart_ip.pt.command", "-e", "hart_ip.pt.length"});
        QVERIFY(p.waitForFinished(60000));
        QStringList expected;
        for (const Row& row : Rows(*monitor))
            expected << row.command + "," + row.byteCount;
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), expected);
    }

    // Closed again: recording stops.
    monitor->close();
    QVERIFY(!FrameRecorder::Active());
    const qsizetype recorded = FrameRecorder::Instance().Events().size();
    QCOMPARE(GrantWriteAccess(w, *sim), 0);
    QCOMPARE(FrameRecorder::Instance().Events().size(), recorded);
    if (tshark.isEmpty())
        QSKIP(
            "the saved file was not decoded: tshark is absent (scripts/install-deps.sh installs it) or cannot run under ThreadSanitizer");
}

QTEST_MAIN(TestMonitor)
#include "test_monitor.moc"

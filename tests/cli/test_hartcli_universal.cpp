// hartcli universal, set and loop-test as a user runs them: the real binary against the simulated
// family gauge and a foreign revision-7 transmitter on a pty, the line read from the simulator's
// trace.
#include "../link/PtyPair.h"
#include "CliProcess.h"
#include "ForeignDevice.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <poll.h>
#include <unistd.h>

namespace {

using testsupport::CliRun;
using testsupport::Explain;

CliRun Cli(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    return testsupport::RunCli(QStringLiteral(HARTCLI_PATH), arguments, testsupport::CliEnvironment(), input);
}

#define CHECK_EXIT(run, status) QVERIFY2((run).exit == (status), qPrintable(Explain(run)))

struct Request {
    int Command = -1;
    QByteArray Data;
};

QList<Request> Requests(const hartsim::Simulator& sim)
{
    QList<Request> requests;
    for (const hartsim::TraceEntry& e : sim.Trace()) {
        if (e.out || e.kind != "request")
            continue;
        QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(e.hex).replace(' ', ""));
        while (!bytes.isEmpty() && uint8_t(bytes[0]) == 0xFF)
            bytes.remove(0, 1);
        // Long frame: delimiter, five address bytes, command, byte count, data, checksum.
        Request r;
        r.Command = e.command;
        if (bytes.size() > 8)
            r.Data = bytes.mid(8, uint8_t(bytes[7]));
        requests << r;
    }
    return requests;
}

QStringList On(const hartsim::Simulator& sim, bool foreign, QStringList arguments)
{
    arguments << "--port" << QString::fromStdString(sim.SlavePath()) << "--address" << (foreign ? "20" : "0");
    return arguments;
}

}   // namespace

class TestHartCliUniversal : public QObject {
    Q_OBJECT
private slots:
    void universalJson_data();
    void universalJson();
    void setThenIdentify_data();
    void setThenIdentify();
    void setAsksFirst();
    void badValueSendsNothing_data();
    void badValueSendsNothing();
    void loopTestEndsAtZero_data();
    void loopTestEndsAtZero();
    void humanAndCsv();
    void pyhartsimForeignDevice();
};

void TestHartCliUniversal::universalJson_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<int>("pvUnit");
    QTest::addColumn<QString>("pvUnitName");
    QTest::addColumn<double>("upper");
    QTest::newRow("family gauge") << false << 45 << QString::fromUtf8("м") << 5.0;
    QTest::newRow("foreign revision 7") << true << 12 << QString::fromUtf8("кПа") << 1000.0;
}

void TestHartCliUniversal::universalJson()
{
    QFETCH(bool, foreign);
    QFETCH(int, pvUnit);
    QFETCH(QString, pvUnitName);
    QFETCH(double, upper);
    auto sim = StartOursOrForeign(foreign);
    QVERIFY(sim);
    const CliRun run = Cli(On(*sim, foreign, {"universal", "--json"}));
    CHECK_EXIT(run, 0);
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);   // one line
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject dynamic = o.value("dynamic_variables").toObject();
    for (const char* name : {"pv", "sv", "tv", "qv"}) {
        const QJsonObject v = dynamic.value(name).toObject();
        QVERIFY2(v.value("value").isDouble(), name);
        QVERIFY2(v.value("unit_code").isDouble(), name);
        QVERIFY2(!v.value("unit").toString().isEmpty(), name);
    }
    QCOMPARE(dynamic.value("pv").toObject().value("unit_code").toInt(), pvUnit);
    QCOMPARE(dynamic.value("pv").toObject().value("unit").toString(), pvUnitName);
    QVERIFY(o.value("loop_current").toDouble() >= 3.8);
    QVERIFY(o.value("percent_of_range").isDouble());
    QCOMPARE(o.value("range").toObject().value("upper").toDouble(), upper);
    QCOMPARE(o.value("range").toObject().value("unit_code").toInt(), pvUnit);
    QCOMPARE(o.value("damping").toDouble(), 1.0);
    QVERIFY(o.value("additional_status").toObject().value("flags").isArray());
    QCOMPARE(o.value("additional_status").toObject().value("bytes").toString().size(), 28);
    QCOMPARE(o.value("outcome").toString(), QStringLiteral("done"));
    QVERIFY(o.value("device_status").toObject().contains("status_byte"));
    QCOMPARE(o.value("universal_revision").toInt(), foreign ? 7 : 5);
    QCOMPARE(o.value("long_tag").isString(), foreign);
    QCOMPARE(o.value("device_variables").isArray(), foreign);
    QCOMPARE(FamilyCommandIn(RequestedCommands(*sim)), QString());
}

void TestHartCliUniversal::setThenIdentify_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::newRow("family gauge") << false;
    QTest::newRow("foreign") << true;
}

void TestHartCliUniversal::setThenIdentify()
{
    QFETCH(bool, foreign);
    auto sim = StartOursOrForeign(foreign);
    QVERIFY(sim);
    CliRun run
        = Cli(On(*sim, foreign, {"set", "tag=ft-9", "descriptor=NEW DESC", "date=05.03.2026", "--yes", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(result.value("commands").toArray(), QJsonArray {18});
    QVERIFY(result.value("ok").toBool());
    run = Cli(On(*sim, foreign, {"identify", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject id = QJsonDocument::fromJson(run.out.toUtf8()).object().value("identity").toObject();
    QCOMPARE(id.value("tag").toString(), QStringLiteral("FT-9"));
    QCOMPARE(id.value("descriptor").toString(), QStringLiteral("NEW DESC"));
    QCOMPARE(id.value("date").toString(), QStringLiteral("2026-03-05"));
    QCOMPARE(FamilyCommandIn(RequestedCommands(*sim)), QString());
}

void TestHartCliUniversal::setAsksFirst()
{
    // Without a terminal to ask on and without --yes nothing is written.
    auto sim = StartOursOrForeign(true);
    QVERIFY(sim);
    const CliRun run = Cli(On(*sim, true, {"set", "damping=4"}));
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.contains(QStringLiteral("Нет подтверждения: запустите с --yes.")), qPrintable(run.err));
    QVERIFY(!RequestedCommands(*sim).contains(34));
}

void TestHartCliUniversal::badValueSendsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("tag too long") << QStringList {"set", "tag=ABCDEFGHI"}
                                  << QString::fromUtf8("Тэг: не более 8 знаков");
    QTest::newRow("no such key") << QStringList {"set", "colour=red"}
                                 << QString::fromUtf8("Неизвестный ключ «colour».");
    QTest::newRow("range") << QStringList {"set", "range=5"} << QString::fromUtf8("Диапазон «5»");
    QTest::newRow("not key=value") << QStringList {"set", "damping"}
                                   << QString::fromUtf8("«damping» не КЛЮЧ=ЗНАЧЕНИЕ.");
    QTest::newRow("loop current") << QStringList {"loop-test", "30"} << QString::fromUtf8("Ток «30»");
    QTest::newRow("universal takes nothing")
        << QStringList {"universal", "x"} << QString::fromUtf8("Команда universal не принимает аргументов.");
}

void TestHartCliUniversal::badValueSendsNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    auto sim = StartOursOrForeign(false);
    QVERIFY(sim);
    const CliRun run = Cli(On(*sim, false, arguments << "--yes"));
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(RequestedCommands(*sim), QList<int>());
}

void TestHartCliUniversal::loopTestEndsAtZero_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("Enter") << QByteArray("\n");
    QTest::newRow("end of input") << QByteArray("");
}

void TestHartCliUniversal::loopTestEndsAtZero()
{
    QFETCH(QByteArray, input);
    auto sim = StartOursOrForeign(false);
    QVERIFY(sim);
    const CliRun run = Cli(On(*sim, false, {"loop-test", "12", "--yes"}), input);
    CHECK_EXIT(run, 0);
    QVERIFY2(run.err.contains(QStringLiteral("Проверка окончена: ток в петле снова измеряемый.")), qPrintable(run.err));
    QList<QByteArray> sent;
    for (const Request& r : Requests(*sim))
        if (r.Command == 40)
            sent << r.Data.toHex();
    // 12.0 first, then 0.0: the loop does not stay fixed.
    QCOMPARE(sent, (QList<QByteArray> {"41400000", "00000000"}));
    QCOMPARE(FamilyCommandIn(RequestedCommands(*sim)), QString());
}

void TestHartCliUniversal::humanAndCsv()
{
    auto sim = StartOursOrForeign(true);
    QVERIFY(sim);
    CliRun run = Cli(On(*sim, true, {"universal"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(QStringLiteral("Длинный тэг")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("1000 кПа")), qPrintable(run.out));
    run = Cli(On(*sim, true, {"universal", "--csv", "--lang", "en"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("field,value\n")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("\nupper_range_value,1000 12\n")), qPrintable(run.out));
    run = Cli(On(*sim, true, {"universal", "--lang", "en"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(QStringLiteral("Upper range value")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("1000 kPa")), qPrintable(run.out));
}

namespace {

// Bytes from one pty master to the other; what went from `from` is appended to `seen`.
void Relay(int from, int to, QByteArray* seen)
{
    char buffer[512];
    ssize_t n;
    while ((n = ::read(from, buffer, sizeof buffer)) > 0) {
        if (seen)
            seen->append(buffer, int(n));
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w > 0)
                done += w;
            else if (errno != EAGAIN && errno != EINTR)
                return;
        }
    }
}

// The command numbers of the requests in what a master sent (long frames, delimiter 0x82).
QList<int> RequestCommands(const QByteArray& line)
{
    QList<int> commands;
    for (int i = 0; i + 7 < line.size(); ++i) {
        const bool afterPreamble = i > 0 && uint8_t(line[i - 1]) == 0xFF;
        if (afterPreamble && uint8_t(line[i]) == 0x82) {
            commands << uint8_t(line[i + 6]);
            i += 7;
        }
    }
    return commands;
}

}   // namespace

void TestHartCliUniversal::pyhartsimForeignDevice()
{
    // pyhartsim (a public HART 7 slave written by others) from a scratch checkout outside the
    // tree, named by PYHARTSIM_DIR; it needs Debian's python3-serial and python3-attr.
    const QString dir = qEnvironmentVariable("PYHARTSIM_DIR");
    if (dir.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/hartsim/hartsim.py")))
        QSKIP("pyhartsim is not here: set PYHARTSIM_DIR to a checkout of github.com/gr0ker/pyhartsim");
    // Debian's interpreter, which python3-serial installs into.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    if (QProcess::execute(python, {"-c", "import serial, attr"}) != 0)
        QSKIP("python3-serial or python3-attr is not installed");
    // Two pty pairs joined by the test: pyhartsim on one slave, hartcli on the other.
    PtyPair device;
    PtyPair master;
    QVERIFY(device.ok() && master.ok());
    QProcess sim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HARTSIM_PORT", device.path);
    env.insert("PYTHONUNBUFFERED", "1");
    sim.setProcessEnvironment(env);
    sim.setWorkingDirectory(dir);
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(python, {QStringLiteral(HART_TEST_SOURCE_DIR "/pyhartsim_on_pty.py"), dir});
    QVERIFY(sim.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += sim.readAll()).contains("Listening") || sim.state() != QProcess::Running, 20000);
    QVERIFY2(sim.state() == QProcess::Running, said.constData());
    const auto stop = qScopeGuard([&] {
        sim.kill();
        sim.waitForFinished();
    });

    QByteArray sent;
    const auto run = [&](const QStringList& arguments) {
        QProcess cli;
        QProcessEnvironment cliEnv = QProcessEnvironment::systemEnvironment();
        cliEnv.insert("LC_ALL", "C.UTF-8");
        cli.setProcessEnvironment(cliEnv);
        cli.setChildProcessModifier([] { ::setsid(); });
        cli.start(QStringLiteral(HARTCLI_PATH), arguments + QStringList {"--port", master.path, "--address", "0"});
        cli.waitForStarted();
        while (!cli.waitForFinished(5)) {
            Relay(master.master, device.master, &sent);
            Relay(device.master, master.master, nullptr);
        }
        CliRun r;
        r.exit = cli.exitCode();
        r.out = QString::fromUtf8(cli.readAllStandardOutput());
        r.err = QString::fromUtf8(cli.readAllStandardError());
        return r;
    };
    const CliRun read = run({"universal", "--json", "--timeout", "1000"});
    CHECK_EXIT(read, 0);
    const QJsonObject o = QJsonDocument::fromJson(read.out.toUtf8()).object();
    QCOMPARE(o.value("universal_revision").toInt(), 7);
    QCOMPARE(o.value("dynamic_variables").toObject().value("pv").toObject().value("unit_code").toInt(), 12);
    QCOMPARE(o.value("dynamic_variables").toObject().value("pv").toObject().value("unit").toString(),
        QString::fromUtf8("кПа"));
    QVERIFY(o.value("loop_current").isDouble());
    QVERIFY(o.value("range").isObject());
    QVERIFY(o.value("long_tag").toString().startsWith(QStringLiteral("This is M150")));
    // What it lacks is said per command, and the rest still read.
    QVERIFY2(!o.value("unread").toArray().isEmpty(), qPrintable(read.out));
    // A change it does not implement is its refusal, said and nothing else sent for it.
    const CliRun set = run({"set", "tag=PEER1", "--yes"});
    CHECK_EXIT(set, 1);
    const QList<int> commands = RequestCommands(sent);
    QVERIFY(commands.contains(18));
    QCOMPARE(FamilyCommandIn(commands), QString());
}

QTEST_GUILESS_MAIN(TestHartCliUniversal)
#include "test_hartcli_universal.moc"

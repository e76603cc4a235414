// hartcli over HART-IP as a user runs it: the real binary against the simulator's HART-IP server
// (UDP and TCP) with its output, exit status and the server's view of the messages checked.
#include "CliProcess.h"
#include "FieldCommServer.h"
#include "Simulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

Q_DECLARE_METATYPE(hartsim::Faults)

namespace {

using testsupport::CliRun;
using testsupport::Explain;

CliRun Cli(const QStringList& arguments, const QString& home)
{
    QProcessEnvironment env = testsupport::CliEnvironment();
    env.remove("HARTCLI_PORT");
    env.insert("HOME", home);   // no settings of the developer's own
    return testsupport::RunCli(QStringLiteral(HARTCLI_PATH), arguments, env);
}

std::unique_ptr<hartsim::Simulator> StartServer(bool ioSystem = false, const hartsim::Faults& faults = {})
{
    hartsim::Options options;
    options.fast = true;
    options.faults = faults;
    options.hartIp = "127.0.0.1:0";
    options.hartIpIoSystem = ioSystem;
    if (ioSystem) {
        hartsim::DeviceOptions gas;
        gas.kind = hartsim::DeviceKind::GasDetector;
        gas.pollingAddress = 3;
        options.devices.push_back(gas);
    }
    return hartsim::Simulator::Start(options);
}

QString Url(const hartsim::Simulator& sim, bool tcp)
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(tcp ? "hart-ip+tcp" : "hart-ip").arg(sim.HartIpPort());
}

// The pass-through requests the server received; none of them came over the serial line.
int IpRequests(const hartsim::Simulator& sim, int* lineRequests)
{
    int ip = 0;
    *lineRequests = 0;
    for (const hartsim::TraceEntry& e : sim.Trace()) {
        if (e.kind == "ip-request" && e.command >= 0)
            ++ip;
        else if (!e.out && e.kind == "request")
            ++*lineRequests;
    }
    return ip;
}

}   // namespace

class TestHartcliHartIp : public QObject {
    Q_OBJECT
private slots:
    void identifyJson_data();
    void identifyJson();
    void read_data();
    void read();
    void monitorCount_data();
    void monitorCount();
    void monitorBurstTakesPublishedFrames_data();
    void monitorBurstTakesPublishedFrames();
    void snapshotSave_data();
    void snapshotSave();
    void unreachableServer_data();
    void unreachableServer();
    void doctorOpensASession();
    void scanSubDevices();
    void readOnSubDevice_data();
    void readOnSubDevice();
    void subDeviceNotThere();
    void subDeviceRefused_data();
    void subDeviceRefused();
    void traceOverTcpDissected();
    void fieldCommFlowDevice_data();
    void fieldCommFlowDevice();

private:
    QTemporaryDir home_;
};

void TestHartcliHartIp::identifyJson_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("udp") << false;
    QTest::newRow("tcp") << true;
}

void TestHartcliHartIp::identifyJson()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    const CliRun run = Cli({"--port", Url(*sim, tcp), "identify", "--json"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    const QJsonObject identity = QJsonDocument::fromJson(run.out.toUtf8()).object().value("identity").toObject();
    QCOMPARE(identity.value("manufacturer").toInt(), 0xE6);
    QCOMPARE(identity.value("device_type").toInt(), 10);
    QCOMPARE(identity.value("tag").toString(), QStringLiteral("LT-101"));
    const hartsim::Bytes address = sim->LongAddress(0);
    QCOMPARE(identity.value("long_address").toString(),
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(address.data()), int(address.size())).toHex()));
    int line = 0;
    QVERIFY(IpRequests(*sim, &line) >= 4);   // 0, 13, 12, 7 at least
    QCOMPARE(line, 0);
}

void TestHartcliHartIp::read_data()
{
    identifyJson_data();
}

void TestHartcliHartIp::read()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    sim->SetLevel(0, 2.5f);
    const CliRun run = Cli({"--port", Url(*sim, tcp), "read", "0"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    QVERIFY2(
        run.out.contains(QRegularExpression(QStringLiteral("^0x00 .* 2\\.5000 "), QRegularExpression::MultilineOption)),
        qPrintable(Explain(run)));
}

void TestHartcliHartIp::monitorCount_data()
{
    identifyJson_data();
}

void TestHartcliHartIp::monitorCount()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    const CliRun run = Cli({"--port", Url(*sim, tcp), "monitor", "--count", "3", "--json"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (const QString& l : lines)
        QVERIFY2(QJsonDocument::fromJson(l.toUtf8()).isObject(), qPrintable(l));
}

void TestHartcliHartIp::monitorBurstTakesPublishedFrames_data()
{
    identifyJson_data();
}

void TestHartcliHartIp::monitorBurstTakesPublishedFrames()
{
    // In burst mode the readings are the device's burst frames, which the server publishes only to
    // a client that subscribed to them.
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    const CliRun run = Cli({"--port", Url(*sim, tcp), "monitor", "--burst", "--count", "3", "--json"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts).size(), 3);
    int published = 0;
    for (const hartsim::TraceEntry& e : sim->Trace())
        published += e.kind == "ip-publish" ? 1 : 0;
    QVERIFY2(published >= 3, qPrintable(QString::number(published)));
    QVERIFY2(!sim->BurstMode(0), "burst mode left on");
}

void TestHartcliHartIp::snapshotSave_data()
{
    identifyJson_data();
}

void TestHartcliHartIp::snapshotSave()
{
    QFETCH(bool, tcp);
    auto sim = StartServer();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString file = dir.filePath("gauge.json");
    const CliRun run = Cli({"--port", Url(*sim, tcp), "snapshot", "save", file}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject snapshot = QJsonDocument::fromJson(saved.readAll()).object();
    QVERIFY2(!snapshot.isEmpty(), qPrintable(file));
    QVERIFY2(QJsonDocument(snapshot).toJson().contains("LT-101"), qPrintable(Explain(run)));
    int line = 0;
    IpRequests(*sim, &line);
    QCOMPARE(line, 0);
}

void TestHartcliHartIp::unreachableServer_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("said");
    QTest::newRow("tcp, nobody listens") << "hart-ip+tcp://127.0.0.1:9"
                                         << "Нет соединения с сервером HART-IP hart-ip+tcp://127.0.0.1:9";
    QTest::newRow("udp, nobody listens") << "hart-ip://127.0.0.1:9"
                                         << "Сервер HART-IP hart-ip://127.0.0.1:9 не отвечает.";
    QTest::newRow("bad port number") << "hart-ip://127.0.0.1:70000"
                                     << "Неверный адрес HART-IP: неверный номер порта «70000».";
}

void TestHartcliHartIp::unreachableServer()
{
    QFETCH(QString, port);
    QFETCH(QString, said);
    const CliRun run = Cli({"--port", port, "--timeout", "200", "identify"}, home_.path());
    QCOMPARE(run.exit, 4);
    QVERIFY2(run.err.contains(said), qPrintable(Explain(run)));
}

void TestHartcliHartIp::doctorOpensASession()
{
    auto sim = StartServer();
    QVERIFY(sim);
    const CliRun found = Cli({"--port", Url(*sim, true), "doctor"}, home_.path());
    QVERIFY2(found.exit == 0, qPrintable(Explain(found)));
    QCOMPARE(found.out.trimmed(),
        QStringLiteral("Сервер HART-IP %1 открыл сеанс; таймер бездействия 60000 мс.").arg(Url(*sim, true)));
    const CliRun refused = Cli({"doctor", "hart-ip+tcp://127.0.0.1:9"}, home_.path());
    QCOMPARE(refused.exit, 4);
    QVERIFY2(refused.out.startsWith(QStringLiteral("Нет соединения с сервером HART-IP")), qPrintable(Explain(refused)));
}

void TestHartcliHartIp::scanSubDevices()
{
    auto sim = StartServer(true);
    QVERIFY(sim);
    const CliRun run = Cli({"--port", Url(*sim, false), "scan", "--sub-devices", "--json"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("sub_devices").toArray();
    QCOMPARE(rows.size(), 3);   // the I/O system, the gauge and the gas detector
    QCOMPARE(rows[0].toObject().value("index").toInt(), 0);
    QCOMPARE(rows[0].toObject().value("long_tag").toString(), QStringLiteral("HART-DEVSIM I/O SYSTEM"));
    for (int i = 1; i <= 2; ++i) {
        const QJsonObject row = rows[i].toObject();
        QCOMPARE(row.value("index").toInt(), i);
        QCOMPARE(row.value("card").toInt(), 0);
        QCOMPARE(row.value("channel").toInt(), 0);
        const hartsim::Bytes address = sim->LongAddress(size_t(i - 1));
        QCOMPARE(row.value("long_address").toString(),
            QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(address.data()), int(address.size())).toHex()));
    }
    QCOMPARE(rows[2].toObject().value("long_tag").toString(), QStringLiteral("GD-201"));
}

void TestHartcliHartIp::readOnSubDevice_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("firstRow");
    QTest::newRow("gauge, udp") << false << 1 << "Уровень";
    QTest::newRow("gas detector, udp") << false << 2 << "Концентрация";
    QTest::newRow("gas detector, tcp") << true << 2 << "Концентрация";
}

void TestHartcliHartIp::readOnSubDevice()
{
    QFETCH(bool, tcp);
    QFETCH(int, index);
    QFETCH(QString, firstRow);
    auto sim = StartServer(true);
    QVERIFY(sim);
    const CliRun run
        = Cli({"--port", Url(*sim, tcp), "--sub-device", QString::number(index), "read", "0"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));
    QVERIFY2(
        run.out.contains(QRegularExpression(QStringLiteral("^0x00  ") + firstRow, QRegularExpression::MultilineOption)),
        qPrintable(Explain(run)));
    // Every exchange with the device went through the I/O system: command 84 once, then 77.
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim->Trace())
        if (e.kind == "ip-request" && e.command >= 0 && e.command != 31)   // 31: the publish subscription
            commands << e.command;
    QVERIFY2(commands.size() > 3, qPrintable(Explain(run)));
    QCOMPARE(commands.mid(0, 2), QList<int>({0, 84}));
    for (int command : commands.mid(2))
        QCOMPARE(command, 77);
}

void TestHartcliHartIp::subDeviceNotThere()
{
    auto sim = StartServer(true);
    QVERIFY(sim);
    const CliRun run = Cli({"--port", Url(*sim, false), "--sub-device", "9", "identify"}, home_.path());
    QCOMPARE(run.exit, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Команда: 84; Код ошибки: 2")), qPrintable(Explain(run)));
    // The I/O system said so at once: its list is asked once, and nothing goes in a 77.
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim->Trace())
        if (e.kind == "ip-request" && e.command >= 0 && e.command != 31)
            commands << e.command;
    QCOMPARE(commands, QList<int>({0, 84}));
}

void TestHartcliHartIp::subDeviceRefused_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<hartsim::Faults>("faults");
    QTest::addColumn<QString>("said");
    hartsim::Faults silent;
    silent.silent = true;   // the sub-device listed, but gone from the channel: the I/O system answers 35
    hartsim::Faults invalid;
    invalid.ioSystemRefusal = 2;
    const QString line
        = QStringLiteral("Система ввода-вывода не передала подустройству команду 0; команда: 77; код ошибки: %1");
    QTest::newRow("sub-device silent, udp") << false << silent << line.arg("35 [Подустройство не ответило]");
    QTest::newRow("77 refused, tcp") << true << invalid << line.arg("2 [Неверный выбор]");
}

// The I/O system refuses to pass the request on: hartcli says so and ends at the first 77, a
// device's refusal, without asking again or trying other addresses.
void TestHartcliHartIp::subDeviceRefused()
{
    QFETCH(bool, tcp);
    QFETCH(hartsim::Faults, faults);
    QFETCH(QString, said);
    auto sim = StartServer(true, faults);
    QVERIFY(sim);
    const CliRun run = Cli({"--port", Url(*sim, tcp), "--sub-device", "1", "identify"}, home_.path());
    QCOMPARE(run.exit, 1);
    QVERIFY2(run.err.contains(said), qPrintable(Explain(run)));
    int carried = 0;
    for (const hartsim::TraceEntry& e : sim->Trace())
        carried += e.kind == "ip-request" && e.command == 77 ? 1 : 0;
    QCOMPARE(carried, 1);
}

// The capture of a session over TCP is a TCP stream Wireshark follows: each message in a segment
// whose sequence and acknowledgement numbers run on without a gap, checksums right, and the
// messages' own sequence numbers the ones the server received.
void TestHartcliHartIp::traceOverTcpDissected()
{
#if defined(__SANITIZE_THREAD__)
    QSKIP("tshark cannot run under ThreadSanitizer");
#endif
    const QString tshark = QStandardPaths::findExecutable("tshark");
    if (tshark.isEmpty())
        QSKIP("tshark is not installed (scripts/install-deps.sh installs it)");
    auto sim = StartServer();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString file = dir.filePath("session.pcapng");
    const CliRun run = Cli({"--port", Url(*sim, true), "--trace", file, "identify"}, home_.path());
    QVERIFY2(run.exit == 0, qPrintable(Explain(run)));

    // The pass-through requests as the server saw them: command and HART-IP sequence number.
    QStringList received;
    for (const hartsim::TraceEntry& e : sim->Trace()) {
        const QByteArray pdu = QByteArray::fromHex(QByteArray::fromStdString(e.hex));
        if (e.kind == "ip-request" && e.command >= 0 && e.command != 31 && pdu.size() >= 8)   // 31: the subscription
            received << QStringLiteral("%1/%2").arg(e.command).arg(quint8(pdu[4]) << 8 | quint8(pdu[5]));
    }
    QVERIFY2(received.size() >= 4, qPrintable(received.join(' ')));

    QProcess p;
    p.start(tshark,
        {"-r", file, "-o", "tcp.check_checksum:TRUE", "-o", "ip.check_checksum:TRUE", "-T", "fields", "-E",
            "separator=,", "-e", "ip.proto", "-e", "tcp.dstport", "-e", "tcp.checksum.status", "-e",
            "ip.checksum.status", "-e", "tcp.analysis.flags", "-e", "hart_ip.message_type", "-e", "hart_ip.pt.command",
            "-e", "hart_ip.transaction_id"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList requests, replies;
    int handshake = 0;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        QCOMPARE(f.size(), 8);
        QVERIFY2(f[0] == "6" && f[2] == "1" && f[3] == "1" && f[4].isEmpty(), qPrintable(line));   // TCP, all good
        if (f[5].isEmpty()) {
            ++handshake;
            continue;
        }
        (f[1] == "5094" ? requests : replies) << f[6] + '/' + f[7];
        QCOMPARE(f[5], QString(f[1] == "5094" ? "0" : "1"));
    }
    QCOMPARE(handshake, 3);
    QCOMPARE(requests, received);
    QCOMPARE(replies, received);   // each answered in turn, under the request's number
}

void TestHartcliHartIp::fieldCommFlowDevice_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("udp") << false;
    QTest::newRow("tcp") << true;
}

// Another maker's native HART-IP device: the universal read works, our family's verbs are refused
// before anything is sent.
void TestHartcliHartIp::fieldCommFlowDevice()
{
    QFETCH(bool, tcp);
    if (testsupport::FieldCommServer::BuiltDir().isEmpty())
        QSKIP(qPrintable(testsupport::FieldCommServer::NotBuilt()));
    testsupport::FieldCommServer server;
    QString why;
    if (!server.Start(20094, &why))
        QSKIP(qPrintable("the FieldComm flow device cannot run here: " + why));
    const QString url = QStringLiteral("%1://%2").arg(tcp ? "hart-ip+tcp" : "hart-ip", server.Address());

    const CliRun universal = Cli({"--port", url, "universal", "--json"}, home_.path());
    QVERIFY2(universal.exit == 0, qPrintable(Explain(universal)));
    const QJsonObject read = QJsonDocument::fromJson(universal.out.toUtf8()).object();
    QCOMPARE(read.value("outcome").toString(), QStringLiteral("done"));
    QCOMPARE(read.value("universal_revision").toInt(), 7);
    QVERIFY(read.value("manufacturer").toInt() != 230);
    const QJsonObject pv = read.value("dynamic_variables").toObject().value("pv").toObject();
    QVERIFY2(pv.contains("unit_code") && pv.value("value").isDouble(), qPrintable(universal.out));
    QVERIFY(read.value("range").toObject().contains("upper"));

    for (const QStringList& family : {QStringList {"write", "140=6", "--yes"}, QStringList {"caltable", "read"}}) {
        const CliRun refused = Cli(QStringList {"--port", url} + family, home_.path());
        QVERIFY2(refused.exit == 2, qPrintable(family.join(' ') + '\n' + Explain(refused)));
    }
}

QTEST_GUILESS_MAIN(TestHartcliHartIp)
#include "test_hartcli_hartip.moc"

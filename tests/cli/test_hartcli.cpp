// hartcli as a user runs it: the real binary against the simulated devices on a pty, with its
// output, exit status and the simulator's view of the line checked.
#include "../link/PtyPair.h"
#include "CliProcess.h"
#include "Simulator.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::CliEnvironment;
using testsupport::CliRun;
using testsupport::Explain;

void Prepare(QProcess& p, const QProcessEnvironment& env)
{
    testsupport::PrepareCli(p, env);
}

CliRun Cli(const QStringList& arguments, const QProcessEnvironment& env = CliEnvironment(), int timeoutMs = 90000)
{
    return testsupport::RunCli(QStringLiteral(HARTCLI_PATH), arguments, env, QByteArray(), timeoutMs);
}

// Cli with `input` on its standard input.
CliRun CliFed(const QStringList& arguments, const QByteArray& input, const QProcessEnvironment& env = CliEnvironment())
{
    return testsupport::RunCli(QStringLiteral(HARTCLI_PATH), arguments, env, input.isNull() ? QByteArray("") : input);
}

std::unique_ptr<hartsim::Simulator> StartSim(std::vector<hartsim::DeviceOptions> devices = {hartsim::DeviceOptions()})
{
    hartsim::Options options;
    options.fast = true;
    options.devices = std::move(devices);
    return hartsim::Simulator::Start(options);
}

// Command numbers of the requests the simulator received, in order.
QList<int> Requests(const hartsim::Simulator& sim)
{
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim.Trace())
        if (!e.out && e.kind == "request")
            commands << e.command;
    return commands;
}

QStringList WithPort(const hartsim::Simulator& sim, QStringList arguments)
{
    return arguments << QStringLiteral("--port") << QString::fromStdString(sim.SlavePath());
}


// The code in the data of each command-79 request, in the order they reached the line.
QList<int> WrittenCodes(const hartsim::Simulator& sim)
{
    QList<int> codes;
    for (const hartsim::TraceEntry& e : sim.Trace()) {
        if (e.out || e.kind != "request" || e.command != 79)
            continue;
        QStringList bytes = QString::fromStdString(e.hex).split(' ');
        while (!bytes.isEmpty() && bytes.first() == QLatin1String("FF"))
            bytes.removeFirst();
        // Delimiter, five address bytes, command, byte count, then the data.
        if (bytes.size() > 8)
            codes << bytes[8].toInt(nullptr, 16);
    }
    return codes;
}

QProcessEnvironment WithPassword(const QString& password)
{
    QProcessEnvironment env = CliEnvironment();
    env.insert("HARTCLI_PASSWORD", password);
    return env;
}

QJsonObject JsonOf(const CliRun& run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

#define CHECK_EXIT(run, status) QVERIFY2((run).exit == (status), qPrintable(Explain(run)))

}   // namespace

class TestHartCli : public QObject {
    Q_OBJECT
private slots:
    void linksNoWindowSystem();
    void versionAndHelp_data();
    void versionAndHelp();
    void refusedArguments_data();
    void refusedArguments();
    void identify();
    void identifyDemo();
    void readSelectedCodes();
    void refusedWriteKeepsTypedValue();
    void accessThenWrite();
    void missingPort();
    void traceFileError();
    void interrupted_data();
    void interrupted();
    void monitorCsv();
    void monitorInterruptedLeavesBurstMode_data();
    void monitorInterruptedLeavesBurstMode();
    void commands_data();
    void commands();
    void zeroRefusedOnGauge();
    void calTableRoundTrip();
    void calTableOfAnotherDevice();
    void calTableFileErrors_data();
    void calTableFileErrors();
    void refusedInputFiles_data();
    void refusedInputFiles();
    void snapshotRoundTrip();
    void snapshotOfAnotherDevice();
    void snapshotRestoreWritesUnitsFirst();
    void snapshotValuesByTheirBits();
    void snapshotTableIsConfiguration();
    void snapshotStateIsInformation_data();
    void snapshotStateIsInformation();
    void snapshotSaveSaysWhatItDid();
    void reportOfTwoDevicesOnlyWhenInsisted();
    void scanMultidrop();
    void foreignDeviceRefusesFamilyVerbs_data();
    void foreignDeviceRefusesFamilyVerbs();
    void foreignDeviceIsNotAskedForPassword();
    void foreignDeviceIsReadAndScanned();
    void busyDevice();
    void portsAndDoctor();
    void interfaceLanguage_data();
    void interfaceLanguage();
    void machineOutputKeepsLanguage_data();
    void machineOutputKeepsLanguage();
    void englishCatalogueTexts_data();
    void englishCatalogueTexts();
    void helpVerbAndPortFromEnvironment();
    void recordsAreNotReplaced_data();
    void recordsAreNotReplaced();
    void exitStatusFollowsTheOutcome_data();
    void exitStatusFollowsTheOutcome();
    void statusOfEveryReply();
    void machineOutputUnderEveryLocale_data();
    void machineOutputUnderEveryLocale();
    void inputUnderEveryLocale_data();
    void inputUnderEveryLocale();
    void silentLine_data();
    void silentLine();
    void standardStreamsForFiles();
    void resultObjectOfFileVerbs_data();
    void resultObjectOfFileVerbs();
    void selectDeviceByWhatItIs_data();
    void selectDeviceByWhatItIs();
    void selectorWithoutMatch_data();
    void selectorWithoutMatch();
    void portLostMidRun_data();
    void portLostMidRun();
    void verboseDumpsEveryFrame();
    void unwritableOutputBeforeTheFirstFrame_data();
    void unwritableOutputBeforeTheFirstFrame();
    void oneJsonLineEveryVerb_data();
    void oneJsonLineEveryVerb();
    void dryRunWritesNothing_data();
    void dryRunWritesNothing();
    void scanListsIncompleteDevice_data();
    void scanListsIncompleteDevice();
};

void TestHartCli::linksNoWindowSystem()
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(HARTCLI_PATH)});
    QVERIFY(ldd.waitForFinished(30000));
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains(QLatin1String("libQt6Core")), qPrintable(libraries));
    QVERIFY2(!libraries.contains(QLatin1String("libQt6Gui")), qPrintable(libraries));
    QVERIFY2(!libraries.contains(QLatin1String("libQt6Widgets")), qPrintable(libraries));
}

void TestHartCli::versionAndHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version") << QStringList {"--version"} << QStringLiteral("hartcli " HART_VERSION "\n");
    QTest::newRow("general") << QStringList {"--help"} << QStringLiteral("Справка по команде: hartcli КОМАНДА --help.");
    for (const char* verb : {"ports", "doctor", "scan", "identify", "read", "write", "monitor", "command", "access",
             "caltable", "snapshot", "report"})
        QTest::newRow(verb) << QStringList {verb, "--help"}
                            << QStringLiteral("Использование: hartcli %1 ").arg(QLatin1String(verb));
}

void TestHartCli::versionAndHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const CliRun run = Cli(arguments);
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(expected), qPrintable(run.out));
    QVERIFY(run.err.isEmpty());
}

void TestHartCli::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // What reaches the line before the refusal.
    QTest::addColumn<QList<int>>("requests");
    // A usage error: the port is never opened, and the pty would see any byte.
    const QList<int> nothing;
    QTest::newRow("no verb") << QStringList {} << QStringLiteral("Укажите команду.") << nothing;
    QTest::newRow("unknown verb") << QStringList {"frobnicate"} << QStringLiteral("Неизвестная команда «frobnicate».")
                                  << nothing;
    QTest::newRow("unknown option") << QStringList {"read", "--colour"}
                                    << QStringLiteral("Неизвестный параметр --colour.") << nothing;
    QTest::newRow("two formats") << QStringList {"read", "--json", "--csv"} << QStringLiteral("--json или --csv")
                                 << nothing;
    QTest::newRow("option of another verb")
        << QStringList {"read", "--count", "3"} << QStringLiteral("не относится к команде read") << nothing;
    QTest::newRow("address out of range")
        << QStringList {"identify", "--address", "64"} << QStringLiteral("от 0 до 63") << nothing;
    QTest::newRow("bad demo") << QStringList {"identify", "--demo=valve"} << QStringLiteral("gauge или gas") << nothing;
    QTest::newRow("password as operand") << QStringList {"access", "full", "1234"}
                                         << QStringLiteral("Пароль в командной строке не принимается.") << nothing;
    QTest::newRow("unknown command") << QStringList {"command", "explode"}
                                     << QStringLiteral("Неизвестная команда «explode».") << nothing;
    QTest::newRow("command value not a number")
        << QStringList {"command", "fixed-current", "abc"} << QStringLiteral("«abc» не является числом.") << nothing;
    QTest::newRow("command without value")
        << QStringList {"command", "trim-4ma"} << QStringLiteral("нужно значений: 1") << nothing;
    QTest::newRow("write without equals")
        << QStringList {"write", "140"} << QStringLiteral("ожидается КОД=ТЕКСТ") << nothing;
    QTest::newRow("empty port") << QStringList {"identify", "--port="}
                                << QStringLiteral("Параметру --port нужно значение.") << nothing;
    QTest::newRow("code out of range") << QStringList {"read", "300"} << QStringLiteral("от 0 до 255") << nothing;
    QTest::newRow("unknown language") << QStringList {"identify", "--lang", "de"}
                                      << QStringLiteral("Ключ --lang: ожидается ru или en.") << nothing;
    QTest::newRow("language without value")
        << QStringList {"identify", "--lang="} << QStringLiteral("Ключ --lang: ожидается ru или en.") << nothing;
    // Bad values: only the command 0 that found the device and chose its catalogue.
    const QList<int> sentAtFind {0};
    QTest::newRow("unknown code") << QStringList {"write", "0x99=1", "--yes"}
                                  << QStringLiteral("Неизвестный код параметра 0x99") << sentAtFind;
    // A comma and a point: no locale writes a number so.
    QTest::newRow("text not a number") << QStringList {"write", "140=5,5.5",
        "--yes"} << QStringLiteral("Значение «5,5.5» для 0x8c (Верхний предел диапазона) не является числом.")
                                       << sentAtFind;
    QTest::newRow("not in the list") << QStringList {"write", "7=км", "--yes"}
                                     << QStringLiteral("не из списка: м, мм, фут, дюйм.") << sentAtFind;
    QTest::newRow("second value bad") << QStringList {"write", "140=6", "6=fast", "--yes"}
                                      << QStringLiteral("«fast» для 0x06") << sentAtFind;
    QTest::newRow("read-only") << QStringList {"write", "0=1", "--yes"} << QStringLiteral("только для чтения")
                               << sentAtFind;
    QTest::newRow("unconfirmed") << QStringList {"write", "140=6"}
                                 << QStringLiteral("Нет подтверждения: запустите с --yes.") << sentAtFind;
    QTest::newRow("read unknown code") << QStringList {"read", "0x99"}
                                       << QStringLiteral("Неизвестный код параметра 0x99") << sentAtFind;
    QTest::newRow("monitor unknown code") << QStringList {"monitor", "--codes", "0,153"}
                                          << QStringLiteral("Неизвестный код параметра 0x99") << sentAtFind;
}

void TestHartCli::refusedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QList<int>, requests);
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, arguments));
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(Requests(*sim), requests);
}

void TestHartCli::identify()
{
    auto sim = StartSim();
    QVERIFY(sim);
    CliRun run = Cli(WithPort(*sim, {"identify"}));
    CHECK_EXIT(run, 0);
    // "Found" is progress: it goes to standard error, the summary alone to standard output.
    QVERIFY2(run.err.contains(QStringLiteral("Устройство найдено.\n")), qPrintable(Explain(run)));
    QVERIFY(!run.out.contains(QStringLiteral("Устройство найдено.")));
    QVERIFY(run.out.contains(QRegularExpression(QStringLiteral("\nТип прибора +10\n"))));
    QVERIFY(run.out.contains(QRegularExpression(QStringLiteral("\nПолный адрес +260a0a1000\n"))));
    QVERIFY(run.out.contains(QRegularExpression(QStringLiteral("\nТэг +LT-101"))));
    QVERIFY(run.out.contains(QRegularExpression(QStringLiteral("\nКаталог +\\S+/10-3\\.ini\n"))));
    // Discovery as the window runs it: identity, then the catalogue's parameters.
    const QList<int> requests = Requests(*sim);
    QCOMPARE(requests.mid(0, 4), (QList<int> {0, 7, 12, 13}));
    QVERIFY(requests.count(33) >= 5);

    sim->ClearTrace();
    run = Cli(WithPort(*sim, {"identify", "--json", "--address", "0"}));
    CHECK_EXIT(run, 0);
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject identity = object.value("identity").toObject();
    QCOMPARE(identity.value("device_type").toInt(), 10);
    QCOMPARE(identity.value("protocol_revision").toInt(), 5);
    QCOMPARE(identity.value("long_address").toString(), QStringLiteral("260a0a1000"));
    QCOMPARE(identity.value("tag").toString(), QStringLiteral("LT-101"));
    QVERIFY(QDate::fromString(identity.value("date").toString(), Qt::ISODate).isValid());
    QVERIFY(object.value("catalogue").toString().endsWith(QLatin1String("/10-3.ini")));
    // With an address there is no parameter read and the machine output stays clean.
    QCOMPARE(Requests(*sim), (QList<int> {0, 7, 12, 13}));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
}

void TestHartCli::identifyDemo()
{
    const CliRun run = Cli({"--demo=gas", "identify", "--csv", "--address", "0"});
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(QStringLiteral("\ndevice_type,11\n")), qPrintable(run.out));
    QVERIFY(run.out.startsWith(QStringLiteral("field,value\n")));
}

void TestHartCli::readSelectedCodes()
{
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, {"read", "140", "0x8d", "7", "--csv"}));
    CHECK_EXIT(run, 0);
    const QStringList lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.value(0),
        QStringLiteral("code,name,designation,value,text,unit,unit_code,status_byte,status_bits,response_code"));
    // Every row carries the status of the read, and the unit's code beside its text.
    QCOMPARE(lines.value(1), QStringLiteral("140,Верхний предел диапазона,URV,5,5.0000,м,45,0,,0"));
    QCOMPARE(lines.value(2), QStringLiteral("141,Нижний предел диапазона,LRV,0,0.0000,м,45,0,,0"));
    QCOMPARE(lines.value(3), QStringLiteral("7,Единицы уровня,LUnit,45,м,,,0,,0"));
    QCOMPARE(Requests(*sim), (QList<int> {0, 33}));
}

void TestHartCli::refusedWriteKeepsTypedValue()
{
    auto sim = StartSim();
    QVERIFY(sim);
    // Without access the device protects its range.
    const CliRun run = Cli(WithPort(*sim, {"write", "140=6,5", "--yes"}), [] {
        QProcessEnvironment env = CliEnvironment();
        env.insert("LC_ALL", "ru_RU.UTF-8");
        return env;
    }());
    if (run.exit == 2 && run.err.contains(QStringLiteral("не является числом")))
        QSKIP("the ru_RU.UTF-8 locale is not installed");
    CHECK_EXIT(run, 1);
    QVERIFY2(
        run.err.contains(QStringLiteral("Параметр 0x8c не записан; команда: 79; код ошибки: 7")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Не записано: 0x8c=6,5\n")));
    QCOMPARE(Requests(*sim), (QList<int> {0, 79}));
}

void TestHartCli::accessThenWrite()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString trace = dir.filePath("access.pcapng");
    QProcessEnvironment env = CliEnvironment();
    CliRun run = Cli(WithPort(*sim, {"access", "allow"}), env);
    CHECK_EXIT(run, 2);
    QVERIFY(run.err.contains(QStringLiteral("Пароль не задан")));
    QVERIFY(Requests(*sim).isEmpty());

    env.insert("HARTCLI_PASSWORD", "1111");
    run = Cli(WithPort(*sim, {"access", "allow", "--csv"}), env);
    CHECK_EXIT(run, 1);
    QVERIFY(run.err.contains(QStringLiteral("Уровень доступа не изменен; команда: 182; код ошибки: 16")));
    QVERIFY2(run.out.startsWith(QStringLiteral("level,ok,error,status_byte,status_bits,response_code\n231,false,\"Уровень доступа не изменен;")),
        qPrintable(run.out));

    env.insert("HARTCLI_PASSWORD", "1234");
    // With every frame logged, the password bytes are masked there too.
    env.insert("QT_LOGGING_RULES", "hart.frames.debug=true");
    run = Cli(WithPort(*sim, {"access", "allow", "--trace", trace, "-v"}), env);
    CHECK_EXIT(run, 0);
    QVERIFY(run.out.contains(QStringLiteral("Уровень доступа изменен.")));
    QCOMPARE(sim->AccessLevel(0), 231);
    QVERIFY2(run.err.contains(QLatin1String("sent:")), qPrintable(run.err));
    // The frames' times, the line's and the capture's paths are the machine's, and may hold those digits.
    const QString shown = QString(run.out + run.err)
                              .remove(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT[\\d:.]+Z")))
                              .remove(QString::fromStdString(sim->SlavePath()))
                              .remove(trace);
    QVERIFY2(!shown.contains(QLatin1String("1234")), qPrintable(shown));
    QVERIFY2(!run.err.contains(QLatin1String("44 9a 40 00")), qPrintable(run.err));
    // The password (1234.0 as a big-endian single) never reaches the capture file.
    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray capture = file.readAll();
    QVERIFY(capture.size() > 100);
    QVERIFY(!capture.contains(QByteArray::fromHex("449a4000")));

    run = Cli(WithPort(*sim, {"write", "140=6", "141=0.5", "--yes"}));
    CHECK_EXIT(run, 0);
    QVERIFY(run.out.contains(QStringLiteral("Параметры успешно записаны.")));
    run = Cli(WithPort(*sim, {"read", "140", "141", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("values").toArray();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toObject().value("value").toDouble(), 6.0);
    QCOMPARE(rows[1].toObject().value("value").toDouble(), 0.5);
    QCOMPARE(rows[1].toObject().value("text").toString(), QStringLiteral("0.5000"));
}

void TestHartCli::missingPort()
{
    const CliRun run = Cli({"identify", "--port", "/dev/ttyUSB-hart-none"});
    CHECK_EXIT(run, 4);
    QVERIFY2(run.err.contains(QStringLiteral("Невозможно открыть порт /dev/ttyUSB-hart-none.")), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("такого устройства нет в системе")));
}

void TestHartCli::traceFileError()
{
    auto sim = StartSim();
    QVERIFY(sim);
    CliRun run = Cli(WithPort(*sim, {"identify", "--address", "0", "--trace", "/nonexistent-hart-dir/t.pcapng"}));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(QLatin1String("/nonexistent-hart-dir/t.pcapng")), qPrintable(run.err));
    // Refused before the first frame: nothing reaches the device.
    run = Cli(WithPort(*sim, {"--trace", "/nonexistent-hart-dir/t.pcapng", "write", "6=2", "--yes"}));
    CHECK_EXIT(run, 5);
    QVERIFY(Requests(*sim).isEmpty());
}

void TestHartCli::interrupted_data()
{
    QTest::addColumn<QStringList>("arguments");   // "%file": a file that must not be left behind
    QTest::addColumn<int>("silentCommand");   // the device's silence that holds the run up
    QTest::addColumn<int>("awaited");   // Ctrl+C once this command reached the line...
    QTest::addColumn<QString>("prompt");   // ...or once this question is shown, on a terminal of its own
    const int none = -1;
    // Nobody answers at 1..15: Ctrl+C cuts the long wait short and says so.
    QTest::newRow("scan") << QStringList {"scan", "--from", "1"} << none << 0 << QString();
    // The file is written once the table is in, or not at all.
    QTest::newRow("snapshot save in the table read")
        << QStringList {"snapshot", "save", "%file"} << 183 << 183 << QString();
    QTest::newRow("caltable read to a file")
        << QStringList {"caltable", "read", "-o", "%file"} << 183 << 183 << QString();
    // At a question Ctrl+C is an interrupt, not a "no".
    QTest::newRow("confirmation") << QStringList {"write", "6=1"} << none << none << QStringLiteral("[д/Н]");
    QTest::newRow("password") << QStringList {"access", "allow"} << none << none << QStringLiteral("Пароль: ");
}

void TestHartCli::interrupted()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, silentCommand);
    QFETCH(int, awaited);
    QFETCH(QString, prompt);
    auto sim = StartSim();
    QVERIFY(sim);
    hartsim::Faults faults;
    faults.silentCommand = silentCommand;
    sim->SetFaults(faults);
    QTemporaryDir dir;
    const QString file = dir.filePath("out.json");
    arguments.replaceInStrings(QStringLiteral("%file"), file);

    PtyPair terminal;
    QVERIFY(terminal.ok());
    QProcess p;
    Prepare(p, CliEnvironment());
    if (!prompt.isEmpty()) {
        // The pty becomes the session's controlling terminal and standard input, as a shell's would be.
        const QByteArray path = terminal.path.toLocal8Bit();
        p.setChildProcessModifier([path] {
            ::setsid();
            const int fd = ::open(path.constData(), O_RDWR);
            ::dup2(fd, STDIN_FILENO);
        });
    }
    p.start(QStringLiteral(HARTCLI_PATH), WithPort(*sim, arguments));
    QVERIFY(p.waitForStarted());
    QByteArray shown;
    if (prompt.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(Requests(*sim).contains(awaited), 10000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(
            QString::fromUtf8(shown += terminal.read(0) + p.readAllStandardError()).contains(prompt), 10000);
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(5000));
    const QString err = QString::fromUtf8(shown + p.readAllStandardError());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 130, qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("прерван")), qPrintable(err));
    QVERIFY(!QFile::exists(file));
    // Nothing goes out after the interrupt; a question comes before any write.
    const QList<int> requests = Requests(*sim);
    if (awaited >= 0) {
        QCOMPARE(requests.last(), awaited);
        QVERIFY(requests.count(awaited) <= 2);
    } else {
        QVERIFY(!requests.contains(79) && !requests.contains(182));
    }
}

void TestHartCli::monitorCsv()
{
    auto sim = StartSim();
    QVERIFY(sim);
    sim->SetLevel(0, 2.5f);
    const CliRun run = Cli(WithPort(*sim, {"monitor", "--codes", "0,2", "--count", "3", "--csv"}));
    CHECK_EXIT(run, 0);
    const QStringList lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0],
        QStringLiteral("time,value_0,text_0,unit_0,unit_code_0,value_2,text_2,unit_2,unit_code_2,status_byte,status_bits,"
                       "response_code"));
    const QRegularExpression row(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d),2\\.5,2\\.5000,м,45,12,12\\.0000,мА,39,0,,0$"));
    for (int i = 1; i < 4; ++i)
        QVERIFY2(row.match(lines[i]).hasMatch(), qPrintable(lines[i]));
    // The first pass reads the trim points and the range, then the chosen variables.
    const QList<int> requests = Requests(*sim);
    QCOMPARE(requests.first(), 0);
    QCOMPARE(requests.count(33), 4);
}

void TestHartCli::monitorInterruptedLeavesBurstMode_data()
{
    QTest::addColumn<int>("signal");   // 0: the reader of the output goes away instead
    QTest::addColumn<int>("status");
    QTest::newRow("Ctrl+C") << int(SIGINT) << 0;
    // The terminal closed or the ssh session dropped.
    QTest::newRow("hangup") << int(SIGHUP) << 0;
    // "hartcli monitor --burst --json | head -2": the data is lost, and said to be.
    QTest::newRow("reader gone") << 0 << 5;
}

void TestHartCli::monitorInterruptedLeavesBurstMode()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    auto sim = StartSim();
    QVERIFY(sim);
    // Standard output on a pipe of the test's own, whose reading end it may close.
    int output[2] = {-1, -1};
    QVERIFY(::pipe2(output, O_CLOEXEC | O_NONBLOCK) == 0);
    const auto readOutput = [&output] {
        QByteArray bytes;
        char buffer[4096];
        ssize_t n;
        while (output[0] >= 0 && (n = ::read(output[0], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, int(n));
        return bytes;
    };
    QProcess p;
    Prepare(p, CliEnvironment());
    // As in a terminal's session, whatever the test runner ignores.
    const int writeEnd = output[1];
    p.setChildProcessModifier([writeEnd] {
        ::setsid();
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(writeEnd, STDOUT_FILENO);
    });
    p.start(QStringLiteral(HARTCLI_PATH), WithPort(*sim, {"monitor", "--burst", "--json"}));
    QVERIFY(p.waitForStarted());
    ::close(output[1]);
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += readOutput()).count('\n') >= 2, 20000);
    QVERIFY(sim->BurstMode(0));
    if (signal != 0) {
        ::kill(pid_t(p.processId()), signal);
    } else {
        ::close(output[0]);
        output[0] = -1;
    }
    QVERIFY(p.waitForFinished(20000));
    out += readOutput();
    if (output[0] >= 0)
        ::close(output[0]);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == status, qPrintable(err));
    QVERIFY(!sim->BurstMode(0));
    const QList<int> requests = Requests(*sim);
    QCOMPARE(requests.count(109), 2);
    QCOMPARE(requests.last(), 109);
    const QJsonObject first = QJsonDocument::fromJson(out.split('\n').first()).object();
    QVERIFY(first.value("time").toString().contains('T'));
    QCOMPARE(first.value("values").toArray().size(), 4);
}

void TestHartCli::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("result");
    QTest::newRow("fixed-current") << QStringList {"fixed-current", "12"} << 40
                                   << QStringLiteral("Ток в петле фиксирован");
    QTest::newRow("leave-fixed-current") << QStringList {"leave-fixed-current"} << 40
                                         << QStringLiteral("Выход из режима фиксированного тока выполнен");
    QTest::newRow("set-range") << QStringList {"set-range", "0.5", "4"} << 35 << QStringLiteral("Диапазон установлен");
    QTest::newRow("range-lower-from-pv") << QStringList {"range-lower-from-pv"} << 37
                                         << QStringLiteral("Установлен уровень для 4 мА");
    QTest::newRow("range-upper-from-pv") << QStringList {"range-upper-from-pv"} << 36
                                         << QStringLiteral("Установлен уровень для 20 мА");
    QTest::newRow("trim-4ma") << QStringList {"trim-4ma", "4.01"} << 45 << QStringLiteral("Ток 4 мА подстроен");
    QTest::newRow("trim-20ma") << QStringList {"trim-20ma", "19.98"} << 46 << QStringLiteral("Ток 20 мА подстроен");
    QTest::newRow("set-lower-point") << QStringList {"set-lower-point", "0.25"} << 82
                                     << QStringLiteral("Нижний предельный уровень установлен");
    QTest::newRow("set-upper-point") << QStringList {"set-upper-point", "4.75"} << 82
                                     << QStringLiteral("Верхний предельный уровень установлен");
    QTest::newRow("reset-trim") << QStringList {"reset-trim"} << 83 << QStringLiteral("Сброс подстройки выполнен");
    QTest::newRow("reset-config-flag") << QStringList {"reset-config-flag"} << 38
                                       << QStringLiteral("Флаг изменения конфигурации сброшен");
    QTest::newRow("restart") << QStringList {"restart"} << 42 << QStringLiteral("Перезапуск выполнен");
}

void TestHartCli::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, command);
    QFETCH(QString, result);
    auto sim = StartSim();
    QVERIFY(sim);
    QProcessEnvironment env = CliEnvironment();
    env.insert("HARTCLI_PASSWORD", "1234");
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), env), 0);
    sim->ClearTrace();
    const CliRun run = Cli(WithPort(*sim, QStringList {"command"} << arguments << "--yes"));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(result + '\n'), qPrintable(run.out));
    // The command goes first in the loop, and the loop ends on its answer.
    QCOMPARE(Requests(*sim), (QList<int> {0, command}));
}

void TestHartCli::zeroRefusedOnGauge()
{
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, {"command", "zero", "--yes"}));
    CHECK_EXIT(run, 2);
    QVERIFY(run.err.contains(QStringLiteral("Установка нуля недоступна для устройства типа 10.")));
    QCOMPARE(Requests(*sim), QList<int> {0});
}

void TestHartCli::calTableRoundTrip()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString csv = dir.filePath("table.csv");
    CliRun run = Cli(WithPort(*sim, {"caltable", "read", "-o", csv}));
    CHECK_EXIT(run, 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("level,code\n0.0,1000\n1.0,2510\n2.0,4030\n3.0,5560\n4.0,7100\n5.0,8650\n"));
    file.close();

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("level,code\n0.0,1100\n2.5,4800\n5.25,8800\n");
    file.close();
    QProcessEnvironment env = CliEnvironment();
    env.insert("HARTCLI_PASSWORD", "1234");
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), env), 0);
    run = Cli(WithPort(*sim, {"caltable", "write", csv, "--yes"}));
    CHECK_EXIT(run, 0);
    QVERIFY(run.out.contains(QStringLiteral("Калибровочная таблица успешно записана.")));
    const std::vector<hartsim::CalPoint> table = sim->Table(0);
    QCOMPARE(int(table.size()), 3);
    QCOMPARE(table[2].level, 5.25f);
    QCOMPARE(table[2].code, 8800);

    run = Cli(WithPort(*sim, {"caltable", "read", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(object.value("device_type").toInt(), 10);
    QCOMPARE(object.value("points").toArray().size(), 3);
    QCOMPARE(object.value("points").toArray()[1].toObject().value("level").toDouble(), 2.5);
}

void TestHartCli::calTableOfAnotherDevice()
{
    QTemporaryDir dir;
    const QString json = dir.filePath("gas.json");
    QFile file(json);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"device_type": 11, "points": [{"level": 0, "code": 10}, {"level": 1.5, "code": 20}]})");
    file.close();
    const QString broken = dir.filePath("broken.csv");
    QFile brokenFile(broken);
    QVERIFY(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write("level,code\n0,10\n1,5\n");
    brokenFile.close();

    auto sim = StartSim();
    QVERIFY(sim);
    CliRun run = Cli(WithPort(*sim, {"caltable", "write", json, "--yes"}));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(QStringLiteral("таблица устройства типа 11, а на линии устройство типа 10")),
        qPrintable(run.err));
    QCOMPARE(Requests(*sim), QList<int> {0});

    sim->ClearTrace();
    run = Cli(WithPort(*sim, {"caltable", "write", broken, "--yes"}));
    CHECK_EXIT(run, 5);
    QVERIFY(run.err.contains(QStringLiteral("Строка 3: код не больше предыдущего.")));
    run = Cli(WithPort(*sim, {"caltable", "write", dir.filePath("none.csv"), "--yes"}));
    CHECK_EXIT(run, 5);
    QVERIFY(run.err.contains(QStringLiteral("Не удалось открыть файл")));
    QVERIFY(Requests(*sim).isEmpty());

    // The gas detector has no table at all.
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    auto gasSim = StartSim({gas});
    QVERIFY(gasSim);
    run = Cli(WithPort(*gasSim, {"caltable", "read"}));
    CHECK_EXIT(run, 2);
    QVERIFY(run.err.contains(QStringLiteral("у этого устройства тип 11")));
    QCOMPARE(Requests(*gasSim), QList<int> {0});
}

void TestHartCli::calTableFileErrors_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Файл пуст.");
    QTest::newRow("no header") << QByteArray("0.0,10\n1.0,20\n")
                               << QStringLiteral("Строка 1: ожидается заголовок «level,code»");
    QTest::newRow("decimal comma") << QByteArray("level;code\n0,5;10\n1,5;20\n")
                                   << QStringLiteral("не является числом с десятичной точкой");
    QTest::newRow("one point") << QByteArray("level,code\n0.0,10\n") << QStringLiteral("нужно от 2 до 51");
    QTest::newRow("json not an object") << QByteArray("{\"points\": [")
                                        << QStringLiteral("Файл не является таблицей в формате JSON");
    QTest::newRow("json fractional code")
        << QByteArray(R"({"points": [{"level": 0, "code": 1.5}, {"level": 1, "code": 2}]})")
        << QStringLiteral("Точка 1: нужны числа level и code (целое).");
    QTest::newRow("json falling levels") << QByteArray(
        R"({"points": [{"level": 1, "code": 1}, {"level": 0.5, "code": 2}]})")
                                         << QStringLiteral(
                                                "Точка 2: уровень и код должны быть больше, чем у предыдущей.");
}

void TestHartCli::calTableFileErrors()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("table");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, {"caltable", "write", path, "--yes"}));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The file is judged before the line is touched.
    QVERIFY(Requests(*sim).isEmpty());
}

void TestHartCli::refusedInputFiles_data()
{
    QTest::addColumn<QString>("kind");   // what the file is: "level 1e40", "zero", "fifo" or "1 GB"
    QTest::addColumn<QStringList>("arguments");   // "%file": the file
    QTest::addColumn<QString>("message");
    const QString notRegular = QStringLiteral("не является обычным файлом");
    const QString tooLarge = QStringLiteral("больше 4 МБ");
    const QStringList verbs[] = {{"caltable", "write", "%file", "--yes"}, {"snapshot", "diff", "%file"},
        {"snapshot", "restore", "%file", "--yes"}, {"report", "--as-found", "%file", "-o", "%out"}};
    for (const QStringList& verb : verbs) {
        const QString name = verb.mid(0, 2).join(QLatin1Char(' '));
        QTest::newRow(qPrintable(name + QStringLiteral(", /dev/zero"))) << "zero" << verb << notRegular;
        QTest::newRow(qPrintable(name + QStringLiteral(", FIFO"))) << "fifo" << verb << notRegular;
        QTest::newRow(qPrintable(name + QStringLiteral(", sparse 1 GB"))) << "1 GB" << verb << tooLarge;
    }
    // In a single it would be infinity.
    QTest::newRow("caltable write, level 1e40")
        << "level 1e40" << verbs[0] << QStringLiteral("Точка 2: нужны числа level и code (целое).");
}

// Nothing is read from a file that is no regular one or is far too large, and the device is not
// asked: the run ends at once with status 5 and a line naming the file.
void TestHartCli::refusedInputFiles()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath("input");
    if (kind == QLatin1String("zero")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("1 GB"))
            QVERIFY(file.resize(qint64(1) << 30));   // sparse: no block of it is on the disk
        else
            file.write(R"({"points": [{"level": 0, "code": 1}, {"level": 1e40, "code": 2}]})");
    }
    arguments.replaceInStrings(QStringLiteral("%file"), path);
    arguments.replaceInStrings(QStringLiteral("%out"), dir.filePath("report.html"));
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, arguments));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(path) && run.err.contains(message), qPrintable(Explain(run)));
    QVERIFY(Requests(*sim).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("report.html")));
}

void TestHartCli::scanMultidrop()
{
    hartsim::DeviceOptions gauge;
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    gas.pollingAddress = 3;
    auto sim = StartSim({gauge, gas});
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, {"scan", "--to", "3", "--json"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.err.startsWith(QStringLiteral("Опрос адресов 0..3 займет не более ")), qPrintable(run.err));
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("devices").toArray();
    QCOMPARE(rows.size(), 2);
    const QJsonObject first = rows[0].toObject();
    const QJsonObject second = rows[1].toObject();
    QCOMPARE(first.value("polling_address").toInt(), 0);
    QCOMPARE(first.value("device_type").toInt(), 10);
    QCOMPARE(first.value("long_address").toString(), QStringLiteral("260a0a1000"));
    QCOMPARE(second.value("polling_address").toInt(), 3);
    QCOMPARE(second.value("device_type").toInt(), 11);
    QCOMPARE(second.value("long_address").toString(), QStringLiteral("260b0b1003"));
    QVERIFY(!second.value("tag").toString().trimmed().isEmpty());
    QCOMPARE(second.value("software_revision").toInt(), 1);
    // Each answering device is asked for its message and tag by its own long address.
    const QList<int> requests = Requests(*sim);
    QCOMPARE(requests.count(12), 2);
    QCOMPARE(requests.count(13), 2);
}

// A revision-7 device of another manufacturer at address 20: the family's verbs say why they do
// not run on it, and none of them sends a device-specific command or a catalogue write.
std::unique_ptr<hartsim::Simulator> StartForeignSim()
{
    hartsim::DeviceOptions foreign;
    foreign.kind = hartsim::DeviceKind::Foreign;
    foreign.pollingAddress = 20;
    return StartSim({foreign});
}

bool NoFamilyCommandSent(const hartsim::Simulator& sim, QString* sent)
{
    for (int command : Requests(sim))
        if ((command >= 128 && command <= 253) || command == 79 || command == 71) {
            *sent = QString::number(command);
            return false;
        }
    return true;
}

void TestHartCli::foreignDeviceRefusesFamilyVerbs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("verb");
    QTest::newRow("access") << QStringList {"access", "allow"} << "access";
    QTest::newRow("write") << QStringList {"write", "140=6", "--yes"} << "write";
    QTest::newRow("caltable read") << QStringList {"caltable", "read", "-o", "table.csv"} << "caltable";
    QTest::newRow("upper limit level") << QStringList {"command", "set-upper-point", "1", "--yes"} << "set-upper-point";
    QTest::newRow("trim reset") << QStringList {"command", "reset-trim", "--yes"} << "reset-trim";
}

void TestHartCli::foreignDeviceRefusesFamilyVerbs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, verb);
    auto sim = StartForeignSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    QProcessEnvironment env = CliEnvironment();
    env.insert("HARTCLI_PASSWORD", "1234");
    const CliRun run = Cli(WithPort(*sim,
                               QStringList(arguments) << "--address"
                                                      << "20"),
        env);
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.contains(QStringLiteral("Команда %1 только для приборов семейства; у этого устройства другой "
                                             "производитель (24658) или тип (57763).")
                                  .arg(verb)),
        qPrintable(run.err));
    QString sent;
    QVERIFY2(NoFamilyCommandSent(*sim, &sent), qPrintable(sent));
}

void TestHartCli::foreignDeviceIsNotAskedForPassword()
{
    auto sim = StartForeignSim();
    QVERIFY(sim);
    PtyPair terminal;
    QVERIFY(terminal.ok());
    QProcess p;
    Prepare(p, CliEnvironment());
    const QByteArray path = terminal.path.toLocal8Bit();
    p.setChildProcessModifier([path] {
        ::setsid();
        const int fd = ::open(path.constData(), O_RDWR);
        ::dup2(fd, STDIN_FILENO);
    });
    p.start(QStringLiteral(HARTCLI_PATH), WithPort(*sim, {"access", "allow", "--address", "20"}));
    QVERIFY(p.waitForStarted());
    if (!p.waitForFinished(20000))
        ::kill(pid_t(p.processId()), SIGINT);   // it sits at a password prompt
    p.waitForFinished(5000);
    const QString shown = QString::fromUtf8(terminal.read(0));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(!shown.contains(QStringLiteral("Пароль")), qPrintable(shown));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY2(err.contains(QStringLiteral("Команда access только для приборов семейства")), qPrintable(err));
}

void TestHartCli::foreignDeviceIsReadAndScanned()
{
    auto sim = StartForeignSim();
    QVERIFY(sim);
    // The manufacturer's whole code; the general catalogue, read through command 33.
    CliRun run = Cli(WithPort(*sim, {"read", "--address", "20"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(
        run.err.contains(QStringLiteral("Устройство другого производителя: доступны только универсальные команды.")),
        qPrintable(run.err));
    run = Cli(WithPort(*sim, {"identify", "--address", "20", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject identity = QJsonDocument::fromJson(run.out.toUtf8()).object().value("identity").toObject();
    QCOMPARE(identity.value("manufacturer").toInt(), 0x6052);
    QCOMPARE(identity.value("long_address").toString(), QStringLiteral("21a3301014"));
    // Beyond the first sixteen addresses.
    run = Cli(WithPort(*sim, {"scan", "--from", "20", "--to", "20", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("devices").toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject().value("polling_address").toInt(), 20);
    QCOMPARE(rows[0].toObject().value("device_type").toInt(), 0xE1A3);
    QString sent;
    QVERIFY2(NoFamilyCommandSent(*sim, &sent), qPrintable(sent));
}

// Busy replies are asked again three times more; a device busy beyond that is said to be busy,
// found but not refused, and a scan lists it with the code.
void TestHartCli::busyDevice()
{
    hartsim::Options options;
    options.fast = true;
    options.faults.busyEachCommand = 1;
    auto once = hartsim::Simulator::Start(options);
    QVERIFY(once);
    CliRun run = Cli(WithPort(*once, {"identify", "--json"}));
    CHECK_EXIT(run, 0);

    options.faults.busyEachCommand = 0;
    options.faults.busyReplies = 8;
    auto sim = hartsim::Simulator::Start(options);
    QVERIFY(sim);
    run = Cli(WithPort(*sim, {"identify"}));
    CHECK_EXIT(run, 3);
    QVERIFY2(run.err.contains(QStringLiteral("Команда: 0; Код ошибки: 32 [Устройство занято]; повторный запрос 3.")),
        qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("Устройство занято; команда: 0; код ошибки: 32 [Устройство занято]")),
        qPrintable(run.err));
    QCOMPARE(Requests(*sim), (QList<int> {0, 0, 0, 0}));   // at address 0 alone
    run = Cli(WithPort(*sim, {"scan", "--to", "0", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("devices").toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject().value("response_code").toInt(), 32);
}

void TestHartCli::portsAndDoctor()
{
    CliRun run = Cli({"ports", "--json"});
    CHECK_EXIT(run, 0);
    QJsonParseError error {};
    QVERIFY(QJsonDocument::fromJson(run.out.toUtf8(), &error).object().value("ports").isArray());
    // Output that cannot be written is a failure, not a success.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        QProcess full;
        Prepare(full, CliEnvironment());
        full.setStandardOutputFile(QStringLiteral("/dev/full"));
        full.start(QStringLiteral(HARTCLI_PATH), {"ports", "--json"});
        QVERIFY(full.waitForFinished(30000));
        QCOMPARE(full.exitCode(), 5);
        QVERIFY(QString::fromUtf8(full.readAllStandardError())
                    .startsWith(QStringLiteral("hartcli: Не удалось записать стандартный вывод: ")));
    }

    PtyPair pty;
    QVERIFY(pty.ok());
    // Our own descriptor on the slave would rightly make the port busy for the child.
    ::close(pty.slave);
    pty.slave = -1;
    run = Cli({"doctor", pty.path});
    CHECK_EXIT(run, 0);
    QCOMPARE(run.out, QStringLiteral("Порт %1 готов к работе.\n").arg(pty.path));
    run = Cli({"doctor", "--json", "--port", "/dev/ttyUSB-hart-none"});
    CHECK_EXIT(run, 4);
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(object.value("usable").toBool(), false);
    QVERIFY(object.value("findings").toArray().first().toString().contains(QStringLiteral("не существует")));
}

void TestHartCli::snapshotRoundTrip()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString before = dir.filePath("before.json"), after = dir.filePath("after.json");
    CliRun run = Cli(WithPort(*sim, {"snapshot", "save", before, "--note", "Иванов"}));
    CHECK_EXIT(run, 0);
    QProcessEnvironment env = CliEnvironment();
    env.insert("HARTCLI_PASSWORD", "1234");
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), env), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"write", "140=4.2", "6=3.5", "--yes"})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "forbid"}), env), 0);

    run = Cli(WithPort(*sim, {"snapshot", "diff", before, "--json"}));
    CHECK_EXIT(run, 1);
    const QJsonArray differences = QJsonDocument::fromJson(run.out.toUtf8()).object().value("differences").toArray();
    QCOMPARE(differences.size(), 2);
    QCOMPARE(differences[0].toObject().value("code").toInt(), 140);
    QCOMPARE(differences[1].toObject().value("code").toInt(), 6);
    QCOMPARE(differences[1].toObject().value("device").toString(), QStringLiteral("3.5000"));
    // The codes as read prints them, in both machine formats.
    run = Cli(WithPort(*sim, {"snapshot", "diff", before, "--csv"}));
    CHECK_EXIT(run, 1);
    QCOMPARE(run.out.split('\n').mid(0, 3),
        (QStringList {
            "code,name,device,file", "140,Верхний предел диапазона,4.2000,5.0000", "6,Демпфирование,3.5000,1.0000"}));

    // Locked against metrological changes: said first, then every row refused; the texts stay off
    // the machine output.
    run = Cli(WithPort(*sim, {"snapshot", "restore", before, "--yes", "--json"}));
    CHECK_EXIT(run, 1);
    QVERIFY2(
        run.err.contains(QStringLiteral("Изменение метрологических параметров запрещено")), qPrintable(Explain(run)));
    QVERIFY2(run.err.contains(QStringLiteral("Не записан: 0x8c")), qPrintable(Explain(run)));
    QJsonParseError parsed {};
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8(), &parsed).object();
    QVERIFY2(parsed.error == QJsonParseError::NoError, qPrintable(Explain(run)));
    QCOMPARE(result.value("not_written").toArray().size(), 2);
    QCOMPARE(result.value("not_written").toArray()[0].toObject().value("code").toInt(), 140);
    QVERIFY(result.value("written").toArray().isEmpty());

    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), env), 0);
    run = Cli(WithPort(*sim, {"snapshot", "restore", before, "--yes"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(QStringLiteral("Параметры успешно записаны.")), qPrintable(Explain(run)));
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "forbid"}), env), 0);
    run = Cli(WithPort(*sim, {"snapshot", "diff", before}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(QStringLiteral("совпадают")), qPrintable(Explain(run)));
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", after})), 0);

    // The report from the two files, as HTML and as PDF through the helper.
    const QString html = dir.filePath("report.html"), pdf = dir.filePath("report.pdf");
    CHECK_EXIT(Cli({"report", "--as-found", before, "--as-left", after, "-o", html, "--note", "Петров"}), 0);
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY(text.contains(QStringLiteral("Петров")));
    run = Cli({"report", "--as-found", before, "-o", pdf});
    CHECK_EXIT(run, 0);
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(printed.read(5), QByteArray("%PDF-"));
    // The helper speaks hartcli's language.
    run = Cli({"report", "--as-found", before, "-o", dir.filePath("none/report.pdf"), "--lang", "en"});
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(QStringLiteral("Cannot create file ")), qPrintable(Explain(run)));
}

void TestHartCli::snapshotOfAnotherDevice()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString path = dir.filePath("gauge.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", path})), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject identity = root.value("identity").toObject();
    identity.insert("deviceType", 11);
    root.insert("identity", identity);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();

    // A file that does not fit the device is the wrong file (usage), not a difference.
    CliRun run = Cli(WithPort(*sim, {"snapshot", "diff", path}));
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.contains(QStringLiteral("Тип прибора: у прибора 10, в файле 11.")), qPrintable(Explain(run)));
    QVERIFY(!run.out.contains(QStringLiteral("В устройстве")));
    run = Cli(WithPort(*sim, {"snapshot", "restore", path, "--yes"}));
    CHECK_EXIT(run, 2);
    QCOMPARE(Requests(*sim).count(79), 0);
    run = Cli(WithPort(*sim, {"snapshot", "diff", path, "--force"}));
    CHECK_EXIT(run, 0);
}

// A snapshot taken in metres restored after the level unit went to feet: the unit is written
// first, the values after it in their stored unit, and the device holds the saved bits again.
void TestHartCli::snapshotRestoreWritesUnitsFirst()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString before = dir.filePath("before.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", before})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), WithPassword("1234")), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"write", "7=фут", "--yes"})), 0);
    CliRun run = Cli(WithPort(*sim, {"snapshot", "diff", before, "--json"}));
    CHECK_EXIT(run, 1);
    QStringList codes;
    for (const QJsonValue& d : JsonOf(run).value("differences").toArray())
        codes << QString::number(d.toObject().value("code").toInt());
    // The unit and the lengths the device converted.
    QVERIFY2(codes.contains("7") && codes.contains("140") && codes.contains("8"), qPrintable(codes.join(' ')));

    sim->ClearTrace();
    run = Cli(WithPort(*sim, {"snapshot", "restore", before, "--yes"}));
    CHECK_EXIT(run, 0);
    // The unit first; the lengths read again after it are the saved ones, so nothing else is sent.
    QCOMPARE(WrittenCodes(*sim), QList<int> {7});
    // The plan is shown in the order it is written.
    QVERIFY2(run.out.indexOf("0x07") < run.out.indexOf("0x8c"), qPrintable(Explain(run)));
    QVERIFY2(run.out.contains(QStringLiteral("совпадают с файлом")), qPrintable(Explain(run)));
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "diff", before})), 0);
}

// Values travel by their bits: a value with more digits than the page shows comes back exactly,
// and a change below the shown decimals is a difference unless --tolerance lets it pass.
void TestHartCli::snapshotValuesByTheirBits()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString before = dir.filePath("before.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), WithPassword("1234")), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"write", "6=0.31234568", "--yes"})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", before})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"write", "6=0.3", "--yes"})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "restore", before, "--yes"})), 0);
    CliRun run = Cli(WithPort(*sim, {"read", "6", "--json"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains("0.31234568"), qPrintable(Explain(run)));
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "diff", before})), 0);

    CHECK_EXIT(Cli(WithPort(*sim, {"write", "6=0.31235568", "--yes"})), 0);
    run = Cli(WithPort(*sim, {"snapshot", "diff", before, "--json"}));
    CHECK_EXIT(run, 1);
    const QJsonObject row = JsonOf(run).value("differences").toArray().first().toObject();
    QCOMPARE(row.value("code").toInt(), 6);
    QVERIFY(row.value("device_bits").toInteger() != row.value("file_bits").toInteger());
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "diff", before, "--tolerance", "0.0001"})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "diff", before, "--tolerance", "-1"})), 2);
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "restore", before, "--tolerance", "1"})), 2);
}

// The gauge's table is part of its configuration: another table is a difference, and restore
// writes the saved one back.
void TestHartCli::snapshotTableIsConfiguration()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString before = dir.filePath("before.json"), csv = dir.filePath("other.csv");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", before})), 0);
    const std::vector<hartsim::CalPoint> saved = sim->Table(0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("level,code\n0.0,1100\n2.5,4800\n5.25,8800\n");
    file.close();
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), WithPassword("1234")), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"caltable", "write", csv, "--yes"})), 0);

    CliRun run = Cli(WithPort(*sim, {"snapshot", "diff", before, "--json"}));
    CHECK_EXIT(run, 1);
    QVERIFY(JsonOf(run).value("differences").toArray().isEmpty());
    QCOMPARE(JsonOf(run).value("table").toArray().size(), int(saved.size()));
    run = Cli(WithPort(*sim, {"snapshot", "restore", before, "--yes"}));
    CHECK_EXIT(run, 0);
    const std::vector<hartsim::CalPoint> restored = sim->Table(0);
    QCOMPARE(restored.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        QCOMPARE(restored[i].level, saved[i].level);
        QCOMPARE(restored[i].code, saved[i].code);
    }
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "diff", before})), 0);
}

void TestHartCli::snapshotStateIsInformation_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");   // the information row that says what changed
    QTest::newRow("wrong password") << "password" << QStringLiteral("Слово доступа 2");
    QTest::newRow("access level") << "access" << QStringLiteral("Слово доступа 1");
    QTest::newRow("another serial") << "serialNumber" << QStringLiteral("Заводской номер");
    QTest::newRow("polling address") << "pollingAddress" << QStringLiteral("Короткий адрес");
}

// State and identity differ between healthy devices: shown, never a difference.
void TestHartCli::snapshotStateIsInformation()
{
    QFETCH(QString, change);
    QFETCH(QString, shown);
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString path = dir.filePath("golden.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", path})), 0);
    if (change == "password") {
        CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), WithPassword("9999")), 1);
    } else if (change == "access") {
        CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), WithPassword("1234")), 0);
    } else {   // a field of the file's identity
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QJsonObject identity = root.value("identity").toObject();
        identity.insert(change, change == "serialNumber" ? QJsonValue("0a0b0c") : QJsonValue(3));
        root.insert("identity", identity);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
    }
    CliRun run = Cli(WithPort(*sim, {"snapshot", "diff", path}));
    CHECK_EXIT(run, 0);
    const int information = run.out.indexOf(QStringLiteral("Для сведения"));
    QVERIFY2(information > 0 && run.out.indexOf(shown, information) > 0, qPrintable(Explain(run)));
}

// A save says what it did: an earlier file stays unless --force, a table not read fails the run.
void TestHartCli::snapshotSaveSaysWhatItDid()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", path, "--note", "первый"})), 0);
    CliRun run = Cli(WithPort(*sim, {"snapshot", "save", path, "--note", "второй"}));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains("--force"), qPrintable(Explain(run)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("note").toString(), QStringLiteral("первый"));
    file.close();
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", path, "--note", "второй", "--force"})), 0);

    hartsim::Faults faults;
    faults.errorCommand = 183;
    sim->SetFaults(faults);
    const QString partial = dir.filePath("partial.json");
    run = Cli(WithPort(*sim, {"snapshot", "save", partial}));
    CHECK_EXIT(run, 1);
    QVERIFY2(run.err.contains(QStringLiteral("без калибровочной таблицы")), qPrintable(Explain(run)));
    QVERIFY(file.exists() && QFileInfo::exists(partial));
}

void TestHartCli::reportOfTwoDevicesOnlyWhenInsisted()
{
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString found = dir.filePath("found.json"), left = dir.filePath("left.json"), html = dir.filePath("r.html");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", found})), 0);
    QFile file(found);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject identity = root.value("identity").toObject();
    identity.insert("longAddress", "260a0b0c0d");
    root.insert("identity", identity);
    QFile other(left);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(QJsonDocument(root).toJson());
    other.close();

    CliRun run = Cli({"report", "--as-found", found, "--as-left", left, "-o", html});
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.contains("--force"), qPrintable(Explain(run)));
    QVERIFY(!QFileInfo::exists(html));
    CHECK_EXIT(Cli({"report", "--as-found", found, "--as-left", left, "-o", html, "--force"}), 0);
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY(text.contains("260a0b0c0d") && text.contains(identity.value("serialNumber").toString()));
}

// The environment of a user whose locale says `lang`; nothing else chooses the language.
QProcessEnvironment LanguageEnvironment(const QString& lang)
{
    QProcessEnvironment env = CliEnvironment();
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("LANG", lang);
    return env;
}

void TestHartCli::interfaceLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("deviceTypeRow");
    QTest::addColumn<QString>("silent");   // the worker's own line, which hartcli tells by its text
    QTest::addColumn<QString>("helpOptions");
    QTest::addColumn<QString>("refusal");   // of --lang fr, in the environment's language
    const QString english[] = {QStringLiteral("Device found."), QStringLiteral("\nDevice type +10\n"),
        QStringLiteral("Device does not respond."), QStringLiteral("Common options:")};
    const QString russian[] = {QStringLiteral("Устройство найдено."), QStringLiteral("\nТип прибора +10\n"),
        QStringLiteral("Устройство не отвечает."), QStringLiteral("Общие параметры:")};
    const QString englishRefusal = QStringLiteral("Option --lang: expected ru or en.");
    const QString russianRefusal = QStringLiteral("Ключ --lang: ожидается ru или en.");
    QTest::newRow("English locale") << "en_US.UTF-8" << QStringList() << english[0] << english[1] << english[2]
                                    << english[3] << englishRefusal;
    QTest::newRow("C with --lang en") << "C" << QStringList {"--lang", "en"} << english[0] << english[1] << english[2]
                                      << english[3] << russianRefusal;
    QTest::newRow("C") << "C" << QStringList() << russian[0] << russian[1] << russian[2] << russian[3]
                       << russianRefusal;
    QTest::newRow("English locale with --lang=ru") << "en_US.UTF-8" << QStringList {"--lang=ru"} << russian[0]
                                                   << russian[1] << russian[2] << russian[3] << englishRefusal;
}

void TestHartCli::interfaceLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, option);
    QFETCH(QString, found);
    QFETCH(QString, deviceTypeRow);
    QFETCH(QString, silent);
    QFETCH(QString, helpOptions);
    QFETCH(QString, refusal);
    const QProcessEnvironment env = LanguageEnvironment(lang);
    auto sim = StartSim();
    QVERIFY(sim);
    CliRun run = Cli(WithPort(*sim, QStringList {"identify", "--address", "0"} << option), env);
    CHECK_EXIT(run, 0);
    QVERIFY2(run.err.contains(found + '\n'), qPrintable(Explain(run)));
    QVERIFY2(run.out.contains(QRegularExpression(deviceTypeRow)), qPrintable(Explain(run)));

    // The device answers command 0 only: silence, not a refusal.
    hartsim::Faults faults;
    faults.silentCommand = 7;
    sim->SetFaults(faults);
    run = Cli(WithPort(*sim, QStringList {"identify", "--address", "0"} << option), env);
    CHECK_EXIT(run, 3);
    QVERIFY2(run.err.contains(silent), qPrintable(Explain(run)));

    run = Cli(QStringList {"--help"} << option, env);
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(helpOptions), qPrintable(run.out));
    QVERIFY(run.out.contains(QLatin1String("  --lang ru|en ")));

    run = Cli({"identify", "--lang", "fr"}, env);
    CHECK_EXIT(run, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("hartcli: ") + refusal + '\n'), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

// "hartcli help VERB" says what "VERB --help" says; HARTCLI_PORT is the port when none is given.
void TestHartCli::helpVerbAndPortFromEnvironment()
{
    const CliRun asked = Cli({"help", "scan"});
    CHECK_EXIT(asked, 0);
    const CliRun flag = Cli({"scan", "--help"});
    CHECK_EXIT(flag, 0);
    QCOMPARE(asked.out, flag.out);
    CHECK_EXIT(Cli({"help", "no-such-verb"}), 2);

    auto sim = StartSim();
    QVERIFY(sim);
    QProcessEnvironment env = CliEnvironment();
    env.insert("HARTCLI_PORT", QString::fromStdString(sim->SlavePath()));
    const CliRun run = Cli({"identify", "--address", "0", "--json"}, env);
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.contains(QLatin1String("\"long_address\"")), qPrintable(Explain(run)));
}

// A table or report file already there is a record of an earlier visit: kept, unless --force.
void TestHartCli::recordsAreNotReplaced_data()
{
    QTest::addColumn<QStringList>("arguments");   // "%out": the file that is there
    QTest::newRow("caltable read -o") << QStringList {"caltable", "read", "-o", "%out"};
    QTest::newRow("report -o") << QStringList {"report", "--as-found", "%found", "-o", "%out"};
}

void TestHartCli::recordsAreNotReplaced()
{
    QFETCH(QStringList, arguments);
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString found = dir.filePath("found.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", found})), 0);
    const QString out = dir.filePath(arguments.first() == QLatin1String("report") ? "old.html" : "old.csv");
    const QByteArray earlier("an earlier visit\n");
    {
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
    }
    arguments.replaceInStrings(QStringLiteral("%out"), out);
    arguments.replaceInStrings(QStringLiteral("%found"), found);
    sim->ClearTrace();
    CliRun run = Cli(WithPort(*sim, arguments));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(QStringLiteral("Файл %1 уже существует; --force заменяет его.").arg(out)), qPrintable(run.err));
    QVERIFY(Requests(*sim).isEmpty());   // refused before the first frame
    QFile kept(out);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
    kept.close();
    run = Cli(WithPort(*sim, arguments << "--force"));
    CHECK_EXIT(run, 0);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll() != earlier);
}

// The same failure ends with the same status in either language: the status comes from the
// operation's outcome, not from the words of its log line.
void TestHartCli::exitStatusFollowsTheOutcome_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("status");
    const QList<QPair<const char*, int>> failures = {{"silent device", 3}, {"refusal", 1}, {"missing port", 4},
        {"unreadable catalogue", 5}, {"unwritable output", 5}, {"malfunction with --fail-on-status", 6},
        {"malfunction without --fail-on-status", 0}};
    for (const auto& [failure, status] : failures)
        for (const char* lang : {"ru", "en"})
            QTest::addRow("%s, %s", failure, lang) << QString::fromUtf8(failure) << QString::fromUtf8(lang) << status;
}

void TestHartCli::exitStatusFollowsTheOutcome()
{
    QFETCH(QString, failure);
    QFETCH(QString, lang);
    QFETCH(int, status);
    QProcessEnvironment env = CliEnvironment();
    QTemporaryDir home;
    QVERIFY(home.isValid());
    env.insert("XDG_DATA_HOME", home.path());
    auto sim = StartSim();
    QVERIFY(sim);
    hartsim::Faults faults;
    QStringList arguments {"read", "140", "--address", "0", "--lang", lang};
    QString stdoutFile;
    if (failure == QLatin1String("silent device")) {
        faults.silentCommand = 33;
    } else if (failure == QLatin1String("refusal")) {
        faults.errorCommand = 33;
        faults.errorCode = 6;
    } else if (failure == QLatin1String("missing port")) {
        arguments << "--port" << "/dev/hart-no-such-port";
    } else if (failure == QLatin1String("unreadable catalogue")) {
        // The user's own catalogue for the gauge, one of its lines broken.
        QFile shipped(QStringLiteral(HART_SOURCE_ROOT "/data/10-3.ini"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QByteArray text = shipped.readAll();
        text.replace("Property3=2;float32;", "Property3=2;");
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("hartconf/data")));
        QFile own(home.filePath(QStringLiteral("hartconf/data/10-3.ini")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        QCOMPARE(own.write(text), text.size());
    } else if (failure == QLatin1String("unwritable output")) {
        stdoutFile = QStringLiteral("/dev/full");
    } else {
        faults.malfunction = true;
        if (failure.startsWith(QLatin1String("malfunction with ")))
            arguments << "--fail-on-status";
    }
    sim->SetFaults(faults);
    if (!arguments.contains(QLatin1String("--port")))
        arguments = WithPort(*sim, arguments);
    QProcess p;
    Prepare(p, env);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QStringLiteral(HARTCLI_PATH), arguments);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == status,
        qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()))));
}

// The status byte of the device's replies reaches every output form, its bits named.
void TestHartCli::statusOfEveryReply()
{
    auto sim = StartSim();
    QVERIFY(sim);
    hartsim::Faults faults;
    faults.malfunction = true;
    faults.configChanged = true;
    sim->SetFaults(faults);
    CliRun run = Cli(WithPort(*sim, {"identify", "--address", "0", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject status = QJsonDocument::fromJson(run.out.toUtf8()).object().value("device_status").toObject();
    QCOMPARE(status.value("status_byte").toInt(-1), 0xC0);
    QCOMPARE(status.value("response_code").toInt(-1), 0);
    QCOMPARE(status.value("status_bits").toArray(), (QJsonArray {"device_malfunction", "configuration_changed"}));

    run = Cli(WithPort(*sim, {"read", "140", "--address", "0", "--csv"}));
    CHECK_EXIT(run, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2 && lines[0].endsWith(",status_byte,status_bits,response_code")
            && lines[1].endsWith(",192,device_malfunction|configuration_changed,0"),
        qPrintable(Explain(run)));

    // People read it in words; a script that must not go on over such a device says --fail-on-status.
    run = Cli(WithPort(*sim, {"read", "140", "--address", "0"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.err.contains(QStringLiteral("Состояние устройства: 0xc0 — неисправность устройства, конфигурация изменена.")),
        qPrintable(Explain(run)));
    run = Cli(WithPort(*sim, {"read", "140", "--address", "0", "--json", "--fail-on-status"}));
    CHECK_EXIT(run, 6);
    QVERIFY2(QJsonDocument::fromJson(run.out.toUtf8()).object().value("values").isArray(), qPrintable(Explain(run)));
}

void TestHartCli::englishCatalogueTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("damping");   // the name of code 6 in English
    QTest::newRow("gauge") << int(hartsim::DeviceKind::LevelGauge) << QStringLiteral("Damping");
    QTest::newRow("gas detector") << int(hartsim::DeviceKind::GasDetector) << QStringLiteral("Damping");
}

// Under an English locale every output of the shipped catalogues is English: the names, list items
// and units of the catalogue included; a list item is written by its English or Russian text or its number.
void TestHartCli::englishCatalogueTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, damping);
    hartsim::DeviceOptions device;
    device.kind = hartsim::DeviceKind(kind);
    auto sim = StartSim({device});
    QVERIFY(sim);
    const QProcessEnvironment env = LanguageEnvironment(QStringLiteral("en_US.UTF-8"));
    QTemporaryDir dir;
    const QString file = dir.filePath("before.json");
    const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    const auto english = [&](const QStringList& arguments, int status) {
        const CliRun run = Cli(WithPort(*sim, arguments), env);
        if (run.exit != status)
            return Explain(run);
        for (const QString& line : (run.out + '\n' + run.err).split('\n'))
            if (line.contains(cyrillic))
                return arguments.join(' ') + QStringLiteral(": ") + line;
        return QString();
    };
    const QList<QPair<QStringList, int>> runs {{{"read"}, 0}, {{"read", "--json"}, 0}, {{"read", "--csv"}, 0},
        {{"monitor", "--count", "1"}, 0}, {{"monitor", "--count", "1", "--json"}, 0},
        {{"monitor", "--count", "1", "--csv"}, 0}, {{"snapshot", "save", file}, 0},
        {{"write", "144=Locked", "--yes"}, 0}, {{"snapshot", "diff", file}, 1},
        {{"snapshot", "diff", file, "--json"}, 1}, {{"snapshot", "diff", file, "--csv"}, 1},
        {{"write", "144=0", "--yes"}, 0}, {{"write", "6=x", "--yes"}, 2}, {{"write", "143=Parallel", "--yes"}, 2}};
    for (const auto& [arguments, status] : runs) {
        const QString found = english(arguments, status);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    CliRun run = Cli(WithPort(*sim, {"read", "6", "144", "--json"}), env);
    CHECK_EXIT(run, 0);
    QJsonArray values = JsonOf(run).value("values").toArray();
    QCOMPARE(values[0].toObject().value("name").toString(), damping);
    QCOMPARE(values[0].toObject().value("unit").toString(), QStringLiteral("s"));
    QCOMPARE(values[1].toObject().value("text").toString(), QStringLiteral("Unlocked"));
    // The Russian text and the number name the same item.
    for (const char* typed : {"144=Заблокировано", "144=1"}) {
        CHECK_EXIT(Cli(WithPort(*sim, {"write", "144=0", "--yes"}), env), 0);
        run = Cli(WithPort(*sim, {"write", typed, "--yes"}), env);
        CHECK_EXIT(run, 0);
        run = Cli(WithPort(*sim, {"read", "144", "--json"}), env);
        values = JsonOf(run).value("values").toArray();
        QVERIFY2(values[0].toObject().value("text").toString() == QLatin1String("Locked"), typed);
        QCOMPARE(values[0].toObject().value("value").toInt(), 1);
    }
    // Under Russian the same device reads as its catalogue writes it.
    run = Cli(WithPort(*sim, {"read", "6", "144", "--json"}));
    CHECK_EXIT(run, 0);
    values = JsonOf(run).value("values").toArray();
    QCOMPARE(values[0].toObject().value("name").toString(), QStringLiteral("Демпфирование"));
    QCOMPARE(values[0].toObject().value("unit").toString(), QStringLiteral("с"));
    QCOMPARE(values[1].toObject().value("text").toString(), QStringLiteral("Заблокировано"));
}

// Machine output without the catalogue's texts, which follow the language: in CSV the columns
// name, text and unit (text_N and unit_N of monitor) left empty, in JSON those keys left out.
QString WithoutCatalogueTexts(const QString& out)
{
    static const QRegularExpression texts(QStringLiteral("^(name|text|unit)(_[0-9]+)?$"));
    QStringList lines = out.split('\n');
    if (lines.value(0).startsWith('{')) {
        std::function<QJsonValue(const QJsonValue&)> strip = [&](const QJsonValue& value) -> QJsonValue {
            if (value.isArray()) {
                QJsonArray array;
                for (const QJsonValue& item : value.toArray())
                    array.append(strip(item));
                return array;
            }
            if (!value.isObject())
                return value;
            QJsonObject object;
            const QJsonObject in = value.toObject();
            for (auto it = in.begin(); it != in.end(); ++it)
                if (!texts.match(it.key()).hasMatch())
                    object.insert(it.key(), strip(it.value()));
            return object;
        };
        for (QString& line : lines)
            if (!line.isEmpty())
                line
                    = QString::fromUtf8(QJsonDocument(strip(QJsonDocument::fromJson(line.toUtf8()).object()).toObject())
                                            .toJson(QJsonDocument::Compact));
        return lines.join('\n');
    }
    const QStringList header = lines.value(0).split(',');
    for (QString& line : lines) {
        QStringList fields = line.split(',');
        for (int i = 0; i < header.size() && i < fields.size(); ++i)
            if (texts.match(header[i]).hasMatch())
                fields[i].clear();
        line = fields.join(',');
    }
    return lines.join('\n');
}

void TestHartCli::machineOutputKeepsLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("identify json") << QStringList {"identify", "--json"};
    QTest::newRow("read csv") << QStringList {"read", "140", "7", "--csv"};
    QTest::newRow("scan json") << QStringList {"scan", "--to", "0", "--json"};
}

void TestHartCli::machineOutputKeepsLanguage()
{
    QFETCH(QStringList, arguments);
    auto sim = StartSim();
    QVERIFY(sim);
    // One locale for both runs: only the language of the messages differs. A first exchange
    // takes the device's cold-start flag, which would tell the two runs apart.
    const QProcessEnvironment env = LanguageEnvironment(QStringLiteral("en_US.UTF-8"));
    const CliRun first = Cli(WithPort(*sim, {"identify", "--address", "0"}), env);
    CHECK_EXIT(first, 0);
    const CliRun russian = Cli(WithPort(*sim,
                                   arguments << "--lang"
                                             << "ru"),
        env);
    CHECK_EXIT(russian, 0);
    arguments.removeLast();
    const CliRun english = Cli(WithPort(*sim, arguments << "en"), env);
    CHECK_EXIT(english, 0);
    QVERIFY(!english.out.isEmpty());
    // The catalogue's name, list item and unit are read by people and follow the language; the
    // code, designation, raw value and unit code beside them do not.
    QCOMPARE(WithoutCatalogueTexts(english.out), WithoutCatalogueTexts(russian.out));
}

// Machine output without the fields that may differ between two runs: the messages (in the
// language) and the times.
QString MachineOutput(const QString& out, bool csv)
{
    if (csv) {
        QStringList lines = out.split('\n');
        const QStringList header = lines.value(0).split(',');
        for (QString& line : lines) {
            QStringList fields = line.split(',');
            for (int i = 0; i < header.size() && i < fields.size(); ++i)
                if (header[i] == QLatin1String("time") || header[i] == QLatin1String("message"))
                    fields[i].clear();
            line = fields.join(',');
        }
        return lines.join('\n');
    }
    std::function<QJsonValue(const QJsonValue&)> strip = [&](const QJsonValue& value) -> QJsonValue {
        if (value.isArray()) {
            QJsonArray array;
            for (const QJsonValue& item : value.toArray())
                array.append(strip(item));
            return array;
        }
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        object.remove("message");
        object.remove("time");
        // A diff's information lists measured values too, which the device renews between runs.
        object.remove("information");
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = strip(it.value());
        return object;
    };
    QStringList lines;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return QStringLiteral("not one JSON object a line: ") + line;
        lines << QString::fromUtf8(QJsonDocument(strip(document.object()).toObject()).toJson(QJsonDocument::Compact));
    }
    return lines.join('\n');
}

void TestHartCli::machineOutputUnderEveryLocale_data()
{
    QTest::addColumn<QStringList>("arguments");   // "%file": the snapshot taken before a write
    for (const char* format : {"--json", "--csv"}) {
        const QString f = QString::fromLatin1(format);
        QTest::addRow("identify %s", format) << QStringList {"identify", "--address", "0", f};
        QTest::addRow("read %s", format) << QStringList {"read", "140", "6", "7", "0", "144", f};
        QTest::addRow("monitor %s", format) << QStringList {"monitor", "--count", "2", f};
        QTest::addRow("snapshot diff %s", format) << QStringList {"snapshot", "diff", "%file", f};
        QTest::addRow("scan %s", format) << QStringList {"scan", "--to", "1", "--scan-timeout", "100", f};
    }
}

// The same device gives the same machine output under every locale and in either language.
void TestHartCli::machineOutputUnderEveryLocale()
{
    QFETCH(QStringList, arguments);
    hartsim::DeviceOptions gauge;
    gauge.level = 4.5f;
    auto sim = StartSim({gauge});
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString file = dir.filePath("before.json");
    const int diff = int(arguments.indexOf(QLatin1String("%file")));
    if (diff >= 0) {
        arguments[diff] = file;
        CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", file})), 0);
        // A changed damping, typed with a decimal point under the Russian locale, makes the diff non-empty.
        QProcessEnvironment env = LanguageEnvironment(QStringLiteral("ru_RU.UTF-8"));
        env.insert("HARTCLI_PASSWORD", "1234");
        CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), env), 0);
        CHECK_EXIT(Cli(WithPort(*sim, {"write", "6=2.5", "--yes"}), env), 0);
    } else {
        // The first exchange takes the cold-start flag, which would tell the first run from the others.
        CHECK_EXIT(Cli(WithPort(*sim, {"identify", "--address", "0"})), 0);
    }
    const bool csv = arguments.contains(QLatin1String("--csv"));
    const int status = diff >= 0 ? 1 : 0;
    // In one language the whole output is the same; across the languages all but the catalogue's
    // names, list items and units, which are read by people.
    QString first;
    QMap<bool, QString> firstInLanguage;
    for (const char* lang : {"C.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"})
        for (const QStringList& option : {QStringList(), QStringList {"--lang", "en"}}) {
            const CliRun run = Cli(WithPort(*sim, arguments + option), LanguageEnvironment(QString::fromLatin1(lang)));
            CHECK_EXIT(run, status);
            const QString machine = MachineOutput(run.out, csv);
            QVERIFY2(!run.out.trimmed().isEmpty(), qPrintable(Explain(run)));
            const bool english
                = !option.isEmpty() || QByteArray(lang).startsWith("en") || QByteArray(lang).startsWith("de");
            if (!firstInLanguage.contains(english))
                firstInLanguage.insert(english, machine);
            QVERIFY2(machine == firstInLanguage[english],
                qPrintable(QStringLiteral("%1 %2:\n%3\nfirst:\n%4")
                               .arg(lang, option.join(' '), machine, firstInLanguage[english])));
            if (first.isEmpty())
                first = machine;
            QVERIFY2(WithoutCatalogueTexts(machine) == WithoutCatalogueTexts(first),
                qPrintable(QStringLiteral("%1 %2:\n%3\nfirst:\n%4").arg(lang, option.join(' '), machine, first)));
        }
    if (!csv && arguments.first() == QLatin1String("identify"))
        QVERIFY2(first.contains(QLatin1String("\"date\":\"2026-12-24\"")), qPrintable(first));
}

void TestHartCli::inputUnderEveryLocale_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<double>("value");   // as read back; NaN: refused as usage
    for (const char* lang : {"ru_RU.UTF-8", "en_US.UTF-8", "C.UTF-8"}) {
        QTest::addRow("%s point", lang) << lang << "6=2.5" << 2.5;
        QTest::addRow("%s comma", lang) << lang << "6=1,5" << 1.5;
        QTest::addRow("%s list number", lang) << lang << "144=1" << 1.0;
        QTest::addRow("%s list text", lang) << lang << "144=Не заблокировано" << 0.0;
        QTest::addRow("%s not a number", lang) << lang << "6=2.5.1" << qQNaN();
    }
    // Fifteen hundred or one and a half: a locale that groups with commas does not guess.
    QTest::newRow("grouping comma") << "en_US.UTF-8" << "6=1,500" << qQNaN();
    QTest::newRow("decimal comma") << "ru_RU.UTF-8" << "6=1,500" << 1.5;
}

void TestHartCli::inputUnderEveryLocale()
{
    QFETCH(QString, lang);
    QFETCH(QString, assignment);
    QFETCH(double, value);
    auto sim = StartSim();
    QVERIFY(sim);
    QProcessEnvironment env = LanguageEnvironment(lang);
    env.insert("HARTCLI_PASSWORD", "1234");
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "allow"}), env), 0);
    CliRun run = Cli(WithPort(*sim, {"write", assignment, "--yes", "--json"}), env);
    if (qIsNaN(value)) {
        CHECK_EXIT(run, 2);
        QCOMPARE(Requests(*sim).count(79), 0);
        return;
    }
    CHECK_EXIT(run, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(result.value("outcome").toString(), QStringLiteral("done"));
    const QJsonObject written = result.value("written").toArray().first().toObject();
    QCOMPARE(written.value("typed").toString(), assignment.section('=', 1));
    run = Cli(WithPort(*sim, {"read", assignment.section('=', 0, 0), "--json"}), env);
    CHECK_EXIT(run, 0);
    const QJsonObject read = QJsonDocument::fromJson(run.out.toUtf8()).object().value("values").toArray().first().toObject();
    QCOMPARE(read.value("value").toDouble(), value);
}

void TestHartCli::silentLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("silent");   // nothing answers; otherwise only the reads go unanswered
    // A short wait and one attempt: an empty line is said to be one at once, not after minutes.
    QTest::newRow("identify on an empty line") << QStringList {"identify", "--timeout", "200", "--retries", "1"} << true;
    QTest::newRow("monitor of a device that stops answering")
        << QStringList {"monitor", "--count", "3", "--timeout", "200", "--retries", "1"} << false;
    QTest::newRow("monitor, two failures")
        << QStringList {"monitor", "--count", "3", "--max-failures", "2", "--timeout", "200", "--json"} << false;
}

void TestHartCli::silentLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, silent);
    auto sim = StartSim();
    QVERIFY(sim);
    hartsim::Faults faults;
    if (silent)
        faults.silent = true;
    else
        faults.silentCommand = 33;
    sim->SetFaults(faults);
    const CliRun run = Cli(WithPort(*sim, arguments));
    CHECK_EXIT(run, 3);
    QVERIFY2(run.out.isEmpty(), qPrintable(Explain(run)));
}

// "-" is standard output where a file is written and standard input where one is read; the log's
// lines keep out of the data.
void TestHartCli::standardStreamsForFiles()
{
    auto sim = StartSim();
    QVERIFY(sim);
    CliRun run = Cli(WithPort(*sim, {"snapshot", "save", "-"}));
    CHECK_EXIT(run, 0);
    const QByteArray snapshot = run.out.toUtf8();
    QJsonParseError error {};
    const QJsonObject saved = QJsonDocument::fromJson(snapshot, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError && !saved.isEmpty(), qPrintable(Explain(run)));
    QVERIFY2(run.err.contains(QStringLiteral("Параметры успешно считаны.")), qPrintable(Explain(run)));

    run = CliFed(WithPort(*sim, {"snapshot", "diff", "-", "--json"}), snapshot);
    CHECK_EXIT(run, 0);
    QCOMPARE(JsonOf(run).value("differences").toArray().size(), 0);
    // The same file from standard input as from its name.
    QTemporaryDir dir;
    const QString file = dir.filePath("s.json");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(snapshot);
    out.close();
    run = CliFed({"report", "--as-found", "-", "-o", "-"}, snapshot);
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("<!DOCTYPE html>")), qPrintable(Explain(run)));
    QVERIFY(run.out.contains(QStringLiteral("260a0a1000")));
    run = CliFed({"report", "--as-found", "-", "--as-left", "-", "-o", dir.filePath("r.html")}, snapshot);
    CHECK_EXIT(run, 2);
    QVERIFY(!QFile::exists(dir.filePath("r.html")));

    run = Cli(WithPort(*sim, {"caltable", "read", "-o", "-"}));
    CHECK_EXIT(run, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("level,code\n")), qPrintable(Explain(run)));
    const QByteArray table = run.out.toUtf8();
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "full"}), WithPassword("1234")), 0);
    sim->ClearTrace();
    run = CliFed(WithPort(*sim, {"caltable", "write", "-", "--yes", "--json"}), table);
    CHECK_EXIT(run, 0);
    QCOMPARE(JsonOf(run).value("points").toInt(), int(table.count('\n')) - 1);
    QVERIFY(Requests(*sim).contains(184));
    // A table that is not one is refused from standard input too, naming it.
    run = CliFed(WithPort(*sim, {"caltable", "write", "-", "--yes"}), "no table\n");
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(QStringLiteral("стандартный ввод")), qPrintable(Explain(run)));
}

void TestHartCli::resultObjectOfFileVerbs_data()
{
    QTest::addColumn<QStringList>("arguments");   // %dir: a folder of the test; %snap: a saved snapshot
    QTest::addColumn<QString>("key");   // a field the result carries
    QTest::newRow("snapshot save") << QStringList {"snapshot", "save", "%dir/new.json"} << "parameters";
    QTest::newRow("caltable read -o") << QStringList {"caltable", "read", "-o", "%dir/t.csv"} << "points";
    QTest::newRow("caltable write") << QStringList {"caltable", "write", "%dir/table.csv", "--yes"} << "points";
    QTest::newRow("report") << QStringList {"report", "--as-found", "%snap", "-o", "%dir/r.html"} << "format";
}

// A verb whose data goes to a file still says what it did, in one line of JSON or a row of CSV.
void TestHartCli::resultObjectOfFileVerbs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, key);
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString snap = dir.filePath("snap.json");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", snap})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"caltable", "read", "-o", dir.filePath("table.csv")})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "full"}), WithPassword("1234")), 0);
    for (QString& a : arguments)
        a.replace("%dir", dir.path()).replace("%snap", snap);
    for (const char* format : {"--json", "--csv"}) {
        QStringList line = WithPort(*sim, arguments) << QString::fromLatin1(format);
        if (arguments.first() == QLatin1String("report"))
            line = arguments + QStringList {QString::fromLatin1(format), "--force"};
        else if (arguments.first() != QLatin1String("caltable") || arguments[1] != QLatin1String("write"))
            line << "--force";
        const CliRun run = Cli(line);
        CHECK_EXIT(run, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        if (QLatin1String(format) == QLatin1String("--json")) {
            QCOMPARE(lines.size(), 1);
            const QJsonObject result = JsonOf(run);
            QCOMPARE(result.value("outcome").toString(), QStringLiteral("done"));
            QVERIFY2(result.contains(key), qPrintable(Explain(run)));
        } else {
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0].startsWith(QStringLiteral("outcome,")) && lines[0].split(',').contains(key),
                qPrintable(Explain(run)));
            QVERIFY(lines[1].startsWith(QStringLiteral("done,")));
        }
    }
}

void TestHartCli::selectDeviceByWhatItIs_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("field");   // the scan's field that gives the option's value
    QTest::newRow("long address") << "--long-address"
                                  << "long_address";
    QTest::newRow("serial") << "--serial"
                            << "serial_number";
    QTest::newRow("tag") << "--tag"
                         << "tag";
}

// The device a selector names is found by a scan and then asked by its long address, even when it
// is not the first on the line.
void TestHartCli::selectDeviceByWhatItIs()
{
    QFETCH(QString, option);
    QFETCH(QString, field);
    hartsim::DeviceOptions gas;
    gas.kind = hartsim::DeviceKind::GasDetector;
    gas.pollingAddress = 3;
    auto sim = StartSim({hartsim::DeviceOptions(), gas});
    QVERIFY(sim);
    CliRun run = Cli(WithPort(*sim, {"scan", "--to", "3", "--scan-timeout", "100", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject second = JsonOf(run).value("devices").toArray().at(1).toObject();
    const QString value = second.value(field).toString().trimmed();
    QVERIFY(!value.isEmpty());
    sim->ClearTrace();
    run = Cli(WithPort(*sim, {"identify", option, value, "--scan-timeout", "100", "--json"}));
    CHECK_EXIT(run, 0);
    const QJsonObject identity = JsonOf(run).value("identity").toObject();
    QCOMPARE(identity.value("polling_address").toInt(), 3);
    QCOMPARE(identity.value("long_address").toString(), QStringLiteral("260b0b1003"));
    // After the scan, command 0 once more, to the long address of the match.
    const std::vector<hartsim::TraceEntry> trace = sim->Trace();
    int last = -1;
    for (int i = 0; i < int(trace.size()); ++i)
        if (!trace[i].out && trace[i].kind == "request" && trace[i].command == 0)
            last = i;
    QVERIFY(last >= 0);
    QVERIFY2(QString::fromStdString(trace[last].hex).contains(QStringLiteral("82 A6 0B 0B 10 03 00")),
        trace[last].hex.c_str());
    run = Cli(WithPort(*sim, {"read", "0", option, value, "--scan-timeout", "100", "--json"}));
    CHECK_EXIT(run, 0);
    QCOMPARE(JsonOf(run).value("values").toArray().first().toObject().value("name").toString(),
        QStringLiteral("Концентрация"));
}

void TestHartCli::selectorWithoutMatch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such serial") << QStringList {"identify", "--serial", "0b1004"} << 3
                                    << QStringLiteral("Устройство с заводским номером 0b1004 не найдено");
    QTest::newRow("no such tag") << QStringList {"read", "0", "--tag", "NONE"} << 3
                                 << QStringLiteral("Устройство с тэгом «NONE» не найдено");
    QTest::newRow("a tag of two devices")
        << QStringList {"identify", "--tag", "%tag"} << 2 << QStringLiteral("у нескольких устройств");
    QTest::newRow("not a long address") << QStringList {"identify", "--long-address", "26"} << 2
                                        << QStringLiteral("ожидается 10 шестнадцатеричных цифр");
    QTest::newRow("two selectors") << QStringList {"identify", "--serial", "0a1000", "--address", "0"} << 2
                                   << QStringLiteral("Укажите устройство одним способом");
}

void TestHartCli::selectorWithoutMatch()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    hartsim::DeviceOptions second;
    second.pollingAddress = 1;
    auto sim = StartSim({hartsim::DeviceOptions(), second});
    QVERIFY(sim);
    const int tag = int(arguments.indexOf(QLatin1String("%tag")));
    if (tag >= 0) {
        const CliRun scan = Cli(WithPort(*sim, {"scan", "--to", "1", "--json"}));
        arguments[tag] = JsonOf(scan).value("devices").toArray().first().toObject().value("tag").toString().trimmed();
        QVERIFY(!arguments[tag].isEmpty());
    }
    const CliRun run = Cli(WithPort(*sim,
        arguments << "--scan-timeout"
                  << "100"));
    CHECK_EXIT(run, status);
    QVERIFY2(run.err.contains(message), qPrintable(Explain(run)));
    QVERIFY(run.out.isEmpty());
}

void TestHartCli::portLostMidRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("frames");   // the line goes away when this request arrives
    const QList<QPair<const char*, QStringList>> verbs
        = {{"identify", {"identify"}}, {"identify at an address", {"identify", "--address", "0"}}, {"read", {"read"}},
            {"scan", {"scan", "--to", "2", "--scan-timeout", "100", "--json"}},
            {"snapshot save", {"snapshot", "save", "%dir/s.json"}}, {"caltable read", {"caltable", "read"}},
            {"monitor", {"monitor", "--count", "5"}}, {"by serial", {"read", "0", "--serial", "0a1000"}}};
    for (const auto& [name, arguments] : verbs)
        for (int frames : {1, 2, 3})
            QTest::addRow("%s, request %d", name, frames) << arguments << frames;
}

// An adapter pulled at any point of a run is a port failure with its reason, never "no device".
void TestHartCli::portLostMidRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, frames);
    auto sim = StartSim();
    QVERIFY(sim);
    hartsim::Faults faults;
    faults.closeAfterFrames = frames;
    sim->SetFaults(faults);
    QTemporaryDir dir;
    for (QString& a : arguments)
        a.replace("%dir", dir.path());
    const CliRun run = Cli(WithPort(*sim,
        arguments << "--timeout"
                  << "300"));
    CHECK_EXIT(run, 4);
    QVERIFY2(run.err.contains(QString::fromStdString(sim->SlavePath())), qPrintable(Explain(run)));
    QVERIFY(!QFile::exists(dir.filePath("s.json")));
    // A device of the scan whose identity the loss cut short is marked, not listed as whole.
    for (const QJsonValue& device : JsonOf(run).value("devices").toArray())
        QVERIFY2(!device.toObject().value("tag").isNull() || device.toObject().contains("error"), qPrintable(run.out));
}

void TestHartCli::scanListsIncompleteDevice_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("json") << "--json";
    QTest::newRow("csv") << "--csv";
    QTest::newRow("human") << "";
}

// A device that answers command 0 but not 13 is listed with what is missing.
void TestHartCli::scanListsIncompleteDevice()
{
    QFETCH(QString, format);
    auto sim = StartSim();
    QVERIFY(sim);
    hartsim::Faults faults;
    faults.silentCommand = 13;
    sim->SetFaults(faults);
    QStringList arguments {"scan", "--to", "1", "--scan-timeout", "100", "--timeout", "200", "--retries", "1"};
    if (!format.isEmpty())
        arguments << format;
    const CliRun run = Cli(WithPort(*sim, arguments));
    CHECK_EXIT(run, 0);
    if (format == QLatin1String("--json")) {
        const QJsonObject device = JsonOf(run).value("devices").toArray().first().toObject();
        QCOMPARE(device.value("error").toObject().value("command").toInt(), 13);
        QCOMPARE(device.value("error").toObject().value("outcome").toString(), QStringLiteral("no_reply"));
    } else if (format == QLatin1String("--csv")) {
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const int column = int(lines[0].split(',').indexOf(QStringLiteral("error_command")));
        QVERIFY(column >= 0);
        QCOMPARE(lines[1].split(',').value(column), QStringLiteral("13"));
    } else {
        QVERIFY2(
            run.out.contains(QStringLiteral("сведения неполны: Устройство не отвечает.")), qPrintable(Explain(run)));
    }
}

// -v: each frame on standard error with its time and direction, as many as crossed the line.
void TestHartCli::verboseDumpsEveryFrame()
{
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, {"read", "0", "140", "--address", "0", "-v", "--json"}));
    CHECK_EXIT(run, 0);
    const QRegularExpression frame(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{6}Z (TX|RX) FF FF( [0-9A-F]{2})+$"),
        QRegularExpression::MultilineOption);
    int sent = 0, received = 0;
    for (auto it = frame.globalMatch(run.err); it.hasNext();)
        (it.next().captured(1) == QLatin1String("TX") ? sent : received)++;
    int requests = 0, replies = 0;
    for (const hartsim::TraceEntry& e : sim->Trace()) {
        requests += !e.out && e.kind == "request";
        replies += e.out && e.kind == "reply";
    }
    QVERIFY2(requests > 0 && sent == requests && received == replies, qPrintable(Explain(run)));
    // The data stays one JSON object.
    QCOMPARE(run.out.count('\n'), 1);
    QVERIFY(!JsonOf(run).isEmpty());
}

void TestHartCli::dryRunWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");   // %snap: a snapshot from before a change; %table: the table read
    QTest::addColumn<QString>("format");
    for (const char* format : {"--json", ""}) {
        QTest::addRow("write %s", format) << QStringList {"write", "6=3.5", "144=1"} << format;
        QTest::addRow("snapshot restore %s", format) << QStringList {"snapshot", "restore", "%snap"} << format;
        QTest::addRow("caltable write %s", format) << QStringList {"caltable", "write", "%table"} << format;
        QTest::addRow("set %s", format) << QStringList {"set", "tag=DRY", "damping=4"} << format;
    }
}

// --dry-run says what would be written; the device's trace shows nothing but the reads.
void TestHartCli::dryRunWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);
    auto sim = StartSim();
    QVERIFY(sim);
    QTemporaryDir dir;
    const QString snap = dir.filePath("before.json");
    const QString table = dir.filePath("table.csv");
    CHECK_EXIT(Cli(WithPort(*sim, {"snapshot", "save", snap})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"caltable", "read", "-o", table})), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"access", "full"}), WithPassword("1234")), 0);
    CHECK_EXIT(Cli(WithPort(*sim, {"write", "6=2.5", "--yes"})), 0);
    for (QString& a : arguments)
        a.replace("%snap", snap).replace("%table", table);
    if (!format.isEmpty())
        arguments << format;
    sim->ClearTrace();
    // No --yes: a dry run asks nothing.
    const CliRun run = Cli(WithPort(*sim, arguments << "--dry-run"));
    CHECK_EXIT(run, 0);
    for (int command : Requests(*sim))
        QVERIFY2(command == 0 || command == 7 || command == 12 || command == 13 || command == 33 || command == 183,
            qPrintable(QStringLiteral("command %1 sent\n").arg(command) + Explain(run)));
    if (format.isEmpty()) {
        QVERIFY2(run.out.contains(QStringLiteral("--dry-run")), qPrintable(Explain(run)));
    } else {
        const QJsonObject result = JsonOf(run);
        QVERIFY2(result.value("dry_run").toBool(), qPrintable(Explain(run)));
        QVERIFY(result.value("plan").toArray().size() > 0 || result.value("points").toInt() > 0
            || result.value("commands").toArray().size() > 0);
    }
    const CliRun read = Cli(WithPort(*sim, {"read", "6", "--json"}));
    QCOMPARE(JsonOf(read).value("values").toArray().first().toObject().value("value").toDouble(), 2.5);
}

void TestHartCli::oneJsonLineEveryVerb_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("identify") << QStringList {"identify", "--address", "0"};
    QTest::newRow("read") << QStringList {"read", "6"};
    QTest::newRow("caltable read") << QStringList {"caltable", "read"};
    QTest::newRow("command") << QStringList {"command", "reset-config-flag", "--yes"};
    QTest::newRow("access") << QStringList {"access", "forbid"};
    QTest::newRow("scan") << QStringList {"scan", "--to", "0"};
    QTest::newRow("write, dry run") << QStringList {"write", "6=2", "--dry-run"};
}

// --json: one result object on one line, and a run that succeeded says "done".
void TestHartCli::oneJsonLineEveryVerb()
{
    QFETCH(QStringList, arguments);
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, arguments << "--json"));
    CHECK_EXIT(run, 0);
    QCOMPARE(run.out.count('\n'), 1);
    const QJsonObject result = JsonOf(run);
    QVERIFY2(!result.isEmpty(), qPrintable(Explain(run)));
    if (result.contains("outcome"))
        QCOMPARE(result.value("outcome").toString(), QStringLiteral("done"));
}

void TestHartCli::unwritableOutputBeforeTheFirstFrame_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("caltable read -o") << QStringList {"caltable", "read", "-o", "/nonexistent-hart-dir/t.csv"};
    QTest::newRow("snapshot save") << QStringList {"snapshot", "save", "/nonexistent-hart-dir/s.json"};
    QTest::newRow("trace to standard output") << QStringList {"--trace", "-", "read", "0"};
}

// A file that cannot be made ends the run with 5 before anything is sent, not after the work.
void TestHartCli::unwritableOutputBeforeTheFirstFrame()
{
    QFETCH(QStringList, arguments);
    auto sim = StartSim();
    QVERIFY(sim);
    const CliRun run = Cli(WithPort(*sim, arguments));
    CHECK_EXIT(run, 5);
    QVERIFY2(run.err.contains(QStringLiteral("не создан")), qPrintable(Explain(run)));
    QVERIFY(Requests(*sim).isEmpty());
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestHartCli)
#include "test_hartcli.moc"

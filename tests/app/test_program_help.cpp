// The programs' command lines with no display: help, version, refused options, the man pages
// naming every option the help names, and hartcli's PDF helper in the installed layout.
#include "snapshot/SnapshotJson.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

QString Program(const QString& name)
{
    if (name == QLatin1String("hartconf"))
        return QStringLiteral(HARTCONF_PATH);
    if (name == QLatin1String("hartcli"))
        return QStringLiteral(HARTCLI_PATH);
    if (name == QLatin1String("hartreport"))
        return QStringLiteral(HARTREPORT_PATH);
    return QStringLiteral(DEVSIM_PATH);
}

// No window system at all, as on a server or in a text console; `lang` is LANG, the rest unset.
Run Start(const QString& program, const QStringList& arguments, const QString& lang = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

QString Explain(const Run& run)
{
    return QStringLiteral("status %1\nstdout:\n%2\nstderr:\n%3").arg(run.status).arg(run.out, run.err);
}

// Every option a help text names: a dash after a space, a bracket or a line start, then a letter.
QStringList OptionsNamed(const QString& help)
{
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[(|,])(--?[a-z][a-z0-9-]*)"),
        QRegularExpression::MultilineOption);
    QStringList options;
    for (auto it = option.globalMatch(help); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!options.contains(name))
            options << name;
    }
    return options;
}

// The man page as man shows its words: "\-" is a dash, font changes leave no trace.
QString ManText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    return text;
}

}   // namespace

class TestProgramHelp : public QObject {
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void manPagesNameEveryOption_data();
    void manPagesNameEveryOption();
    void cliFindsInstalledReportHelper();
};

void TestProgramHelp::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("out");   // each in standard output
    QTest::addColumn<QString>("err");   // in standard error

    const QStringList hartconfOptions {"-qk", "--demo[=gauge|gas]", "--lang ru|en", "--trace", "--check-port",
        "-h, --help", "--version"};
    QTest::newRow("hartconf --help")
        << "hartconf" << QStringList {"--help"} << "C.UTF-8" << 0
        << (QStringList {"Использование: hartconf", "Коды завершения"} + hartconfOptions) << QString();
    QTest::newRow("hartconf -h in English")
        << "hartconf" << QStringList {"-h"} << "en_US.UTF-8" << 0
        << (QStringList {"Usage: hartconf", "Exit status"} + hartconfOptions) << QString();
    QTest::newRow("hartconf --help --lang en, service switch first")
        << "hartconf" << QStringList {"-qk", "--help", "--lang", "en"} << "ru_RU.UTF-8" << 0
        << QStringList {"Usage: hartconf"} << QString();
    QTest::newRow("hartconf --version")
        << "hartconf" << QStringList {"--version"} << "C.UTF-8" << 0 << QStringList {"hartconf " HART_VERSION "\n"}
        << QString();
    QTest::newRow("hartconf --lang xx") << "hartconf" << QStringList {"--lang", "xx"} << "C.UTF-8" << 2
                                        << QStringList() << "hartconf: Ключ --lang: ожидается ru или en.";
    QTest::newRow("hartconf --lang xx in English") << "hartconf" << QStringList {"--lang=xx"} << "en_US.UTF-8" << 2
                                                   << QStringList() << "Option --lang: expected ru or en.";
    QTest::newRow("hartconf --demo of an unknown device")
        << "hartconf" << QStringList {"--demo=boiler"} << "C.UTF-8" << 2 << QStringList() << "Ключ --demo";
    QTest::newRow("hartconf --trace without a file") << "hartconf" << QStringList {"--trace"} << "C.UTF-8" << 2
                                                     << QStringList() << "Ключ --trace: укажите имя файла.";
    QTest::newRow("hartreport without arguments")
        << "hartreport" << QStringList() << "C.UTF-8" << 2 << QStringList()
        << "Использование: hartreport [--lang ru|en] СТРАНИЦА.html ОТЧЕТ.pdf";
    QTest::newRow("hartreport --help in English")
        << "hartreport" << QStringList {"--help"} << "en_US.UTF-8" << 0
        << QStringList {"Usage: hartreport [--lang ru|en] PAGE.html REPORT.pdf"} << QString();
    QTest::newRow("hart-devsim --version") << "hart-devsim" << QStringList {"--version"} << "C.UTF-8" << 0
                                           << QStringList {"hart-devsim " HART_VERSION} << QString();
    QTest::newRow("hartcli without a verb in English")
        << "hartcli" << QStringList() << "en_US.UTF-8" << 2 << QStringList() << "No verb given.";
}

void TestProgramHelp::answersWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    const Run run = Start(Program(program), arguments, lang);
    QTEST(run.status, "status");
    for (const QString& text : out)
        QVERIFY2(run.out.contains(text), qPrintable(text + QStringLiteral(" missing\n") + Explain(run)));
    if (out.isEmpty())
        QVERIFY2(run.out.isEmpty(), qPrintable(Explain(run)));
    QVERIFY2(run.err.contains(err), qPrintable(Explain(run)));
}

void TestProgramHelp::manPagesNameEveryOption_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");
    for (const char* program : {"hartconf", "hartcli", "hart-devsim"}) {
        const QString name = QString::fromLatin1(program);
        QTest::newRow(program) << name << QStringLiteral(HART_MAN_DIR "/%1.1").arg(name);
        QTest::newRow(qPrintable(name + QStringLiteral(" ru"))) << name << QStringLiteral(HART_MAN_DIR "/ru/%1.1").arg(name);
    }
}

void TestProgramHelp::manPagesNameEveryOption()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    const Run general = Start(Program(program), {QStringLiteral("--help")});
    QCOMPARE(general.status, 0);
    QString help = general.out;
    if (program == QLatin1String("hartcli")) {
        // The verbs' own options are in their help: every verb the general help lists.
        static const QRegularExpression verbLine(QStringLiteral("^  ([a-z]+) {2,}\\S"), QRegularExpression::MultilineOption);
        int verbs = 0;
        for (auto it = verbLine.globalMatch(general.out); it.hasNext(); ++verbs) {
            const Run verb = Start(Program(program), {it.next().captured(1), QStringLiteral("--help")});
            QVERIFY2(verb.status == 0, qPrintable(Explain(verb)));
            help += verb.out;
        }
        QVERIFY(verbs >= 12);
    }
    const QStringList options = OptionsNamed(help);
    QVERIFY2(options.size() >= 6, qPrintable(help));
    const QString man = ManText(page);
    QVERIFY2(!man.isEmpty(), qPrintable(page));
    QStringList missing;
    for (const QString& option : options) {
        // An option stands as a word of its own: "--trace" does not count for "--trace-secrets".
        const QRegularExpression word(QStringLiteral("(?<![a-z-])%1(?![a-z-])").arg(QRegularExpression::escape(option)));
        if (!man.contains(word))
            missing << option;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(page + QStringLiteral(" lacks ") + missing.join(QLatin1Char(' '))));
    QVERIFY2(man.contains(QRegularExpression(QStringLiteral("^\\.SH \"?(EXIT STATUS|КОДЫ ЗАВЕРШЕНИЯ)"),
                 QRegularExpression::MultilineOption)),
        qPrintable(page));
}

// As the package lays it out: hartcli in usr/bin, its helper in usr/libexec/hartconf.
void TestProgramHelp::cliFindsInstalledReportHelper()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString libexec = root.filePath(QStringLiteral("usr/libexec/hartconf"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(libexec));
    QVERIFY(QFile::copy(QStringLiteral(HARTCLI_PATH), bin + QStringLiteral("/hartcli")));
    QVERIFY(QFile::copy(QStringLiteral(HARTREPORT_PATH), libexec + QStringLiteral("/hartreport")));

    Snapshot found;
    found.Identity.DeviceType = 10;
    found.Identity.SerialNumber = QStringLiteral("00abcd");
    found.Identity.LongAddress = QStringLiteral("0a0a00abcd");
    found.Taken = QDateTime::currentDateTime();
    const QString snapshot = root.filePath(QStringLiteral("found.json"));
    QString error;
    QVERIFY2(SaveSnapshot(snapshot, found, &error), qPrintable(error));

    const QString pdf = root.filePath(QStringLiteral("report.pdf"));
    const Run run = Start(bin + QStringLiteral("/hartcli"), {"report", "--as-found", snapshot, "-o", pdf});
    QVERIFY2(run.status == 0, qPrintable(Explain(run)));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(printed.read(5), QByteArray("%PDF-"));
}

QTEST_GUILESS_MAIN(TestProgramHelp)
#include "test_program_help.moc"

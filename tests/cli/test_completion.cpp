// What the package installs beside hartcli: the shell completion, run in the real shells, offers
// what hartcli itself accepts, and the man pages describe every verb's machine output.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString BashFile = QStringLiteral(HART_SOURCE_ROOT "/packaging/completion/hartcli.bash");
const QString ZshFile = QStringLiteral(HART_SOURCE_ROOT "/packaging/completion/_hartcli");

// What bash offers for the command line `words`, the last word being completed.
QStringList BashOffers(const QStringList& words)
{
    QString array;
    for (const QString& w : words)
        array += QStringLiteral(" '%1'").arg(w);
    const QString script = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _hartcli; "
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(BashFile, array)
                               .arg(words.size() - 1);
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), script});
    if (!bash.waitForFinished(20000) || bash.exitCode() != 0)
        return {QStringLiteral("bash failed: ") + QString::fromUtf8(bash.readAllStandardError())};
    return QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString Help(const QStringList& arguments)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(HARTCLI_PATH), arguments);
    cli.waitForFinished(20000);
    return QString::fromUtf8(cli.readAllStandardOutput());
}

// The verbs of the general help ("  scan       все устройства …").
QStringList HelpVerbs()
{
    QStringList verbs;
    const QString help = Help({QStringLiteral("--help")});
    const QString list = help.section(QStringLiteral("\n\n"), 2, 2);
    for (const QString& line : list.split('\n'))
        if (line.startsWith(QStringLiteral("  ")) && !line.trimmed().startsWith('-'))
            verbs << line.trimmed().section(' ', 0, 0);
    return verbs;
}

// Every option a verb's help names ("--timeout МС", "-q", "--demo[=gas]").
QStringList HelpOptions(const QString& verb)
{
    QStringList options;
    const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[,])(--?[a-z][a-z0-9-]*)"));
    for (auto it = option.globalMatch(Help({verb, QStringLiteral("--help")})); it.hasNext();)
        options << it.next().captured(1);
    options.removeDuplicates();
    return options;
}

}   // namespace

class TestCompletion : public QObject {
    Q_OBJECT
private slots:
    void everyVerb();
    void everyOptionOfTheHelp_data();
    void everyOptionOfTheHelp();
    void values_data();
    void values();
    void zshReadsItsFile();
    void manPageShowsEveryVerbsJson_data();
    void manPageShowsEveryVerbsJson();
};

void TestCompletion::everyVerb()
{
    const QStringList verbs = HelpVerbs();
    QVERIFY(verbs.contains(QStringLiteral("snapshot")));
    const QStringList offered = BashOffers({QStringLiteral("hartcli"), QString()});
    for (const QString& verb : verbs)
        QVERIFY2(offered.contains(verb), qPrintable(verb + QStringLiteral(" not in ") + offered.join(' ')));
    QVERIFY(offered.contains(QStringLiteral("help")));
}

void TestCompletion::everyOptionOfTheHelp_data()
{
    QTest::addColumn<QString>("verb");
    for (const QString& verb : HelpVerbs())
        QTest::addRow("%s", qPrintable(verb)) << verb;
}

// What `hartcli VERB --help` names, completion offers after the verb.
void TestCompletion::everyOptionOfTheHelp()
{
    QFETCH(QString, verb);
    QStringList words {QStringLiteral("hartcli"), verb};
    if (verb == QLatin1String("snapshot"))
        words << QStringLiteral("save");
    const QStringList offered = BashOffers(words << QStringLiteral("-"));
    const QStringList options = HelpOptions(verb);
    QVERIFY(options.contains(QStringLiteral("--timeout")));
    for (const QString& option : options)
        QVERIFY2(offered.contains(option), qPrintable(option + QStringLiteral(" not offered: ") + offered.join(' ')));
}

void TestCompletion::values_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("snapshot") << QStringList {"hartcli", "snapshot", ""} << QStringList {"save", "diff", "restore"};
    QTest::newRow("after an option's value")
        << QStringList {"hartcli", "--port", "/dev/ttyUSB0", "caltable", ""} << QStringList {"read", "write"};
    QTest::newRow("access") << QStringList {"hartcli", "access", ""} << QStringList {"forbid", "allow", "full"};
    QTest::newRow("language") << QStringList {"hartcli", "read", "--lang", ""} << QStringList {"ru", "en"};
    QTest::newRow("help") << QStringList {"hartcli", "help", "mon"} << QStringList {"monitor"};
    QTest::newRow("prefix") << QStringList {"hartcli", "write", "--dr"} << QStringList {"--dry-run"};
}

void TestCompletion::values()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    QCOMPARE(BashOffers(words), offered);
}

void TestCompletion::zshReadsItsFile()
{
    QProcess zsh;
    zsh.start(QStringLiteral("zsh"), {QStringLiteral("-n"), ZshFile});
    QVERIFY2(zsh.waitForFinished(20000), "zsh did not run (scripts/install-deps.sh installs it)");
    QVERIFY2(zsh.exitStatus() == QProcess::NormalExit && zsh.exitCode() == 0, zsh.readAllStandardError().constData());
    QFile file(ZshFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& verb : HelpVerbs())
        QVERIFY2(text.contains(QStringLiteral("'%1:").arg(verb)), qPrintable(verb));
}

void TestCompletion::manPageShowsEveryVerbsJson_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("English") << QStringLiteral(HART_SOURCE_ROOT "/packaging/hartcli.1.in");
    QTest::newRow("Russian") << QStringLiteral(HART_SOURCE_ROOT "/packaging/ru/hartcli.1.in");
}

// An example of the JSON of each verb of the help, and the options scripts rely on.
void TestCompletion::manPageShowsEveryVerbsJson()
{
    QFETCH(QString, page);
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype schema = text.indexOf(QStringLiteral(".ft CR"));
    QVERIFY(schema > 0);
    const QString examples = text.mid(schema, text.indexOf(QStringLiteral(".ft\n"), schema) - schema);
    for (const QString& verb : HelpVerbs()) {
        const QRegularExpression example(
            QStringLiteral("^%1( [^\\n]*)?\\n?\\s*\\{\"").arg(QRegularExpression::escape(verb)),
            QRegularExpression::MultilineOption);
        QVERIFY2(example.match(examples).hasMatch(), qPrintable(verb));
    }
    for (const char* option : {"timeout", "retries", "tag", "long\\-address", "serial", "dry\\-run", "scan\\-timeout"})
        QVERIFY2(text.contains(QStringLiteral(".BI \\-\\-") + QLatin1String(option))
                || text.contains(QStringLiteral(".B \\-\\-") + QLatin1String(option)),
            option);
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "test_completion.moc"

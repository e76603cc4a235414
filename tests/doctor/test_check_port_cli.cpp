// hartconf --check-port: the findings on standard output and the exit status, with no display.
#include "../link/PtyPair.h"

#include <QProcess>
#include <QtTest>

class TestCheckPortCli : public QObject {
    Q_OBJECT
private slots:
    void checkPort_data();
    void checkPort();
};

void TestCheckPortCli::checkPort_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::newRow("usable pty") << QStringList {"--check-port", "<pty>"} << 0
                                << QStringLiteral("Порт <pty> готов к работе.\n");
    QTest::newRow("joined form") << QStringList {"--check-port=<pty>"} << 0
                                 << QStringLiteral("Порт <pty> готов к работе.\n");
    QTest::newRow("missing port")
        << QStringList {"--check-port", "/dev/ttyUSB-hart-none"} << 1
        << QStringLiteral(
               "Порт /dev/ttyUSB-hart-none не существует. Проверьте, подключен ли адаптер, и выберите порт из списка, лучше по имени из /dev/serial/by-id.\n");
    QTest::newRow("no port named") << QStringList {"--check-port"} << 2 << QString();
}

void TestCheckPortCli::checkPort()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    PtyPair pty;
    QVERIFY(pty.ok());
    // Our own descriptor on the slave would rightly make the port busy for the child.
    ::close(pty.slave);
    pty.slave = -1;
    arguments.replaceInStrings("<pty>", pty.path);
    output.replace("<pty>", pty.path);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");   // the check needs no window system
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HARTCONF_PATH), arguments);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), output);
    if (status == 2)
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Укажите порт")));
}

QTEST_GUILESS_MAIN(TestCheckPortCli)
#include "test_check_port_cli.moc"

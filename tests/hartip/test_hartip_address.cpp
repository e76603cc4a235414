#include "hartip/HartIpAddress.h"

#include <QtTest>

// What the user writes in place of a serial port, and what it names.
class TestHartIpAddress : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
};

void TestHartIpAddress::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("tcp");
    QTest::newRow("udp, default port") << "hart-ip://10.0.0.7" << true << "10.0.0.7" << 5094 << false;
    QTest::newRow("udp with port") << "hart-ip://127.0.0.1:20004" << true << "127.0.0.1" << 20004 << false;
    QTest::newRow("tcp with port") << "hart-ip+tcp://gw.plant:5095" << true << "gw.plant" << 5095 << true;
    QTest::newRow("ipv6 in brackets") << "hart-ip://[::1]:6000" << true << "::1" << 6000 << false;
    QTest::newRow("trailing slash") << "hart-ip://host/" << true << "host" << 5094 << false;
    QTest::newRow("port out of range") << "hart-ip://host:70000" << false << "" << 0 << false;
    QTest::newRow("port not a number") << "hart-ip://host:x" << false << "" << 0 << false;
    QTest::newRow("no host") << "hart-ip+tcp://:5094" << false << "" << 0 << false;
    QTest::newRow("serial port") << "/dev/ttyUSB0" << false << "" << 0 << false;
}

void TestHartIpAddress::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QString error;
    const auto a = hart::ip::ParseAddress(text, &error);
    QCOMPARE(a.has_value(), valid);
    QCOMPARE(hart::ip::IsHartIpPort(text), text.startsWith(QLatin1String("hart-ip")));
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QTEST(a->Host, "host");
    QTEST(a->Port, "port");
    QTEST(a->Tcp, "tcp");
    // Written back, it names the same server.
    const auto again = hart::ip::ParseAddress(a->Text());
    QVERIFY(again);
    QCOMPARE(again->Host, a->Host);
    QCOMPARE(again->Port, a->Port);
}

QTEST_GUILESS_MAIN(TestHartIpAddress)
#include "test_hartip_address.moc"

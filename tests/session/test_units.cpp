#include "catalogue/clProperties.h"
#include "platform/InterfaceLanguage.h"
#include "session/HartUnits.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

// The common unit table in both languages, and the shipped catalogues' units against it.
class TestUnits : public QObject {
    Q_OBJECT
private slots:
    void symbols_data();
    void symbols();
    void everyCodeRoundTrips();
    void shippedCataloguesAgree_data();
    void shippedCataloguesAgree();
};

void TestUnits::symbols_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    QTest::newRow("metre") << 45 << "м" << "m";
    QTest::newRow("millimetre") << 49 << "мм" << "mm";
    QTest::newRow("milliampere") << 39 << "мА" << "mA";
    QTest::newRow("celsius") << 32 << "°C" << "°C";
    QTest::newRow("kelvin, Cyrillic К") << 35 << "К" << "K";
    QTest::newRow("percent") << 57 << "%" << "%";
    QTest::newRow("lower explosive limit") << 161 << "% НКПР" << "% LEL";
    QTest::newRow("megapascal, after the gap") << 237 << "МПа" << "MPa";
    QTest::newRow("not used") << 250 << "не используется" << "not used";
    QTest::newRow("first reserved") << 156 << "" << "";
    QTest::newRow("manufacturer's own") << 240 << "" << "";
    QTest::newRow("beyond the byte") << 300 << "" << "";
    QTest::newRow("negative") << -1 << "" << "";
}

void TestUnits::symbols()
{
    QFETCH(int, code);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QCOMPARE(hart::UnitSymbol(code), russian);
    QCOMPARE(hart::UnitSymbolRussian(code), russian);
    QCOMPARE(hart::UnitSymbolOrCode(code), russian.isEmpty() ? QStringLiteral("код %1").arg(code) : russian);
    QVERIFY(ApplyInterfaceLanguage(QStringLiteral("en")));
    auto back = qScopeGuard([] { ApplyInterfaceLanguage(QStringLiteral("ru")); });
    QCOMPARE(hart::UnitSymbol(code), english);
    QCOMPARE(hart::UnitSymbolRussian(code), russian);
    if (!english.isEmpty()) {
        QCOMPARE(hart::UnitCodeOfSymbol(english), code);
        QCOMPARE(hart::UnitCodeOfSymbol(russian), code);
    } else {
        QCOMPARE(hart::UnitSymbolOrCode(code), QStringLiteral("code %1").arg(code));
    }
    QCOMPARE(hart::IsManufacturerUnit(code), code >= 240 && code <= 249);
}

void TestUnits::everyCodeRoundTrips()
{
    // A symbol shared by two codes would turn a typed unit into the wrong code.
    QVERIFY(ApplyInterfaceLanguage(QStringLiteral("en")));
    auto back = qScopeGuard([] { ApplyInterfaceLanguage(QStringLiteral("ru")); });
    int held = 0;
    for (int code = 0; code <= 255; ++code) {
        const QString english = hart::UnitSymbol(code);
        if (english.isEmpty())
            continue;
        ++held;
        QVERIFY2(english != hart::UnitSymbolRussian(code) || !english.contains(QRegularExpression("\\p{Cyrillic}")),
            qPrintable(QStringLiteral("%1 is not translated").arg(code)));
        QCOMPARE(hart::UnitCodeOfSymbol(english), code);
        QCOMPARE(hart::UnitCodeOfSymbol(hart::UnitSymbolRussian(code)), code);
    }
    QVERIFY(held > 150);
    QCOMPARE(hart::UnitCodeOfSymbol(QString()), -1);
    QCOMPARE(hart::UnitCodeOfSymbol(QStringLiteral("furlong")), -1);
}

void TestUnits::shippedCataloguesAgree_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : {"10-3.ini", "11-1.ini", "param.ini"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestUnits::shippedCataloguesAgree()
{
    // The catalogue's Russian is what the Russian interface shows; the table gives its English.
    QFETCH(QString, file);
    const clProperties catalogue(QStringLiteral(HART_TEST_SOURCE_DIR "/../../data/") + file);
    QVERIFY(!catalogue.UnitRows().isEmpty());
    for (const Units& unit : catalogue.UnitRows()) {
        if (unit.Text.isEmpty())
            continue;
        QCOMPARE(hart::UnitSymbolRussian(unit.Code), unit.Text);
    }
}

QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"

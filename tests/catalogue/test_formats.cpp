#include "catalogue/FloatBits.h"
#include "catalogue/IniFile.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void formatValue_data();
    void formatValue();
    void parseInteger_data();
    void parseInteger();
    void parseFloat_data();
    void parseFloat();
    void parseValue_data();
    void parseValue();
    void trimFractionZeros_data();
    void trimFractionZeros();
};

void TestFormats::formatValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("bits");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("dotLocale");
    QTest::addColumn<QString>("expected");
    const auto f = [](float v) { return uint(FloatBits(v)); };

    QTest::newRow("not read") << int(ptFloat32) << f(12.5f) << false << false << "-";
    QTest::newRow("not read list") << int(ptList) << f(1.0f) << false << false << "-";
    QTest::newRow("float 12.5") << int(ptFloat32) << f(12.5f) << true << false << "12,5000";
    QTest::newRow("float 12.5 dot locale") << int(ptFloat32) << f(12.5f) << true << true << "12.5000";
    QTest::newRow("float tiny") << int(ptFloat32) << f(0.00004f) << true << false << "0,0000";
    QTest::newRow("float tiny negative") << int(ptFloat32) << f(-0.00004f) << true << false << "0,0000";
    QTest::newRow("float negative") << int(ptFloat32) << f(-3.25f) << true << false << "-3,2500";
    QTest::newRow("float 8 digits") << int(ptFloat32) << f(1234567.891f) << true << false << "1234567,9000";
    QTest::newRow("float 3 decimals") << int(ptFloat32) << f(12345.678f) << true << false << "12345,6780";
    QTest::newRow("float zero") << int(ptFloat32) << f(0.0f) << true << false << "0,0000";
    QTest::newRow("float wide") << int(ptFloat32) << f(123456789.0f) << true << false << "1,2345679E8";
    QTest::newRow("float nan") << int(ptFloat32) << 0x7FA00000u << true << false << "ошибка";
    QTest::newRow("float infinity") << int(ptFloat32) << 0x7F800000u << true << false << "ошибка";
    QTest::newRow("long") << int(ptLong) << f(-7.9f) << true << false << "-7";
    QTest::newRow("long wide") << int(ptLong) << f(3e9f) << true << false << "3000000000";
    QTest::newRow("long nan") << int(ptLong) << 0x7FE00000u << true << false << "-9223372036854775808";
    QTest::newRow("long out of range") << int(ptLong) << f(1e20f) << true << false << "-9223372036854775808";
    QTest::newRow("list 1.0") << int(ptList) << f(1.0f) << true << false << "On";
    QTest::newRow("list 1.9") << int(ptList) << f(1.9f) << true << false << "On";
    QTest::newRow("list no entry") << int(ptList) << f(2.0f) << true << false << "";
    QTest::newRow("list negative") << int(ptList) << f(-1.0f) << true << false << "Minus";
    QTest::newRow("hex 255") << int(ptHex) << f(255.0f) << true << false << "0x000000FF";
    QTest::newRow("hex -1") << int(ptHex) << f(-1.0f) << true << false << "0xFFFFFFFF";
    QTest::newRow("flags byte") << int(ptSpec) << 0x1F000000u << true << false << "0x1F";
    QTest::newRow("flags byte high") << int(ptSpec) << 0xAB123456u << true << false << "0xAB";
    QTest::newRow("unknown 0") << int(ptUnknown) << f(1.0f) << true << false << "unknown type";
    QTest::newRow("unknown 9") << 9 << f(1.0f) << true << false << "unknown type";
}

void TestFormats::formatValue()
{
    QFETCH(int, type);
    QFETCH(uint, bits);
    QFETCH(bool, valid);
    QFETCH(bool, dotLocale);
    QFETCH(QString, expected);
    if (dotLocale)
        QLocale::setDefault(QLocale::c());
    Properties entry;
    entry.Type = type;
    entry.Value = FloatFromBits(bits);
    entry.Valid = valid;
    *entry.ListEntries = QStringList {QStringLiteral("0=Off"), QStringLiteral("1=On"), QStringLiteral("-1=Minus")};
    QCOMPARE(FormatValue(entry), expected);
}

void TestFormats::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "144" << true << 144;
    QTest::newRow("leading blank") << " 144" << true << 144;
    QTest::newRow("leading tab") << "\t5" << true << 5;
    QTest::newRow("trailing blank") << "144 " << false << 0;
    QTest::newRow("0x") << "0x90" << true << 144;
    QTest::newRow("0X") << "0X90" << true << 144;
    QTest::newRow("$") << "$90" << true << 144;
    QTest::newRow("x") << "x90" << true << 144;
    QTest::newRow("negative hex") << "-0x10" << true << -16;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("minimum") << "-2147483648" << true << int(INT32_MIN);
    QTest::newRow("too big") << "2147483648" << false << 0;
    QTest::newRow("hex pattern") << "0xFFFFFFFF" << true << -1;
    QTest::newRow("hex too wide") << "0x100000000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << "  " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("prefix only") << "0x" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("hex digit in decimal") << "12a" << false << 0;
    QTest::newRow("fraction") << "1,5" << false << 0;
}

void TestFormats::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, expected);
    if (converts)
        QCOMPARE(ParseInteger(text), int32_t(expected));
    else
        QVERIFY_THROWS_EXCEPTION(ConversionError, ParseInteger(text));
}

void TestFormats::parseFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dotLocale");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<float>("expected");
    QTest::newRow("comma") << "12,5" << false << true << 12.5f;
    QTest::newRow("negative") << "-0,25" << false << true << -0.25f;
    QTest::newRow("exponent") << "1,5e3" << false << true << 1500.0f;
    QTest::newRow("dot under comma locale") << "12.5" << false << false << 0.0f;
    QTest::newRow("group separator") << QString(QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("000")) << false
                                     << false << 0.0f;
    QTest::newRow("upper limit") << "3,4e38" << false << true << 3.4e38f;
    QTest::newRow("lower limit") << "-3,4e38" << false << true << -3.4e38f;
    QTest::newRow("beyond limit") << "3,41e38" << false << false << 0.0f;
    QTest::newRow("empty") << "" << false << false << 0.0f;
    QTest::newRow("minus only") << "-" << false << false << 0.0f;
    QTest::newRow("word") << "abc" << false << false << 0.0f;
    QTest::newRow("dot locale") << "12.5" << true << true << 12.5f;
    QTest::newRow("group separator under dot locale") << "1,000" << true << false << 0.0f;
    QTest::newRow("comma under dot locale") << "12,5" << true << false << 0.0f;
}

void TestFormats::parseFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, dotLocale);
    QFETCH(bool, converts);
    QFETCH(float, expected);
    if (dotLocale)
        QLocale::setDefault(QLocale::c());
    float value = 7.0f;
    QCOMPARE(ParseFloat(text, value), converts);
    QCOMPARE(value, converts ? expected : 7.0f);
}

void TestFormats::parseValue_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<uint>("bits");
    const auto f = [](float v) { return uint(FloatBits(v)); };
    const uint fail = FailureValueBits;

    QTest::newRow("float") << 1 << "12,5" << false << f(12.5f);
    QTest::newRow("float empty") << 1 << "" << false << fail;
    QTest::newRow("float minus") << 1 << "-" << false << fail;
    QTest::newRow("float too big") << 1 << "3,5e38" << false << fail;
    QTest::newRow("long") << 2 << "144" << false << f(144.0f);
    QTest::newRow("long hex") << 2 << "$90" << false << f(144.0f);
    QTest::newRow("long nearest single") << 2 << "16777217" << false << f(16777216.0f);
    QTest::newRow("long bad") << 2 << "abc" << false << f(0.0f);
    QTest::newRow("list") << 3 << "On" << false << f(1.0f);
    QTest::newRow("list case") << 3 << "on" << true << 0u;
    QTest::newRow("list last match") << 4 << "A" << false << f(2.0f);
    QTest::newRow("list negative number") << 4 << "Minus" << false << fail;
    QTest::newRow("list number not numeric") << 4 << "Bad" << true << 0u;
    QTest::newRow("hex prefix") << 5 << "0x11223344" << false << 0x44332211u;
    QTest::newRow("hex digits") << 5 << "12345678" << false << 0x78563412u;
    QTest::newRow("hex lower case") << 5 << "ab cd ef 01" << false << 0x01EFCDABu;
    QTest::newRow("hex blanks") << 5 << "1 2 3 4 5 6 7 8" << false << fail;
    QTest::newRow("hex short") << 5 << "123456" << false << fail;
    QTest::newRow("hex stops at four") << 5 << "12-34-56-78-9A" << false << 0x78563412u;
    QTest::newRow("flags type passed over") << 6 << "1" << false << fail;
    QTest::newRow("first parsable entry") << 7 << "5" << false << f(5.0f);
    QTest::newRow("no entry") << 99 << "1" << false << fail;
}

void TestFormats::parseValue()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, throws);
    QFETCH(uint, bits);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.ini"));
    IniFile ini(path);
    const QStringList properties {"1;float32;F;F;250;1;", "2;long;L;L;250;1;", "3;list;S;S;250;1;", "4;list;A;A;250;1;",
        "5;hex;H;H;250;4;", "6;spec;X;X;250;4;", "7;spec;X;X;250;4;", "7;long;L;L;250;1;"};
    for (int i = 0; i < properties.size(); ++i)
        ini.WriteString(QStringLiteral("Properties"), QStringLiteral("Property%1").arg(i + 1), properties[i]);
    ini.WriteString(QStringLiteral("Lists"), QStringLiteral("Property1"), QStringLiteral("3;0=Off,1=On;"));
    ini.WriteString(QStringLiteral("Lists"), QStringLiteral("Property2"), QStringLiteral("4;1=A,2=A,-3=Minus,zz=Bad;"));
    ini.Save();
    const clProperties catalogue(path);
    QVERIFY(catalogue.LoadError().isEmpty());
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, catalogue.ParseValue(uint8_t(code), text));
        return;
    }
    QCOMPARE(QString::number(FloatBits(catalogue.ParseValue(uint8_t(code), text)), 16), QString::number(bits, 16));
}

void TestFormats::trimFractionZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dotLocale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << "100" << false << "100";
    QTest::newRow("dash") << "-" << false << "-";
    QTest::newRow("all zeros") << "0,0000" << false << "0";
    QTest::newRow("fraction") << "1234,5000" << false << "1234,5";
    QTest::newRow("whole") << "10,0000" << false << "10";
    QTest::newRow("inner zero") << "1,05" << false << "1,05";
    QTest::newRow("negative") << "-2,500" << false << "-2,5";
    QTest::newRow("dot is not the separator here") << "1.5000" << false << "1.5000";
    QTest::newRow("dot locale fraction") << "1234.5000" << true << "1234.5";
    QTest::newRow("dot locale whole") << "10.0000" << true << "10";
    QTest::newRow("comma is not the separator there") << "1,5000" << true << "1,5000";
}

void TestFormats::trimFractionZeros()
{
    QFETCH(QString, text);
    QFETCH(bool, dotLocale);
    QFETCH(QString, expected);
    if (dotLocale)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(TrimFractionZeros(text), expected);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"

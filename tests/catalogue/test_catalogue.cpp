#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <set>

namespace {
QString writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
        qFatal("cannot write fixture");
    return path;
}

// The loaded catalogue in one line: entries "code,type,name,designation,unit,group[list]" and the unit rows.
QString describe(const clProperties& c)
{
    QStringList parts;
    for (int i = 0; i < c.Count(); ++i) {
        const Properties& e = c.Item(i);
        QString s = QStringLiteral("%1,%2,%3,%4,%5,%6")
                        .arg(e.Code)
                        .arg(e.Type)
                        .arg(e.Name, e.Designation)
                        .arg(e.UnitCode)
                        .arg(e.Group);
        if (!e.ListEntries->isEmpty())
            s += QLatin1Char('[') + e.ListEntries->join(QLatin1Char('|')) + QLatin1Char(']');
        parts.append(s);
    }
    QStringList units;
    for (const Units& u : UnitTable())
        units.append(QStringLiteral("%1=%2").arg(u.Code).arg(u.Text));
    return parts.join(QStringLiteral(" / ")) + QStringLiteral(" # ") + units.join(QLatin1Char(','));
}

QString shippedData()
{
    return QStringLiteral(HART_TEST_SOURCE_DIR "/../../data/");
}
}   // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetCatalogueFolderOverride(QString()); }
    void load_data();
    void load();
    void lookups();
    void replacementEmptiesUnitTable();
    void fallbackAndEmpty();
    void damagedLinesNamed_data();
    void damagedLinesNamed();
    void damagedShippedCatalogue();
    void missingDeviceCatalogueNamed();
    void conversionErrorGivesEmptyCatalogue_data();
    void conversionErrorGivesEmptyCatalogue();
    void shipped_data();
    void shipped();
    void englishForms();
    void englishFileDamaged();
};

void TestCatalogue::load_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last field without semicolon") << "[Properties]\nProperty1=7;long;N;D;250;2\n"
                                                  << " # ";
    QTest::newRow("last field with semicolon") << "[Properties]\nProperty1=7;long;N;D;250;2;\n"
                                               << "7,2,N,D,250,2 # ";
    QTest::newRow("gap in keys stops") << "[Properties]\nProperty1=1;long;A;a;0;1;\nProperty2=2;long;B;b;0;1;\n"
                                          "Property3=3;long;C;c;0;1;\nProperty5=5;long;E;e;0;1;\n"
                                       << "1,2,A,a,0,1 / 2,2,B,b,0,1 / 3,2,C,c,0,1 # ";
    QTest::newRow("empty value stops")
        << "[Properties]\nProperty1=1;long;A;a;0;1;\nProperty2=\nProperty3=3;long;C;c;0;1;\n"
        << "1,2,A,a,0,1 # ";
    QTest::newRow("short value skipped")
        << "[Properties]\nProperty1=1;long;A;a;0;\nProperty2=2;long;B;b;0;1;extra;more;\n"
        << "2,2,B,b,0,1 # ";
    QTest::newRow("type words")
        << "[Properties]\nProperty1=1;Float32;A;a;0;0;\nProperty2=2; float32;B;b;0;0;\n"
           "Property3=3;LIST;C;c;0;0;\nProperty4=4;hex;D;d;0;0;\nProperty5=5;Spec;E;e;0;0;\nProperty6=6;real;F;f;0;0;\n"
        << "1,1,A,a,0,0 / 2,0,B,b,0,0 / 3,3,C,c,0,0 / 4,4,D,d,0,0 / 5,5,E,e,0,0 / 6,0,F,f,0,0 # ";
    QTest::newRow("fields keep blanks") << "[Properties]\nProperty1= 9;long; Name ; D;$FA;0x2;\n"
                                        << "9,2, Name , D,250,2 # ";
    QTest::newRow("low 8 bits, lists by full code")
        << "[Properties]\nProperty1=300;list;A;a;0;0;\n[Lists]\nProperty1=300;0=X;\nProperty2=44;0=Off,1=On;\n"
        << "44,3,A,a,0,0[0=Off|1=On] # ";
    QTest::newRow("list of no entry") << "[Properties]\nProperty1=3;list;A;a;0;0;\n[Lists]\nProperty1=300;0=X;\n"
                                      << "3,3,A,a,0,0 # ";
    QTest::newRow("quoted item keeps blank")
        << "[Properties]\nProperty1=3;list;A;a;0;0;\n[Lists]\nProperty1=3;\"0=Not used\",1=On;\n"
        << "3,3,A,a,0,0[0=Not used|1=On] # ";
    QTest::newRow("blank splits item")
        << "[Properties]\nProperty1=3;list;A;a;0;0;\n[Lists]\nProperty1=3;0=Not used,1=On;\n"
        << "3,3,A,a,0,0[0=Not|used|1=On] # ";
    QTest::newRow("comma text details")
        << "[Properties]\nProperty1=3;list;A;a;0;0;\n[Lists]\nProperty1=3;  \"0=a,\"\"b\"\"\" ,  1=c,,2=d,;\n"
        << "3,3,A,a,0,0[0=a,\"b\"|1=c||2=d|] # ";
    QTest::newRow("lists field count")
        << "[Properties]\nProperty1=3;list;A;a;0;0;\n[Lists]\nProperty1=3;0=X;extra;\nProperty2=3;\n"
        << "3,3,A,a,0,0 # ";
    QTest::newRow("later list replaces, shared code")
        << "[Properties]\nProperty1=5;list;A;a;0;0;\nProperty2=5;list;B;b;0;0;\n[Lists]\nProperty1=5;0=X;\nProperty2=5;1=Y,2=Z;\n"
        << "5,3,A,a,0,0[1=Y|2=Z] / 5,3,B,b,0,0[1=Y|2=Z] # ";
    QTest::newRow("units") << "[Units]\nUnit1=45;м;\nUnit2=49;\nUnit3=39;мА;x;\nUnit4=250;;\nUnit6=1;z;\n"
                           << " # 45=м,39=мА,250=";
    QTest::newRow("section order and case")
        << "[UNITS]\nunit1=57;%;\n[lists]\nPROPERTY1=1;0=A;\n[properties]\nproperty1=1;list;Имя;Обозн;57;0;\n"
        << "1,3,Имя,Обозн,57,0[0=A] # 57=%";
}

void TestCatalogue::load()
{
    QFETCH(QString, ini);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const clProperties catalogue(writeFile(dir.filePath(QStringLiteral("c.ini")), ini));
    QVERIFY(catalogue.LoadError().isEmpty());
    QCOMPARE(describe(catalogue), expected);
}

void TestCatalogue::lookups()
{
    QTemporaryDir dir;
    clProperties c(writeFile(dir.filePath(QStringLiteral("c.ini")),
        QStringLiteral("[Properties]\nProperty1=5;long;A;a;45;0;\nProperty2=5;float32;B;b;49;0;\n"
                       "Property3=3;list;L;l;57;1;\n[Lists]\nProperty1=3;0=Off,1=On;\n"
                       "[Units]\nUnit1=45;м;\nUnit2=49;мм;\nUnit3=57;%;\n")));
    QCOMPARE(c.FindType(5), int32_t(ptLong));
    QCOMPARE(c.FindType(77), int32_t(ptUnknown));
    QCOMPARE(c.FindUnitCode(5), uint8_t(45));
    QCOMPARE(c.FindUnitCode(77), EmptyUnitCode);
    QCOMPARE(c.ValueTextFor(5), QStringLiteral("-"));
    QCOMPARE(c.ValueTextFor(77), QStringLiteral("-"));
    QCOMPARE(c.UnitTextFor(5), QStringLiteral("м"));
    QCOMPARE(c.UnitTextFor(77), QString());   // no row 250 in this table
    QCOMPARE(c.ListTextsFor(3), std::optional<QStringList>(QStringList {"Off", "On"}));
    QCOMPARE(c.ListTextsFor(5), std::optional<QStringList>(QStringList()));
    QVERIFY(!c.ListTextsFor(77).has_value());

    c.SetValue(5, 2.5f, KeepUnitCode);
    QVERIFY(c.Item(0).Valid && c.Item(1).Valid);
    QCOMPARE(c.Item(1).Value, 2.5f);
    QCOMPARE(c.ValueTextFor(5), QStringLiteral("2"));   // the first entry, a long
    QCOMPARE(c.Item(0).UnitCode, uint8_t(45));
    QCOMPARE(c.Item(1).UnitCode, uint8_t(49));
    c.SetValue(5, 3.0f, 57);
    QCOMPARE(c.Item(0).UnitCode, uint8_t(57));
    QCOMPARE(c.Item(1).UnitCode, uint8_t(57));
    QCOMPARE(c.UnitTextFor(5), QStringLiteral("%"));
    QVERIFY(!c.Item(2).Valid);

    UnitTable().append(Units {EmptyUnitCode, QStringLiteral("нет")});
    QCOMPARE(c.UnitTextFor(77), QStringLiteral("нет"));
}

void TestCatalogue::replacementEmptiesUnitTable()
{
    QTemporaryDir dir;
    const QString a = writeFile(dir.filePath(QStringLiteral("a.ini")), QStringLiteral("[Units]\nUnit1=45;м;\n"));
    const QString b = writeFile(dir.filePath(QStringLiteral("b.ini")), QStringLiteral("[Units]\nUnit1=57;%;\n"));
    auto catalogue = std::make_unique<clProperties>(a);
    catalogue.reset();
    QVERIFY(UnitTable().isEmpty());
    catalogue = std::make_unique<clProperties>(a);
    // The new catalogue is built before the old one goes: the table still holds only the new rows.
    catalogue = std::make_unique<clProperties>(b);
    QCOMPARE(describe(*catalogue), QStringLiteral(" # 57=%"));
    catalogue.reset();
    QVERIFY(UnitTable().isEmpty());
}

void TestCatalogue::fallbackAndEmpty()
{
    QTemporaryDir dir;
    SetCatalogueFolderOverride(dir.path());
    {
        const clProperties none(dir.filePath(QStringLiteral("10-3.ini")));
        QCOMPARE(none.Count(), 0);
        QVERIFY(UnitTable().isEmpty());
        QVERIFY(none.LoadError().isEmpty());
        QVERIFY(none.LoadedPath().isEmpty());
    }
    const QString general = writeFile(dir.filePath(QStringLiteral("param.ini")),
        QStringLiteral("[Properties]\nProperty1=1;long;A;a;0;0;\n[Units]\nUnit1=0;x;\n"));
    const clProperties fallback(dir.filePath(QStringLiteral("10-3.ini")));
    QCOMPARE(describe(fallback), QStringLiteral("1,2,A,a,0,0 # 0=x"));
    QCOMPARE(QFileInfo(fallback.LoadedPath()).canonicalFilePath(), QFileInfo(general).canonicalFilePath());
}

void TestCatalogue::damagedLinesNamed_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<bool>("damaged");
    const QString entry = QStringLiteral(";long;A;a;0;1;\n");
    QTest::newRow("whole") << "[Properties]\nProperty1=1" + entry + "Property2=2" + entry
            + "[Lists]\nProperty1=9;0=X;\n[Units]\nUnit1=45;м;\n"
                           << 2 << QStringList() << false;
    QTest::newRow("keys after a missing one")
        << "[Properties]\nProperty1=1" + entry + "Property2=2" + entry + "Property3=3" + entry + "Property5=5" + entry
            + "property12=12" + entry + "Property6=6" + entry
        << 3
        << QStringList {"c.ini [Properties] Property4: ключа нет или он пуст, поэтому не прочитаны ключи "
                        "Property5–property12."}
        << true;
    QTest::newRow("one key after an empty one")
        << "[Properties]\nProperty1=1" + entry + "Property2=\nProperty3=3" + entry << 1
        << QStringList {"c.ini [Properties] Property2: ключа нет или он пуст, поэтому не прочитан ключ Property3."}
        << true;
    QTest::newRow("last semicolon missing")
        << "[Properties]\nProperty1=7;long;N;D;250;2\nProperty2=2" + entry << 1
        << QStringList {"c.ini [Properties] Property1: меньше шести полей (каждое поле заканчивается «;»), запись "
                        "пропущена."}
        << true;
    QTest::newRow("unknown type word") << "[Properties]\nProperty1=2; float32;B;b;0;0;\n"
                                       << 1 << QStringList {"c.ini [Properties] Property1: неизвестный тип « float32»."}
                                       << true;
    QTest::newRow("lists and units")
        << "[Properties]\nProperty1=3;list;A;a;0;0;\n[Lists]\nProperty1=3;0=X;extra;\nProperty3=3;1=Y;\n"
           "[Units]\nUnit1=45;\nUnit2=39;мА;\n"
        << 1
        << QStringList {"c.ini [Lists] Property1: полей не два, список не применен.",
               "c.ini [Lists] Property2: ключа нет или он пуст, поэтому не прочитан ключ Property3.",
               "c.ini [Units] Unit1: меньше двух полей (каждое поле заканчивается «;»), единица пропущена."}
        << true;
    // The conversion error is LoadError's line; the catalogue it empties is damaged all the same.
    QTest::newRow("conversion error") << "[Properties]\nProperty1=1;long;A;a;0;\nProperty2=x" + entry << 0
                                      << QStringList() << true;
}

void TestCatalogue::damagedLinesNamed()
{
    QFETCH(QString, ini);
    QTemporaryDir dir;
    const clProperties catalogue(writeFile(dir.filePath(QStringLiteral("c.ini")), ini));
    QTEST(catalogue.Count(), "count");
    QTEST(catalogue.Problems(), "problems");
    QTEST(catalogue.Damaged(), "damaged");
}

void TestCatalogue::damagedShippedCatalogue()
{
    // The level gauge's own file with one entry deleted and another one's last ";" lost.
    QFile shipped(shippedData() + QStringLiteral("10-3.ini"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n'));
    const int deleted = int(lines.indexOf(QRegularExpression(QStringLiteral("Property4=.*"))));
    QVERIFY(deleted > 0);
    lines.removeAt(deleted);
    const int cut = int(lines.indexOf(QRegularExpression(QStringLiteral("Property2=.*"))));
    lines[cut].chop(1);
    QTemporaryDir dir;
    const clProperties c(writeFile(dir.filePath(QStringLiteral("10-3.ini")), lines.join(QLatin1Char('\n'))));
    QCOMPARE(c.Count(), 2);
    QCOMPARE(c.Problems(),
        QStringList({"10-3.ini [Properties] Property2: меньше шести полей (каждое поле заканчивается «;»), запись "
                     "пропущена.",
            "10-3.ini [Properties] Property4: ключа нет или он пуст, поэтому не прочитаны ключи Property5–Property27."}));
    QVERIFY(c.Damaged());
}

void TestCatalogue::missingDeviceCatalogueNamed()
{
    QTemporaryDir dir;
    SetCatalogueFolderOverride(dir.path());
    const QString device = dir.filePath(QStringLiteral("10-7.ini"));
    {
        // No general catalogue either: nothing stands in, so nothing is said.
        const clProperties none(device);
        QVERIFY(none.FallbackNote().isEmpty());
    }
    const QString general = writeFile(
        dir.filePath(QStringLiteral("param.ini")), QStringLiteral("[Properties]\nProperty1=1;long;A;a;0;0;\n"));
    const clProperties fallback(device);
    QCOMPARE(fallback.FallbackNote(),
        QStringLiteral("Каталог %1 не найден; используется каталог %2.")
            .arg(QDir::toNativeSeparators(device), QDir::toNativeSeparators(general)));
    QVERIFY(!fallback.Damaged());
    QCOMPARE(clProperties(general).FallbackNote(), QString());
}

void TestCatalogue::conversionErrorGivesEmptyCatalogue_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("where");
    QTest::newRow("code field")
        << "[Properties]\nProperty1=1;long;A;a;45;0;\nProperty2=abc;long;B;b;45;0;\n[Units]\nUnit1=45;м;\n"
        << "abc"
        << "[Properties] Property2";
    QTest::newRow("unit field")
        << "[Properties]\nProperty1=1;long;A;a;45;0;\nProperty2=2;long;B;b;m;0;\n[Units]\nUnit1=45;м;\n"
        << "m"
        << "[Properties] Property2";
    QTest::newRow("group field")
        << "[Properties]\nProperty1=1;long;A;a;45;0;\nProperty2=2;long;B;b;45;1 ;\n[Units]\nUnit1=45;м;\n"
        << "1 "
        << "[Properties] Property2";
    QTest::newRow("lists code")
        << "[Properties]\nProperty1=1;list;A;a;45;0;\n[Lists]\nProperty1=one;0=X;\n[Units]\nUnit1=45;м;\n"
        << "one"
        << "[Lists] Property1";
    QTest::newRow("unit code") << "[Properties]\nProperty1=1;long;A;a;45;0;\n[Units]\nUnit1=45;м;\nUnit2=4.5;мм;\n"
                               << "4.5"
                               << "[Units] Unit2";
}

void TestCatalogue::conversionErrorGivesEmptyCatalogue()
{
    QFETCH(QString, ini);
    QFETCH(QString, badText);
    QFETCH(QString, where);
    QTemporaryDir dir;
    const clProperties c(writeFile(dir.filePath(QStringLiteral("c.ini")), ini));
    QCOMPARE(c.Count(), 0);
    QVERIFY(UnitTable().isEmpty());
    QVERIFY2(
        c.LoadError().startsWith(QStringLiteral("c.ini ") + where + QStringLiteral(": ")), qPrintable(c.LoadError()));
    QVERIFY2(c.LoadError().contains(QStringLiteral("«") + badText + QStringLiteral("»")), qPrintable(c.LoadError()));
}

void TestCatalogue::shipped_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("codes");
    const QList<int> common {0, 1, 2, 3, 5, 140, 141, 6, 143, 144, 11, 12, 245, 246, 13, 14, 201, 202, 147, 148};
    QTest::newRow("general") << "param.ini" << QList<int> {0, 1, 2, 3, 140, 141, 6, 143, 144, 11, 12, 245, 246, 13, 14};
    QTest::newRow("level gauge") << "10-3.ini" << common + QList<int> {4, 199, 7, 8, 9, 10, 200};
    QTest::newRow("gas detector") << "11-1.ini" << common + QList<int> {20, 21};
}

void TestCatalogue::shipped()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, codes);
    const clProperties c(shippedData() + file);
    QVERIFY2(c.LoadError().isEmpty(), qPrintable(c.LoadError()));
    QVERIFY2(!c.Damaged(), qPrintable(c.Problems().join(QLatin1Char('\n'))));
    QCOMPARE(QFileInfo(c.LoadedPath()).fileName(), file);
    std::set<int> found;
    for (int i = 0; i < c.Count(); ++i) {
        const Properties& e = c.Item(i);
        QVERIFY2(found.insert(e.Code).second, qPrintable(QStringLiteral("code %1 twice").arg(e.Code)));
        QVERIFY2(e.Type >= ptFloat32 && e.Type <= ptSpec, qPrintable(e.Name));
        QVERIFY2(e.Group <= 4, qPrintable(e.Name));
        QVERIFY2(
            std::any_of(UnitTable().begin(), UnitTable().end(), [&](const Units& u) { return u.Code == e.UnitCode; }),
            qPrintable(QStringLiteral("no unit row %1 for %2").arg(e.UnitCode).arg(e.Name)));
        QCOMPARE(e.ListEntries->isEmpty(), e.Type != ptList);
        // The English file names every entry and every list item, in Latin letters.
        static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        QVERIFY2(!e.NameEnglish.isEmpty() && !e.NameEnglish.contains(cyrillic), qPrintable(e.Name));
        QCOMPARE(e.ListEntriesEnglish->size(), e.ListEntries->size());
        for (int k = 0; k < e.ListEntries->size(); ++k) {
            const QString russian = e.ListEntries->at(k), english = e.ListEntriesEnglish->at(k);
            QCOMPARE(english.section('=', 0, 0), russian.section('=', 0, 0));
            QVERIFY2(!english.section('=', 1).isEmpty() && !english.contains(cyrillic), qPrintable(english));
        }
    }
    QVERIFY2(c.EnglishProblems().isEmpty(), qPrintable(c.EnglishProblems().join('\n')));
    QCOMPARE(found, std::set<int>(codes.begin(), codes.end()));
    QVERIFY(std::any_of(UnitTable().begin(), UnitTable().end(),
        [](const Units& u) { return u.Code == EmptyUnitCode && u.Text.isEmpty(); }));
}

// The English file beside a catalogue gives its names and list items in English; the Russian stays
// the catalogue's own, what the Russian interface shows and what ParseValue takes first.
void TestCatalogue::englishForms()
{
    QTemporaryDir dir;
    const QString catalogue = QStringLiteral("[Properties]\nProperty1=6;float32;Демпфирование;Damp;51;1;\n"
                                             "Property2=144;list;Блокировка;Lock;250;1;\n"
                                             "Property3=20;float32;Порог;A1;245;1;\n"
                                             "[Lists]\nProperty1=144;\"0=Не заблокировано\",1=Заблокировано;\n"
                                             "[Units]\nUnit1=51;с;\nUnit2=250;;\nUnit3=245;ед;\n");
    writeFile(dir.filePath("own.ini"), catalogue);
    writeFile(dir.filePath("c.ini"), catalogue);
    writeFile(dir.filePath("c.en.ini"),
        QStringLiteral("[Names]\n6=Damping;\n144=Device lock;\n[Lists]\n144=0=Unlocked,1=Locked,2=Open;\n"));
    clProperties own(dir.filePath("own.ini"));   // a user's catalogue in Russian only
    const QString ownRead = describe(own);
    clProperties c(dir.filePath("c.ini"));
    QCOMPARE(describe(c), ownRead);
    QVERIFY(c.EnglishProblems().isEmpty());
    QVERIFY(!c.Damaged());
    c.SetValue(144, 1.0f, 251);
    own.SetValue(144, 1.0f, 251);

    auto back = qScopeGuard([] { ApplyInterfaceLanguage(QStringLiteral("ru")); });
    for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
        QVERIFY(ApplyInterfaceLanguage(language));
        const bool en = language == QLatin1String("en");
        QCOMPARE(ShownName(c.Item(0)), en ? QStringLiteral("Damping") : QStringLiteral("Демпфирование"));
        QCOMPARE(ShownName(c.Item(2)), QStringLiteral("Порог"));   // not in the English file
        QCOMPARE(ShownName(own.Item(0)), QStringLiteral("Демпфирование"));
        QCOMPARE(c.ValueTextFor(144), en ? QStringLiteral("Locked") : QStringLiteral("Заблокировано"));
        QCOMPARE(FormatValueSource(c.Item(1)), QStringLiteral("Заблокировано"));
        QCOMPARE(own.ValueTextFor(144), QStringLiteral("Заблокировано"));
        QCOMPARE(*c.ShownListTextsFor(144),
            en ? QStringList({"Unlocked", "Locked"}) : QStringList({"Не заблокировано", "Заблокировано"}));
        QCOMPARE(*c.ListTextsFor(144), QStringList({"Не заблокировано", "Заблокировано"}));
        // Units: the core's table in English; an empty text and a manufacturer's own unit stay.
        QCOMPARE(c.UnitTextFor(6), en ? QStringLiteral("s") : QStringLiteral("с"));
        QCOMPARE(UnitTextSource(51), QStringLiteral("с"));
        QCOMPARE(c.UnitTextFor(144), QString());
        QCOMPARE(c.UnitTextFor(20), QStringLiteral("ед"));
        // Either language's text names the item; an English item the catalogue has not is no item.
        QCOMPARE(c.ParseValue(144, QStringLiteral("Заблокировано")), 1.0f);
        QCOMPARE(c.ParseValue(144, QStringLiteral("Unlocked")), 0.0f);
        QVERIFY_THROWS_EXCEPTION(ConversionError, c.ParseValue(144, QStringLiteral("Open")));
        QVERIFY_THROWS_EXCEPTION(ConversionError, own.ParseValue(144, QStringLiteral("Locked")));
    }
}

// A damaged line of the English file is said, leaves the Russian text and does not damage the catalogue.
void TestCatalogue::englishFileDamaged()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("c.ini"),
        QStringLiteral(
            "[Properties]\nProperty1=6;float32;Демпфирование;Damp;51;1;\nProperty2=7;long;Адрес;A;250;2;\n"));
    writeFile(dir.filePath("c.en.ini"), QStringLiteral("[Names]\n6=Damping\nx=Address;\n7=Address;\n"));
    const clProperties c(dir.filePath("c.ini"));
    QVERIFY(!c.Damaged());
    QCOMPARE(c.EnglishProblems().size(), 2);
    QVERIFY2(
        c.EnglishProblems()[0].startsWith(QStringLiteral("c.en.ini [Names] 6: ")), qPrintable(c.EnglishProblems()[0]));
    QVERIFY2(
        c.EnglishProblems()[1].startsWith(QStringLiteral("c.en.ini [Names] x: ")), qPrintable(c.EnglishProblems()[1]));
    QCOMPARE(c.Item(0).NameEnglish, QString());
    QCOMPARE(c.Item(1).NameEnglish, QStringLiteral("Address"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"

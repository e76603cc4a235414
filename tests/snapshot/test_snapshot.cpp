#include "catalogue/FloatBits.h"
#include "catalogue/clProperties.h"
#include "platform/InterfaceLanguage.h"
#include "snapshot/SnapshotCompare.h"
#include "snapshot/SnapshotJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
std::unique_ptr<clProperties> LoadGaugeCatalogue()
{
    auto c = std::make_unique<clProperties>(QCoreApplication::applicationDirPath() + QStringLiteral("/data/10-3.ini"));
    if (!c->LoadError().isEmpty() || c->Count() == 0)
        qFatal("10-3.ini did not load");
    return c;
}

// Every entry read, with a value its type shows sensibly.
void FillAll(clProperties& c)
{
    for (int i = 0; i < c.Count(); ++i) {
        const Properties& p = c.Item(i);
        const float listValue
            = p.Type == ptList ? p.ListEntries->first().section(QLatin1Char('='), 0, 0).toFloat() : 0.0f;
        c.SetValue(p.Code, p.Type == ptList ? listValue : float(i) + 0.5f, KeepUnitCode);
    }
}

SnapshotIdentity Gauge(const QString& serial = QStringLiteral("000aff"))
{
    QByteArray cmd0 = QByteArray::fromHex("fee60a05050103080000"
                                          "0aff");
    cmd0.replace(9, 3, QByteArray::fromHex(serial.toLatin1()));
    SnapshotIdentity id = IdentityFromCommand0(cmd0);
    id.Tag = QStringLiteral("LT-101  ");
    id.Descriptor = QStringLiteral("РЕЗЕРВУАР 3");
    id.Message = QStringLiteral("\"кавычки\" и \\ слэш");
    id.Date = QStringLiteral("24.12.2026");
    id.PollingAddress = 2;
    return id;
}

QStringList Codes(const QVector<ValueDifference>& d)
{
    QStringList out;
    for (const ValueDifference& v : d)
        out.append(QStringLiteral("%1:%2>%3").arg(v.Code).arg(v.DeviceText, v.FileText));
    return out;
}
}   // namespace

class TestSnapshot : public QObject {
    Q_OBJECT
private slots:
    void identityFromCommand0();
    void jsonRoundTripIsBitExact_data();
    void jsonRoundTripIsBitExact();
    void badFileNamesTheProblem_data();
    void badFileNamesTheProblem();
    void entryAgreesWithItsBits_data();
    void entryAgreesWithItsBits();
    void failedSaveIsReported();
    void diffListsChangedEntries();
    void diffInEnglishFileKeepsRussian();
    void compatibility_data();
    void compatibility();
    void restorePlanTakesDifferingGroupOneRows();
    void restorePlanOrdersTheLock_data();
    void restorePlanOrdersTheLock();
    void compareCountsConfigurationOnly_data();
    void compareCountsConfigurationOnly();
    void restorePlanAccess_data();
    void restorePlanAccess();
};

void TestSnapshot::identityFromCommand0()
{
    const SnapshotIdentity id = Gauge();
    QCOMPARE(id.Manufacturer, 38);
    QCOMPARE(id.DeviceType, 10);
    QCOMPARE(id.SoftwareRevision, 3);
    QCOMPARE(id.HardwareRevision, 1);
    QCOMPARE(id.SerialNumber, QStringLiteral("000aff"));
    QCOMPARE(id.LongAddress, QStringLiteral("260a000aff"));
    QCOMPARE(IdentityFromCommand0(QByteArray(5, '\0')).DeviceType, 0);   // too short: nothing decoded

    // A revision-7 device: the file keeps the one-byte codes of its long address, not the 16-bit
    // values after the serial number; cut before them, nothing is decoded.
    const QByteArray hart7 = QByteArray::fromHex("fee60a05070103080000"
                                                 "0aff0000000000"   // serial number ends at byte 11; bytes 12-16
                                                 "6037");   // bytes 17-18: manufacturer 0x6037
    const SnapshotIdentity id7 = IdentityFromCommand0(hart7);
    QCOMPARE(id7.Manufacturer, 38);
    QCOMPARE(id7.DeviceType, 10);
    QCOMPARE(id7.HartRevision, 7);
    QCOMPARE(id7.LongAddress, QStringLiteral("260a000aff"));
    QCOMPARE(IdentityFromCommand0(hart7.left(17)).HartRevision, 0);
}

void TestSnapshot::jsonRoundTripIsBitExact_data()
{
    QTest::addColumn<uint32_t>("bits");
    QTest::newRow("failure NaN") << 0x7FE00000u;
    QTest::newRow("NaN with payload") << 0x7FA00001u;
    QTest::newRow("negative NaN") << 0xFFC00000u;
    QTest::newRow("minus zero") << 0x80000000u;
    QTest::newRow("smallest denormal") << 0x00000001u;
    QTest::newRow("largest single") << 0x7F7FFFFFu;
    QTest::newRow("minus infinity") << 0xFF800000u;
    QTest::newRow("0.1") << 0x3DCCCCCDu;
}

void TestSnapshot::jsonRoundTripIsBitExact()
{
    QFETCH(uint32_t, bits);
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    c->SetValue(8, FloatFromBits(bits), 45);
    const QVector<TCalPoint> table {{FloatFromBits(bits), 10}, {2.5f, 2000}};
    const Snapshot s = TakeSnapshot(*c, Gauge(), table, QStringLiteral("Иванов; поверка"),
        QDateTime(QDate(2026, 12, 24), QTime(10, 5, 7, 123), Qt::OffsetFromUTC, 3 * 3600));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("snap.json"));
    QString error;
    QVERIFY2(SaveSnapshot(path, s, &error), qPrintable(error));
    const std::optional<Snapshot> back = LoadSnapshot(path, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(FloatBits(back->Find(8)->Value), bits);
    QCOMPARE(FloatBits(back->CalTable->at(0).Level), bits);
    QVERIFY(*back == s);   // every field, identity bytes and texts included
    QCOMPARE(back->CatalogueFile, QStringLiteral("10-3.ini"));
    QCOMPARE(back->ProgramVersion, QStringLiteral(HART_VERSION));
    QCOMPARE(back->Identity.Command0Data.size(), 12);
}

void TestSnapshot::badFileNamesTheProblem_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not JSON") << "{"
                              << "{{"
                              << "не является документом JSON";
    QTest::newRow("other schema") << "hartconf-snapshot"
                                  << "something"
                                  << "нет поля «schema»";
    QTest::newRow("newer schema") << "\"schemaVersion\": 1"
                                  << "\"schemaVersion\": 2"
                                  << "Версия формата снимка 2 не поддерживается";
    QTest::newRow("bits missing") << "\"valueBits\""
                                  << "\"valueBitz\""
                                  << "Параметр 1, поле «valueBits»";
    QTest::newRow("bits not hex") << "\"valueBits\": \"0x"
                                  << "\"valueBits\": \"0xq"
                                  << "Параметр 1, поле «valueBits»";
    QTest::newRow("bits with a sign") << "\"valueBits\": \"0x0"
                                      << "\"valueBits\": \"0x+"
                                      << "Параметр 1, поле «valueBits»";
    QTest::newRow("bits with a blank") << "\"valueBits\": \"0x0"
                                       << "\"valueBits\": \"0x "
                                       << "Параметр 1, поле «valueBits»";
    QTest::newRow("bits after 0X") << "\"valueBits\": \"0x"
                                   << "\"valueBits\": \"0X"
                                   << "Параметр 1, поле «valueBits»";
    QTest::newRow("bits one digit short") << "\"valueBits\": \"0x0"
                                          << "\"valueBits\": \"0x"
                                          << "Параметр 1, поле «valueBits»";
    QTest::newRow("code out of range") << "\"code\": 0"
                                       << "\"code\": 300"
                                       << "Параметр 1, поле «code»";
    QTest::newRow("unknown type") << "\"float32\""
                                  << "\"double\""
                                  << "поле «type»: неизвестный тип";
    QTest::newRow("identity field") << "\"deviceType\": 10"
                                    << "\"deviceType\": \"10\""
                                    << "Раздел «identity», поле «deviceType»";
    QTest::newRow("identity bytes") << "\"command0Data\": \"fe"
                                    << "\"command0Data\": \"zz"
                                    << "поле «command0Data»";
    QTest::newRow("bad date") << "\"taken\": \"2026"
                              << "\"taken\": \"x2026"
                              << "поле «taken»";
    QTest::newRow("table not array") << "\"calibrationTable\": ["
                                     << "\"calibrationTable\": {\"a\":1}, \"x\": ["
                                     << "поле «calibrationTable»";
}

void TestSnapshot::badFileNamesTheProblem()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    auto c = LoadGaugeCatalogue();
    const Snapshot s = TakeSnapshot(
        *c, Gauge(), QVector<TCalPoint> {{1.0f, 1}, {2.0f, 2}}, QString(), QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    QString json = QString::fromUtf8(SnapshotToJson(s));
    const int at = json.indexOf(from);
    QVERIFY2(at >= 0, qPrintable(from));
    json.replace(at, from.size(), to);
    QString error;
    QVERIFY(!SnapshotFromJson(json.toUtf8(), &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
}

void TestSnapshot::entryAgreesWithItsBits_data()
{
    QTest::addColumn<int>("code");   // the parameter changed in the file; -1: the table's first point
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("refused");   // what the error names; empty: the file is taken
    const QString nan = QStringLiteral("0x7fc00000");
    const QString valueField = QStringLiteral("Параметр 12, поле «value»: не соответствует полю «valueBits»");
    const QString textField = QStringLiteral("Параметр 12, поле «valueText»: не соответствует полю «valueBits»");
    // Parameter 12 (code 8, a single) holds 12.25, shown as 12.2500.
    QTest::newRow("as written") << 8 << QVariantMap {} << QString();
    QTest::newRow("decimal comma") << 8 << QVariantMap {{"valueText", "12,2500"}} << QString();
    QTest::newRow("fewer decimals") << 8 << QVariantMap {{"valueText", "12.25"}} << QString();
    QTest::newRow("another number shown") << 8 << QVariantMap {{"valueText", "12.2600"}} << textField;
    QTest::newRow("no number shown") << 8 << QVariantMap {{"valueText", "двенадцать"}} << textField;
    QTest::newRow("blank after the number") << 8 << QVariantMap {{"valueText", "12.2500 "}} << textField;
    QTest::newRow("another decimal") << 8 << QVariantMap {{"value", 12.5}} << valueField;
    QTest::newRow("no decimal") << 8 << QVariantMap {{"value", QVariant::fromValue(nullptr)}} << valueField;
    QTest::newRow("decimal beyond a single") << 8 << QVariantMap {{"value", 1e40}} << valueField;
    QTest::newRow("NaN shown as an error")
        << 8 << QVariantMap {{"valueBits", nan}, {"value", QVariant::fromValue(nullptr)}, {"valueText", "ошибка"}}
        << QString();
    QTest::newRow("NaN shown as an error in English")
        << 8 << QVariantMap {{"valueBits", nan}, {"value", QVariant::fromValue(nullptr)}, {"valueText", "error"}}
        << QString();
    QTest::newRow("NaN shown as a number")
        << 8 << QVariantMap {{"valueBits", nan}, {"value", QVariant::fromValue(nullptr)}} << textField;
    QTest::newRow("NaN with a decimal") << 8 << QVariantMap {{"valueBits", nan}, {"valueText", "ошибка"}} << valueField;
    QTest::newRow("not read, yet a value shown")
        << 8 << QVariantMap {{"valid", false}} << textField;
    QTest::newRow("integer shown otherwise") << 199 << QVariantMap {{"valueText", "7"}}
                                             << QStringLiteral("Параметр 7, поле «valueText»");
    QTest::newRow("hex shown otherwise") << 13 << QVariantMap {{"valueText", "0x00000001"}}
                                         << QStringLiteral("Параметр 21, поле «valueText»");
    QTest::newRow("flags shown otherwise") << 14 << QVariantMap {{"valueText", "0x42"}}
                                           << QStringLiteral("Параметр 22, поле «valueText»");
    // The names of a list are the catalogue's, not the file's.
    QTest::newRow("list name") << 7 << QVariantMap {{"valueText", "что угодно"}} << QString();
    QTest::newRow("table level off its bits")
        << -1 << QVariantMap {{"level", 1.5}}
        << QStringLiteral("Точка таблицы 1, поле «level»: не соответствует полю «levelBits»");
}

void TestSnapshot::entryAgreesWithItsBits()
{
    QFETCH(int, code);
    QFETCH(QVariantMap, changes);
    QFETCH(QString, refused);
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    c->SetValue(8, 12.25f, 45);
    const Snapshot s = TakeSnapshot(*c, Gauge(), QVector<TCalPoint> {{1.0f, 1}, {2.0f, 2}}, QString());
    QCOMPARE(s.Find(8)->ValueText, QStringLiteral("12.2500"));
    QJsonObject root = QJsonDocument::fromJson(SnapshotToJson(s)).object();
    const QString list = code < 0 ? QStringLiteral("calibrationTable") : QStringLiteral("parameters");
    QJsonArray entries = root.value(list).toArray();
    int at = 0;
    while (code >= 0 && entries[at].toObject().value(QStringLiteral("code")).toInt() != code)
        ++at;
    QJsonObject entry = entries[at].toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        entry.insert(it.key(), QJsonValue::fromVariant(it.value()));
    entries[at] = entry;
    root.insert(list, entries);

    QString error;
    const std::optional<Snapshot> back = SnapshotFromJson(QJsonDocument(root).toJson(), &error);
    QCOMPARE(back.has_value(), refused.isEmpty());
    QVERIFY2(refused.isEmpty() ? error.isEmpty() : error.contains(refused), qPrintable(error));
}

void TestSnapshot::failedSaveIsReported()
{
    auto c = LoadGaugeCatalogue();
    const Snapshot s = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    QTemporaryDir dir;
    QString error;
    // A folder in the way of the file, and a folder that does not exist.
    QVERIFY(!SaveSnapshot(dir.path(), s, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось")), qPrintable(error));
    QVERIFY(QFileInfo(dir.path()).isDir());
    error.clear();
    QVERIFY(!SaveSnapshot(dir.filePath(QStringLiteral("absent/snap.json")), s, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось")), qPrintable(error));
    QVERIFY(!LoadSnapshot(dir.filePath(QStringLiteral("absent.json")), &error));
    QVERIFY2(error.contains(QStringLiteral("Не удалось открыть")), qPrintable(error));
}

void TestSnapshot::diffListsChangedEntries()
{
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    const Snapshot file = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    QVERIFY(CompareWithSnapshot(*c, file).isEmpty());
    c->SetValue(140, 12.25f, 45);
    c->SetValue(7, 49.0f, KeepUnitCode);   // list: м -> мм
    c->SetValue(141, FloatFromBits(FloatBits(c->Item(8).Value) + 1), 45);   // below the displayed decimals
    c->SetValue(0, 99.0f, 45);   // a measured value: recorded, never compared
    // Values are compared by their bits: a change below the page's decimals is shown in full.
    QCOMPARE(Codes(CompareWithSnapshot(*c, file)),
        QStringList({QStringLiteral("140:12.2500>7.5000"), QStringLiteral("141:8.50000095>8.5"),
            QStringLiteral("7:мм>м")}));
}

// In English a difference is named and its list items said in English, also for a code only the
// file has; the file itself keeps the catalogue's Russian, so that it loads and compares as before.
void TestSnapshot::diffInEnglishFileKeepsRussian()
{
    QVERIFY(ApplyInterfaceLanguage(QStringLiteral("en")));
    auto back = qScopeGuard([] { ApplyInterfaceLanguage(QStringLiteral("ru")); });
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    const Snapshot file = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    QCOMPARE(file.Find(7)->Name, QStringLiteral("Единицы уровня"));
    QCOMPARE(file.Find(7)->ValueText, QStringLiteral("м"));
    QCOMPARE(file.Find(140)->UnitText, QStringLiteral("м"));
    c->SetValue(7, 49.0f, KeepUnitCode);
    const QVector<ValueDifference> differences = CompareWithSnapshot(*c, file);
    QCOMPARE(differences.size(), 1);
    QCOMPARE(differences[0].Name, QStringLiteral("Level units"));
    QCOMPARE(differences[0].DeviceText + QLatin1Char('>') + differences[0].FileText, QStringLiteral("mm>m"));

    const clProperties gas(QCoreApplication::applicationDirPath() + QStringLiteral("/data/11-1.ini"));
    QStringList fileOnly;
    for (const ValueDifference& d : CompareWithSnapshot(gas, file))
        if (d.Code == 7 || d.Code == 8)
            fileOnly << d.Name;
    QCOMPARE(fileOnly, QStringList({QStringLiteral("Level units"), QStringLiteral("Probe length")}));
}

void TestSnapshot::compatibility_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("softwareRevision");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("insist");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("warning");
    QTest::newRow("same device") << 10 << 3 << "000aff" << false << true << ""
                                 << "";
    QTest::newRow("other serial") << 10 << 3 << "000b00" << false << true << ""
                                  << "заводской номер 000aff, у прибора 000b00";
    QTest::newRow("other type") << 11 << 3 << "000aff" << false << false << "Тип прибора: у прибора 11, в файле 10."
                                << "";
    QTest::newRow("other revision") << 10 << 4 << "000aff" << false << false
                                    << "Версия программы: у прибора 4, в файле 3."
                                    << "";
    QTest::newRow("other type insisted") << 11 << 3 << "000aff" << true << true
                                         << "Тип прибора: у прибора 11, в файле 10."
                                         << "";
}

void TestSnapshot::compatibility()
{
    QFETCH(int, deviceType);
    QFETCH(int, softwareRevision);
    QFETCH(QString, serial);
    QFETCH(bool, insist);
    QFETCH(bool, allowed);
    QFETCH(QString, refusal);
    QFETCH(QString, warning);
    SnapshotIdentity device = Gauge(serial);
    device.DeviceType = deviceType;
    device.SoftwareRevision = softwareRevision;
    const Compatibility c = CheckCompatibility(device, Gauge(), insist);
    QCOMPARE(c.Allowed, allowed);
    QCOMPARE(c.Refusals.join(QLatin1Char(' ')), refusal);
    QVERIFY2(warning.isEmpty() ? c.Warnings.isEmpty() : c.Warnings.join(QLatin1Char(' ')).contains(warning),
        qPrintable(c.Warnings.join(QLatin1Char(' '))));
}

void TestSnapshot::restorePlanTakesDifferingGroupOneRows()
{
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    c->SetValue(140, 1.23456f, 45);   // four displayed decimals: the text cannot carry it exactly
    const Snapshot file = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    for (uint8_t code : {0, 199, 140, 141, 7, 143, 11, 245, 13, 200})   // groups 0, 0, 1, 1, 1, 1, 2, 3, 4, 4
        c->SetValue(code, code == 7 ? 44.0f : code == 143 ? 1.0f : 77.0f, KeepUnitCode);
    const RestorePlan plan = PlanRestore(*c, file);
    QStringList rows;
    for (const RestoreRow& r : plan.Rows) {
        rows.append(QStringLiteral("%1=%2@%3").arg(r.Code).arg(r.Text).arg(r.UnitCode));
        QVERIFY(SameBits(r.FileValue, file.Find(r.Code)->Value));   // written by the file's bits, not the text
    }
    // The list parameters first: the values after them are kept in the unit and mode they select.
    QCOMPARE(rows, QStringList({"7=м@250", "143=Аналоговый@250", "140=1.2346@45", "141=8.5000@45"}));
    QVERIFY(plan.Access == AccessNeed::Granted);   // 77 is not the forbidding level
    QVERIFY(PlanRestore(*c, TakeSnapshot(*c, Gauge(), std::nullopt, QString())).Rows.isEmpty());
}

void TestSnapshot::restorePlanOrdersTheLock_data()
{
    QTest::addColumn<float>("deviceLock");
    QTest::addColumn<float>("fileLock");
    QTest::addColumn<QStringList>("order");
    // A locked device takes nothing until the lock is released; a lock set first refuses the rest.
    QTest::newRow("released first") << 1.0f << 0.0f << QStringList {"144", "7", "140"};
    QTest::newRow("set last") << 0.0f << 1.0f << QStringList {"7", "140", "144"};
}

void TestSnapshot::restorePlanOrdersTheLock()
{
    QFETCH(float, deviceLock);
    QFETCH(float, fileLock);
    QFETCH(QStringList, order);
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    c->SetValue(DeviceLockCode, fileLock, KeepUnitCode);
    const Snapshot file = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    c->SetValue(DeviceLockCode, deviceLock, KeepUnitCode);
    c->SetValue(140, 3.0f, 44);
    c->SetValue(7, 44.0f, KeepUnitCode);
    const RestorePlan plan = PlanRestore(*c, file);
    QStringList codes;
    for (const RestoreRow& r : plan.Rows)
        codes << QString::number(r.Code);
    QCOMPARE(codes, order);
    QVERIFY(!plan.DeviceLocked);   // the plan itself releases the lock, or the device is open
    const QVector<WriteItem> items = WriteItemsOf(plan.Rows);
    const int upper = int(codes.indexOf("140"));
    QCOMPARE(int(items[upper].UnitCode), 45);   // the file's unit, not the device's feet
    QVERIFY(SameBits(items[upper].Value, file.Find(140)->Value));
}

void TestSnapshot::compareCountsConfigurationOnly_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("delta");   // added to the saved value
    QTest::addColumn<int>("unit");   // -1: the entry's own
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("differs");
    QTest::newRow("access word") << int(AccessWordCode) << 1.0f << -1 << 0.0 << false;
    QTest::newRow("password counter") << 246 << 3.0f << -1 << 0.0 << false;
    QTest::newRow("polling address") << 11 << 5.0f << -1 << 0.0 << false;
    QTest::newRow("serial number") << 13 << 77.0f << -1 << 0.0 << false;
    QTest::newRow("measured level") << 0 << 9.0f << -1 << 0.0 << false;
    QTest::newRow("1e-5 on a value") << 6 << 1e-5f << -1 << 0.0 << true;
    QTest::newRow("1e-5 within tolerance") << 6 << 1e-5f << -1 << 1e-4 << false;
    QTest::newRow("same bits, other unit") << 140 << 0.0f << 44 << 0.0 << true;
    QTest::newRow("other unit within tolerance") << 140 << 0.0f << 44 << 1.0 << true;
}

void TestSnapshot::compareCountsConfigurationOnly()
{
    QFETCH(int, code);
    QFETCH(float, delta);
    QFETCH(int, unit);
    QFETCH(double, tolerance);
    QFETCH(bool, differs);
    auto c = LoadGaugeCatalogue();
    FillAll(*c);
    const Snapshot file = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    c->SetValue(uint8_t(code), file.Find(uint8_t(code))->Value + delta, unit < 0 ? KeepUnitCode : uint8_t(unit));
    const SnapshotComparison result = CompareSnapshot(*c, std::nullopt, Gauge(), file, tolerance);
    QCOMPARE(result.Differs(), differs);
    QCOMPARE(result.Differences.size(), differs ? 1 : 0);
    // What is not counted is still shown.
    const Properties* entry = nullptr;
    for (int i = 0; i < c->Count(); ++i)
        if (c->Item(i).Code == code)
            entry = &c->Item(i);
    QVERIFY(entry);
    const bool informed = std::any_of(result.Information.begin(), result.Information.end(),
        [entry](const InformationRow& r) { return r.Name == entry->Name; });
    QCOMPARE(informed, entry->Group != ConfigurationGroup);
}

void TestSnapshot::restorePlanAccess_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<float>("level");
    QTest::addColumn<int>("need");
    QTest::addColumn<float>("lock");
    QTest::newRow("forbidden") << true << 230.0f << int(AccessNeed::Needed) << 0.0f;
    QTest::newRow("metrological allowed") << true << 231.0f << int(AccessNeed::Granted) << 0.0f;
    QTest::newRow("full access") << true << 232.0f << int(AccessNeed::Granted) << 0.0f;
    QTest::newRow("full access, locked") << true << 232.0f << int(AccessNeed::Granted) << 1.0f;
    QTest::newRow("not read") << false << 0.0f << int(AccessNeed::Unknown) << 0.0f;
}

void TestSnapshot::restorePlanAccess()
{
    QFETCH(bool, read);
    QFETCH(float, level);
    QFETCH(int, need);
    QFETCH(float, lock);
    auto c = LoadGaugeCatalogue();
    c->SetValue(140, 4.0f, 45);
    c->SetValue(DeviceLockCode, lock, KeepUnitCode);
    if (read)
        c->SetValue(AccessWordCode, level, KeepUnitCode);
    const Snapshot file = TakeSnapshot(*c, Gauge(), std::nullopt, QString());
    c->SetValue(140, 5.0f, 45);
    const RestorePlan plan = PlanRestore(*c, file);
    QCOMPARE(plan.Rows.size(), 1);
    QCOMPARE(int(plan.Access), need);
    QCOMPARE(plan.AccessText.isEmpty(), need == int(AccessNeed::Granted));
    QCOMPARE(plan.DeviceLocked, lock != 0.0f);
    QCOMPARE(plan.LockText.isEmpty(), lock == 0.0f);
}

QTEST_GUILESS_MAIN(TestSnapshot)
#include "test_snapshot.moc"

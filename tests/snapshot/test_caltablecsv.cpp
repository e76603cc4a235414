#include "snapshot/CalTableCsv.h"
#include "snapshot/Snapshot.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCalTableCsv : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsExact();
    void acceptedForms_data();
    void acceptedForms();
    void badFileNamesTheLine_data();
    void badFileNamesTheLine();
};

void TestCalTableCsv::roundTripIsExact()
{
    QVector<TCalPoint> points;
    for (int i = 0; i < MaxCalPoints; ++i)
        points.append({float(i) * 0.1f + 0.0001f, -1000 + i * 37});
    points[50].Level = 123456.789f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    QString error;
    QVERIFY2(SaveCalTableCsv(path, points, &error), qPrintable(error));
    const std::optional<QVector<TCalPoint>> back = LoadCalTableCsv(path, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        QVERIFY2(SameBits(back->at(i).Level, points[i].Level), qPrintable(QString::number(i)));
        QCOMPARE(back->at(i).Code, points[i].Code);
    }
    const QList<QByteArray> lines = CalTableToCsv(points).split('\n');
    QCOMPARE(lines.at(0), QByteArray("level,code"));
    QCOMPARE(lines.at(1), QByteArray("0.0001,-1000"));
    QCOMPARE(lines.at(2), QByteArray("0.1001,-963"));
    QCOMPARE(CalTableToCsv({{2.0f, 5}, {3.0f, 6}}), QByteArray("level,code\n2.0,5\n3.0,6\n"));
}

void TestCalTableCsv::acceptedForms_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("plain") << QByteArray("level,code\n0.5,100\n1.5,200\n");
    QTest::newRow("Windows lines, BOM, no final newline") << QByteArray("\xEF\xBB\xBFlevel,code\r\n0.5,100\r\n1.5,200");
    QTest::newRow("semicolons and blanks") << QByteArray("Level;Code\n 0.5 ; 100\n1.5;200\n\n\n");
}

void TestCalTableCsv::acceptedForms()
{
    QFETCH(QByteArray, csv);
    QString error;
    const auto points = CalTableFromCsv(csv, &error);
    QVERIFY2(points, qPrintable(error));
    QCOMPARE(points->size(), 2);
    QCOMPARE(points->at(0).Level, 0.5f);
    QCOMPARE(points->at(1).Code, 200);
}

void TestCalTableCsv::badFileNamesTheLine_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("expected");
    QByteArray many = "level,code\n";
    for (int i = 0; i < 52; ++i)
        many += QByteArray::number(i) + ".0," + QByteArray::number(i) + '\n';
    QTest::newRow("empty") << QByteArray("\n\n") << "Файл пуст.";
    QTest::newRow("no header") << QByteArray("0.5,100\n1.5,200\n") << "Строка 1: ожидается заголовок «level,code».";
    QTest::newRow("one point") << QByteArray("level,code\n0.5,100\n") << "Точек в таблице: 1; нужно от 2 до 51.";
    QTest::newRow("52 points") << many << "Строка 53: в таблице может быть не больше 51 точки.";
    QTest::newRow("decimal comma") << QByteArray("level,code\n0.5,100\n1,5,200\n")
                                   << "Строка 3: ожидаются два поля: уровень и код.";
    QTest::newRow("decimal comma with semicolons")
        << QByteArray("level;code\n0,5;100\n") << "Строка 2: уровень «0,5» не является числом с десятичной точкой.";
    QTest::newRow("level not a number") << QByteArray("level,code\n0.5,100\nnan,200\n") << "Строка 3: уровень «nan»";
    QTest::newRow("code not integer") << QByteArray("level,code\n0.5,100\n1.5,2e2\n")
                                      << "Строка 3: код «2e2» не является целым числом.";
    QTest::newRow("code beyond 32 bits") << QByteArray("level,code\n0.5,100\n1.5,4294967296\n")
                                         << "Строка 3: код «4294967296»";
    QTest::newRow("empty line inside") << QByteArray("level,code\n0.5,100\n\n1.5,200\n")
                                       << "Строка 3: ожидаются два поля";
    QTest::newRow("level falls") << QByteArray("level,code\n0.5,100\n1.5,200\n1.5,300\n")
                                 << "Строка 4: уровень не больше предыдущего.";
    QTest::newRow("level with a sign only") << QByteArray("level,code\n+,100\n") << "Строка 2: уровень «+»";
    QTest::newRow("code falls") << QByteArray("level,code\n0.5,100\n1.5,200\n2.5,199\n")
                                << "Строка 4: код не больше предыдущего.";
}

void TestCalTableCsv::badFileNamesTheLine()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, expected);
    QString error;
    QVERIFY(!CalTableFromCsv(csv, &error));
    QVERIFY2(error.startsWith(expected), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestCalTableCsv)
#include "test_caltablecsv.moc"

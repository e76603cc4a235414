#include "catalogue/clProperties.h"
#include "platform/InterfaceLanguage.h"
#include "snapshot/ReportHtml.h"
#include "snapshot/gui/ReportPdf.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <memory>

namespace {
// As found: "Верхний предел диапазона" 7.5; as left: 12.25. The tag and one log line carry markup characters.
ReportInput SampleReport()
{
    clProperties c(QCoreApplication::applicationDirPath() + QStringLiteral("/data/10-3.ini"));
    if (c.Count() == 0)
        qFatal("10-3.ini did not load");
    SnapshotIdentity id = IdentityFromCommand0(QByteArray::fromHex("fee60a05050103080000"
                                                                   "0aff"));
    id.Tag = QStringLiteral("LT<101>");
    c.SetValue(140, 7.5f, 45);
    c.SetValue(141, 0.5f, 45);
    ReportInput in;
    in.AsFound = TakeSnapshot(c, id, QVector<TCalPoint> {{0.25f, 100}, {1.5f, 900}, {3.0f, 2000}}, QString());
    c.SetValue(140, 12.25f, 45);
    c.SetValue(0, 2.0f, 45);   // the level moved: not a change of configuration
    in.AsLeft = TakeSnapshot(c, id, in.AsFound.CalTable, QStringLiteral("Замена зонда"));
    in.EventLog = QStringList {QStringLiteral("24.12.2026 10:00:00 - Устройство найдено."),
        QStringLiteral("24.12.2026 10:01:00 - Параметр <b> & записан")};
    in.Operator = QStringLiteral("Петров П. П.");
    in.Date = QDateTime(QDate(2026, 12, 24), QTime(11, 30));
    return in;
}

QString LineWith(const QString& text, const QString& part)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(part))
            return line.simplified();
    return QString();
}
}   // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void htmlContent();
    void asFoundOnly();
    void tablesAndIdentities_data();
    void tablesAndIdentities();
    void deviceWithoutTable();
    void pdfText();
    void englishReport();
    void pathsLeaveTheLog_data();
    void pathsLeaveTheLog();
    void logIsTheAppendix();
    void namesBreakBetweenWords();
};

void TestReport::htmlContent()
{
    const QString html = BuildReportHtml(SampleReport());
    QTextDocument doc;
    doc.setHtml(html);
    const QString text = doc.toPlainText();
    QVERIFY(text.contains(QStringLiteral("Тэг")));
    // The manufacturer's whole code (0xE6), not the six bits the long address keeps of it.
    QVERIFY2(html.contains(QStringLiteral("<td>Код производителя</td><td>230</td>")), qPrintable(html.left(1200)));
    QVERIFY(text.contains(QStringLiteral("LT<101>")));   // escaped in the page, plain in the text
    QVERIFY(text.contains(QStringLiteral("Параметр <b> & записан")));
    QVERIFY(text.contains(QStringLiteral("Изменено параметров: 1.")));
    QVERIFY(text.contains(QStringLiteral("Исполнитель: Петров П. П.")));
    QVERIFY(text.contains(QStringLiteral("Подпись: ____")));
    QVERIFY(text.contains(QStringLiteral("Замена зонда")));
    QCOMPARE(html.count(QStringLiteral("изменено</td>")), 1);
    QVERIFY(html.contains(QStringLiteral("<td>0x8c</td><td>Верхний предел диапазона</td><td>м</td><td>7.5000</td>"
                                         "<td>12.2500</td><td>изменено</td>")));
    // The curve: codes 100..2000 across 400 units from x=40, levels 0.25..3 over 220 units up from y=260.
    const QRegularExpressionMatch curve
        = QRegularExpression(QStringLiteral("<polyline points=\"([^\"]*)\" fill=\"none\" stroke=\"#1f4e9c\""))
              .match(html);
    QVERIFY(curve.hasMatch());
    QCOMPARE(curve.captured(1), QStringLiteral("40.0,260.0 208.4,160.0 440.0,40.0"));
}

void TestReport::asFoundOnly()
{
    ReportInput in = SampleReport();
    in.AsLeft.reset();
    in.AsFound.CalTable.reset();
    const QString html = BuildReportHtml(in);
    QVERIFY(!html.contains(QStringLiteral("После работ")));
    QVERIFY(!html.contains(QStringLiteral("<svg")));
    QVERIFY(html.contains(QStringLiteral("Таблица не считывалась.")));
}

void TestReport::tablesAndIdentities_data()
{
    QTest::addColumn<bool>("otherDevice");
    QTest::addColumn<bool>("otherTable");
    QTest::newRow("one device, same table") << false << false;
    QTest::newRow("one device, new table") << false << true;
    QTest::newRow("two devices") << true << true;
}

// Both identities and both tables, the changed points marked; state changes are not counted.
void TestReport::tablesAndIdentities()
{
    QFETCH(bool, otherDevice);
    QFETCH(bool, otherTable);
    ReportInput in = SampleReport();
    for (SnapshotEntry& e : in.AsLeft->Entries)
        if (e.Code == 245 || e.Code == 246)
            e.Value += 1.0f;   // access word and refused-password counter: state, not configuration
    if (otherDevice) {
        in.AsLeft->Identity.LongAddress = QStringLiteral("260a0b0c0d");
        in.AsLeft->Identity.SerialNumber = QStringLiteral("0b0c0d");
    }
    if (otherTable)
        (*in.AsLeft->CalTable)[1] = TCalPoint {1.75f, 950};
    QCOMPARE(ReportDeviceMismatch(in).isEmpty(), !otherDevice);
    const QString html = BuildReportHtml(in);
    QVERIFY(html.contains(QStringLiteral("Изменено параметров: 1.")));
    QCOMPARE(html.contains(QStringLiteral("0b0c0d")), otherDevice);   // the as-left identity beside the as-found one
    QVERIFY(html.contains(in.AsFound.Identity.SerialNumber));
    QCOMPARE(html.contains(QStringLiteral("Снимки сняты с разных приборов")), otherDevice);
    QCOMPARE(html.contains(QStringLiteral("Изменено точек таблицы: 1.")), otherTable);
    QCOMPARE(html.contains(QStringLiteral("Таблица не изменилась.")), !otherTable);
    // Each table with its own curve when they differ.
    QCOMPARE(html.count(QStringLiteral("<svg")), otherTable ? 2 : 1);
    QCOMPARE(html.count(QStringLiteral("<td>2</td><td>1.5000</td><td>900</td>")), 1);
    QCOMPARE(html.contains(QStringLiteral("<td>2</td><td>1.7500</td><td>950</td>")), otherTable);
}

void TestReport::deviceWithoutTable()
{
    clProperties c(QCoreApplication::applicationDirPath() + QStringLiteral("/data/11-1.ini"));
    QVERIFY(c.Count() > 0);
    ReportInput in;
    in.AsFound = TakeSnapshot(c, IdentityFromCommand0(QByteArray::fromHex("fee60b05050103080000""0aff")),
        std::nullopt, QString());
    in.AsLeft = in.AsFound;
    const QString html = BuildReportHtml(in);
    QVERIFY(html.contains(QStringLiteral("Калибровочной таблицы у прибора этого типа нет.")));
    QVERIFY(!html.contains(QStringLiteral("не считывалась")));
}

void TestReport::pdfText()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QFAIL("pdftotext is missing: run scripts/install-deps.sh");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(BuildReportHtml(SampleReport()), pdf, &error), qPrintable(error));

    QProcess p;
    p.start(pdftotext,
        {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("LT<101>")), qPrintable(text));
    const QString row = LineWith(text, QStringLiteral("0x8c "));   // the name may wrap; the code cell starts the row
    QVERIFY2(row.contains(QStringLiteral("7.5000 12.2500 изменено")), qPrintable(row));
    QVERIFY2(LineWith(text, QStringLiteral("0x8d ")).endsWith(QStringLiteral("0.5000 0.5000")), qPrintable(text));

    QProcess images;   // the curve reached the page as a picture
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(images.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size(), 3);

    QVERIFY(!WriteReportPdf(QStringLiteral("<p>x</p>"), dir.filePath(QStringLiteral("absent/r.pdf")), &error));
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось")), qPrintable(error));
}

// In English the report's own words change, and the catalogue's names, list items and units come in
// English from the catalogue's English file and the unit table; the values and the markup do not.
void TestReport::englishReport()
{
    ReportInput in = SampleReport();
    for (Snapshot* s : {&in.AsFound, &*in.AsLeft})
        for (SnapshotEntry& e : s->Entries)
            if (e.Code == 143) {   // stored as the catalogue writes it, shown in English
                e.Valid = true;
                e.Value = 1.0f;
                e.ValueText = QStringLiteral("Многоточечный");
            }
    in.AsFound.Identity.Date = in.AsLeft->Identity.Date = QStringLiteral("24.12.2026");
    const QLocale before;
    QVERIFY(ApplyInterfaceLanguage(QStringLiteral("en")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString html = BuildReportHtml(in);
    QLocale::setDefault(before);
    ApplyInterfaceLanguage(QStringLiteral("ru"));
    // Dates in the locale's order, never with a two-digit year.
    QVERIFY2(html.contains(QStringLiteral("<td>12/24/2026</td><td>12/24/2026</td>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("12/24/2026 11:30")));
    QVERIFY(html.contains(
        QStringLiteral("<td>0x8f</td><td>Loop current mode</td><td></td><td>Multidrop</td><td>Multidrop</td>")));
    // What the user typed (the operator, the note) and the log lines given are the only Russian left.
    QString program = html;
    for (const QString& typed : {in.Operator, in.AsLeft->Note, in.EventLog[0], in.EventLog[1]})
        program.remove(typed.toHtmlEscaped());
    const QRegularExpressionMatch russian
        = QRegularExpression(QStringLiteral("[^<>]*\\p{Cyrillic}[^<>]*")).match(program);
    QVERIFY2(!russian.hasMatch(), qPrintable(russian.captured()));
    for (const char* part : {"<html lang=\"en\">", "<h1>Device configuration report</h1>", "<th>As found</th>",
             "<td>Tag</td><td>LT&lt;101&gt;</td>", "<p>Parameters changed: 1.</p>",
             "<td>0x8c</td><td>Upper range value</td><td>m</td><td>7.5000</td><td>12.2500</td><td>changed</td>",
             "</a>Performed by: Петров П. П.<br/>", "font-size=\"11\">Level, m</text>"})
        QVERIFY2(html.contains(QString::fromUtf8(part)), part);
    QVERIFY(!html.contains(QStringLiteral("Отчет")));
}

void TestReport::pathsLeaveTheLog_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("home") << "10:00 - Конфигурация сохранена в файл /home/ivanov/отчеты/LT-101.json."
                          << "10:00 - Конфигурация сохранена в файл LT-101.json.";
    QTest::newRow("tilde") << "Отчет сохранен в файл ~/отчеты/report.pdf"
                           << "Отчет сохранен в файл report.pdf";
    QTest::newRow("port and reason") << "Порт /dev/ttyUSB0 не открыт: доступ запрещен"
                                     << "Порт ttyUSB0 не открыт: доступ запрещен";
    // Cut at the blank: the folders before it are gone, the file's own name keeps its blank.
    QTest::newRow("blank") << "Файл «/tmp/a b/c.csv» не записан"
                           << "Файл «a b/c.csv» не записан";
    QTest::newRow("no path") << "Ток 4/20 мА, 12.5 м"
                             << "Ток 4/20 мА, 12.5 м";
}

// A report goes to a customer: the engineer's folders stay on the engineer's machine.
void TestReport::pathsLeaveTheLog()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QCOMPARE(WithoutLocalPaths(line), shown);
    ReportInput in = SampleReport();
    in.EventLog = QStringList {line};
    const QString html = BuildReportHtml(in);
    QVERIFY(html.contains(shown.toHtmlEscaped()));
}

// The signature follows the tables it signs on their page; the log is an appendix on pages of its own.
void TestReport::logIsTheAppendix()
{
    ReportInput in = SampleReport();
    for (int i = 0; i < 300; ++i)
        in.EventLog.append(
            QStringLiteral("24.12.2026 10:%1:00 - Параметры успешно считаны.").arg(i % 60, 2, 10, QLatin1Char('0')));
    QTextDocument doc;
    LayOutReport(BuildReportHtml(in), doc);
    const qreal pageHeight = doc.pageSize().height();
    auto pageOf = [&](const QString& text) {
        const QTextCursor at = doc.find(text);
        if (at.isNull())
            return -1;
        return int(doc.documentLayout()->blockBoundingRect(at.block()).top() / pageHeight);
    };
    const int signature = pageOf(QStringLiteral("Подпись:"));
    const int appendix = pageOf(QStringLiteral("Приложение. Журнал событий"));
    QVERIFY(signature >= 0 && appendix >= 0);
    QCOMPARE(pageOf(QStringLiteral("Исполнитель: Петров П. П.")), signature);
    QCOMPARE(pageOf(QStringLiteral("Замена зонда")), signature);   // the note just before it
    QCOMPARE(pageOf(QStringLiteral("Таблица не изменилась.")), signature);   // and the table it signs
    QVERIFY2(appendix > signature, qPrintable(QStringLiteral("%1 %2").arg(signature).arg(appendix)));
}

// A long name widens its column; no line of the laid-out page starts inside a word.
void TestReport::namesBreakBetweenWords()
{
    ReportInput in = SampleReport();
    for (SnapshotEntry& e : in.AsFound.Entries)
        e.Name = QStringLiteral("Коэффициентмасштабированиясигнала после фильтрации и усреднения по времени");
    for (SnapshotEntry& e : in.AsLeft->Entries)
        e.Name = QStringLiteral("Коэффициентмасштабированиясигнала после фильтрации и усреднения по времени");
    QTextDocument doc;
    LayOutReport(BuildReportHtml(in), doc);
    QVERIFY(doc.pageCount() > 0);   // laid out whole
    int wrapped = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            ++wrapped;
            QVERIFY2(start > 0 && (text.at(start - 1).isSpace() || text.at(start - 1) == QChar::LineSeparator),
                qPrintable(QStringLiteral("«%1» broken at %2").arg(text).arg(start)));
        }
    }
    QVERIFY(wrapped > 0);   // the names did wrap, between their words
}

QTEST_MAIN(TestReport)
#include "test_report.moc"

// F4 on the main window: the rows edited on the parameter page written to the simulated gauge.
#include "GuiParamRows.h"
#include "Harness.h"

#include "catalogue/gui/ParamPage.h"
#include "catalogue/gui/TFParam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace harness;

namespace {

const QString Lead = QStringLiteral("FF FF FF FF FF 82 A6 0A 0A 10 00 ");
const QString DampingTwoAndAHalf = Lead + QStringLiteral("4F 08 06 00 33 40 20 00 00 F0 D6");
const QString LockOn = Lead + QStringLiteral("47 01 01 73");
const QString LockOff = Lead + QStringLiteral("47 01 00 72");

// The catalogue of the fixture folder: 0 (group 0), 6, 144, 140 (group 1), 11 (group 2).
class Session {
public:
    explicit Session(hartsim::Options options = {})
    {
        sim = StartSim(options);
        if (!sim)
            return;
        UseLine(w, *sim);
        w.show();
        // Keys sent later need the window active; the found check below fails if the rest did not work.
        (void)QTest::qWaitForWindowActive(&w);
        w.DeviceFoundExecute();
        found = LogTexts(w).endsWith(QStringLiteral("Параметры успешно считаны."));
        w.PageControl1->setCurrentIndex(1);
        logBefore = Log(w).size();
    }

    ParamRow RowOf(const QString& code) const { return ParamRowOf(*w.ParamPageWidget(), code); }

    // Enter on the row opens the value dialog; `fill` works it like a user.
    void Edit(const QString& code, std::function<void(TFParam*)> fill)
    {
        ParamPage* page = w.ParamPageWidget();
        page->LVparam()->setFocus();
        page->LVparam()->setCurrentItem(page->RowItem(ParamRowIndex(*page, code)));
        OnNextDialog<TFParam>(std::move(fill));
        QTest::keyClick(page->LVparam(), Qt::Key_Return);
    }
    void Type(const QString& code, const QString& text)
    {
        Edit(code, [text](TFParam* d) {
            d->EValue()->selectAll();
            QTest::keyClicks(d->EValue(), text);
            QTest::keyClick(d->EValue(), Qt::Key_Return);
        });
    }
    void Choose(const QString& code, const QString& item)
    {
        Edit(code, [item](TFParam* d) {
            d->CBParam()->setCurrentIndex(d->CBParam()->findText(item));
            QTest::keyClick(d->CBParam(), Qt::Key_Return);
        });
    }

    // Write access granted, the damping typed as 2,5 and the lock chosen: two group-1 rows to send.
    void EditDampingAndLockWithAccess()
    {
        QCOMPARE(GrantWriteAccess(w, *sim), 0);
        Type(QStringLiteral("0x06"), QStringLiteral("2,5"));
        Choose(QStringLiteral("0x90"), QStringLiteral("Заблокировано"));
    }

    // F4, with the trace cut to what it sends.
    QStringList Write()
    {
        sim->ClearTrace();
        // The value dialog has just closed: the key must reach the window, not the dialog.
        const bool active = QTest::qWaitFor([this] {
            w.activateWindow();
            return QApplication::activeWindow() == &w;
        });
        if (!active)
            return {QStringLiteral("window not active")};
        QTest::keyClick(&w, Qt::Key_F4);
        return Requests(*sim);
    }
    QList<LogLine> NewLog() const { return Log(w).mid(logBefore); }

    std::unique_ptr<hartsim::Simulator> sim;
    TFHART w;
    bool found = false;
    int logBefore = 0;
};

// The log of a write the device did not take whole: the reason in red, then the verdict in olive.
// The device's refusal, what it means when the code says more (in black), then the write's end.
void CompareFailedWriteLog(const QList<LogLine>& log, const QString& reason, const QString& meaning = {})
{
    const int end = meaning.isEmpty() ? 1 : 2;
    QCOMPARE(log.size(), end + 1);
    QCOMPARE(log[0].text, reason);
    QCOMPARE(log[0].colour, Red);
    if (!meaning.isEmpty()) {
        QCOMPARE(log[1].text, meaning);
        QCOMPARE(log[1].colour, QColor(Qt::black));
    }
    QCOMPARE(log[end].text, QStringLiteral("Возникла ошибка при записи параметров."));
    QCOMPARE(log[end].colour, Olive);
}

const QString WriteForbidden
    = QStringLiteral("Запись запрещена: уровень доступа недостаточен — нажмите F8 и разрешите изменение.");

}   // namespace

class TestParameters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        SetCatalogueFolderOverride(QStringLiteral(HART_TEST_SOURCE_DIR "/writable"));
    }
    void init() { QuickTimings(); }

    void writesCheckedGroupOneRows()
    {
        Session s;
        QVERIFY(s.found);
        s.EditDampingAndLockWithAccess();
        s.Type(QStringLiteral("0x0b"), QStringLiteral("7"));   // group 2: never written from here
        for (const char* code : {"0x06", "0x90", "0x0b"})
            QVERIFY2(s.RowOf(QLatin1String(code)).Checked, code);
        QCOMPARE(s.RowOf(QStringLiteral("0x06")).ValueText, QStringLiteral("2,5"));

        QCOMPARE(s.Write(), (QStringList {DampingTwoAndAHalf, LockOn}));

        for (const char* code : {"0x06", "0x90", "0x0b"})
            QVERIFY2(!s.RowOf(QLatin1String(code)).Checked, code);
        // The page shows what the device answered, and the polling address as it was read.
        QCOMPARE(s.RowOf(QStringLiteral("0x06")).ValueText, QStringLiteral("2,5000"));
        QCOMPARE(s.RowOf(QStringLiteral("0x90")).ValueText, QStringLiteral("Заблокировано"));
        QCOMPARE(s.RowOf(QStringLiteral("0x0b")).ValueText, QStringLiteral("0"));
        const QList<LogLine> log = s.NewLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].text, QStringLiteral("Параметры успешно записаны."));
        QCOMPARE(log[0].colour, Green);
    }

    void refusedWriteKeepsTheRowChecked_data()
    {
        QTest::addColumn<bool>("access");
        QTest::addColumn<int>("shortReply");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("shown");
        // The cell keeps what the user entered: nothing is stored from a refusal.
        QTest::newRow("write protected")
            << false << hartsim::kOff << "0x06" << DampingTwoAndAHalf
            << QStringLiteral("Параметр 0x06 не записан; команда: 79; код ошибки: 7 [Включена защита от записи]")
            << WriteForbidden << QStringLiteral("2,5");
        QTest::newRow("echo without its byte")
            << true << 71 << "0x90" << LockOn
            << QStringLiteral("Параметр 0x90 не записан; команда: 71; ответ устройства короче ожидаемого.")
            << QString() << QStringLiteral("Заблокировано");
    }
    void refusedWriteKeepsTheRowChecked()
    {
        QFETCH(bool, access);
        QFETCH(int, shortReply);
        QFETCH(QString, code);
        QFETCH(QString, sent);
        QFETCH(QString, line);
        QFETCH(QString, meaning);
        QFETCH(QString, shown);
        Session s;
        QVERIFY(s.found);
        if (access)
            QCOMPARE(GrantWriteAccess(s.w, *s.sim), 0);
        hartsim::Faults faults;
        faults.shortReply = shortReply;
        s.sim->SetFaults(faults);
        if (code == QLatin1String("0x90"))
            s.Choose(code, QStringLiteral("Заблокировано"));
        else
            s.Type(code, QStringLiteral("2,5"));

        QCOMPARE(s.Write(), QStringList {sent});

        QVERIFY(s.RowOf(code).Checked);
        QCOMPARE(s.RowOf(code).ValueText, shown);
        CompareFailedWriteLog(s.NewLog(), line, meaning);
    }

    // A refused value is not shown as the device's: the cell shows what the device holds, with the
    // typed text marked as not written, and that text is what the next F4 sends.
    void refusedValueShowsTheDevicesValue()
    {
        Session s;
        QVERIFY(s.found);
        const QString code = QStringLiteral("0x06");
        const QString device = s.RowOf(code).ValueText;
        s.Type(code, QStringLiteral("2,5"));   // metrological changes are forbidden yet

        QCOMPARE(s.Write().size(), 1);
        ParamPage* page = s.w.ParamPageWidget();
        const QTreeWidgetItem* item = page->RowItem(ParamRowIndex(*page, code));
        QCOMPARE(item->text(ParamPage::ColValue), device + QStringLiteral(" (не записано: 2,5)"));
        QCOMPARE(item->foreground(ParamPage::ColValue).color(), QColor(255, 0, 0));
        QVERIFY(s.RowOf(code).Checked);
        QCOMPARE(s.RowOf(code).ValueText, QStringLiteral("2,5"));

        // Another read leaves the mark on the device's value; the value dialog offers the typed text.
        s.logBefore = Log(s.w).size();
        s.w.DownloadExecute();
        QCOMPARE(LogTexts(s.w).mid(s.logBefore), QStringList {QStringLiteral("Параметры успешно считаны.")});
        QCOMPARE(item->text(ParamPage::ColValue), device + QStringLiteral(" (не записано: 2,5)"));
        QString offered;
        s.Edit(code, [&offered](TFParam* d) {
            offered = d->EValue()->text();
            d->reject();
        });
        QCOMPARE(offered, QStringLiteral("2,5"));

        QCOMPARE(GrantWriteAccess(s.w, *s.sim), 0);
        QCOMPARE(s.Write().size(), 1);
        QVERIFY(!s.RowOf(code).Checked);
        QCOMPARE(item->text(ParamPage::ColValue), QStringLiteral("2,5000"));
        QVERIFY(!item->data(ParamPage::ColValue, Qt::ForegroundRole).isValid());
    }

    // A refusal before a row that goes through still fails the write; the refused row keeps the
    // typed value, and the next F4 sends that value, not the device's old one.
    void refusedRowThenGoodLastRow()
    {
        Session s;
        QVERIFY(s.found);
        s.Type(QStringLiteral("0x06"), QStringLiteral("2,5"));   // metrological changes are forbidden yet
        s.Choose(QStringLiteral("0x90"), QStringLiteral("Не заблокировано"));   // a locked device refuses 79

        QCOMPARE(s.Write(), (QStringList {DampingTwoAndAHalf, LockOff}));

        CompareFailedWriteLog(s.NewLog(),
            QStringLiteral("Параметр 0x06 не записан; команда: 79; код ошибки: 7 [Включена защита от записи]"),
            WriteForbidden);
        QVERIFY(s.RowOf(QStringLiteral("0x06")).Checked);
        QCOMPARE(s.RowOf(QStringLiteral("0x06")).ValueText, QStringLiteral("2,5"));
        QVERIFY(!s.RowOf(QStringLiteral("0x90")).Checked);
        QCOMPARE(s.RowOf(QStringLiteral("0x90")).ValueText, QStringLiteral("Не заблокировано"));

        QCOMPARE(GrantWriteAccess(s.w, *s.sim), 0);
        s.logBefore = Log(s.w).size();
        QCOMPARE(s.Write(), QStringList {DampingTwoAndAHalf});
        QCOMPARE(LogTexts(s.w).mid(s.logBefore), QStringList {QStringLiteral("Параметры успешно записаны.")});
        QVERIFY(!s.RowOf(QStringLiteral("0x06")).Checked);
        QCOMPARE(s.RowOf(QStringLiteral("0x06")).ValueText, QStringLiteral("2,5000"));
    }

    void unansweredRowStopsTheWrite()
    {
        Session s;
        QVERIFY(s.found);
        s.EditDampingAndLockWithAccess();
        s.Type(QStringLiteral("0x8c"), QStringLiteral("4"));
        QuickTimings(300);   // silence is what costs; a reply on a loaded machine still fits
        hartsim::Faults faults;
        faults.silentCommand = 71;
        s.sim->SetFaults(faults);

        QCOMPARE(s.Write(), (QStringList {DampingTwoAndAHalf, LockOn, LockOn, LockOn, LockOn}));

        QVERIFY(!s.RowOf(QStringLiteral("0x06")).Checked);
        QVERIFY(s.RowOf(QStringLiteral("0x90")).Checked);
        QVERIFY(s.RowOf(QStringLiteral("0x8c")).Checked);
        // The rows left to write keep what was entered into them.
        QCOMPARE(s.RowOf(QStringLiteral("0x90")).ValueText, QStringLiteral("Заблокировано"));
        QCOMPARE(s.RowOf(QStringLiteral("0x8c")).ValueText, QStringLiteral("4"));
        CompareFailedWriteLog(s.NewLog(), QStringLiteral("Устройство не отвечает."));
    }

    // The shipped catalogues put the lock among the rows the page writes.
    void lockFromTheShippedCatalogues_data()
    {
        QTest::addColumn<bool>("gas");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("level gauge") << false << "10-3.ini";
        QTest::newRow("gas detector") << true << "11-1.ini";
        QTest::newRow("general catalogue") << false << "param.ini";
    }
    void lockFromTheShippedCatalogues()
    {
        QFETCH(bool, gas);
        QFETCH(QString, catalogue);
        SetCatalogueFolderOverride(QStringLiteral(HART_TEST_SOURCE_DIR "/../../data"));
        hartsim::Options options;
        if (gas)
            options.devices.front().kind = hartsim::DeviceKind::GasDetector;
        Session s(options);
        SetCatalogueFolderOverride(QStringLiteral(HART_TEST_SOURCE_DIR "/writable"));
        QVERIFY(s.found);
        if (catalogue == QLatin1String("param.ini"))
            s.w.LoadCatalogue(QStringLiteral(HART_TEST_SOURCE_DIR "/../../data/param.ini"));
        QVERIFY2(s.w.Catalogue().LoadedPath().endsWith(QStringLiteral("/data/") + catalogue),
            qPrintable(s.w.Catalogue().LoadedPath()));
        QCOMPARE(s.RowOf(QStringLiteral("0x90")).Group, 1);
        s.Choose(QStringLiteral("0x90"), QStringLiteral("Заблокировано"));

        const QStringList sent = s.Write();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].mid(33, 8), QStringLiteral("47 01 01"));   // command 71, one byte: locked
        QCOMPARE(s.NewLog().value(0).text, QStringLiteral("Параметры успешно записаны."));
        QVERIFY(!s.RowOf(QStringLiteral("0x90")).Checked);
        QCOMPARE(s.RowOf(QStringLiteral("0x90")).ValueText, QStringLiteral("Заблокировано"));
    }

    // A list row confirmed with no item chosen has no number to send.
    void listRowWithoutChoiceEndsTheWrite()
    {
        Session s;
        QVERIFY(s.found);
        s.Edit(QStringLiteral("0x90"), [](TFParam* d) {
            d->CBParam()->setCurrentIndex(-1);
            QTest::keyClick(d->CBParam(), Qt::Key_Return);
        });
        QVERIFY(s.RowOf(QStringLiteral("0x90")).Checked);

        QCOMPARE(s.Write(), QStringList());

        const QList<LogLine> log = s.NewLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].text.startsWith(QStringLiteral("Возникло исключение. ")), qPrintable(log[0].text));
        QCOMPARE(log[0].colour, Red);
        QVERIFY(s.RowOf(QStringLiteral("0x90")).Checked);
    }
};

QTEST_MAIN(TestParameters)
#include "test_parameters.moc"

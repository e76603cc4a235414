// The snapshot verbs of the main window against the simulated gauge: save, compare, restore, report,
// and the table files of the table page, driven through their real dialogs.
#include "../dialogs/ModalWatcher.h"
#include "../integration/Harness.h"
#include "GuiParamRows.h"
#include "GuiRussianTexts.h"
#include "TestSetup.h"
#include "caltable/gui/CalTablePage.h"
#include "catalogue/gui/ParamPage.h"
#include "platform/InterfaceLanguage.h"
#include "trend/gui/TrendChart.h"
#include "trend/gui/TrendPanel.h"
#include "trend/gui/TrendWindow.h"
#include "snapshot/SessionSnapshot.h"
#include "snapshot/SnapshotJson.h"
#include "snapshot/gui/CalTableFiles.h"
#include "snapshot/gui/CompareList.h"
#include "snapshot/gui/FileChooser.h"
#include "snapshot/gui/SnapshotActions.h"

#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace harness;

namespace {

const QString UpperRange = QStringLiteral("0x8c"), Damping = QStringLiteral("0x06");

// Another master's request on the simulator's line; the reply's data bytes, or nothing when refused.
std::optional<QByteArray> Send(TFHART& w, const hartsim::Simulator& sim, uint8_t command, QByteArray data)
{
    TComPort port;
    port.Port = QString::fromStdString(sim.SlavePath());
    ScriptedThread worker(&port, &w);
    std::optional<QByteArray> reply;
    worker.body = [&](ScriptedThread& t) {
        t.BuildLong(command, reinterpret_cast<const uint8_t*>(data.constData()), uint8_t(data.size()));
        if (t.Transact() == 0)
            reply = QByteArray(reinterpret_cast<const char*>(t.ReplySnapshot().Data()), t.ReplySnapshot().DataLength());
    };
    port.Open();
    worker.SetOperation(opCommand);
    worker.start();
    worker.WaitDispatching();
    port.Close();
    return reply;
}

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

QByteArray Float(float value)
{
    QByteArray bytes(4, 0);
    FloatToBigEndian(value, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

class Bench {
public:
    explicit Bench(hartsim::DeviceKind kind = hartsim::DeviceKind::LevelGauge)
    {
        snapshotgui::SetChooseFileOverride([this](QWidget*, const QString&, const QString&, const QString&,
                                               snapshotgui::FileUse) { return nextFile; });
        hartsim::Options options;
        options.devices.front().kind = kind;
        sim = StartSim(options);
        if (!sim)
            return;
        UseLine(w, *sim);
        w.show();
        w.DeviceFoundExecute();
        found = LogTexts(w).endsWith(QCoreApplication::translate("OpParameters", "Параметры успешно считаны."));
        w.PageControl1->setCurrentIndex(1);
        actions = w.findChild<SnapshotActions*>();
    }
    ~Bench() { snapshotgui::SetChooseFileOverride({}); }

    // Every modal box the action opens is answered here: the note is typed, Yes or No as `yes` says,
    // a box without them is closed with its default button; the progress dialog runs by itself.
    template <class Fn> void Run(Fn action)
    {
        ModalWatcher watcher([this](QWidget* modal) {
            if (onModal)
                onModal(modal);
            if (qobject_cast<TFWait*>(modal))
                return;
            if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                input->setTextValue(note);
                input->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes.append(box->text());
                QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == pressNamed)
                        button = b;
                if (!noTo.isEmpty() && box->text().startsWith(noTo))
                    button = box->button(QMessageBox::No);
                if (!button)
                    button = box->defaultButton() ? box->defaultButton() : box->buttons().first();
                button->click();
            } else {
                modal->close();
            }
        });
        action();
    }

    void SetAccess(uint8_t level) { QVERIFY(Send(w, *sim, 182, Bytes({level, level + 14, 250}) + Float(1234.0f))); }
    // A parameter changed by another master; the window reads it back afterwards.
    void Change(uint8_t code, float value)
    {
        const int unit = w.Catalogue().FindUnitCode(code);
        QVERIFY(Send(w, *sim, 79, Bytes({code, 0, unit}) + Float(value) + Bytes({0xF0})));
    }
    float DeviceValue(uint8_t code)
    {
        const auto reply = Send(w, *sim, 33, Bytes({code, 250, 250, 250}));
        return reply && reply->size() >= 6
            ? FloatFromBigEndian(reinterpret_cast<const uint8_t*>(reply->constData() + 2))
            : qQNaN();
    }
    void ReadParameters()
    {
        Run([this] { w.DownloadExecute(); });
    }

    ParamRow RowOf(const QString& code) const { return ParamRowOf(*w.ParamPageWidget(), code); }
    QStringList MarkedRows() const
    {
        QStringList codes;
        const ParamPage* page = w.ParamPageWidget();
        for (int row = 0; row < page->RowCount(); ++row)
            if (page->RowItem(row)->background(ParamPage::ColValue).color() == SnapshotActions::DifferenceColour())
                codes.append(page->Row(row).CodeText);
        return codes;
    }
    QStringList CheckedRows() const
    {
        QStringList codes;
        for (int row = 0; row < w.ParamPageWidget()->RowCount(); ++row)
            if (w.ParamPageWidget()->Row(row).Checked)
                codes.append(w.ParamPageWidget()->Row(row).CodeText);
        return codes;
    }
    // Name, device text and file text of each row of the comparison list.
    QStringList ListedRows() const
    {
        QStringList rows;
        const QTreeWidget* list = actions->LastCompareList()->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.append(item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2));
        }
        return rows;
    }

    std::unique_ptr<hartsim::Simulator> sim;
    TFHART w;
    SnapshotActions* actions = nullptr;
    bool found = false;
    QString nextFile;
    QString note = QStringLiteral("Петров, до ремонта");
    bool yes = true;
    QString pressNamed;
    QString noTo;   // the question that starts so is answered No, whatever `yes` says
    QStringList boxes;
    std::function<void(QWidget*)> onModal;   // sees every modal before it is answered
};

}   // namespace

class TestSnapshotWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(); }

    void saveChangeCompareRestore();
    void saveReadsUnreadValuesWhenAllowed_data();
    void saveReadsUnreadValuesWhenAllowed();
    void refusedRestoreRowKeepsCheckAndText();
    void restoreAnsweredNoLeavesNothingToWrite();
    void refusedRestoreFromAnotherTypeLeavesNothingChecked();
    void saveAsksBeforeReplacingAndSaysTheTableIsMissing();
    void restoreWritesTheUnitFirstAndChecksTheDevice();
    void compareAndRestoreTheTable();
    void reportOfTwoDevicesAsks();
    void otherDeviceTypeIsRefusedUnlessInsisted();
    void reportFromFileAndCurrentValues();
    void reportAfterTheWorkIsReadFromTheDevice();
    void tableExportAndImport();
    void englishWindowHoldsNoRussian_data();
    void englishWindowHoldsNoRussian();
};

void TestSnapshotWindow::saveChangeCompareRestore()
{
    Bench b;
    QVERIFY(b.found);
    QVERIFY(b.actions);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("before.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    QVERIFY2(b.boxes.isEmpty(), qPrintable(b.boxes.join('\n')));   // everything was read already
    QString error;
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, &error);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(saved->Note, b.note);
    QCOMPARE(saved->Identity.DeviceType, 10);
    QVERIFY(!saved->Identity.Command0Data.isEmpty());
    const float upper = saved->Find(140)->Value, damping = saved->Find(6)->Value;

    b.SetAccess(231);
    b.Change(140, upper + 1.5f);
    b.Change(6, damping + 2.0f);
    b.SetAccess(230);   // as saved: the access word is a compared value too
    b.ReadParameters();

    b.Run([&] { b.actions->CompareExecute(); });
    QCOMPARE(b.MarkedRows(), (QStringList {UpperRange, Damping}));
    const QStringList listed = b.ListedRows();
    QCOMPARE(listed.size(), 2);
    QVERIFY2(listed[0].startsWith(QStringLiteral("Верхний предел диапазона|")), qPrintable(listed[0]));
    QVERIFY2(listed[1].startsWith(QStringLiteral("Демпфирование|")), qPrintable(listed[1]));
    QCOMPARE(listed[1].section('|', 1), b.RowOf(Damping).ValueText + QLatin1Char('|') + saved->Find(6)->ValueText);

    b.SetAccess(231);
    b.ReadParameters();
    b.boxes.clear();
    b.Run([&] { b.actions->RestoreExecute(); });
    QCOMPARE(b.boxes.size(), 1);   // the confirmation only: access is granted
    QVERIFY2(b.boxes[0].contains(QStringLiteral("Демпфирование")), qPrintable(b.boxes[0]));
    // The verdict comes from the rows read back after the write.
    QCOMPARE(LogTexts(b.w).last(), QStringLiteral("Значения прибора считаны после записи и совпадают с файлом."));
    QCOMPARE(b.CheckedRows(), QStringList());
    QVERIFY(SameBits(b.DeviceValue(140), upper));
    QVERIFY(SameBits(b.DeviceValue(6), damping));

    b.SetAccess(230);
    b.ReadParameters();
    b.Run([&] { b.actions->CompareExecute(); });
    QCOMPARE(b.ListedRows(), QStringList());
    QCOMPARE(b.MarkedRows(), QStringList());
}

void TestSnapshotWindow::saveReadsUnreadValuesWhenAllowed_data()
{
    QTest::addColumn<bool>("allow");
    QTest::newRow("read first") << true;
    QTest::newRow("save as is") << false;
}

void TestSnapshotWindow::saveReadsUnreadValuesWhenAllowed()
{
    QFETCH(bool, allow);
    Bench b;
    QVERIFY(b.found);
    // A fresh catalogue: nothing in it has been read from the device.
    b.w.LoadCatalogue(b.w.Catalogue().LoadedPath());
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("config.json"));
    b.yes = allow;
    b.sim->ClearTrace();
    b.Run([&] { b.actions->SaveExecute(); });
    QCOMPARE(b.boxes.size(), 1);
    QVERIFY2(b.boxes[0].startsWith(QStringLiteral("Не считано параметров прибора:")), qPrintable(b.boxes[0]));
    QCOMPARE(RequestCount(*b.sim, 33) > 0, allow);
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(saved);
    QVERIFY(!saved->Entries.isEmpty());
    // The table is read for the file whatever the answer, and its read gives the point count.
    for (const SnapshotEntry& e : saved->Entries)
        QVERIFY2(e.Valid == (allow || e.Code == PointCountCode), qPrintable(e.Name));
    QVERIFY(saved->CalTable);
}

void TestSnapshotWindow::refusedRestoreRowKeepsCheckAndText()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("before.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(saved);
    b.SetAccess(231);
    b.Change(140, saved->Find(140)->Value + 1.0f);
    b.Change(6, saved->Find(6)->Value + 1.0f);
    b.SetAccess(230);
    b.ReadParameters();
    const QString changedUpper = b.RowOf(UpperRange).ValueText;

    b.boxes.clear();
    b.Run([&] { b.actions->RestoreExecute(); });
    // The access level is said before the confirmation; the device then refuses both rows.
    QCOMPARE(b.boxes.size(), 2);
    QVERIFY2(b.boxes[0].contains(QStringLiteral("уровень доступа")), qPrintable(b.boxes[0]));
    const QStringList log = LogTexts(b.w);
    QCOMPARE(log.last(), QStringLiteral("Возникла ошибка при записи параметров."));
    QVERIFY2(log.filter(QStringLiteral("Параметр 0x8c не записан; команда: 79; код ошибки: 7")).size() == 1,
        qPrintable(log.join('\n')));
    QCOMPARE(b.CheckedRows(), (QStringList {UpperRange, Damping}));
    QCOMPARE(b.RowOf(UpperRange).ValueText, saved->Find(140)->ValueText);
    QCOMPARE(b.RowOf(Damping).ValueText, saved->Find(6)->ValueText);
    QVERIFY(b.RowOf(UpperRange).ValueText != changedUpper);
}

void TestSnapshotWindow::restoreAnsweredNoLeavesNothingToWrite()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("before.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(saved);
    const float damping = saved->Find(6)->Value + 1.0f, upper = saved->Find(140)->Value + 1.0f;
    b.SetAccess(231);   // the writes would go through
    b.Change(140, upper);
    b.Change(6, damping);
    b.ReadParameters();
    const QString deviceDamping = b.RowOf(Damping).ValueText;

    // The user's own edit, made before the restore, is part of what the page is.
    ParamPage* page = b.w.ParamPageWidget();
    const int offsetRow = ParamRowIndex(*page, QStringLiteral("0x0a"));
    QVERIFY(offsetRow >= 0);
    page->RowItem(offsetRow)->setText(ParamPage::ColValue, QStringLiteral("0,25"));
    page->SetRowChecked(offsetRow, true);
    b.w.PageControl1->setCurrentIndex(0);

    b.yes = false;
    b.boxes.clear();
    b.Run([&] { b.actions->RestoreExecute(); });
    QVERIFY2(
        b.boxes.last().startsWith(QStringLiteral("Записать в прибор параметры из файла")), qPrintable(b.boxes.last()));
    QCOMPARE(b.CheckedRows(), QStringList {QStringLiteral("0x0a")});
    QCOMPARE(b.RowOf(QStringLiteral("0x0a")).ValueText, QStringLiteral("0,25"));
    QCOMPARE(b.RowOf(Damping).ValueText, deviceDamping);
    QCOMPARE(b.w.PageControl1->currentIndex(), 0);

    // F4 writes the user's edit and nothing of the file.
    b.yes = true;
    b.w.PageControl1->setCurrentIndex(1);
    b.Run([&] { b.w.UploadExecute(); });
    QCOMPARE(LogTexts(b.w).last(), QStringLiteral("Параметры успешно записаны."));
    QCOMPARE(b.DeviceValue(6), damping);
    QCOMPARE(b.DeviceValue(140), upper);
    QCOMPARE(b.DeviceValue(10), 0.25f);
}

// A file of the other device type, insisted on past its refusal, then not written: none of its
// rows stays checked on the gauge.
void TestSnapshotWindow::refusedRestoreFromAnotherTypeLeavesNothingChecked()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("gas.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    std::optional<Snapshot> other = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(other);
    other->Identity.DeviceType = 11;
    QVERIFY(SaveSnapshot(b.nextFile, *other, nullptr));
    b.SetAccess(231);
    b.Change(140, other->Find(140)->Value + 1.0f);
    b.ReadParameters();
    const QString deviceUpper = b.RowOf(UpperRange).ValueText;

    b.boxes.clear();
    b.noTo = QStringLiteral("Записать в прибор параметры из файла");
    b.Run([&] { b.actions->RestoreExecute(); });
    QVERIFY2(b.boxes.size() >= 2, qPrintable(b.boxes.join('\n')));
    QVERIFY2(
        b.boxes.first().contains(QStringLiteral("Тип прибора: у прибора 10, в файле 11.")), qPrintable(b.boxes[0]));
    QVERIFY2(b.boxes.last().startsWith(b.noTo), qPrintable(b.boxes.last()));
    QCOMPARE(b.CheckedRows(), QStringList());
    QCOMPARE(b.RowOf(UpperRange).ValueText, deviceUpper);
}

void TestSnapshotWindow::saveAsksBeforeReplacingAndSaysTheTableIsMissing()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("config.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    QVERIFY(LoadSnapshot(b.nextFile, nullptr)->CalTable);   // the gauge's table goes in

    b.note = QStringLiteral("второй");
    b.yes = false;
    b.boxes.clear();
    b.Run([&] { b.actions->SaveExecute(); });
    QCOMPARE(b.boxes.size(), 1);
    QVERIFY2(b.boxes[0].contains(QStringLiteral("уже существует")), qPrintable(b.boxes[0]));
    QVERIFY(LoadSnapshot(b.nextFile, nullptr)->Note != b.note);

    // The table is read again and refused: the file is saved without it, and the log says so in red.
    hartsim::Faults faults;
    faults.errorCommand = 183;
    b.sim->SetFaults(faults);
    b.w.Session().CalTable().CalReadCount = 0;
    b.yes = true;
    b.boxes.clear();
    b.Run([&] { b.actions->SaveExecute(); });
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(saved);
    QCOMPARE(saved->Note, b.note);
    QVERIFY(!saved->CalTable);
    const LogLine last = Log(b.w).last();
    QVERIFY2(last.text.contains(QStringLiteral("без калибровочной таблицы")), qPrintable(last.text));
    QCOMPARE(last.colour, Red);
}

// The window's restore of a file taken in metres after the level unit went to feet.
void TestSnapshotWindow::restoreWritesTheUnitFirstAndChecksTheDevice()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("metres.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(saved);
    b.SetAccess(231);
    QVERIFY(Send(b.w, *b.sim, 79, Bytes({7, 0, 250}) + Float(44.0f) + Bytes({0xF0})));   // feet
    b.ReadParameters();
    QVERIFY(!SameBits(b.DeviceValue(140), saved->Find(140)->Value));

    b.boxes.clear();
    b.sim->ClearTrace();
    b.Run([&] { b.actions->RestoreExecute(); });
    QCOMPARE(b.boxes.size(), 1);
    // The question lists the unit before the range it converts.
    QVERIFY2(b.boxes[0].indexOf(QStringLiteral("Единицы уровня")) < b.boxes[0].indexOf(QStringLiteral("Верхний предел")),
        qPrintable(b.boxes[0]));
    QCOMPARE(LogTexts(b.w).last(), QStringLiteral("Значения прибора считаны после записи и совпадают с файлом."));
    QCOMPARE(Log(b.w).last().colour, Green);
    for (uint8_t code : {uint8_t(7), uint8_t(140), uint8_t(141), uint8_t(8), uint8_t(9)})
        QVERIFY2(SameBits(b.DeviceValue(code), saved->Find(code)->Value), qPrintable(QString::number(code)));
    QCOMPARE(b.CheckedRows(), QStringList());   // the rows the device holds as the file, written or not
}

// The table is configuration: another table in the file is listed point by point and written back;
// a changed access word is information beside it.
void TestSnapshotWindow::compareAndRestoreTheTable()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("table.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    std::optional<Snapshot> file = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(file && file->CalTable && file->CalTable->size() > 2);
    (*file->CalTable)[1].Code += 7;
    QVERIFY(SaveSnapshot(b.nextFile, *file, nullptr));
    b.SetAccess(231);
    b.ReadParameters();

    b.Run([&] { b.actions->CompareExecute(); });
    QCOMPARE(b.ListedRows().size(), 1);
    QVERIFY2(b.ListedRows()[0].startsWith(QStringLiteral("Точка таблицы 2|")), qPrintable(b.ListedRows()[0]));
    QVERIFY(b.actions->LastCompareList()->InformationList()->topLevelItemCount() > 0);   // the access word
    QCOMPARE(b.MarkedRows(), QStringList());

    b.boxes.clear();
    b.Run([&] { b.actions->RestoreExecute(); });
    QCOMPARE(b.boxes.size(), 1);
    QVERIFY2(b.boxes[0].contains(QStringLiteral("Калибровочная таблица")), qPrintable(b.boxes[0]));
    QCOMPARE(LogTexts(b.w).last(), QStringLiteral("Значения прибора считаны после записи и совпадают с файлом."));
    const std::vector<hartsim::CalPoint> table = b.sim->Table(0);
    QCOMPARE(int(table.size()), file->CalTable->size());
    QCOMPARE(table[1].code, (*file->CalTable)[1].Code);
}

void TestSnapshotWindow::reportOfTwoDevicesAsks()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("other.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    std::optional<Snapshot> other = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(other);
    other->Identity.LongAddress = QStringLiteral("260a0b0c0d");
    QVERIFY(SaveSnapshot(b.nextFile, *other, nullptr));

    const QString report = dir.filePath(QStringLiteral("report.html"));
    for (bool insist : {false, true}) {
        QStringList files {b.nextFile, report};
        snapshotgui::SetChooseFileOverride([&files](QWidget*, const QString&, const QString&, const QString&,
                                               snapshotgui::FileUse) { return files.takeFirst(); });
        b.pressNamed = QStringLiteral("Из файла…");
        b.yes = insist;
        b.boxes.clear();
        b.Run([&] { b.actions->ReportExecute(); });
        QVERIFY2(!b.boxes.filter(QStringLiteral("разных приборов")).isEmpty(), qPrintable(b.boxes.join('\n')));
        QCOMPARE(QFileInfo::exists(report), insist);
    }
    QFile html(report);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    QVERIFY(page.contains(QStringLiteral("260a0b0c0d")) && page.contains(IdentityFromSession(b.w.Session().Identity()).LongAddress));
}

void TestSnapshotWindow::otherDeviceTypeIsRefusedUnlessInsisted()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("other.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    std::optional<Snapshot> other = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(other);
    other->Identity.DeviceType = 11;
    other->Identity.SerialNumber = QStringLiteral("0a0b0c");
    QVERIFY(SaveSnapshot(b.nextFile, *other, nullptr));

    b.boxes.clear();
    b.yes = false;
    b.Run([&] { b.actions->CompareExecute(); });
    QCOMPARE(b.boxes.size(), 1);
    QVERIFY2(b.boxes[0].contains(QStringLiteral("Тип прибора: у прибора 10, в файле 11.")), qPrintable(b.boxes[0]));
    QVERIFY(!b.actions->LastCompareList());

    b.boxes.clear();
    b.yes = true;
    b.Run([&] { b.actions->CompareExecute(); });
    QCOMPARE(b.boxes.size(), 2);   // the refusal, then the other serial number
    QVERIFY2(b.boxes[1].contains(QStringLiteral("заводской номер 0a0b0c")), qPrintable(b.boxes[1]));
    QVERIFY(b.actions->LastCompareList()->isVisible());
    QVERIFY(b.actions->LastCompareList()->Summary()->text().contains(QStringLiteral("Тип прибора")));
}

void TestSnapshotWindow::reportFromFileAndCurrentValues()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("found.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    b.SetAccess(231);
    b.Change(6, 7.25f);
    b.ReadParameters();

    b.pressNamed = QStringLiteral("Из файла…");
    b.note = QStringLiteral("Сидоров");
    QStringList files {b.nextFile, dir.filePath(QStringLiteral("report.html"))};
    snapshotgui::SetChooseFileOverride([&files](QWidget*, const QString&, const QString&, const QString&,
                                           snapshotgui::FileUse) { return files.takeFirst(); });
    b.Run([&] { b.actions->ReportExecute(); });
    QFile html(dir.filePath(QStringLiteral("report.html")));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    QVERIFY(page.contains(QStringLiteral("Сидоров")));
    QVERIFY(page.contains(QStringLiteral("7,2500")));   // as left
    QVERIFY(page.contains(LoadSnapshot(b.nextFile, nullptr)->Find(6)->ValueText));   // as found
    QVERIFY(page.contains(QStringLiteral("Параметры успешно считаны.")));   // the event log

    files = QStringList {dir.filePath(QStringLiteral("report.pdf"))};
    b.pressNamed = QStringLiteral("Текущие значения");
    b.Run([&] { b.actions->ReportExecute(); });
    QFile pdf(dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(LogTexts(b.w).last().startsWith(QStringLiteral("Отчет сохранен в файл")));
}

// The as-left column is what the device holds when the report is made, read then: here another
// master changed the damping after the window's last read.
void TestSnapshotWindow::reportAfterTheWorkIsReadFromTheDevice()
{
    Bench b;
    QVERIFY(b.found);
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("found.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    const std::optional<Snapshot> saved = LoadSnapshot(b.nextFile, nullptr);
    QVERIFY(saved && saved->CalTable);
    const QString shownBefore = b.RowOf(Damping).ValueText;
    b.SetAccess(231);
    b.Change(6, 7.25f);
    QCOMPARE(b.RowOf(Damping).ValueText, shownBefore);   // the window has not seen it

    b.pressNamed = QStringLiteral("Из файла…");
    b.note = QStringLiteral("Сидоров");
    const QString report = dir.filePath(QStringLiteral("report.html"));
    QStringList files {b.nextFile, report};
    snapshotgui::SetChooseFileOverride([&files](QWidget*, const QString&, const QString&, const QString&,
                                           snapshotgui::FileUse) { return files.takeFirst(); });
    b.Run([&] { b.actions->ReportExecute(); });
    QFile html(report);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    QVERIFY2(
        page.contains(QStringLiteral("<td>%1</td><td>7,2500</td><td>изменено</td>").arg(saved->Find(6)->ValueText)),
        qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Таблица не изменилась.")));   // read again, as the device holds it
    QCOMPARE(b.RowOf(Damping).ValueText, QStringLiteral("7,2500"));   // the read showed it in the window too
}

void TestSnapshotWindow::tableExportAndImport()
{
    TFHART w;
    CalTablePage* page = w.CalTablePageWidget();
    CalTableFiles* files = w.findChild<CalTableFiles*>();
    QVERIFY(files);
    const QStringList levels {"0,1000", "1,2500", "2,5000"}, codes {"1000", "2000", "3500"};
    page->SetCalGridRowCount(4);
    for (int i = 0; i < 3; ++i) {
        page->SetCalGridCell(i + 1, 0, QString::number(i + 1));
        page->SetCalGridCell(i + 1, 1, levels[i]);
        page->SetCalGridCell(i + 1, 2, codes[i]);
    }
    QTemporaryDir dir;
    QString next = dir.filePath(QStringLiteral("table.csv"));
    snapshotgui::SetChooseFileOverride(
        [&next](QWidget*, const QString&, const QString&, const QString&, snapshotgui::FileUse) { return next; });
    QStringList boxes;
    ModalWatcher watcher([&boxes](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            boxes.append(box->text());
        modal->close();
    });
    files->ExportButton()->click();
    QCOMPARE(boxes, QStringList());
    QFile csv(next);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray("level,code\n0.1,1000\n1.25,2000\n2.5,3500\n"));

    page->SetCalGridRowCount(1);
    files->ImportButton()->click();
    QCOMPARE(page->CalGridRowCount(), 4);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(page->CalGridCell(i + 1, 1), levels[i]);
        QCOMPARE(page->CalGridCell(i + 1, 2), codes[i]);
    }
    QVERIFY(page->TableEdited());

    // A code that does not increase on line 3: the grid stays as it was.
    page->MarkTableSaved();
    next = dir.filePath(QStringLiteral("bad.csv"));
    QFile bad(next);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("level,code\n0.5,100\n0.7,90\n");
    bad.close();
    files->ImportButton()->click();
    QTRY_COMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QStringLiteral("Строка 3: код не больше предыдущего.")), qPrintable(boxes[0]));
    QCOMPARE(page->CalGridRowCount(), 4);
    QCOMPARE(page->CalGridCell(3, 2), codes[2]);
    QVERIFY(!page->TableEdited());
    snapshotgui::SetChooseFileOverride({});
}

void TestSnapshotWindow::englishWindowHoldsNoRussian_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("gauge") << int(hartsim::DeviceKind::LevelGauge);
    QTest::newRow("gas detector") << int(hartsim::DeviceKind::GasDetector);
}

// In English no page, dialog or trend of the shipped catalogues shows a Russian letter: the
// catalogue's names, list items and units are English too. The simulated device's own texts (tag,
// descriptor, message) are Latin, so nothing needs leaving out.
void TestSnapshotWindow::englishWindowHoldsNoRussian()
{
    QFETCH(int, kind);
    QVERIFY(ApplyInterfaceLanguage(QStringLiteral("en")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto back = qScopeGuard([] {
        ApplyInterfaceLanguage(QStringLiteral("ru"));
        testsupport::UseRussianLocaleAndShippedCatalogues();
    });
    Bench b {hartsim::DeviceKind(kind)};
    QVERIFY(b.found);
    QStringList russian;
    const auto walk = [&](QWidget* widget, const QString& where) {
        for (const QString& text : testsupport::RussianTexts(widget))
            russian.append(where + QStringLiteral(": ") + text);
    };
    b.onModal = [&](QWidget* modal) { walk(modal, QStringLiteral("dialog")); };
    b.note = QStringLiteral("before repair");
    for (int page = 0; page < b.w.PageControl1->count(); ++page) {
        b.w.PageControl1->setCurrentIndex(page);
        walk(&b.w, QStringLiteral("page %1").arg(page));
    }

    // The window's own dialogs: port settings, access level, free command, about.
    b.Run([&] { b.w.ComSetExecute(); });
    b.Run([&] { b.w.ModeChangeExecute(); });
    b.Run([&] { b.w.btnRunCommand->click(); });
    b.Run([&] { b.w.AboutExecute(); });

    // The value dialog of a list parameter offers its items in English.
    b.w.PageControl1->setCurrentIndex(1);
    ParamPage* page = b.w.ParamPageWidget();
    for (int row = 0; row < page->RowCount(); ++row)
        if (page->Row(row).CodeText == QLatin1String("0x90"))
            page->findChild<QTreeWidget*>()->setCurrentItem(page->RowItem(row));
    b.Run([&] { page->LVparamDblClick(); });

    // The trend of a running readout: legend, axes and the variable selectors.
    b.w.PageControl1->setCurrentIndex(2);
    b.w.Trend()->Open();
    QTest::mouseClick(b.w.BRunStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(b.w.TrendPanelWidget()->Model().Series(0).Points.size() >= 2, 10000);
    walk(&b.w, QStringLiteral("readout"));
    QTest::mouseClick(b.w.BRunStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!b.w.LoopRunning, 5000);

    // Compare and restore after two configuration values and the lock changed on the device.
    QTemporaryDir dir;
    b.nextFile = dir.filePath(QStringLiteral("before.json"));
    b.Run([&] { b.actions->SaveExecute(); });
    b.SetAccess(231);
    b.Change(6, 7.5f);
    b.Change(143, 0.0f);
    b.SetAccess(230);
    b.ReadParameters();
    b.Run([&] { b.actions->CompareExecute(); });
    QVERIFY(b.actions->LastCompareList());
    QVERIFY(!b.ListedRows().isEmpty());
    walk(b.actions->LastCompareList(), QStringLiteral("compare"));
    b.SetAccess(231);
    b.ReadParameters();
    b.yes = false;   // the confirmation is read, not accepted
    b.Run([&] { b.actions->RestoreExecute(); });
    QVERIFY(!b.boxes.isEmpty());
    for (const QString& box : std::as_const(b.boxes))
        if (box.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))))
            russian.append(QStringLiteral("box: ") + box);
    walk(&b.w, QStringLiteral("after restore"));
    for (const QString& text : std::as_const(russian))
        qWarning("%s", qPrintable(text));
    QVERIFY2(russian.isEmpty(), qPrintable(QStringLiteral("%1 Russian texts, listed above").arg(russian.size())));
}

QTEST_MAIN(TestSnapshotWindow)
#include "test_snapshot_window.moc"

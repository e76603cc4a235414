#include "../caltable/ModalDriver.h"
#include "QuestionAnswerer.h"
#include "SimulatorStart.h"
#include "TestSetup.h"
#include "Simulator.h"
#include "caltable/gui/CalTablePage.h"
#include "caltable/gui/TFormSCalibr.h"
#include "catalogue/IniFile.h"
#include "platform/AppPaths.h"
#include "catalogue/clProperties.h"
#include "link/TComPort.h"
#include "platform/InterfaceLanguage.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFHART.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(HART_TEST_SOURCE_DIR "/") + QLatin1String(name);
}

// Colour of every text fragment of one log line.
QList<QColor> BlockColours(const QTextBlock& block)
{
    QList<QColor> colours;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        colours << it.fragment().charFormat().foreground().color();
    return colours;
}

std::unique_ptr<hartsim::Simulator> StartSimulator(bool silent = false)
{
    hartsim::Options options;
    options.faults.silent = silent;
    return StartFastSimulator(options);
}

// Both ports of the window (its own and the progress dialog's) on the simulated line.
void UseLine(TFHART& w, const hartsim::Simulator& sim)
{
    w.UsePortPath(QString::fromStdString(sim.SlavePath()));
}

QStringList LogLines(const TFHART& w)
{
    return w.RELog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}   // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::UseRussianLocaleAndShippedCatalogues();
        hart::timing::ShortenPausesForTests(100, 300);
    }

    void logLineFormat()
    {
        const QDateTime when(QDate(2026, 1, 5), QTime(7, 8, 9));
        QCOMPARE(TFHART::LogLineText(when, QStringLiteral("Устройство найдено.")),
            QStringLiteral("05.01.2026 07:08:09 - Устройство найдено."));
        QCOMPARE(TFHART::LogLineText(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 0)), QString()),
            QStringLiteral("31.12.2025 23:59:00 - "));
    }

    // In English the log's date follows the locale, with the year in four digits; Russian keeps dd.MM.yyyy.
    void logLineDateFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale us(QLocale::English, QLocale::UnitedStates), russian(QLocale::Russian, QLocale::Russia);
        QTest::newRow("English, US") << "en" << us << "1/5/2026 07:08:09 - x";
        QTest::newRow("English, German") << "en" << QLocale(QLocale::German, QLocale::Germany)
                                         << "05.01.2026 07:08:09 - x";
        QTest::newRow("Russian, US") << "ru" << us << "05.01.2026 07:08:09 - x";
        QTest::newRow("Russian") << "ru" << russian << "05.01.2026 07:08:09 - x";
    }

    void logLineDateFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QVERIFY(ApplyInterfaceLanguage(language));
        QLocale::setDefault(locale);
        auto back = qScopeGuard([] {
            ApplyInterfaceLanguage(QStringLiteral("ru"));
            testsupport::UseRussianLocaleAndShippedCatalogues();
        });
        QCOMPARE(TFHART::LogLineText(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9)), QStringLiteral("x")), expected);
    }

    void logColours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("failed or aborted") << 0 << QColor(128, 128, 0);
        QTest::newRow("error") << 1 << QColor(255, 0, 0);
        QTest::newRow("information") << 2 << QColor(0, 0, 0);
        QTest::newRow("success") << 3 << QColor(0, 128, 0);
        QTest::newRow("unknown kind") << 9 << QColor(0, 0, 0);
        QTest::newRow("negative kind") << -1 << QColor(0, 0, 0);
    }

    void logColours()
    {
        QFETCH(int, kind);
        QFETCH(QColor, colour);
        TFHART w;
        // A red line before and a green one after: neither colour may reach the line under test.
        w.AddLogLine(1, QStringLiteral("до"));
        w.AddLogLine(kind, QStringLiteral("строка"));
        w.AddLogLine(3, QStringLiteral("после"));
        QTextDocument* doc = w.RELog->document();
        QCOMPARE(doc->blockCount(), 3);
        QCOMPARE(BlockColours(doc->findBlockByNumber(0)), QList<QColor> {QColor(255, 0, 0)});
        QCOMPARE(BlockColours(doc->findBlockByNumber(1)), QList<QColor> {colour});
        QCOMPARE(BlockColours(doc->findBlockByNumber(2)), QList<QColor> {QColor(0, 128, 0)});
        QVERIFY(doc->findBlockByNumber(1).text().endsWith(QStringLiteral(" - строка")));
    }

    void logOneLinePerCall()
    {
        TFHART w;
        const QRegularExpression line(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d - (.*)$"));
        w.AddLogLine(2, QStringLiteral("первая"));
        w.AddLogLine(1, QStringLiteral("ошибка\nс переводом строки\r\nвнутри"));
        w.AddLogLine(0, QString());
        QTextDocument* doc = w.RELog->document();
        QCOMPARE(doc->blockCount(), 3);
        const QStringList texts
            = {QStringLiteral("первая"), QStringLiteral("ошибка с переводом строки  внутри"), QString()};
        for (int i = 0; i < 3; ++i) {
            const auto match = line.match(doc->findBlockByNumber(i).text());
            QVERIFY2(match.hasMatch(), qPrintable(doc->findBlockByNumber(i).text()));
            QCOMPARE(match.captured(1), texts.at(i));
        }
        // The view follows the newest line.
        QCOMPARE(w.RELog->textCursor().position(), doc->characterCount() - 1);

        w.ActClear->trigger();
        QVERIFY(doc->isEmpty());
        w.AddLogLine(3, QStringLiteral("снова"));
        QCOMPARE(doc->blockCount(), 1);
        QCOMPARE(BlockColours(doc->firstBlock()), QList<QColor> {QColor(0, 128, 0)});
    }

    // A long line wraps instead of scrolling every date out of view; the log saves as UTF-8 text.
    void logKeepsDatesAndSaves()
    {
        TFHART w;
        w.resize(1024, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.AddLogLine(1, QStringLiteral("Невозможно открыть порт /dev/ttyUSB0."));
        w.AddLogLine(2, QStringLiteral("Длинная строка ").repeated(40));
        QApplication::processEvents();
        QCOMPARE(w.RELog->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!w.RELog->horizontalScrollBar()->isVisible());
        QCOMPARE(w.RELog->horizontalScrollBar()->value(), 0);

        auto* copy = w.RELog->findChild<QAction*>(QStringLiteral("ActCopyLog"));
        auto* selectAll = w.RELog->findChild<QAction*>(QStringLiteral("ActSelectAllLog"));
        QVERIFY(copy && selectAll);
        QVERIFY(!copy->isEnabled());
        selectAll->trigger();
        QVERIFY(copy->isEnabled());
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), w.RELog->toPlainText());

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString name = folder.filePath(QStringLiteral("журнал.log"));
        QVERIFY(w.SaveLog(name));
        QFile saved(name);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);   // two entries, each ending its line
        QCOMPARE(lines.last(), QString());
        const QRegularExpression dated(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d - "));
        QVERIFY(dated.match(lines[0]).hasMatch());
        QVERIFY(lines[0].endsWith(QStringLiteral("Невозможно открыть порт /dev/ttyUSB0.")));
        QVERIFY(dated.match(lines[1]).hasMatch());

        QString error;
        QVERIFY(!w.SaveLog(folder.filePath(QStringLiteral("нет/такой/папки.log")), &error));
        QVERIFY(!error.isEmpty());
    }

    void actionsAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("DeviceFound") << "DeviceFound"
                                     << "F3"
                                     << "Найти"
                                     << "Найти устройство" << 0 << true;
        QTest::newRow("Download") << "Download"
                                  << "F2"
                                  << "Считать"
                                  << "Считать параметры" << 4 << false;
        QTest::newRow("Upload") << "Upload"
                                << "F4"
                                << "Записать"
                                << "Записать параметры" << 3 << false;
        QTest::newRow("RunStop") << "RunStop"
                                 << "F5"
                                 << "Запуск/Остановка"
                                 << "Запустить/остановить калибровку" << 1 << false;
        QTest::newRow("ModeChange") << "ModeChange"
                                    << "F8"
                                    << "Разрешить/запретить изменение метрологических параметров"
                                    << "Разрешить/запретить изменение метрологических параметров" << 5 << false;
        QTest::newRow("ComSet") << "ComSet"
                                << ""
                                << "COM-порт"
                                << "Настройка COM-порта" << 5 << true;
        QTest::newRow("About") << "About"
                               << "F1"
                               << "О программе..."
                               << "О программе..." << 6 << true;
        QTest::newRow("ActClear") << "ActClear"
                                  << ""
                                  << "Очистить"
                                  << "Очистить журнал событий" << 7 << true;
    }

    void actionsAtStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortcut);
        QFETCH(QString, toolTip);
        QFETCH(QString, statusTip);
        QFETCH(int, image);
        QFETCH(bool, enabled);
        TFHART w;
        auto* action = w.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        QCOMPARE(action->toolTip(), toolTip);
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(TFHART::ActionImage(action), image);
        QVERIFY(!action->icon().isNull());
        // The status bar shows the long part of the hint.
        action->showStatusText(w.RELog);
        QCOMPARE(w.StatusBar->currentMessage(), statusTip);
    }

    void wideScanIsKeptForTheNextStart()
    {
        // A settings file of the test's own, holding what the program's holds.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        if (QFile::exists(SettingsFilePath()))
            QVERIFY(QFile::copy(SettingsFilePath(), path));
        SetSettingsFileOverride(path);
        const auto restore = qScopeGuard([] { SetSettingsFileOverride(QString()); });
        {
            TFHART w;
            auto* wide = w.findChild<QAction*>(QStringLiteral("WideScan"));
            QVERIFY(!wide->isChecked());
            wide->trigger();
            QVERIFY(wide->isChecked());
        }
        QCOMPARE(IniFile(path).ReadString(QStringLiteral("Search"), QStringLiteral("WideScan"), QString()),
            QStringLiteral("1"));
        {
            TFHART w;
            auto* wide = w.findChild<QAction*>(QStringLiteral("WideScan"));
            QVERIFY(wide->isChecked());
            wide->trigger();
        }
        TFHART w;
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("WideScan"))->isChecked());
    }

    void windowAtStart()
    {
        TFHART w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Настройка HART"));
        QCOMPARE(w.size(), QSize(806, 751));
        QCOMPARE(w.PageControl1->count(), 5);
        QVERIFY(!w.PageControl1->isTabVisible(3));
        QCOMPARE(w.PageControl1->tabText(3), QStringLiteral("Калибровочная таблица"));
        // The universal page serves every device, before any has answered too.
        QVERIFY(w.PageControl1->isTabVisible(4));
        QCOMPARE(w.PageControl1->tabText(4), QStringLiteral("Универсальные параметры"));
        QCOMPARE(w.LVSummary->rowCount(), 14);
        QCOMPARE(w.LVSummary->item(13, 0)->text(), QStringLiteral("Заметки"));
        QVERIFY(w.SummaryText(0).isEmpty());
        QCOMPARE(w.LVStatus->count(), 5);
        QVERIFY(!w.LVStatus->isEnabled());
        QVERIFY(w.RELog->isReadOnly());
        QStringList menu;
        for (const QAction* action : w.RELog->actions())
            menu << action->text();
        QCOMPARE(menu,
            (QStringList {"Копировать", "Выделить всё", "Сохранить журнал…", QString(), "Очистить журнал событий"}));
        QCOMPARE(w.RELog->actions().last(), w.ActClear);
        QVERIFY(QFontInfo(w.RELog->font()).family() != QString());
        QVERIFY(QFontDatabase::families(QFontDatabase::Cyrillic).contains(QFontInfo(w.RELog->font()).family()));

        // Calibration page idle: every command button off, the run button follows RunStop.
        for (QPushButton* b : {w.BSet4bp, w.BSet20, w.BSet4, w.Button38, w.Button40, w.Button42, w.Button43, w.BSetCur4,
                 w.BSetCur20, w.Button83, w.Button400, w.BSetH, w.BSetL})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!w.BRunStop->isEnabled());
        QCOMPARE(w.BRunStop->text(), QStringLiteral("Запустить"));
        QVERIFY(w.chbBurst->isHidden() && !w.chbBurst->isEnabled() && !w.chbBurst->isChecked());
        QVERIFY(w.GroupBox8->isHidden());
        QVERIFY(w.btnRunCommand->isHidden() && !w.btnRunCommand->isEnabled());
        QCOMPARE(w.EFixed->text(), QStringLiteral("4"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("-"));
        w.RunStop->setEnabled(true);
        QVERIFY(w.BRunStop->isEnabled());
    }

    void serviceToolsOnlyWithSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no switch") << QStringList {"hartconf"} << false;
        QTest::newRow("switch") << QStringList {"hartconf", "-qk"} << true;
    }

    void serviceToolsOnlyWithSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        TFHART w(arguments);
        for (QWidget* tool : std::initializer_list<QWidget*> {w.chbBurst, w.GroupBox8, w.btnRunCommand})
            QCOMPARE(!tool->isHidden(), shown);
        QVERIFY(w.btnTest->isHidden());
        QVERIFY(!w.btnRunCommand->isEnabled());
        // A shown burst box can be ticked before the first readout.
        QCOMPARE(w.chbBurst->isEnabled(), shown);
    }

    void searchEnablesDeviceActions()
    {
        // Nobody answers on the line, so a short reply wait only makes the sixteen polls quick.
        const hart::timing::Values usual = hart::timing::Current();
        hart::timing::Values quick = usual;
        quick.ReplyWaitMs = 20;
        hart::timing::OverrideForTests(quick);
        auto restore = qScopeGuard([usual] { hart::timing::OverrideForTests(usual); });
        auto sim = StartSimulator(true);
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        for (QAction* a : {w.Download, w.Upload, w.RunStop, w.ModeChange, w.DeviceFound, w.ComSet})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w.btnRunCommand->isEnabled());
    }

    void serviceSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("service");
        QTest::newRow("none") << QStringList {"hartconf"} << false;
        QTest::newRow("exact") << QStringList {"hartconf", "-qk"} << true;
        QTest::newRow("blanks and controls") << QStringList {"hartconf", " \t-qk\r\n"} << true;
        QTest::newRow("case counts") << QStringList {"hartconf", "-QK"} << false;
        QTest::newRow("not first") << QStringList {"hartconf", "--demo", "-qk"} << false;
        QTest::newRow("longer") << QStringList {"hartconf", "-qkx"} << false;
    }

    void serviceSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, service);
        QCOMPARE(TFHART::IsServiceSwitch(arguments), service);
    }

    void selectDeviceVariant_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<bool>("tabBefore");
        QTest::addColumn<bool>("tabAfter");
        QTest::addColumn<bool>("zeroAllowed");
        const QStringList plain {"hartconf"};
        const QStringList service {"hartconf", " -qk "};
        QTest::newRow("gauge, no switch") << plain << 10 << false << false << false;
        QTest::newRow("gauge, no switch, tab left shown") << plain << 10 << true << true << false;
        QTest::newRow("gauge, switch") << service << 10 << false << true << false;
        QTest::newRow("gas detector, switch") << service << 11 << true << false << true;
        QTest::newRow("unknown type") << plain << 999 << true << false << true;
    }

    void selectDeviceVariant()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, deviceType);
        QFETCH(bool, tabBefore);
        QFETCH(bool, tabAfter);
        QFETCH(bool, zeroAllowed);
        TFHART w(arguments);
        QVERIFY(w.ZeroAllowed);
        w.PageControl1->setTabVisible(3, tabBefore);
        w.ZeroAllowed = !zeroAllowed;
        w.SelectDeviceVariant(deviceType, 3);
        QCOMPARE(w.PageControl1->isTabVisible(3), tabAfter);
        QCOMPARE(w.ZeroAllowed, zeroAllowed);
    }

    void portThatDoesNotOpen()
    {
        TFHART w;
        w.ComPort().Port = QStringLiteral("/nonexistent/hart-line");
        w.RunStop->setEnabled(true);
        w.AddLogLine(2, QStringLiteral("-"));
        const int before = LogLines(w).size();
        w.StartReadout();
        QVERIFY(!w.LoopRunning);
        QVERIFY(!w.LoopThread);
        // The port line, then why, as discovery says it.
        QCOMPARE(LogLines(w).size(), before + 2);
        QVERIFY(LogLines(w).at(before).endsWith(QStringLiteral(" - Невозможно открыть порт /nonexistent/hart-line.")));
        QVERIFY2(LogLines(w).last().contains(QStringLiteral(" - Порт /nonexistent/hart-line не найден")),
            qPrintable(LogLines(w).last()));
        QCOMPARE(BlockColours(w.RELog->document()->lastBlock()), QList<QColor> {QColor(255, 0, 0)});
        QCOMPARE(w.BRunStop->text(), QStringLiteral("Запустить"));
        QVERIFY(w.DeviceFound->isEnabled());
    }

    void readoutStartAndStop_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<bool>("zeroButton");
        QTest::newRow("level gauge") << 10 << false;
        QTest::newRow("gas detector") << 11 << true;
    }

    void readoutStartAndStop()
    {
        QFETCH(int, deviceType);
        QFETCH(bool, zeroButton);
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.SelectDeviceVariant(deviceType, 1);
        w.RunStop->setEnabled(true);
        w.PageControl1->setCurrentIndex(2);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        QTest::mouseClick(w.BRunStop, Qt::LeftButton);
        QVERIFY(w.LoopRunning);
        QVERIFY(w.LoopThread);
        QCOMPARE(w.LoopOperation, int(opRunStop));
        QCOMPARE(w.BRunStop->text(), QStringLiteral("Остановить"));
        QCOMPARE(TFHART::ActionImage(w.RunStop), 2);
        QCOMPARE(w.Button43->isEnabled(), zeroButton);
        for (QPushButton* b : {w.BSet4bp, w.BSet20, w.BSet4, w.Button38, w.Button40, w.Button42, w.BSetCur4,
                 w.BSetCur20, w.Button83, w.Button400, w.BSetH, w.BSetL})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        for (QAction* a : {w.DeviceFound, w.Download, w.Upload, w.ModeChange, w.ComSet})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w.RunStop->isEnabled());
        QVERIFY(w.cb1->isEnabled());

        // F5 on this page stops the readout; the window is idle once the worker has ended.
        QTest::keyClick(&w, Qt::Key_F5);
        QTRY_VERIFY(!w.LoopRunning);
        QCOMPARE(w.BRunStop->text(), QStringLiteral("Запустить"));
        QCOMPARE(TFHART::ActionImage(w.RunStop), 1);
        QVERIFY(!w.Button43->isEnabled());
        QVERIFY(!w.BSet4bp->isEnabled());
        for (QAction* a : {w.DeviceFound, w.Download, w.Upload, w.ModeChange, w.ComSet})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w.isVisible());
    }

    void commandButtonsLogAndQueue()
    {
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.SelectDeviceVariant(11, 1);
        w.StartReadout();
        QVERIFY(w.LoopRunning);
        const std::pair<QPushButton*, const char*> presses[] = {
            {w.BSet4bp, "Установка диапазона 4-20 мА..."},
            {w.BSet20, "Установка верхнего предела измерения, соответствующего 20 мА..."},
            {w.BSet4, "Установка нижнего предела измерения, соответствующего 4 мА..."},
            {w.Button38, "Сброс флага изменения конфигурации..."},
            {w.Button40, "Установка фиксированного тока в петле..."},
            {w.Button42, "Перезапуск устройства..."},
            {w.Button43, "Установка нуля..."},
            {w.BSetCur4, "Подстройка тока 4 мА..."},
            {w.BSetCur20, "Подстройка тока 20 мА..."},
            {w.Button83, "Сброс подстройки первичной переменной..."},
            {w.Button400, "Выход из режима фиксированного тока..."},
            {w.BSetH, "Установка верхнего предельного уровня..."},
            {w.BSetL, "Установка нижнего предельного уровня..."},
        };
        {
            QuestionAnswerer yes;   // the commands that move the loop or the device ask first
            for (const auto& [button, text] : presses)
                button->click();
            QCOMPARE(yes.questions.size(), 5);   // 20 mA, 4 mA, fixed current, restart, zero
        }
        const QStringList lines = LogLines(w);
        QCOMPARE(lines.size(), 13);
        for (int i = 0; i < 13; ++i) {
            QVERIFY2(lines.at(i).endsWith(QStringLiteral(" - ") + QString::fromUtf8(presses[i].second)),
                qPrintable(lines.at(i)));
            QCOMPARE(BlockColours(w.RELog->document()->findBlockByNumber(i)), QList<QColor> {QColor(0, 0, 0)});
        }
        w.StartReadout();
        QTRY_VERIFY(!w.LoopRunning);
    }

    void tableKeysDuringLoop()
    {
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w(QStringList {"hartconf"});
        UseLine(w, *sim);
        w.RunStop->setEnabled(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.PageControl1->setCurrentIndex(2);
        w.SetCalGridRowCount(4);
        w.SetCalGridCurrentRow(1);
        w.SetFieldText(Field::edCurCode, QStringLiteral("1234"));
        w.eLH->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.eLH);
        w.eLH->setText(QStringLiteral("56"));

        // Idle: the keys only edit the box.
        QTest::keyClick(w.eLH, Qt::Key_Insert);
        QCOMPARE(w.CalTablePageWidget()->CalGridCell(1, 2), QString());

        // The readout is no calibration run: the table keeps its codes, the box gets the keys.
        w.StartReadout();
        QVERIFY(w.LoopRunning);
        w.SetCalGridCell(3, 2, QStringLiteral("77"));
        QTest::keyClick(w.eLH, Qt::Key_Insert);
        QCOMPARE(w.CalTablePageWidget()->CalGridCell(1, 2), QString());
        QCOMPARE(w.CalTablePageWidget()->CalGridCurrentRow(), 1);
        QTest::keyClick(w.eLH, Qt::Key_Backspace);
        QCOMPARE(w.eLH->text(), QStringLiteral("5"));
        QTest::keyClick(w.eLH, Qt::Key_Delete);
        QCOMPARE(w.CalTablePageWidget()->CalGridCell(3, 2), QStringLiteral("77"));

        // Going to the table page stops the readout.
        w.PageControl1->setTabVisible(3, true);
        w.PageControl1->setCurrentIndex(3);
        QVERIFY(w.LoopThread->AbortRequested());
        QTRY_VERIFY(!w.LoopRunning);
    }

    void runStopFollowsThePage()
    {
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w(QStringList {"hartconf", "-qk"});
        UseLine(w, *sim);
        w.RunStop->setEnabled(true);
        w.SelectDeviceVariant(10, 3);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // On the table page F5 asks for the start parameters of a new calibration.
        w.PageControl1->setCurrentIndex(3);
        QCOMPARE(w.PageControl1->currentIndex(), 3);
        QString asked;
        QTimer::singleShot(0, [&asked] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            asked = QApplication::activeModalWidget()->metaObject()->className();
            qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(asked, QStringLiteral("TFormSCalibr"));
        QVERIFY(!w.LoopRunning);

        // Elsewhere it drives the readout.
        // The offscreen platform does not hand the activation back when a dialog closes.
        QApplication::setActiveWindow(&w);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        w.PageControl1->setCurrentIndex(0);
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.LoopRunning);
        QCOMPARE(w.LoopOperation, int(opRunStop));
        QTest::keyClick(&w, Qt::Key_F5);
        QTRY_VERIFY(!w.LoopRunning);
    }

    void queueCommandKeepsTheLastOne()
    {
        TFHART w;
        w.QueueCommand(QStringLiteral("первая"), 36);
        w.QueueCommand(QStringLiteral("вторая"), 821);
        QCOMPARE(w.TakePendingLoopCommand().Number, 821);
        QCOMPARE(LogLines(w).size(), 2);
    }

    void closeDuringReadout()
    {
        auto sim = StartSimulator();
        QVERIFY(sim);
        TFHART w;
        UseLine(w, *sim);
        w.RunStop->setEnabled(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.StartReadout();
        QVERIFY2(w.LoopRunning, qPrintable(w.RELog->toPlainText()));
        QVERIFY(!w.close());
        QVERIFY(w.ClosePending);
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(!w.LoopRunning);
    }

    // Work not yet in the device is not lost by closing the window: the window asks first.
    void closeAsksOverUnwrittenWork_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("question");
        const QString table
            = QStringLiteral("Не записано в прибор: калибровочная таблица изменена. Закрыть программу?");
        const QString rows
            = QStringLiteral("Не записано в прибор: отмеченные параметры не записаны. Закрыть программу?");
        QTest::newRow("edited table, no") << "table" << int(QMessageBox::No) << false << table;
        QTest::newRow("edited table, yes") << "table" << int(QMessageBox::Yes) << true << table;
        QTest::newRow("checked rows, no") << "rows" << int(QMessageBox::No) << false << rows;
        QTest::newRow("nothing unwritten") << "none" << int(QMessageBox::No) << true << QString();
    }
    void closeAsksOverUnwrittenWork()
    {
        QFETCH(QString, work);
        QFETCH(int, answer);
        QFETCH(QString, question);
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (work == QLatin1String("table"))
            w.CalTablePageWidget()->MarkTableEdited();
        if (work == QLatin1String("rows"))
            w.SetParamRowChecked(0, true);
        ModalDriver driver {QMessageBox::StandardButton(answer)};
        QTEST(w.close(), "closed");
        QCOMPARE(driver.boxes.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QCOMPARE(driver.boxes[0].text, question);
    }

    void deferredClose()
    {
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A loop on the window's port is running.
        w.LoopRunning = true;
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(w.ClosePending);
        w.LoopStopped();
        QVERIFY(!w.LoopRunning);
        QTRY_VERIFY(!w.isVisible());
    }

    void loopEndWithoutCloseKeepsWindow()
    {
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.LoopRunning = true;
        w.BRunStop->setText(QStringLiteral("Остановить"));
        w.SetActionImage(w.RunStop, 2);
        w.Edit1->setText(QStringLiteral("12:00:00"));
        w.LoopStopped();
        QVERIFY(w.isVisible());
        QVERIFY(!w.LoopRunning);
        QCOMPARE(w.BRunStop->text(), QStringLiteral("Запустить"));
        QCOMPARE(TFHART::ActionImage(w.RunStop), 1);
        QCOMPARE(w.Edit1->text(), QStringLiteral("-"));
        QVERIFY(!w.Button43->isEnabled());
        for (QAction* a : {w.DeviceFound, w.ComSet, w.Upload, w.Download, w.ModeChange})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(w.close());
    }

    void tablePageCannotBeLeftDuringLoop()
    {
        TFHART w;
        w.PageControl1->setTabVisible(3, true);
        w.PageControl1->setCurrentIndex(3);
        w.LoopRunning = true;
        w.PageControl1->setCurrentIndex(1);
        QCOMPARE(w.PageControl1->currentIndex(), 3);
        w.LoopRunning = false;
        w.PageControl1->setCurrentIndex(1);
        QCOMPARE(w.PageControl1->currentIndex(), 1);
    }

    void statusRowColours()
    {
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPalette palette = QApplication::palette(w.LVStatus);
        const QColor on = palette.color(QPalette::Active, QPalette::WindowText);
        const QColor off = palette.color(QPalette::Disabled, QPalette::Text);
        QVERIFY(on != off);
        w.SetStatusRow(1, true);
        w.SetStatusRow(4, true);
        w.SetStatusRow(4, false);
        for (int row = 0; row < 5; ++row) {
            QListWidgetItem* item = w.LVStatus->item(row);
            QCOMPARE(item->checkState(), row == 1 ? Qt::Checked : Qt::Unchecked);
            QCOMPARE(item->foreground().color(), row == 1 ? on : off);
        }
        // The disabled list still paints white: the rows and the free space below them.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(w.LVStatus->item(row)->background().color(), QColor(Qt::white));
        const QImage image = w.LVStatus->viewport()->grab().toImage();
        const QRect last = w.LVStatus->visualItemRect(w.LVStatus->item(4));
        QVERIFY(last.bottom() + 2 < image.height());
        QCOMPARE(image.pixelColor(image.width() / 2, last.bottom() + 2), QColor(Qt::white));
    }

    void selectorsFollowCatalogue()
    {
        TFHART w;
        w.LoadCatalogue(Fixture("two-measured.ini"));
        QCOMPARE(w.cb1->count(), 2);
        QCOMPARE(w.cb1->itemText(1), QStringLiteral("Ток"));
        QCOMPARE(w.cb1->currentIndex(), 0);
        QCOMPARE(w.cb2->currentIndex(), 1);
        QCOMPARE(w.cb3->currentIndex(), -1);
        QCOMPARE(w.cb4->currentIndex(), -1);
        QCOMPARE(w.Session().Slots().Entry[0], 0);
        QCOMPARE(w.Session().Slots().Entry[1], 2);
        QCOMPARE(w.Session().Slots().Entry[2], -1);
        QCOMPARE(w.Catalogue().Item(1).MeasuredIndex, -1);
        QCOMPARE(w.ei1->text(), QStringLiteral("м"));
        QCOMPARE(w.ei2->text(), QStringLiteral("мА"));
        QCOMPARE(w.var1->text(), QStringLiteral("-"));
        QVERIFY(w.RELog->document()->isEmpty());
    }

    void selectorTakesEntryOfAnother()
    {
        TFHART w;
        w.LoadCatalogue(Fixture("two-measured.ini"));
        w.Catalogue().SetValue(0, 1.5f, 45);
        w.Catalogue().SetValue(2, 12.0f, 39);
        w.ComboBoxChange();
        QCOMPARE(w.var1->text(), QStringLiteral("1,5000"));
        QVERIFY(w.var2->text() != QStringLiteral("-"));

        // The user picks in cb2 the entry cb1 shows.
        w.cb2->setFocus();
        QTest::keyClick(w.cb2, Qt::Key_Up);
        QCOMPARE(w.cb2->currentIndex(), 0);
        QCOMPARE(w.var2->text(), w.var1->text());
        QCOMPARE(w.ei2->text(), QStringLiteral("м"));
        QCOMPARE(w.Session().Slots().Entry[1], 0);
        QVERIFY(!w.Catalogue().Item(2).Valid);

        // Back to the current: its value has to be read again.
        QTest::keyClick(w.cb2, Qt::Key_Down);
        QCOMPARE(w.var2->text(), QStringLiteral("-"));
        QCOMPARE(w.var1->text(), QStringLiteral("1,5000"));
    }

    void catalogueErrorIsLogged()
    {
        TFHART w;
        w.LoadCatalogue(Fixture("bad-number.ini"));
        QTextDocument* doc = w.RELog->document();
        QCOMPARE(doc->blockCount(), 1);
        QCOMPARE(BlockColours(doc->firstBlock()), QList<QColor> {QColor(255, 0, 0)});
        QCOMPARE(w.Catalogue().Count(), 0);
        QCOMPARE(w.cb1->count(), 0);
    }

    void numberBoxKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");   // caret, or start of the selection
        QTest::addColumn<int>("length");   // selection length, 0 none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digit") << "12" << 2 << 0 << "5"
                               << "125";
        QTest::newRow("letter") << "12" << 2 << 0 << "a"
                                << "12";
        QTest::newRow("blank") << "12" << 2 << 0 << " "
                               << "12";
        QTest::newRow("backspace") << "12" << 2 << 0 << "\b"
                                   << "1";
        QTest::newRow("minus into empty") << "" << 0 << 0 << "-"
                                          << "-";
        QTest::newRow("minus inside") << "12" << 1 << 0 << "-"
                                      << "12";
        QTest::newRow("minus in front") << "12" << 0 << 0 << "-"
                                        << "-12";
        QTest::newRow("minus before minus") << "-12" << 0 << 0 << "-"
                                            << "-12";
        QTest::newRow("minus over whole text") << "-5" << 0 << 2 << "-"
                                               << "-";
        QTest::newRow("separator") << "12" << 1 << 0 << ","
                                   << "1,2";
        QTest::newRow("separator in front") << "12" << 0 << 0 << ","
                                            << "12";
        QTest::newRow("second separator") << "1,2" << 3 << 0 << ","
                                          << "1,2";
        QTest::newRow("separator over the only one") << "1,25" << 1 << 2 << ","
                                                     << "1,5";
        QTest::newRow("other separator") << "12" << 1 << 0 << "."
                                         << "12";
    }

    void numberBoxKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.PageControl1->setCurrentIndex(2);
        for (QLineEdit* box : {w.eLH, w.Elbp, w.EFixed}) {
            box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), box);
            box->setText(text);
            if (length)
                box->setSelection(start, length);
            else
                box->setCursorPosition(start);
            if (typed == QStringLiteral("\b"))
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, typed);
            QCOMPARE(box->text(), result);
        }
    }

    void numberBoxPaste()
    {
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.PageControl1->setCurrentIndex(2);
        w.eCL->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.eCL);
        w.eCL->setText(QStringLiteral("4,01"));

        QString warning;
        QTimer::singleShot(0, [&warning] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            warning = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        QGuiApplication::clipboard()->setText(QStringLiteral("4,0x"));
        w.eCL->selectAll();
        QTest::keyClick(w.eCL, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(warning, QStringLiteral("Предупреждение|Буфер обмена содержит некорректное значение."));
        QCOMPARE(w.eCL->text(), QStringLiteral("4,01"));

        // A number goes in, through either paste key, exactly once.
        QGuiApplication::clipboard()->setText(QStringLiteral("3,98"));
        w.eCL->selectAll();
        QTest::keyClick(w.eCL, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(w.eCL->text(), QStringLiteral("3,98"));
        w.eCL->setSelection(0, 1);
        QTest::keyClick(w.eCL, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
    }

    void aboutBox()
    {
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(box.ProductName->text(), QStringLiteral("Программа настройки HART"));
        QCOMPARE(box.Version->text(), QStringLiteral("Версия " HART_VERSION));
        QCOMPARE(box.Comments->text(), QStringLiteral("Версия программы для работы с  уровнемером с гибким зондом"));
        QVERIFY(!box.Copyright->text().isEmpty());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The program's picture, drawn when the box is shown.
        QCOMPARE(box.ProgramIcon->pixmap().deviceIndependentSize().toSize(), QSize(64, 64));
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    // Not a check: leaves a picture of the window under the build folder for a human to look at.
    void screenshot()
    {
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SetSummaryText(0, QStringLiteral("38"));
        w.SetSummaryText(1, QStringLiteral("10"));
        w.SetStatusRow(1, true);
        for (int kind = 0; kind < 4; ++kind)
            w.AddLogLine(kind, QStringLiteral("Строка журнала вида %1").arg(kind));
        for (int page = 0; page < 3; ++page) {
            w.PageControl1->setCurrentIndex(page);
            QDir().mkpath(QStringLiteral("screenshots"));
            const QString file = QStringLiteral("screenshots/mainwindow-page%1.png").arg(page);
            QVERIFY(w.grab().save(file));
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"

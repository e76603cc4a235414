// The interface language: chosen from the environment or --lang, applied to the forms, numbers untouched.
#include "caltable/gui/CalTablePage.h"
#include "catalogue/gui/ParamPage.h"
#include "link/FrameDescription.h"
#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"
#include "ui/gui/TAboutBox.h"
#include "trend/gui/TrendWindow.h"
#include "ui/gui/TFHART.h"
#include "worker/EventText.h"
#include "worker/Operation.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <stdexcept>

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void choice_data();
    void choice();
    void option_data();
    void option();
    void switchesTexts_data();
    void switchesTexts();
    void pagesAndLog_data();
    void pagesAndLog();
    void commandLine_data();
    void commandLine();
    void numbersFollowTheLocale_data();
    void numbersFollowTheLocale();

private:
    QTemporaryDir settings_;
};

void TestLanguage::initTestCase()
{
    SetCatalogueFolderOverride(QDir::currentPath() + QStringLiteral("/data"));
    SetSettingsFileOverride(settings_.filePath(QStringLiteral("settings.ini")));
}

void TestLanguage::cleanupTestCase()
{
    ApplyInterfaceLanguage(QStringLiteral("ru"));
    QLocale::setDefault(QLocale::system());
}

void TestLanguage::choice_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Russian") << ""
                             << ""
                             << ""
                             << "ru_RU.UTF-8"
                             << "ru";
    QTest::newRow("Russian of Ukraine") << ""
                                        << ""
                                        << ""
                                        << "ru_UA@euro"
                                        << "ru";
    QTest::newRow("bare ru") << ""
                             << ""
                             << ""
                             << "ru"
                             << "ru";
    QTest::newRow("English") << ""
                             << ""
                             << ""
                             << "en_US.UTF-8"
                             << "en";
    QTest::newRow("German gets English") << ""
                                         << ""
                                         << ""
                                         << "de_DE.UTF-8"
                                         << "en";
    QTest::newRow("Ukrainian gets English") << ""
                                            << ""
                                            << ""
                                            << "uk_UA.UTF-8"
                                            << "en";
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "ru";
    QTest::newRow("C") << ""
                       << ""
                       << ""
                       << "C"
                       << "ru";
    QTest::newRow("C.UTF-8") << ""
                             << ""
                             << ""
                             << "C.UTF-8"
                             << "ru";
    QTest::newRow("POSIX") << ""
                           << ""
                           << ""
                           << "POSIX"
                           << "ru";
    QTest::newRow("LC_MESSAGES over LANG") << ""
                                           << ""
                                           << "en_GB.UTF-8"
                                           << "ru_RU.UTF-8"
                                           << "en";
    QTest::newRow("LC_ALL over both") << ""
                                      << "ru_RU.UTF-8"
                                      << "en_GB.UTF-8"
                                      << "en_GB.UTF-8"
                                      << "ru";
    QTest::newRow("LC_ALL=C over English") << ""
                                           << "C"
                                           << ""
                                           << "en_US.UTF-8"
                                           << "ru";
    QTest::newRow("--lang en over Russian") << "en"
                                            << "ru_RU.UTF-8"
                                            << ""
                                            << "ru_RU.UTF-8"
                                            << "en";
    QTest::newRow("--lang ru over English") << "ru"
                                            << ""
                                            << ""
                                            << "en_US.UTF-8"
                                            << "ru";
}

void TestLanguage::choice()
{
    QFETCH(QString, option);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QTEST(ChooseInterfaceLanguage(option, lcAll, lcMessages, lang), "expected");
}

void TestLanguage::option_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");   // "!" : refused
    QTest::newRow("none") << QStringList {"hartconf"} << "";
    QTest::newRow("separate value") << QStringList {"hartconf", "--lang", "en"} << "en";
    QTest::newRow("joined value after the switch") << QStringList {"hartconf", "-qk", "--lang=ru"} << "ru";
    QTest::newRow("program name is not an option") << QStringList {"--lang=en"} << "";
    QTest::newRow("unknown language") << QStringList {"hartconf", "--lang", "de"} << "!";
    QTest::newRow("missing value") << QStringList {"hartconf", "--lang"} << "!";
    QTest::newRow("empty value") << QStringList {"hartconf", "--lang="} << "!";
}

void TestLanguage::option()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    if (expected == QLatin1String("!")) {
        try {
            LanguageFromArguments(arguments);
            QFAIL("accepted");
        } catch (const std::invalid_argument& error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("ожидается ru или en")));
        }
        return;
    }
    QCOMPARE(LanguageFromArguments(arguments), expected);
}

void TestLanguage::switchesTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("aboutTitle");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("qtCancel");   // one of Qt's own texts, from qt6-translations-l10n
    QTest::addColumn<QString>("refusal");   // a refused --lang, told in the language already in use
    // English, back to Russian, English again: each switch replaces the translators before it.
    for (const char* row : {"en", "ru", "en again"}) {
        if (row[0] == 'e')
            QTest::newRow(row) << "en"
                               << "HART configuration"
                               << "About"
                               << "HART configuration tool"
                               << "Version " HART_VERSION << "Cancel"
                               << "Option --lang: expected ru or en.";
        else
            QTest::newRow(row) << "ru"
                               << "Настройка HART"
                               << "О программе"
                               << "Программа настройки HART"
                               << "Версия " HART_VERSION << "Отмена"
                               << "Ключ --lang: ожидается ru или en.";
    }
}

void TestLanguage::switchesTexts()
{
    QFETCH(QString, language);
    QVERIFY(ApplyInterfaceLanguage(language));
    TFHART window;
    QTEST(window.windowTitle(), "windowTitle");
    TAboutBox about;
    QTEST(about.windowTitle(), "aboutTitle");
    QTEST(about.ProductName->text(), "product");
    QTEST(about.Version->text(), "version");
    QTEST(QCoreApplication::translate("QPlatformTheme", "Cancel"), "qtCancel");
    try {
        LanguageFromArguments({QStringLiteral("hartconf"), QStringLiteral("--lang=fr")});
        QFAIL("accepted");
    } catch (const std::invalid_argument& error) {
        QTEST(QString::fromUtf8(error.what()), "refusal");
    }
}

void TestLanguage::pagesAndLog_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("deviceRow");   // device information page
    QTest::addColumn<QString>("parameterColumn");   // parameters page
    QTest::addColumn<QString>("zeroButton");   // calibration page
    QTest::addColumn<QString>("readTable");   // calibration table page
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("trend");
    QTest::addColumn<QStringList>("logMenu");   // the log's context menu, in sentence case like the other commands
    QTest::addColumn<QStringList>("log");   // a port that does not open
    QTest::addColumn<QString>("responseCode");
    QTest::addColumn<QString>("frameNote");
    const QString port = QStringLiteral("/nonexistent/hart-line");
    QTest::newRow("en") << "en" << QStringList {"Device information", "Parameters", "Calibration", "Calibration table",
                                        "Universal parameters"}
                        << "Manufacturer code"
                        << "Name"
                        << "Set zero"
                        << "Read table"
                        << "Device"
                        << "Trend" << QStringList {"Copy", "Select all", "Save log…", QString(), "Clear event log"}
                        << QStringList {"Cannot open port " + port + ".",
                               "Port " + port + " not found: there is no such device"}
                        << "[In write-protect mode]"
                        << "dropped: bad checksum";
    QTest::newRow("ru") << "ru"
                        << QStringList {"Сведения об устройстве", "Параметры", "Калибровка", "Калибровочная таблица",
                               "Универсальные параметры"}
                        << "Код производителя"
                        << "Название"
                        << "Установить ноль"
                        << "Считать таблицу"
                        << "Устройство"
                        << "Тренд"
                        << QStringList {"Копировать", "Выделить всё", "Сохранить журнал…", QString(),
                               "Очистить журнал событий"}
                        << QStringList {"Невозможно открыть порт " + port + ".",
                               "Порт " + port + " не найден: такого устройства нет"}
                        << "[Включена защита от записи]"
                        << "отброшен: неверная контрольная сумма";
}

// The window built after a switch shows each page in the new language, and so do the texts the
// core makes: a log line, a response code, a frame monitor note.
void TestLanguage::pagesAndLog()
{
    QFETCH(QString, language);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, log);
    QVERIFY(ApplyInterfaceLanguage(language));
    TFHART w;
    QStringList shownTabs;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        shownTabs << w.PageControl1->tabText(i);
    QTEST(shownTabs, "tabs");
    QTEST(w.LVSummary->item(0, 0)->text(), "deviceRow");
    QTEST(w.ParamPageWidget()->LVparam()->headerItem()->text(0), "parameterColumn");
    QTEST(w.Button43->text(), "zeroButton");
    auto* readTable = w.CalTablePageWidget()->findChild<QPushButton*>(QStringLiteral("btnReadCalTable"));
    QVERIFY(readTable);
    QTEST(readTable->text(), "readTable");
    // The title carries its Alt letter; the words are the same.
    QTEST(w.menuBar()->actions().first()->text().remove(QLatin1Char('&')), "menu");
    QTEST(w.Trend()->ToggleAction()->text().remove(QLatin1Char('&')), "trend");
    w.Trend()->Open();
    auto* trendDock = w.findChild<QDockWidget*>(QStringLiteral("TrendDock"));
    QVERIFY(trendDock);
    QTEST(trendDock->windowTitle(), "trend");
    QStringList logMenu;
    for (const QAction* action : w.RELog->actions())
        logMenu << action->text();
    QTEST(logMenu, "logMenu");

    w.ComPort().Port = QStringLiteral("/nonexistent/hart-line");
    w.RunStop->setEnabled(true);
    w.StartReadout();
    const QStringList lines = w.RELog->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.at(lines.size() - 2).endsWith(QStringLiteral(" - ") + log.at(0)),
        qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.last().contains(QStringLiteral(" - ") + log.at(1)), qPrintable(lines.last()));

    QTEST(ResponseCodeText(7), "responseCode");
    TraceEvent dropped;
    dropped.What = TraceEvent::Kind::Dropped;
    dropped.Reason = hart::trace::BadChecksum;
    dropped.Bytes = QByteArray::fromHex("ff");
    QTEST(DescribeEvent(dropped, dropped.UtcUs).Note, "frameNote");
}

void TestLanguage::commandLine_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    const QStringList check {"--check-port", "/dev/ttyUSB-hart-none"};
    const QString english = QStringLiteral("Port /dev/ttyUSB-hart-none does not exist.");
    const QString russian = QStringLiteral("Порт /dev/ttyUSB-hart-none не существует.");
    QTest::newRow("English locale") << "en_US.UTF-8" << check << english;
    QTest::newRow("German locale gets English") << "de_DE.UTF-8" << check << english;
    QTest::newRow("Russian locale") << "ru_RU.UTF-8" << check << russian;
    QTest::newRow("C locale") << "C.UTF-8" << check << russian;
    QTest::newRow("--lang en over Russian") << "ru_RU.UTF-8" << (QStringList {"--lang", "en"} + check) << english;
    QTest::newRow("--lang ru over English") << "en_US.UTF-8" << (QStringList {"--lang=ru"} + check) << russian;
}

// The command line's findings follow the language too: no window, a real child process.
void TestLanguage::commandLine()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HARTCONF_PATH), arguments);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QString shown = QString::fromUtf8(p.readAllStandardOutput());
    QFETCH(QString, output);
    QVERIFY2(shown.startsWith(output), qPrintable(shown));
}

void TestLanguage::numbersFollowTheLocale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("number");
    QTest::newRow("English texts, Russian numbers") << "en" << QLocale(QLocale::Russian, QLocale::Russia) << "1,5";
    QTest::newRow("Russian texts, English numbers")
        << "ru" << QLocale(QLocale::English, QLocale::UnitedStates) << "1.5";
}

void TestLanguage::numbersFollowTheLocale()
{
    QFETCH(QString, language);
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    QVERIFY(ApplyInterfaceLanguage(language));
    QTEST(QLocale().toString(1.5), "number");
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"

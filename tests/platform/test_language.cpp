// The interface language: chosen from the environment or --lang, applied to the forms, numbers untouched.
#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFHART.h"

#include <QTemporaryDir>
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
    QTest::newRow("Russian") << "" << "" << "" << "ru_RU.UTF-8" << "ru";
    QTest::newRow("Russian of Ukraine") << "" << "" << "" << "ru_UA@euro" << "ru";
    QTest::newRow("bare ru") << "" << "" << "" << "ru" << "ru";
    QTest::newRow("English") << "" << "" << "" << "en_US.UTF-8" << "en";
    QTest::newRow("German gets English") << "" << "" << "" << "de_DE.UTF-8" << "en";
    QTest::newRow("Ukrainian gets English") << "" << "" << "" << "uk_UA.UTF-8" << "en";
    QTest::newRow("nothing set") << "" << "" << "" << "" << "ru";
    QTest::newRow("C") << "" << "" << "" << "C" << "ru";
    QTest::newRow("C.UTF-8") << "" << "" << "" << "C.UTF-8" << "ru";
    QTest::newRow("POSIX") << "" << "" << "" << "POSIX" << "ru";
    QTest::newRow("LC_MESSAGES over LANG") << "" << "" << "en_GB.UTF-8" << "ru_RU.UTF-8" << "en";
    QTest::newRow("LC_ALL over both") << "" << "ru_RU.UTF-8" << "en_GB.UTF-8" << "en_GB.UTF-8" << "ru";
    QTest::newRow("LC_ALL=C over English") << "" << "C" << "" << "en_US.UTF-8" << "ru";
    QTest::newRow("--lang en over Russian") << "en" << "ru_RU.UTF-8" << "" << "ru_RU.UTF-8" << "en";
    QTest::newRow("--lang ru over English") << "ru" << "" << "" << "en_US.UTF-8" << "ru";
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
    QTest::newRow("none") << QStringList{"hartconf"} << "";
    QTest::newRow("separate value") << QStringList{"hartconf", "--lang", "en"} << "en";
    QTest::newRow("joined value after the switch") << QStringList{"hartconf", "-qk", "--lang=ru"} << "ru";
    QTest::newRow("program name is not an option") << QStringList{"--lang=en"} << "";
    QTest::newRow("unknown language") << QStringList{"hartconf", "--lang", "de"} << "!";
    QTest::newRow("missing value") << QStringList{"hartconf", "--lang"} << "!";
    QTest::newRow("empty value") << QStringList{"hartconf", "--lang="} << "!";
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
    QTest::addColumn<QString>("refusal");    // a refused --lang, told in the language already in use
    // English, back to Russian, English again: each switch replaces the translators before it.
    for (const char* row : {"en", "ru", "en again"}) {
        if (row[0] == 'e')
            QTest::newRow(row) << "en" << "HART configuration" << "About" << "HART configuration tool"
                               << "Version " HART_VERSION << "Cancel"
                               << "Option --lang: expected ru or en.";
        else
            QTest::newRow(row) << "ru" << "Настройка HART" << "О программе" << "Программа настройки HART"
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

void TestLanguage::numbersFollowTheLocale_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("number");
    QTest::newRow("English texts, Russian numbers") << "en" << QLocale(QLocale::Russian, QLocale::Russia) << "1,5";
    QTest::newRow("Russian texts, English numbers") << "ru" << QLocale(QLocale::English, QLocale::UnitedStates) << "1.5";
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

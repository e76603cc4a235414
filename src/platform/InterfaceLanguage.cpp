#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<QTranslator> programTranslator;
std::unique_ptr<QTranslator> qtTranslator;
QString currentLanguage = QStringLiteral("ru");

// "ru_RU.UTF-8", "ru", "ru_UA@euro" -> "ru"; "C", "POSIX", "C.UTF-8" -> "C".
QString LanguageOfLocaleName(const QString& name)
{
    QString language = name;
    for (const QChar end : {QLatin1Char('.'), QLatin1Char('@'), QLatin1Char('_')}) {
        const int at = language.indexOf(end);
        if (at >= 0)
            language.truncate(at);
    }
    return language == QLatin1String("POSIX") ? QStringLiteral("C") : language;
}

std::unique_ptr<QTranslator> Installed(const QString& name, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}   // namespace

bool IsInterfaceLanguage(const QString& option)
{
    return option == QLatin1String("ru") || option == QLatin1String("en");
}

QString ChooseInterfaceLanguage(
    const QString& option, const QString& lcAll, const QString& lcMessages, const QString& lang)
{
    if (IsInterfaceLanguage(option))
        return option;
    QString name = lcAll;
    if (name.isEmpty())
        name = lcMessages;
    if (name.isEmpty())
        name = lang;
    const QString language = LanguageOfLocaleName(name);
    if (language.isEmpty() || language == QLatin1String("C") || language == QLatin1String("ru"))
        return QStringLiteral("ru");
    return QStringLiteral("en");
}

QString InterfaceLanguageFromEnvironment(const QString& option)
{
    return ChooseInterfaceLanguage(
        option, qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

bool ApplyInterfaceLanguage(const QString& language)
{
    for (auto* old : {&programTranslator, &qtTranslator}) {
        if (*old)
            QCoreApplication::removeTranslator(old->get());
        old->reset();
    }
    currentLanguage = QStringLiteral("ru");
    // The source texts are Russian: only English needs the program's own catalogue.
    if (language != QLatin1String("ru")) {
        programTranslator = Installed(QStringLiteral("hartconf_") + language, QStringLiteral(":/i18n"));
        if (!programTranslator)
            return false;
        currentLanguage = language;
    }
    // Qt's own texts (standard buttons, context menus) come with qt6-translations-l10n.
    qtTranslator = Installed(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

QString CurrentInterfaceLanguage()
{
    return currentLanguage;
}

bool InterfaceIsEnglish()
{
    return currentLanguage == QLatin1String("en");
}

QString LanguageFromArguments(const QStringList& arguments)
{
    const QString option = QStringLiteral("--lang");
    for (int i = 1; i < arguments.size(); ++i) {
        QString value;
        if (arguments.at(i) == option)
            value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        else if (arguments.at(i).startsWith(option + QLatin1Char('=')))
            value = arguments.at(i).mid(option.size() + 1);
        else
            continue;
        if (!IsInterfaceLanguage(value))
            throw std::invalid_argument(
                QCoreApplication::translate("InterfaceLanguage", "Ключ --lang: ожидается ru или en.").toStdString());
        return value;
    }
    return QString();
}

void UseInterfaceLanguage(const QStringList& arguments, const char* program)
{
    const auto use = [program](const QString& language) {
        if (!ApplyInterfaceLanguage(language))
            std::fprintf(stderr, "%s: %s\n", program,
                qPrintable(QCoreApplication::translate("InterfaceLanguage", "перевод %1 не найден").arg(language)));
    };
    const QString fromEnvironment = InterfaceLanguageFromEnvironment(QString());
    use(fromEnvironment);
    const QString fromOption = LanguageFromArguments(arguments);
    if (!fromOption.isEmpty() && fromOption != fromEnvironment)
        use(fromOption);
}

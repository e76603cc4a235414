#pragma once
// The interface language: Russian (the source texts) or English (a translation).
#include <QString>
#include <QStringList>

// "ru" or "en". `option` is the --lang value and wins when given; otherwise the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides: Russian for ru, Russian when no language is set
// (C, POSIX), English for every other language. An empty `option` means none was given.
QString ChooseInterfaceLanguage(
    const QString& option, const QString& lcAll, const QString& lcMessages, const QString& lang);
// The same from the process environment.
QString InterfaceLanguageFromEnvironment(const QString& option);
// Whether `option` is a language --lang accepts.
bool IsInterfaceLanguage(const QString& option);

// Installs the program's and Qt's own translations for `language` in place of earlier ones.
// Numbers keep following the locale: QLocale is not touched. False when the program's translation the
// language needs was not found (the texts then stay Russian); Qt's own are optional.
bool ApplyInterfaceLanguage(const QString& language);
// The language whose texts are in use: "en" after English was applied, "ru" before and otherwise.
QString CurrentInterfaceLanguage();
bool InterfaceIsEnglish();

// The value of "--lang X" or "--lang=X" among `arguments` (after the program name); empty when
// there is none. Throws std::invalid_argument, with a Russian text, for a missing or unknown value.
QString LanguageFromArguments(const QStringList& arguments);

// The language of a program's start: the environment's first, so that a refused --lang is reported
// in it, then the --lang of `arguments` when it differs. A translation not found is said on stderr
// after `program` (the texts then stay Russian). Throws std::invalid_argument for a refused --lang.
void UseInterfaceLanguage(const QStringList& arguments, const char* program);

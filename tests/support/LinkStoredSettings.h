#pragma once
// What a settings file holds after a save, key by key.
#include "catalogue/IniFile.h"

#include <QString>
#include <QTest>
#include <initializer_list>
#include <utility>

namespace linktest {

// The value a key reads as when the file does not hold it.
inline const char* const Absent = "(absent)";

using StoredKeys = std::initializer_list<std::pair<const char*, const char*>>;

// Compares each key of `section` in the file at `path` with its value in `expected`, as "key=value"
// so that a failure names the key.
inline void CompareStoredKeys(const QString& path, const char* section, StoredKeys expected)
{
    const IniFile ini(path);
    for (const auto& [key, value] : expected) {
        const QString prefix = QString::fromLatin1(key) + QLatin1Char('=');
        const QString stored = prefix
            + ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(Absent));
        QCOMPARE(stored, prefix + QString::fromUtf8(value));
    }
}

}   // namespace linktest

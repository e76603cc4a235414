#include "catalogue/CatalogueEnglish.h"

#include "catalogue/IniFile.h"
#include "catalogue/clProperties.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A decimal code 0–255, or -1.
int CodeOfKey(const QString& key)
{
    if (key.isEmpty() || key.size() > 3)
        return -1;
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int code = key.toInt();
    return code <= 255 ? code : -1;
}

}   // namespace

QString CatalogueEnglish::PathFor(const QString& cataloguePath)
{
    QString path = cataloguePath;
    if (path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        path.chop(4);
    return path + QStringLiteral(".en.ini");
}

CatalogueEnglish::CatalogueEnglish(const QString& cataloguePath)
{
    if (cataloguePath.isEmpty())
        return;
    const QString path = PathFor(cataloguePath);
    const IniFile ini(path);
    if (!ini.Exists()) {
        if (!ini.ReadProblem().isEmpty())
            problems_.append(
                ini.ReadProblem() + QCoreApplication::translate("CatalogueEnglish", "; названия остаются русскими."));
        return;
    }
    const QString file = QFileInfo(path).fileName();
    const auto read = [&](const QString& section, auto&& take) {
        for (const QString& key : ini.Keys(section)) {
            const QString where = QStringLiteral("%1 [%2] %3: ").arg(file, section, key);
            const int code = CodeOfKey(key);
            if (code < 0) {
                problems_.append(where
                    + QCoreApplication::translate(
                        "CatalogueEnglish", "ключ не является кодом 0–255, строка пропущена."));
                continue;
            }
            QStringList fields = ini.ReadString(section, key, QString()).split(QLatin1Char(';'));
            fields.removeLast();
            if (fields.isEmpty() || fields.first().isEmpty()) {
                problems_.append(where
                    + QCoreApplication::translate(
                        "CatalogueEnglish", "нет текста, заканчивающегося «;», строка пропущена."));
                continue;
            }
            take(code, fields.first());
        }
    };
    read(QStringLiteral("Names"), [&](int code, const QString& text) { names_.insert(code, text); });
    read(QStringLiteral("Lists"), [&](int code, const QString& text) { lists_.insert(code, CommaText(text)); });
}

QString CatalogueEnglish::Name(int code) const
{
    return names_.value(code);
}

QStringList CatalogueEnglish::ListEntries(int code) const
{
    return lists_.value(code);
}

QString CatalogueEnglish::ListText(int code, const QString& number) const
{
    for (const QString& item : lists_.value(code)) {
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && item.left(eq).compare(number, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1);
    }
    return QString();
}

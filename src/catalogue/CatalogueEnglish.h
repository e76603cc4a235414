#pragma once
// The English texts of one catalogue, kept in a file of their own beside it ("10-3.en.ini" beside
// "10-3.ini"), so that the catalogue itself and a user's Russian-only catalogue read as before:
//
//   [Names]
//   6=Damping;                       decimal code = name;
//   [Lists]
//   144="0=Unlocked","1=Locked";     decimal code = comma text, as the catalogue's Lists
//
// A code the file does not name keeps the catalogue's Russian.
#include <QHash>
#include <QString>
#include <QStringList>

class CatalogueEnglish {
public:
    CatalogueEnglish() = default;
    // Reads the English file of the catalogue at `cataloguePath`; none there: no English texts.
    explicit CatalogueEnglish(const QString& cataloguePath);

    static QString PathFor(const QString& cataloguePath);

    QString Name(int code) const;   // empty: none given
    QStringList ListEntries(int code) const;   // number=text items; empty: none given
    // The English text of list item `number` (decimal) of `code`; empty when none is given.
    QString ListText(int code, const QString& number) const;
    // One line for each line of the file that was not taken ("10-3.en.ini [Names] x: ...").
    QStringList Problems() const { return problems_; }

private:
    QHash<int, QString> names_;
    QHash<int, QStringList> lists_;
    QStringList problems_;
};

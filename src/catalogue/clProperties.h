#pragma once
// The parameter catalogue: entries read from an INI file, and the last value received for each.
#include "platform/AppPaths.h"   // CatalogueFile(): where catalogues are found

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

enum PropertyType : int32_t { ptUnknown = 0, ptFloat32 = 1, ptLong = 2, ptList = 3, ptHex = 4, ptSpec = 5 };

// Unit codes with a fixed meaning.
constexpr uint8_t EmptyUnitCode = 250;   // a code without a catalogue entry
constexpr uint8_t KeepUnitCode = 251;   // in a reply: leave the catalogue's unit unchanged

// What the catalogue file says of one parameter; the unit code follows the device's replies.
struct PropertyDefinition {
    int32_t Type = ptUnknown;
    uint8_t Code = 0;
    QString Name;
    QString Designation;
    uint8_t UnitCode = 0;
    uint8_t Group = 0;
};

struct Properties : PropertyDefinition {
    float Value = 0.0f;
    int32_t MeasuredIndex = -1;
    bool Valid = false;
    // Shared by copies of the entry; belongs to the catalogue.
    QSharedPointer<QStringList> ListEntries = QSharedPointer<QStringList>::create();
    // The English forms from the catalogue's English file (number=text items like ListEntries);
    // empty where that file gives none, and the Russian then stands.
    QString NameEnglish;
    QSharedPointer<QStringList> ListEntriesEnglish = QSharedPointer<QStringList>::create();
};

// The entry's name in the interface language: the English form when the interface is English and
// the catalogue gives one, otherwise the catalogue's own (Russian) name, verbatim.
QString ShownName(const Properties& entry);
// The text of the entry's list item `number` (decimal) in the interface language; `russian` is the
// catalogue's text of the item, which stands when the English file gives none.
QString ShownListText(const Properties& entry, const QString& number, const QString& russian);

struct Units {
    uint8_t Code = 0;
    QString Text;
};

// The unit rows of the newest catalogue alive, in file order (empty without one); the
// catalogue owns them. UnitText looks a unit code up there, in the interface language;
// UnitTextSource gives the catalogue's text as written.
QVector<Units>& UnitTable();
QString UnitText(uint8_t unitCode);
QString UnitTextSource(uint8_t unitCode);
// A catalogue's unit text in the interface language: in English the core's unit table gives the
// symbol of a code it holds; an empty text, or a code it does not hold, keeps the catalogue's text.
QString ShownUnitText(uint8_t unitCode, const QString& catalogueText);

class clProperties {
public:
    explicit clProperties(const QString& path);
    ~clProperties();
    clProperties(const clProperties&) = delete;
    clProperties& operator=(const clProperties&) = delete;

    int Count() const;
    Properties& Item(int index);
    const Properties& Item(int index) const;
    int32_t FindType(uint8_t code) const;
    uint8_t FindUnitCode(uint8_t code) const;
    QString ValueTextFor(uint8_t code) const;
    QString UnitTextFor(uint8_t code) const;
    std::optional<QStringList> ListTextsFor(uint8_t code) const;   // nullopt: no entry has the code
    // The same texts in the interface language (ParseValue takes them back).
    std::optional<QStringList> ShownListTextsFor(uint8_t code) const;
    void SetValue(uint8_t code, float value, uint8_t unitCode);
    float ParseValue(uint8_t code, const QString& text) const;   // may throw ConversionError (lists)

    // Empty when the file loaded. Otherwise the conversion error that left the catalogue empty, or
    // why a file was passed over (not a regular file, too large) and what was loaded instead.
    QString LoadError() const { return loadError_; }
    // The file actually read (after the fallback to param.ini), empty when none was.
    QString LoadedPath() const { return loadedPath_; }
    // One line for each line of the file read that was not taken as written: an entry skipped or
    // ignored, a type word not known, or the keys left unread after a missing or empty one
    // ("param.ini [Properties] Property4: ..."). The conversion error is LoadError's, not here.
    QStringList Problems() const { return problems_; }
    // The catalogue is not what its file means to say: Problems, or a conversion error that left
    // it empty. A read of the device's parameters is then incomplete however the exchange went.
    bool Damaged() const { return !problems_.isEmpty() || conversionFailed_; }
    // Says which file was missing and which stands in for it when the general catalogue replaced
    // a device's own; empty otherwise.
    QString FallbackNote() const { return fallbackNote_; }

    // Why lines of the catalogue's English file were not taken; the Russian texts stand for them.
    QStringList EnglishProblems() const { return englishProblems_; }

    // This catalogue's units, in file order.
    QVector<Units>& UnitRows() { return units_; }
    const QVector<Units>& UnitRows() const { return units_; }
    QString UnitTextOf(uint8_t unitCode) const;   // in the interface language
    QString UnitTextSourceOf(uint8_t unitCode) const;   // as the file writes it

private:
    const Properties* Find(uint8_t code) const;   // first entry with the code

    QVector<Properties> entries_;
    QVector<Units> units_;
    QString loadError_;
    QString loadedPath_;
    QStringList problems_;
    bool conversionFailed_ = false;
    QString fallbackNote_;
    QStringList englishProblems_;
};

// Comma text as the catalogue's Lists write it: items end at a comma, or outside double quotes at
// a blank; "..." may hold both, "" stands for one quote; a comma at the very end adds an empty item.
QStringList CommaText(const QString& text);

// The four catalogue entries behind the variable selectors cb1..cb4 (index into the catalogue, -1 none).
struct VariableSlotsT {
    int Entry[4] = {-1, -1, -1, -1};
};

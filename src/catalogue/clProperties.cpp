#include "catalogue/clProperties.h"

#include "catalogue/CatalogueEnglish.h"
#include "catalogue/FloatBits.h"
#include "catalogue/IniFile.h"
#include <QCoreApplication>
#include "catalogue/ValueFormats.h"
#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"
#include "session/HartUnits.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace {

// The newest catalogue alive: UnitTable is its table of units.
clProperties* unitOwner = nullptr;

// Fields end at each ';'; text after the last one is not a field. Fields keep their blanks.
QStringList Fields(const QString& value)
{
    QStringList fields = value.split(QLatin1Char(';'));
    fields.removeLast();
    return fields;
}

int32_t TypeOf(const QString& word)
{
    static const char* const names[] = {"float32", "long", "list", "hex", "spec"};
    const QString lower = word.toLower();
    for (int i = 0; i < 5; ++i)
        if (lower == QLatin1String(names[i]))
            return i + 1;
    return ptUnknown;
}

bool IsListBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

}   // namespace

QStringList CommaText(const QString& text)
{
    QStringList items;
    const int n = text.size();
    int i = 0;
    while (i < n && IsListBlank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            while (i < n && !IsListBlank(text[i]) && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (i < n && IsListBlank(text[i]))
            ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            if (i + 1 == n)
                items.append(QString());
            do
                ++i;
            while (i < n && IsListBlank(text[i]));
        }
    }
    return items;
}

namespace {

// The keys of `keys` that are `keyWord` and a number above `after`, by number: what a reading
// that stopped at number `after` left out.
QStringList NumberedKeysAfter(const QStringList& keys, const QString& keyWord, int after)
{
    QMap<qint64, QString> found;
    for (const QString& key : keys) {
        if (!key.startsWith(keyWord, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(keyWord.size());
        bool ok = !digits.isEmpty();
        for (QChar c : digits)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const qint64 number = ok ? digits.toLongLong(&ok) : 0;
        if (ok && number > after)
            found.insert(number, key);
    }
    return found.values();
}

QString TextPart(const QString& item)
{
    const int eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : item.mid(eq + 1);
}

QString NumberPart(const QString& item)
{
    const int eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : item.left(eq);
}

}   // namespace

QVector<Units>& UnitTable()
{
    if (unitOwner)
        return unitOwner->UnitRows();
    // Without a catalogue there are no units, whatever was put here before.
    static QVector<Units> none;
    none.clear();
    return none;
}

QString UnitText(uint8_t unitCode)
{
    return unitOwner ? unitOwner->UnitTextOf(unitCode) : QString();
}

QString UnitTextSource(uint8_t unitCode)
{
    return unitOwner ? unitOwner->UnitTextSourceOf(unitCode) : QString();
}

QString ShownUnitText(uint8_t unitCode, const QString& catalogueText)
{
    if (catalogueText.isEmpty() || !InterfaceIsEnglish())
        return catalogueText;
    const QString symbol = hart::UnitSymbol(unitCode);
    return symbol.isEmpty() ? catalogueText : symbol;
}

QString ShownName(const Properties& entry)
{
    return InterfaceIsEnglish() && !entry.NameEnglish.isEmpty() ? entry.NameEnglish : entry.Name;
}

QString ShownListText(const Properties& entry, const QString& number, const QString& russian)
{
    if (!InterfaceIsEnglish() || !entry.ListEntriesEnglish)
        return russian;
    for (const QString& item : *entry.ListEntriesEnglish)
        if (NumberPart(item).compare(number, Qt::CaseInsensitive) == 0)
            return TextPart(item);
    return russian;
}

QString clProperties::UnitTextSourceOf(uint8_t unitCode) const
{
    for (const Units& row : units_)
        if (row.Code == unitCode)
            return row.Text;
    return QString();
}

QString clProperties::UnitTextOf(uint8_t unitCode) const
{
    return ShownUnitText(unitCode, UnitTextSourceOf(unitCode));
}

clProperties::clProperties(const QString& path)
{
    unitOwner = this;

    // A file that cannot be read (not a regular file, too large) counts as missing, and the general
    // catalogue stands in for it; the red line says which file was passed over.
    QString file = path;
    IniFile ini(file);
    QString problem = ini.ReadProblem();
    const auto general = [] { return CatalogueFile(QStringLiteral("param.ini")); };
    if (!ini.Exists() && QFileInfo(general()).absoluteFilePath() != QFileInfo(file).absoluteFilePath()) {
        const bool missing = ini.State() == IniFile::ReadState::Missing;
        const QString asked = file;
        file = general();
        ini = IniFile(file);
        if (missing && ini.Exists())
            fallbackNote_
                = QCoreApplication::translate("clProperties", "Каталог %1 не найден; используется каталог %2.")
                      .arg(QDir::toNativeSeparators(asked), QDir::toNativeSeparators(file));
        if (problem.isEmpty())
            problem = ini.ReadProblem();
        else if (ini.Exists())
            loadError_ = problem
                + QCoreApplication::translate("clProperties", "; используется каталог %1.")
                      .arg(QDir::toNativeSeparators(file));
    }
    if (!ini.Exists()) {
        if (!problem.isEmpty())
            loadError_ = problem + QCoreApplication::translate("clProperties", "; каталог параметров пуст.");
        return;
    }
    loadedPath_ = file;

    QString where;   // the key being read, for the error text
    const auto place = [&](const QString& section, const QString& key) {
        return QStringLiteral("%1 [%2] %3").arg(QFileInfo(file).fileName(), section, key);
    };
    // `apply` returns why a value was not taken as written, empty when it was.
    const auto values = [&](const QString& section, const QString& keyWord, auto&& apply) {
        int n = 1;
        for (;; ++n) {
            const QString key = keyWord + QString::number(n);
            const QString value = ini.ReadString(section, key, QString());
            if (value.isEmpty())
                break;
            where = place(section, key);
            const QString why = apply(Fields(value));
            if (!why.isEmpty())
                problems_.append(where + QStringLiteral(": ") + why);
        }
        // Reading ends at the first missing or empty key; keys after it are there but not read.
        const QStringList unread = NumberedKeysAfter(ini.Keys(section), keyWord, n);
        if (unread.size() == 1)
            problems_.append(place(section, keyWord + QString::number(n)) + QStringLiteral(": ")
                + QCoreApplication::translate("clProperties", "ключа нет или он пуст, поэтому не прочитан ключ %1.")
                      .arg(unread.first()));
        else if (unread.size() > 1)
            problems_.append(place(section, keyWord + QString::number(n)) + QStringLiteral(": ")
                + QCoreApplication::translate(
                    "clProperties", "ключа нет или он пуст, поэтому не прочитаны ключи %1–%2.")
                      .arg(unread.first(), unread.last()));
    };

    try {
        values(QStringLiteral("Properties"), QStringLiteral("Property"), [&](const QStringList& f) {
            if (f.size() < 6)
                return QCoreApplication::translate(
                    "clProperties", "меньше шести полей (каждое поле заканчивается «;»), запись пропущена.");
            Properties entry;
            entry.Code = uint8_t(ParseInteger(f[0]));
            entry.Type = TypeOf(f[1]);
            entry.Name = f[2];
            entry.Designation = f[3];
            entry.UnitCode = uint8_t(ParseInteger(f[4]));
            entry.Group = uint8_t(ParseInteger(f[5]));
            entries_.append(entry);
            // The entry stays: its value shows as an unknown type rather than not at all.
            return entry.Type == ptUnknown
                ? QCoreApplication::translate("clProperties", "неизвестный тип «%1».").arg(f[1])
                : QString();
        });
        // Entries by code, so that a long Lists section does not rescan every entry per line.
        QVector<QVector<int>> entriesOfCode(256);
        for (int i = 0; i < entries_.size(); ++i)
            entriesOfCode[entries_[i].Code].append(i);
        values(QStringLiteral("Lists"), QStringLiteral("Property"), [&](const QStringList& f) {
            if (f.size() != 2)
                return QCoreApplication::translate("clProperties", "полей не два, список не применен.");
            // A list for a code without an entry is not wrong in itself (one list may serve several files).
            const int32_t code = ParseInteger(f[0]);
            if (code < 0 || code > 255)
                return QString();
            const QStringList items = CommaText(f[1]);
            for (int i : entriesOfCode[code])
                *entries_[i].ListEntries = items;
            return QString();
        });
        values(QStringLiteral("Units"), QStringLiteral("Unit"), [&](const QStringList& f) {
            if (f.size() < 2)
                return QCoreApplication::translate(
                    "clProperties", "меньше двух полей (каждое поле заканчивается «;»), единица пропущена.");
            units_.append(Units {uint8_t(ParseInteger(f[0])), f[1]});
            return QString();
        });
    } catch (const ConversionError& e) {
        // A half-read catalogue would show wrong units and lists: keep none of it. The error
        // names the line; what was found wrong before it no longer applies to an empty catalogue.
        entries_.clear();
        units_.clear();
        problems_.clear();
        conversionFailed_ = true;
        loadError_ = where + QStringLiteral(": ") + e.Text();
        return;
    }

    // The English texts stand beside the file; the Russian ones above stay what is read and stored.
    const CatalogueEnglish english(file);
    englishProblems_ = english.Problems();
    for (Properties& entry : entries_) {
        entry.NameEnglish = english.Name(entry.Code);
        *entry.ListEntriesEnglish = english.ListEntries(entry.Code);
    }
}

clProperties::~clProperties()
{
    if (unitOwner == this)
        unitOwner = nullptr;
}

int clProperties::Count() const
{
    return entries_.size();
}
Properties& clProperties::Item(int index)
{
    return entries_[index];
}
const Properties& clProperties::Item(int index) const
{
    return entries_[index];
}

const Properties* clProperties::Find(uint8_t code) const
{
    for (const Properties& entry : entries_)
        if (entry.Code == code)
            return &entry;
    return nullptr;
}

int32_t clProperties::FindType(uint8_t code) const
{
    const Properties* e = Find(code);
    return e ? e->Type : ptUnknown;
}

uint8_t clProperties::FindUnitCode(uint8_t code) const
{
    const Properties* e = Find(code);
    return e ? e->UnitCode : EmptyUnitCode;
}

QString clProperties::ValueTextFor(uint8_t code) const
{
    const Properties* e = Find(code);
    return e ? FormatValue(*e) : QStringLiteral("-");
}

QString clProperties::UnitTextFor(uint8_t code) const
{
    const Properties* e = Find(code);
    return UnitTextOf(e ? e->UnitCode : EmptyUnitCode);
}

std::optional<QStringList> clProperties::ListTextsFor(uint8_t code) const
{
    const Properties* e = Find(code);
    if (!e)
        return std::nullopt;
    QStringList texts;
    for (const QString& item : *e->ListEntries)
        texts.append(TextPart(item));
    return texts;
}

std::optional<QStringList> clProperties::ShownListTextsFor(uint8_t code) const
{
    const Properties* e = Find(code);
    if (!e)
        return std::nullopt;
    QStringList texts;
    for (const QString& item : *e->ListEntries)
        texts.append(ShownListText(*e, NumberPart(item), TextPart(item)));
    return texts;
}

void clProperties::SetValue(uint8_t code, float value, uint8_t unitCode)
{
    for (Properties& entry : entries_) {
        if (entry.Code != code)
            continue;
        entry.Value = value;
        if (unitCode != KeepUnitCode)
            entry.UnitCode = unitCode;
        entry.Valid = true;
    }
}

float clProperties::ParseValue(uint8_t code, const QString& text) const
{
    const Properties* found = nullptr;
    for (const Properties& entry : entries_)
        if (entry.Code == code && entry.Type >= ptFloat32 && entry.Type <= ptHex) {
            found = &entry;
            break;
        }
    const float failure = FailureValue();
    if (!found)
        return failure;

    switch (found->Type) {
    case ptFloat32: {
        float value = failure;
        ParseFloat(text, value);
        return value;
    }
    case ptLong: try { return float(ParseInteger(text));
        } catch (const ConversionError&) {
            return 0.0f;
        }
    case ptList: {
        QString number;
        for (const QString& item : *found->ListEntries)
            if (item.indexOf(QLatin1Char('=')) >= 0 && TextPart(item) == text)
                number = NumberPart(item);
        // The English text of an item stands for it too, when no Russian one matched.
        if (number.isEmpty())
            for (const QString& item : *found->ListEntriesEnglish)
                if (item.indexOf(QLatin1Char('=')) >= 0 && TextPart(item) == text
                    && std::any_of(found->ListEntries->begin(), found->ListEntries->end(),
                        [&](const QString& own) { return NumberPart(own) == NumberPart(item); }))
                    number = NumberPart(item);
        const int32_t n = ParseInteger(number);   // no match: the empty number part does not convert
        return n < 0 ? failure : float(n);
    }
    default: {   // ptHex: raw bits, first byte of the text lowest
        const QString upper = text.toUpper();
        uint32_t bits = 0;
        int bytes = 0;
        int open = -1;
        for (int i = 0; i < upper.size() && bytes < 4; ++i) {
            const char16_t c = upper[i].unicode();
            const int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (digit < 0)
                open = -1;
            else if (open < 0)
                open = digit;
            else {
                bits |= uint32_t((open << 4) | digit) << (8 * bytes++);
                open = -1;
            }
        }
        if (bytes < 4)
            return failure;
        return FloatFromBits(bits);
    }
    }
}

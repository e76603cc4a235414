#include "catalogue/IniFile.h"

#include "platform/CheckedSave.h"
#include "platform/GuardedLoad.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool IsComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';'));
}

// Name of a "[name]" line, or a null string for any other line.
QString SectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const int close = t.indexOf(QLatin1Char(']'));
    const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return name.isNull() ? QString(QLatin1String("")) : name;
}

// Splits "key = value" into its trimmed halves; false for a line that holds no key.
bool SplitKey(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || IsComment(t) || t.startsWith(QLatin1Char('[')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

bool IsQuoted(const QString& v)
{
    if (v.size() < 2)
        return false;
    const QChar q = v.front();
    return (q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q;
}

}   // namespace

QString IniFile::Decode(const QByteArray& bytes)
{
    const auto starts
        = [&](const char* bom, int n) { return bytes.size() >= n && memcmp(bytes.constData(), bom, size_t(n)) == 0; };
    const auto decode = [&](QStringConverter::Encoding enc, int skip) {
        QStringDecoder d(enc, QStringConverter::Flag::ConvertInitialBom);
        QString text = d(bytes.mid(skip));
        // A mark repeated by an editor would hide the first section, which a save then brings back
        // in front of the one just written.
        while (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    };
    if (starts("\xFF\xFE", 2))
        return decode(QStringConverter::Utf16LE, 2);
    if (starts("\xFE\xFF", 2))
        return decode(QStringConverter::Utf16BE, 2);
    if (starts("\xEF\xBB\xBF", 3))
        return decode(QStringConverter::Utf8, 3);

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Files written on Windows with Russian texts are in the ANSI code page.
    QStringDecoder cp1251("windows-1251");
    return cp1251(bytes);
}

IniFile::IniFile(const QString& path)
    : path_(path)
{
    const LoadedFile loaded = GuardedLoad(path, MaxFileSize);
    switch (loaded.Status) {
    case LoadedFile::State::Read: Parse(loaded.Bytes); return;
    case LoadedFile::State::Missing: state_ = ReadState::Missing; return;
    case LoadedFile::State::NotRegular: state_ = ReadState::NotRegular; break;
    case LoadedFile::State::TooLarge: state_ = ReadState::TooLarge; break;
    case LoadedFile::State::Unreadable: state_ = ReadState::Unreadable; break;
    }
    problem_ = loaded.Problem();
}

IniFile::IniFile(const QString& path, const QByteArray& bytes)
    : path_(path)
{
    Parse(bytes);
}

void IniFile::Parse(const QByteArray& bytes)
{
    state_ = ReadState::Read;
    const QString text = Decode(bytes);
    crlf_ = text.contains(QLatin1String("\r\n"));
    lines_ = text.split(QLatin1Char('\n'));
    for (QString& line : lines_)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines_.isEmpty() && lines_.back().isEmpty())
        lines_.removeLast();   // the final line break does not start a line
}

bool IniFile::Exists() const
{
    return state_ == ReadState::Read;
}

QString IniFile::ReadProblem() const
{
    return problem_;
}

void IniFile::BuildIndex() const
{
    sections_.clear();
    sectionAt_.clear();
    int header = -1;
    SectionIndex* current = nullptr;
    QString k, v;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = SectionName(lines_[i]);
        if (!name.isNull()) {
            if (current)
                current->end = i;
            header = i;
            current = &sectionAt_[header];
            const QString folded = name.toCaseFolded();
            if (!sections_.contains(folded))
                sections_.insert(folded, header);
            continue;
        }
        if (current && SplitKey(lines_[i], k, v)) {
            const QString folded = k.toCaseFolded();
            if (!current->keys.contains(folded))
                current->keys.insert(folded, i);
        }
    }
    if (current)
        current->end = int(lines_.size());
    indexed_ = true;
}

int IniFile::FindSection(const QString& section) const
{
    if (!indexed_)
        BuildIndex();
    return sections_.value(section.trimmed().toCaseFolded(), -1);
}

int IniFile::SectionEnd(int header) const
{
    if (!indexed_)
        BuildIndex();
    return sectionAt_.value(header).end;
}

int IniFile::FindKey(int header, const QString& key) const
{
    if (!indexed_)
        BuildIndex();
    return sectionAt_.value(header).keys.value(key.trimmed().toCaseFolded(), -1);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int header = FindSection(section);
    const int line = header < 0 ? -1 : FindKey(header, key);
    if (line < 0)
        return defaultValue.left(MaxValueLength);
    QString k, v;
    SplitKey(lines_[line], k, v);
    if (IsQuoted(v))
        v = v.mid(1, v.size() - 2);
    return v.left(MaxValueLength);
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    const int header = FindSection(section);
    if (header < 0)
        return keys;
    const int end = SectionEnd(header);
    QString k, v;
    for (int i = header + 1; i < end; ++i)
        if (SplitKey(lines_[i], k, v) && FindKey(header, k) == i)
            keys.append(k);
    return keys;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Quotes keep blanks at the ends, and an already quoted value, through the next read.
    if (v != v.trimmed() || IsQuoted(v))
        v = QLatin1Char('"') + v + QLatin1Char('"');

    int header = FindSection(section);
    if (header < 0) {
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        indexed_ = false;
        header = lines_.size() - 1;
    }
    const int line = FindKey(header, key);
    if (line >= 0) {
        QString k, old;
        SplitKey(lines_[line], k, old);
        lines_[line] = k + QLatin1Char('=') + v;
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    int at = SectionEnd(header);
    while (at - 1 > header && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, key.trimmed() + QLatin1Char('=') + v);
    indexed_ = false;
}

void IniFile::Save() const
{
    // Replacing a file that was never read would lose whatever it held.
    if (state_ != ReadState::Missing && state_ != ReadState::Read)
        throw FileSaveError(ReadProblem() + QCoreApplication::translate("IniFile", "; он не перезаписан."));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSaveError(QCoreApplication::translate("IniFile", "Не удалось создать папку %1.")
                                .arg(QDir::toNativeSeparators(folder)));

    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines_)
        text += line + eol;
    CheckedSave file(path_);
    if (!file.Open() || !file.Write(text.toUtf8()) || !file.Commit())
        throw FileSaveError(file.ErrorText());
}

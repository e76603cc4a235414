#pragma once
// Profile-string style INI access. QSettings does not fit: it is case-sensitive, splits values at
// commas and rewrites backslashes, while catalogues and settings written on Windows rely on none of that.
#include <QHash>
#include <QString>
#include <QStringList>

class IniFile {
public:
    // Maximum length of a value as read; longer values are cut.
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(const QString& path);          // reads now; a missing file is empty
    bool Exists() const;
    // Section and key names match without regard to case; the first matching section and key win.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value); // in memory
    void Save() const;   // keeps other sections/keys, atomic replace; throws std::runtime_error

    // Text of a file: UTF-16 or UTF-8 after a byte-order mark, UTF-8 when valid, else Windows-1251.
    static QString Decode(const QByteArray& bytes);

private:
    int FindSection(const QString& section) const;              // header line, -1 none
    int FindKey(int header, const QString& key) const;          // key line, -1 none
    int SectionEnd(int header) const;                           // first line after the section
    void BuildIndex() const;

    QString path_;
    QStringList lines_;
    bool exists_ = false;
    bool crlf_ = false;

    // Lookups by case-folded name, built on first use and dropped on every change: without it a
    // catalogue of many keys takes quadratic time to read.
    struct SectionIndex {
        int end = 0;
        QHash<QString, int> keys;   // first line of each key
    };
    mutable bool indexed_ = false;
    mutable QHash<QString, int> sections_;        // first header line of each section
    mutable QHash<int, SectionIndex> sectionAt_;  // by header line
};

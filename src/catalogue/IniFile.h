#pragma once
// Profile-string style INI access. QSettings does not fit: it is case-sensitive, splits values at
// commas and rewrites backslashes, while catalogues and settings written on Windows rely on none of that.
#include "platform/GuardedLoad.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A save that did not happen; the text is for the user (Russian) and the old file is untouched.
class FileSaveError : public std::runtime_error {
public:
    explicit FileSaveError(const QString& text)
        : std::runtime_error(text.toStdString())
        , text_(text)
    {
    }
    QString Text() const { return text_; }

private:
    QString text_;
};

class IniFile {
public:
    // Maximum length of a value as read; longer values are cut.
    static constexpr int MaxValueLength = 2047;

    // Larger files are not read: a settings file or a catalogue is a few kilobytes.
    static constexpr qint64 MaxFileSize = DefaultLoadLimit;

    enum class ReadState {
        Missing,   // no file at the path: empty
        Read,
        NotRegular,   // a device, FIFO, folder or socket (or a link to one): never opened for reading
        TooLarge,   // above MaxFileSize
        Unreadable,   // present, but opening or reading it failed
    };

    explicit IniFile(const QString& path);   // reads now; anything but a readable file is empty
    IniFile(const QString& path, const QByteArray& bytes);   // as if the file at `path` held `bytes`
    bool Exists() const;   // the file was read
    ReadState State() const { return state_; }
    // Why a file at the path was not read ("Файл data/settings.ini не является обычным файлом"),
    // without a final stop; empty when it was read or is missing.
    QString ReadProblem() const;
    // Section and key names match without regard to case; the first matching section and key win.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The key names of the first matching section, in file order, each once as first written.
    QStringList Keys(const QString& section) const;
    void WriteString(const QString& section, const QString& key, const QString& value);   // in memory
    // Keeps other sections/keys and replaces the file atomically. Throws FileSaveError, leaving the
    // old file as it was, when any write fails or the file was not read (so its content is unknown).
    void Save() const;

    // Text of a file: UTF-16 or UTF-8 after a byte-order mark, UTF-8 when valid, else Windows-1251.
    static QString Decode(const QByteArray& bytes);

private:
    void Parse(const QByteArray& bytes);
    int FindSection(const QString& section) const;   // header line, -1 none
    int FindKey(int header, const QString& key) const;   // key line, -1 none
    int SectionEnd(int header) const;   // first line after the section
    void BuildIndex() const;

    QString path_;
    QStringList lines_;
    ReadState state_ = ReadState::Missing;
    QString problem_;
    bool crlf_ = false;

    // Lookups by case-folded name, built on first use and dropped on every change: without it a
    // catalogue of many keys takes quadratic time to read.
    struct SectionIndex {
        int end = 0;
        QHash<QString, int> keys;   // first line of each key
    };
    mutable bool indexed_ = false;
    mutable QHash<QString, int> sections_;   // first header line of each section
    mutable QHash<int, SectionIndex> sectionAt_;   // by header line
};

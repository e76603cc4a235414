#pragma once
// The one way a file from outside is read whole. Only a regular file is read (a device, FIFO,
// folder or socket, or a link to one, never is), the open never waits for a writer, and a file
// above the limit is refused before memory goes to it: /dev/zero or a file of gigabytes is
// refused at once instead of being read until memory runs out.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Every file the program reads is a few kilobytes: settings, catalogues, snapshots, tables.
inline constexpr qint64 DefaultLoadLimit = 4 * 1024 * 1024;

struct LoadedFile {
    enum class State {
        Read,
        Missing,   // nothing at the path (or a link to nothing)
        NotRegular,
        TooLarge,
        Unreadable,   // present, but opening or reading it failed
    };
    State Status = State::Missing;
    QByteArray Bytes;   // only when read
    QString Path;
    qint64 Limit = DefaultLoadLimit;
    int Error = 0;   // the system's error number when opening or reading failed

    bool Ok() const { return Status == State::Read; }
    // Why it was not read ("Файл a.json не является обычным файлом"), without a final stop; empty
    // when it was read.
    QString Problem() const;
};

LoadedFile GuardedLoad(const QString& path, qint64 limit = DefaultLoadLimit);
// Standard input read to its end ("-" in place of a file name), held to the same limit.
LoadedFile GuardedLoadStandardInput(qint64 limit = DefaultLoadLimit);

// The JSON object a loaded file holds, for files that keep singles as JSON numbers (the simulator's
// state): it must have an array under `arrayKey`, and every number must be one a single can hold,
// as a larger one would turn into infinity. The problem, naming the file and the field, or empty.
QString ReadJsonOfSingles(const LoadedFile& file, const char* arrayKey, QJsonObject* object);

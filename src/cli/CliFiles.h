#pragma once
// File operands of hartcli: "-" is standard input where a file is read and standard output where
// one is written, as other tools have it.
#include "platform/GuardedLoad.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hart::cli {

struct CliArguments;

inline bool IsStandardStream(const QString& path)
{
    return path == QLatin1String("-");
}

// The file's bytes, or standard input's for "-", through the guarded load.
LoadedFile LoadOperand(const QString& path);

// A record of an earlier visit at `path` that is kept without --force: the reason printed, true.
// Standard output is never one.
bool KeepsExistingRecord(const CliArguments& arguments, const QString& path);

// False, with the system's reason, when a file cannot be made at `path` (its folder missing or not
// writable, or the file itself read-only): looked at before the first frame, never opened, so an
// earlier file under the name stays whole. Standard output always can.
bool CanWriteAt(const QString& path, QString* reason);
// CanWriteAt, and when it cannot, "Файл … не создан: …" printed.
bool CheckWritable(const QString& path);

// Throws UsageError when more than one of `paths` is standard input: it can be read only once.
void CheckOneStandardInput(const QStringList& paths);

}   // namespace hart::cli

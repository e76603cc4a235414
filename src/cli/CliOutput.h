#pragma once
// What hartcli prints: data on standard output, errors and progress on standard error. Machine
// formats (--json, --csv) are language-neutral: English keys and a decimal point.
#include "cli/CliArguments.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace hart::cli {

void Out(const QString& line);   // one line on standard output, flushed
// The error of the first write to standard output that failed (a full disk, a closed descriptor); 0 if none.
int OutError();
void Err(const QString& line);   // one line on standard error, flushed
// Progress that overwrites itself on a terminal; nothing when standard error is not one.
void Progress(const QString& text);
void EndProgress();
bool ErrIsTerminal();
bool InIsTerminal();

QString CsvLine(const QStringList& fields);
// --json-pretty: JSON indented for people instead of one line per result.
void SetPrettyJson(bool pretty);
// JSON text of an object or array: one line, or indented with --json-pretty.
QString JsonText(const QJsonValue& value);
// A raw value: the shortest decimal that reads back to the same single; NaN and infinities as null / "".
QJsonValue RawJson(float value);
QString RawText(float value);

}   // namespace hart::cli

#include "cli/CliOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace hart::cli {

namespace {
bool progressShown = false;
bool prettyJson = false;
int outError = 0;

// False when the line did not reach the stream whole.
bool Write(FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fputc('\n', stream) != EOF;
    return std::fflush(stream) == 0 && written;
}
}   // namespace

void Out(const QString& line)
{
    if (!Write(stdout, line) && outError == 0)
        outError = errno != 0 ? errno : EIO;
}

int OutError()
{
    return outError;
}

void Err(const QString& line)
{
    EndProgress();
    Write(stderr, line);
}

bool ErrIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}
bool InIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

void Progress(const QString& text)
{
    if (!ErrIsTerminal())
        return;
    const QByteArray bytes = ("\r\033[K" + text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    progressShown = true;
}

void EndProgress()
{
    if (!progressShown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    progressShown = false;
}

QString CsvLine(const QStringList& fields)
{
    QStringList quoted;
    for (QString field : fields) {
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
            || field.contains(QLatin1Char(';'))) {
            field.replace(QLatin1String("\""), QLatin1String("\"\""));
            field = QLatin1Char('"') + field + QLatin1Char('"');
        }
        quoted << field;
    }
    return quoted.join(QLatin1Char(','));
}

void SetPrettyJson(bool pretty)
{
    prettyJson = pretty;
}

QString JsonText(const QJsonValue& value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    if (prettyJson)
        return QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed();
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString RawText(float value)
{
    if (!std::isfinite(value))
        return QString();
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

QJsonValue RawJson(float value)
{
    if (!std::isfinite(value))
        return QJsonValue::Null;
    // Through the shortest text, so 0.1f is 0.1 in the file and not 0.10000000149.
    return RawText(value).toDouble();
}

}   // namespace hart::cli

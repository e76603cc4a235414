#include "platform/GuardedLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <cmath>
#include <limits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

QString LoadedFile::Problem() const
{
    const QString file = QDir::toNativeSeparators(Path);
    switch (Status) {
    case State::Read: break;
    case State::Missing:
        return QCoreApplication::translate("GuardedLoad", "Не удалось открыть файл %1: %2")
            .arg(file, QString::fromLocal8Bit(std::strerror(Error ? Error : ENOENT)));
    case State::NotRegular:
        return QCoreApplication::translate("GuardedLoad", "Файл %1 не является обычным файлом").arg(file);
    case State::TooLarge:
        return QCoreApplication::translate("GuardedLoad", "Файл %1 больше %2 МБ").arg(file).arg(Limit / (1024 * 1024));
    case State::Unreadable:
        return QCoreApplication::translate("GuardedLoad", "Файл %1 недоступен для чтения").arg(file);
    }
    return QString();
}

namespace {

// Reads `fd` to its end, or to one byte past the file's limit. False, with the error in `loaded`,
// when a read failed.
bool ReadLimited(int fd, qint64 sizeHint, LoadedFile* loaded)
{
    const qint64 limit = loaded->Limit;
    // A file that grows while it is read, or reports no size (/proc), is still held to the limit;
    // the buffer grows with what arrives rather than being sized for the limit at once.
    QByteArray bytes;
    qint64 want = sizeHint + 1;   // one more than the size: a short read is the end
    for (;;) {
        const qint64 room = limit + 1 - bytes.size();
        const qint64 ask = qMin(want, room);
        const qsizetype at = bytes.size();
        bytes.resize(at + ask);
        const ssize_t n = ::read(fd, bytes.data() + at, size_t(ask));
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            // A pipe left non-blocking by the caller: wait for its writer.
            bytes.resize(at);
            pollfd p = {fd, POLLIN, 0};
            ::poll(&p, 1, -1);
            continue;
        }
        if (n < 0) {
            loaded->Error = errno;
            loaded->Status = LoadedFile::State::Unreadable;
            return false;
        }
        bytes.resize(at + n);
        if (n == 0 || bytes.size() > limit)
            break;
        want = 64 * 1024;
    }
    loaded->Bytes = bytes;
    return true;
}

}   // namespace

LoadedFile GuardedLoad(const QString& path, qint64 limit)
{
    LoadedFile loaded;
    loaded.Path = path;
    loaded.Limit = limit;
    // Non-blocking, so that a FIFO does not hold the program until someone writes to it; the type
    // is checked on the descriptor itself, so a link swapped after a check cannot lead elsewhere.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        loaded.Error = errno;
        loaded.Status
            = (errno == ENOENT || errno == ENOTDIR) ? LoadedFile::State::Missing : LoadedFile::State::Unreadable;
        return loaded;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        loaded.Status = LoadedFile::State::NotRegular;
        return loaded;
    }
    if (st.st_size > limit) {
        ::close(fd);
        loaded.Status = LoadedFile::State::TooLarge;
        return loaded;
    }
    const bool read = ReadLimited(fd, st.st_size, &loaded);
    ::close(fd);
    if (read && loaded.Bytes.size() > limit) {
        loaded.Bytes.clear();
        loaded.Status = LoadedFile::State::TooLarge;
        return loaded;
    }
    if (read)
        loaded.Status = LoadedFile::State::Read;
    return loaded;
}

namespace {

// The first number no single can hold, as the path of keys to it ("devices[0].upper").
QString OutOfRangeNumber(const QJsonValue& v, const QString& where)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max()) ? QString() : where;
    }
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            const QString found = OutOfRangeNumber(a[i], QStringLiteral("%1[%2]").arg(where).arg(i));
            if (!found.isEmpty())
                return found;
        }
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString found
                = OutOfRangeNumber(it.value(), where.isEmpty() ? it.key() : where + QLatin1Char('.') + it.key());
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

}   // namespace

QString ReadJsonOfSingles(const LoadedFile& file, const char* arrayKey, QJsonObject* object)
{
    if (!file.Ok())
        return file.Problem();
    const QString name = QDir::toNativeSeparators(file.Path);
    QJsonParseError parse {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.Bytes, &parse);
    if (parse.error != QJsonParseError::NoError)
        return QCoreApplication::translate("GuardedLoad", "Файл %1 не является документом JSON: %2 (позиция %3)")
            .arg(name, parse.errorString())
            .arg(parse.offset);
    if (!doc.object().value(QLatin1String(arrayKey)).isArray())
        return QCoreApplication::translate("GuardedLoad", "В файле %1 нет массива «%2»")
            .arg(name, QLatin1String(arrayKey));
    const QString outOfRange = OutOfRangeNumber(doc.object(), QString());
    if (!outOfRange.isEmpty())
        return QCoreApplication::translate(
            "GuardedLoad", "В файле %1 поле «%2» не является конечным числом одинарной точности")
            .arg(name, outOfRange);
    *object = doc.object();
    return QString();
}

LoadedFile GuardedLoadStandardInput(qint64 limit)
{
    LoadedFile loaded;
    loaded.Path = QCoreApplication::translate("GuardedLoad", "(стандартный ввод)");
    loaded.Limit = limit;
    // A pipe or a redirected file: whatever the caller gave, held to the same limit as a file.
    if (ReadLimited(STDIN_FILENO, 0, &loaded)) {
        if (loaded.Bytes.size() > limit) {
            loaded.Bytes.clear();
            loaded.Status = LoadedFile::State::TooLarge;
        } else {
            loaded.Status = LoadedFile::State::Read;
        }
    }
    return loaded;
}

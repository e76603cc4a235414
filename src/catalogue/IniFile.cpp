#include "catalogue/IniFile.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The system's reason for a failed write, in Russian where it is one a user meets.
QString RussianReason(const QString& systemText)
{
    static const std::pair<int, const char*> known[] = {
        {ENOSPC, QT_TRANSLATE_NOOP("IniFile", "на диске нет места")},
        {EDQUOT, QT_TRANSLATE_NOOP("IniFile", "превышена дисковая квота")},
        {EFBIG, QT_TRANSLATE_NOOP("IniFile", "превышен допустимый размер файла")},
        {EACCES, QT_TRANSLATE_NOOP("IniFile", "нет прав на запись")},
        {EPERM, QT_TRANSLATE_NOOP("IniFile", "нет прав на запись")},
        {EROFS, QT_TRANSLATE_NOOP("IniFile", "файловая система доступна только для чтения")},
        {EIO, QT_TRANSLATE_NOOP("IniFile", "ошибка ввода-вывода")},
    };
    for (const auto& [code, text] : known)
        if (systemText == qt_error_string(code))
            return QCoreApplication::translate("IniFile", text);
    return systemText.isEmpty() ? QCoreApplication::translate("IniFile", "неизвестная ошибка") : systemText;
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
    // Non-blocking, so that a FIFO does not hold start-up until someone writes to it; the type is
    // checked on the descriptor itself, so a link swapped after a check cannot lead elsewhere.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        state_ = (errno == ENOENT || errno == ENOTDIR) ? ReadState::Missing : ReadState::Unreadable;
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        state_ = ReadState::NotRegular;
        return;
    }
    if (st.st_size > MaxFileSize) {
        ::close(fd);
        state_ = ReadState::TooLarge;
        return;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        state_ = ReadState::Unreadable;
        return;
    }
    // A file that grows while it is read, or reports no size (/proc), is still held to the limit;
    // the buffer grows with what arrives rather than being sized for the limit at once.
    QByteArray bytes;
    qint64 want = st.st_size + 1;   // one more than the size: a short read is the end
    while (bytes.size() <= MaxFileSize) {
        const QByteArray chunk = file.read(qMin<qint64>(want, MaxFileSize + 1 - bytes.size()));
        bytes += chunk;
        if (chunk.size() < want)
            break;
        want = 64 * 1024;
    }
    if (file.error() != QFileDevice::NoError) {
        state_ = ReadState::Unreadable;
        return;
    }
    if (bytes.size() > MaxFileSize) {
        state_ = ReadState::TooLarge;
        return;
    }
    Parse(bytes);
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
    const QString file = QDir::toNativeSeparators(path_);
    switch (state_) {
    case ReadState::NotRegular:
        return QCoreApplication::translate("IniFile", "Файл %1 не является обычным файлом").arg(file);
    case ReadState::TooLarge:
        return QCoreApplication::translate("IniFile", "Файл %1 больше %2 МБ")
            .arg(file)
            .arg(MaxFileSize / (1024 * 1024));
    case ReadState::Unreadable:
        return QCoreApplication::translate("IniFile", "Файл %1 недоступен для чтения").arg(file);
    case ReadState::Missing:
    case ReadState::Read: break;
    }
    return QString();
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

    QSaveFile file(path_);
    const auto fail = [&] {
        const QString reason = RussianReason(file.errorString());
        file.cancelWriting();
        throw FileSaveError(
            QCoreApplication::translate("IniFile", "Не удалось записать файл %1: %2. Прежний файл не изменён.")
                .arg(QDir::toNativeSeparators(path_), reason));
    };
    // Unbuffered: a write fails with the system's own reason, which a buffered flush loses.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines_)
        text += line + eol;
    const QByteArray bytes = text.toUtf8();
    // Every write and the flush are checked: commit() renames the new file over the old one even
    // when buffered bytes never reached the disk.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            fail();
        done += n;
    }
    if (!file.flush() || !file.commit())
        fail();
}

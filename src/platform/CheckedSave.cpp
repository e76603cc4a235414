#include "platform/CheckedSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "<name>.XXXXXX", as QSaveFile names its fallback file, so a user who finds one knows whose it is.
QByteArray SiblingName(const QByteArray& target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

QByteArray FolderOf(const QByteArray& target)
{
    const int slash = int(target.lastIndexOf('/'));
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

}   // namespace

CheckedSave::CheckedSave(const QString& path, Mode mode)
    : path_(path)
    , mode_(mode)
{
}

CheckedSave::~CheckedSave()
{
    Cancel();
}

QString CheckedSave::ReasonFor(int errorNumber)
{
    static const std::pair<int, const char*> known[] = {
        {ENOSPC, QT_TRANSLATE_NOOP("CheckedSave", "на диске нет места")},
        {EDQUOT, QT_TRANSLATE_NOOP("CheckedSave", "превышена дисковая квота")},
        {EFBIG, QT_TRANSLATE_NOOP("CheckedSave", "превышен допустимый размер файла")},
        {EACCES, QT_TRANSLATE_NOOP("CheckedSave", "нет прав на запись")},
        {EPERM, QT_TRANSLATE_NOOP("CheckedSave", "нет прав на запись")},
        {EROFS, QT_TRANSLATE_NOOP("CheckedSave", "файловая система доступна только для чтения")},
        {EIO, QT_TRANSLATE_NOOP("CheckedSave", "ошибка ввода-вывода")},
    };
    for (const auto& [code, text] : known)
        if (errorNumber == code)
            return QCoreApplication::translate("CheckedSave", text);
    const QString system = errorNumber ? QString::fromLocal8Bit(std::strerror(errorNumber)) : QString();
    return system.isEmpty() ? QCoreApplication::translate("CheckedSave", "неизвестная ошибка") : system;
}

QString CheckedSave::ErrorText() const
{
    return QCoreApplication::translate("CheckedSave", "Не удалось записать файл %1: %2. Прежний файл не изменён.")
        .arg(QDir::toNativeSeparators(path_), reason_);
}

bool CheckedSave::Fail(int errorNumber)
{
    return FailWith(ReasonFor(errorNumber));
}

bool CheckedSave::FailWith(const QString& reason)
{
    reason_ = reason;
    step_ = doing_;
    Cancel();
    return false;
}

bool CheckedSave::Open()
{
    Cancel();
    reason_.clear();
    step_ = SaveStep::None;
    doing_ = SaveStep::Create;
    // Through a link the file it points to is replaced, and the link stays.
    const QFileInfo info(path_);
    QString target = path_;
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty())
            target = info.symLinkTarget();
    }
    target_ = QFile::encodeName(target);

    struct stat st;
    if (::stat(target_.constData(), &st) == 0) {
        // A device or FIFO would be replaced by a regular file, and a folder cannot be.
        if (!S_ISREG(st.st_mode))
            return FailWith(QCoreApplication::translate("CheckedSave", "это не обычный файл"));
        keepMode_ = true;
        oldMode_ = st.st_mode & 07777;
    } else {
        keepMode_ = false;
    }

    if (!(mode_ == Mode::Whole ? OpenWhole() : OpenRecording()))
        return false;
    // The replacement keeps the old file's permissions; a new file gets the umask's.
    if (keepMode_ && ::fchmod(fd_, mode_t(oldMode_)) != 0)
        return Fail(errno);
    doing_ = SaveStep::Write;
    return true;
}

bool CheckedSave::OpenWhole()
{
    fd_ = ::open(FolderOf(target_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0)
        return true;
    // Not every file system has unnamed files; then the new file is named from the start.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempName_ = SiblingName(target_);
        fd_ = ::open(tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ >= 0)
        return true;
    const int error = errno;
    tempName_.clear();
    return Fail(error);
}

bool CheckedSave::OpenRecording()
{
    if (keepMode_) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            oldName_ = SiblingName(target_);
            // link, not rename: an existing name is refused rather than replaced.
            if (::link(target_.constData(), oldName_.constData()) == 0 && ::unlink(target_.constData()) == 0)
                break;
            const int error = errno;
            ::unlink(oldName_.constData());
            oldName_.clear();
            if (error != EEXIST)
                return Fail(error);
        }
        if (oldName_.isEmpty())
            return Fail(EEXIST);
    }
    fd_ = ::open(target_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return Fail(errno);
    created_ = true;
    return true;
}

bool CheckedSave::Write(const QByteArray& bytes)
{
    if (fd_ < 0)
        return reason_.isEmpty() ? FailWith(ReasonFor(EBADF)) : false;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would loop for ever; the disk is as good as full.
        if (n <= 0)
            return Fail(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    return true;
}

bool CheckedSave::Link()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = SiblingName(target_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tempName_.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    tempName_.clear();
    errno = error;
    return false;
}

bool CheckedSave::Commit()
{
    if (fd_ < 0)
        return reason_.isEmpty() ? FailWith(ReasonFor(EBADF)) : false;
    // Some file systems report a full disk only when the data is written out, and a rename that
    // happened first would already have dropped the old file.
    if (::fdatasync(fd_) != 0)
        return Fail(errno);
    if (mode_ == Mode::Whole && tempName_.isEmpty() && !Link())
        return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    doing_ = SaveStep::Replace;
    if (mode_ == Mode::Whole) {
        if (::rename(tempName_.constData(), target_.constData()) != 0)
            return Fail(errno);
        tempName_.clear();
        return true;
    }
    created_ = false;
    if (!oldName_.isEmpty())
        ::unlink(oldName_.constData());
    oldName_.clear();
    return true;
}

void CheckedSave::Cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.isEmpty()) {
        ::unlink(tempName_.constData());
        tempName_.clear();
    }
    // A recording that failed gives its place back to the old file, or to nothing.
    if (!oldName_.isEmpty()) {
        ::rename(oldName_.constData(), target_.constData());
        oldName_.clear();
    } else if (created_) {
        ::unlink(target_.constData());
    }
    created_ = false;
}

bool SaveFileChecked(const QString& path, const QByteArray& bytes, QString* reason, SaveStep* step)
{
    CheckedSave file(path);
    if (file.Open() && file.Write(bytes) && file.Commit())
        return true;
    if (reason)
        *reason = file.Reason();
    if (step)
        *step = file.FailedStep();
    return false;
}

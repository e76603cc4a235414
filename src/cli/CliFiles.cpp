#include "cli/CliFiles.h"

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace hart::cli {

LoadedFile LoadOperand(const QString& path)
{
    return IsStandardStream(path) ? GuardedLoadStandardInput() : GuardedLoad(path);
}

bool KeepsExistingRecord(const CliArguments& arguments, const QString& path)
{
    if (IsStandardStream(path) || !QFileInfo::exists(path) || arguments.Has(QStringLiteral("--force")))
        return false;
    Err(QCoreApplication::translate("hartcli", "Файл %1 уже существует; --force заменяет его.").arg(path));
    return true;
}

bool CanWriteAt(const QString& path, QString* reason)
{
    if (IsStandardStream(path))
        return true;
    const QFileInfo target(path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray file = QFile::encodeName(target.absoluteFilePath());
    errno = 0;
    const bool usable
        = ::access(folder.constData(), W_OK | X_OK) == 0 && (!target.exists() || ::access(file.constData(), W_OK) == 0);
    if (!usable && reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno ? errno : EACCES));
    return usable;
}

bool CheckWritable(const QString& path)
{
    QString reason;
    if (CanWriteAt(path, &reason))
        return true;
    Err(QCoreApplication::translate("hartcli", "Файл %1 не создан: %2.").arg(path, reason));
    return false;
}

void CheckOneStandardInput(const QStringList& paths)
{
    if (paths.count(QStringLiteral("-")) > 1)
        throw UsageError(QCoreApplication::translate("hartcli", "Стандартный ввод (-) читается только один раз."));
}

}   // namespace hart::cli

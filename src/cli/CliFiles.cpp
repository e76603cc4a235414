#include "cli/CliFiles.h"

#include "cli/CliArguments.h"
#include "cli/CliOutput.h"

#include <QCoreApplication>
#include <QFileInfo>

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

void CheckOneStandardInput(const QStringList& paths)
{
    if (paths.count(QStringLiteral("-")) > 1)
        throw UsageError(QCoreApplication::translate("hartcli", "Стандартный ввод (-) читается только один раз."));
}

}   // namespace hart::cli

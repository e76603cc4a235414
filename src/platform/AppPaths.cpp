#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString settingsFileOverride;
QString catalogueFolderOverride;

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString BesideExecutable(const QString& executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/data"));
}

QString FirstExistingFolder(const QStringList& folders)
{
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir())
            return folder;
    // None exists: the one beside the executable, where a build puts them.
    return folders.value(folders.size() > 1 ? 1 : 0);
}

// An XDG base folder: the variable when it holds an absolute path (the XDG rules ignore a relative
// one, which would tie the settings to the working folder again), else its default under $HOME.
QString XdgFolder(const char* variable, const QString& defaultUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + defaultUnderHome);
}

}   // namespace

QString SettingsFilePathFor(const QString& executableFolder)
{
    const QFileInfo beside(BesideExecutable(executableFolder));
    if (beside.isDir() && beside.isWritable())
        return beside.filePath() + QStringLiteral("/settings.ini");
    return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/hartconf/settings.ini");
}

QString SettingsFilePath()
{
    if (!settingsFileOverride.isEmpty())
        return settingsFileOverride;
    return SettingsFilePathFor(ExecutableFolder());
}

void SetSettingsFileOverride(const QString& path)
{
    settingsFileOverride = path;
}

QStringList CatalogueFoldersFor(const QString& executableFolder)
{
    return {
        XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/hartconf/data"),
        BesideExecutable(executableFolder),
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/hartconf/data")),
    };
}

QStringList CatalogueFolders()
{
    if (!catalogueFolderOverride.isEmpty())
        return {QDir::cleanPath(catalogueFolderOverride)};
    return CatalogueFoldersFor(ExecutableFolder());
}

QString FindCatalogueFile(const QStringList& folders, const QString& fileName)
{
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return FirstExistingFolder(folders) + QLatin1Char('/') + fileName;
}

QString CatalogueFile(const QString& fileName)
{
    return FindCatalogueFile(CatalogueFolders(), fileName);
}

QString CatalogueFolder()
{
    return FirstExistingFolder(CatalogueFolders());
}

void SetCatalogueFolderOverride(const QString& folder)
{
    catalogueFolderOverride = folder;
}

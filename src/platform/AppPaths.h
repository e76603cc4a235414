#pragma once
// Where the program keeps its settings and finds its catalogues. A build or a portable copy keeps
// everything in data/ beside the executable; an installed copy follows the XDG folders.
#include <QString>
#include <QStringList>

// settings.ini in data/ beside the executable when that folder is writable, otherwise
// $XDG_CONFIG_HOME/hartconf/settings.ini (by default ~/.config/hartconf/settings.ini).
QString SettingsFilePath();
QString SettingsFilePathFor(const QString& executableFolder);
// Points SettingsFilePath() at another file (tests run from their own folders); empty restores the rule.
void SetSettingsFileOverride(const QString& path);

// Folders searched for a catalogue file, first match wins: the user's own
// ($XDG_DATA_HOME/hartconf/data, by default ~/.local/share), so that a new device revision needs no
// root, then data/ beside the executable, then ../share/hartconf/data from the executable.
QStringList CatalogueFolders();
QStringList CatalogueFoldersFor(const QString& executableFolder);
// The first of CatalogueFolders() that holds `fileName`; when none does, the name in CatalogueFolder().
QString CatalogueFile(const QString& fileName);
QString FindCatalogueFile(const QStringList& folders, const QString& fileName);
// The first of CatalogueFolders() that exists (the one beside the executable when none does).
QString CatalogueFolder();
// Makes `folder` the only catalogue folder (tests run from their own folders); empty restores the rule.
void SetCatalogueFolderOverride(const QString& folder);

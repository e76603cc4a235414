// Where settings and catalogues are looked for, in a build, a portable copy and an installed tree.
#include "catalogue/clProperties.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsBesideWritableData();
    void settingsInXdgConfig_data();
    void settingsInXdgConfig();
    void catalogueSearchOrder();
    void catalogueFileFirstMatchWins();
    void userCatalogueNeedsNoOtherCopy();
    void catalogueOverrideIsTheOnlyFolder();

private:
    QString make(const QString& relative) const;
    void writeCatalogue(const QString& path, const QByteArray& code) const;

    std::unique_ptr<QTemporaryDir> root_;
    QString bin_;   // the executable's folder of a pretend install: <root>/usr/bin
};

void TestPaths::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    bin_ = make(QStringLiteral("usr/bin"));
    qputenv("HOME", root_->filePath(QStringLiteral("home")).toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

void TestPaths::cleanup()
{
    SetSettingsFileOverride(QString());
    SetCatalogueFolderOverride(QString());
    root_.reset();
}

QString TestPaths::make(const QString& relative) const
{
    const QString path = root_->filePath(relative);
    if (!QDir().mkpath(path))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

void TestPaths::writeCatalogue(const QString& path, const QByteArray& code) const
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Properties]\nProperty1=" + code + ";long;A;a;0;0;\n[Units]\nUnit1=0;x;\n");
}

void TestPaths::settingsBesideWritableData()
{
    // A build or a portable copy: the settings stay with the program.
    make(QStringLiteral("usr/bin/data"));
    qputenv("XDG_CONFIG_HOME", root_->filePath(QStringLiteral("xdg")).toLocal8Bit());
    QCOMPARE(SettingsFilePathFor(bin_), bin_ + QStringLiteral("/data/settings.ini"));
}

void TestPaths::settingsInXdgConfig_data()
{
    QTest::addColumn<QString>("data");   // what stands at data/ beside the executable: "", "read-only", "file"
    QTest::addColumn<QString>("xdgConfigHome");   // relative to the root; empty: unset
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed, XDG_CONFIG_HOME set") << ""
                                                    << "xdg"
                                                    << "xdg/hartconf/settings.ini";
    QTest::newRow("installed, default ~/.config") << ""
                                                  << ""
                                                  << "home/.config/hartconf/settings.ini";
    QTest::newRow("relative XDG_CONFIG_HOME ignored") << ""
                                                      << "@rel"
                                                      << "home/.config/hartconf/settings.ini";
    QTest::newRow("data/ not writable") << "read-only"
                                        << "xdg"
                                        << "xdg/hartconf/settings.ini";
    QTest::newRow("data is a file") << "file"
                                    << "xdg"
                                    << "xdg/hartconf/settings.ini";
}

void TestPaths::settingsInXdgConfig()
{
    QFETCH(QString, data);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);
    if (data == QLatin1String("read-only")) {
        if (geteuid() == 0)
            QSKIP("root writes into any folder");
        const QString folder = make(QStringLiteral("usr/bin/data"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (data == QLatin1String("file")) {
        QFile file(bin_ + QStringLiteral("/data"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (xdgConfigHome == QLatin1String("@rel"))
        qputenv("XDG_CONFIG_HOME", "relative/config");
    else if (!xdgConfigHome.isEmpty())
        qputenv("XDG_CONFIG_HOME", root_->filePath(xdgConfigHome).toLocal8Bit());
    QCOMPARE(SettingsFilePathFor(bin_), root_->filePath(expected));
}

void TestPaths::catalogueSearchOrder()
{
    qputenv("XDG_DATA_HOME", root_->filePath(QStringLiteral("xdgdata")).toLocal8Bit());
    QCOMPARE(CatalogueFoldersFor(bin_),
        (QStringList {root_->filePath(QStringLiteral("xdgdata/hartconf/data")),
            root_->filePath(QStringLiteral("usr/bin/data")),
            root_->filePath(QStringLiteral("usr/share/hartconf/data"))}));
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(CatalogueFoldersFor(bin_).front(), root_->filePath(QStringLiteral("home/.local/share/hartconf/data")));
}

void TestPaths::catalogueFileFirstMatchWins()
{
    // The real rule runs on this suite's own folder: point it at a pretend user folder and drop
    // catalogues there and in an installed tree one level up from the executable's folder.
    qputenv("XDG_DATA_HOME", root_->filePath(QStringLiteral("xdgdata")).toLocal8Bit());
    const QStringList folders = CatalogueFolders();
    QCOMPARE(folders.size(), 3);
    const QString user = folders.at(0);
    QCOMPARE(user, root_->filePath(QStringLiteral("xdgdata/hartconf/data")));
    const QString beside = folders.at(1);
    QVERIFY2(QFileInfo(beside + QStringLiteral("/param.ini")).isFile(), "the build copies data/ beside the suite");

    QCOMPARE(CatalogueFile(QStringLiteral("param.ini")), beside + QStringLiteral("/param.ini"));
    writeCatalogue(user + QStringLiteral("/param.ini"), "7");
    QCOMPARE(CatalogueFile(QStringLiteral("param.ini")), user + QStringLiteral("/param.ini"));
    QCOMPARE(CatalogueFolder(), user);
    // The catalogue itself reads the user's copy through the same rule.
    const clProperties fallback(root_->filePath(QStringLiteral("nowhere/99-9.ini")));
    QCOMPARE(fallback.LoadedPath(), user + QStringLiteral("/param.ini"));
    QCOMPARE(fallback.Item(0).Code, uint8_t(7));
    // A name found nowhere stays in the first folder that exists, so the caller falls back.
    QCOMPARE(CatalogueFile(QStringLiteral("99-9.ini")), user + QStringLiteral("/99-9.ini"));
}

void TestPaths::userCatalogueNeedsNoOtherCopy()
{
    // An installed tree: nothing beside the executable, the shipped catalogues under ../share, and a
    // new device revision in the user's own folder only.
    qputenv("XDG_DATA_HOME", root_->filePath(QStringLiteral("xdgdata")).toLocal8Bit());
    const QStringList folders = CatalogueFoldersFor(bin_);
    writeCatalogue(folders.at(2) + QStringLiteral("/param.ini"), "1");
    writeCatalogue(folders.at(2) + QStringLiteral("/10-3.ini"), "2");
    writeCatalogue(folders.at(0) + QStringLiteral("/10-4.ini"), "3");
    QCOMPARE(FindCatalogueFile(folders, QStringLiteral("param.ini")), folders.at(2) + QStringLiteral("/param.ini"));
    QCOMPARE(FindCatalogueFile(folders, QStringLiteral("10-3.ini")), folders.at(2) + QStringLiteral("/10-3.ini"));
    QCOMPARE(FindCatalogueFile(folders, QStringLiteral("10-4.ini")), folders.at(0) + QStringLiteral("/10-4.ini"));
    // A revision nobody has: named in the first folder that exists; the caller then falls back.
    QCOMPARE(FindCatalogueFile(folders, QStringLiteral("10-9.ini")), folders.at(0) + QStringLiteral("/10-9.ini"));
    QVERIFY(QDir(folders.at(0)).removeRecursively());
    QCOMPARE(FindCatalogueFile(folders, QStringLiteral("10-9.ini")), folders.at(2) + QStringLiteral("/10-9.ini"));
}

void TestPaths::catalogueOverrideIsTheOnlyFolder()
{
    qputenv("XDG_DATA_HOME", root_->filePath(QStringLiteral("xdgdata")).toLocal8Bit());
    writeCatalogue(root_->filePath(QStringLiteral("xdgdata/hartconf/data/param.ini")), "7");
    SetCatalogueFolderOverride(root_->filePath(QStringLiteral("mine/data/")));
    QCOMPARE(CatalogueFolders(), QStringList {root_->filePath(QStringLiteral("mine/data"))});
    QCOMPARE(CatalogueFile(QStringLiteral("param.ini")), root_->filePath(QStringLiteral("mine/data/param.ini")));
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"

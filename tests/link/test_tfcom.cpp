#include "PtyPair.h"

#include "catalogue/IniFile.h"
#include "link/TComPort.h"
#include "link/gui/TFCom.h"
#include "platform/AppPaths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTFCom : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void unlistedPortThatExistsIsOffered();
    void vanishedPortIsNotShown();
    void firstStoreMakesTheConfigFolder();

private:
    void writeSettings(const QByteArray& text);
    QString storedPort() const { return IniFile(SettingsFilePath()).ReadString("ComPort", "Port", "absent"); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestTFCom::init()
{
    // A settings file of the test's own, not the build's.
    dir_ = std::make_unique<QTemporaryDir>();
    SetSettingsFileOverride(dir_->filePath(QStringLiteral("data/settings.ini")));
    QVERIFY(QDir(dir_->path()).mkdir("data"));
}

void TestTFCom::cleanup()
{
    SetSettingsFileOverride(QString());
    dir_.reset();
}

void TestTFCom::writeSettings(const QByteArray& text)
{
    QFile f(SettingsFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TestTFCom::form()
{
    TFCom form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Настройка COM-порта"));
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    QVERIFY(list);
    QVERIFY(!list->isEditable());
    for (int i = 1; i < list->count(); ++i)
        QVERIFY(list->itemText(i - 1) < list->itemText(i));
}

void TestTFCom::unlistedPortThatExistsIsOffered()
{
    PtyPair pty;
    QVERIFY(pty.ok());
    writeSettings("[Other]\nKey=kept\n[ComPort]\nPort=" + pty.path.toLocal8Bit() + "\nBaudRate=19200\nParity=even\n");
    TFCom form;
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    QCOMPARE(list->currentText(), pty.path);
    form.close();
    QCOMPARE(storedPort(), pty.path);
    IniFile ini(SettingsFilePath());
    QCOMPARE(ini.ReadString("Other", "Key", ""), QStringLiteral("kept"));
    // What was read is written back as read.
    QCOMPARE(ini.ReadString("ComPort", "BaudRate", ""), QStringLiteral("19200"));
    QCOMPARE(ini.ReadString("ComPort", "Parity", ""), QStringLiteral("Even"));
    QCOMPARE(ini.ReadString("ComPort", "StopBits", ""), QStringLiteral("1"));
    QCOMPARE(ini.ReadString("ComPort", "DataBits", ""), QStringLiteral("8"));
    QCOMPARE(ini.ReadString("ComPort", "FlowControl", ""), QStringLiteral("None"));
}

void TestTFCom::vanishedPortIsNotShown()
{
    writeSettings("[ComPort]\nPort=/dev/hart-unplugged-modem\n");
    TFCom form;
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    QCOMPARE(list->findText("/dev/hart-unplugged-modem"), -1);
    const QString shown = list->count() ? list->itemText(0) : QString();
    QCOMPARE(list->currentText(), shown);
    form.close();
    QCOMPARE(storedPort(), shown);
}

void TestTFCom::firstStoreMakesTheConfigFolder()
{
    // An installed program's first run: ~/.config/hartconf does not exist yet.
    PtyPair pty;
    QVERIFY(pty.ok());
    SetSettingsFileOverride(dir_->filePath(QStringLiteral("config/hartconf/settings.ini")));
    TFCom form;
    auto* list = form.findChild<QComboBox*>("ComComboBox1");
    form.show();
    list->addItem(pty.path);
    list->setCurrentIndex(list->count() - 1);
    form.close();
    QCOMPARE(storedPort(), pty.path);
}

QTEST_MAIN(TestTFCom)
#include "test_tfcom.moc"

// hartconf --demo: the window on an in-process simulated device, the settings file left alone.
#include "TestSetup.h"
#include "Harness.h"

#include "DemoEntry.h"
#include "DemoMode.h"
#include "link/gui/TFCom.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QLabel>
#include <QStatusBar>
#include <stdexcept>

using namespace harness;

namespace {

QByteArray SettingsFile()
{
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

}   // namespace

class TestDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(); }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");   // -1: no demo
        QTest::addColumn<bool>("service");
        using K = hartsim::DeviceKind;
        QTest::newRow("none") << QStringList {"hartconf"} << -1 << false;
        QTest::newRow("gauge") << QStringList {"hartconf", "--demo"} << int(K::LevelGauge) << false;
        QTest::newRow("gauge by name") << QStringList {"hartconf", "--demo=gauge"} << int(K::LevelGauge) << false;
        QTest::newRow("service switch first")
            << QStringList {"hartconf", "-qk", "--demo=gas"} << int(K::GasDetector) << true;
        QTest::newRow("service switch not first")
            << QStringList {"hartconf", "--demo", "-qk"} << int(K::LevelGauge) << false;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(bool, service);
        const std::optional<DemoRequest> demo = DemoFromArguments(arguments);
        QCOMPARE(demo.has_value(), kind >= 0);
        if (demo)
            QCOMPARE(int(demo->Kind), kind);
        QCOMPARE(TFHART::IsServiceSwitch(arguments), service);
    }

    void unknownDeviceIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DemoFromArguments({"hartconf", "--demo=pump"}));
    }

    void windowWorksOnTheSimulatedDevice_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("device");
        QTest::newRow("gauge") << "--demo"
                               << "10"
                               << "/10-3.ini"
                               << "уровнемера";
        QTest::newRow("gas detector") << "--demo=gas"
                                      << "11"
                                      << "/11-1.ini"
                                      << "газоанализатора";
    }
    void windowWorksOnTheSimulatedDevice()
    {
        QFETCH(QString, argument);
        QFETCH(QString, type);
        QFETCH(QString, catalogue);
        QFETCH(QString, device);
        const QByteArray settings = SettingsFile();
        TFHART w;
        auto* com = new TFCom(&w);
        w.SetForms({nullptr, new TFWait(&w, &w), com, nullptr, nullptr, nullptr});
        const QString title = w.windowTitle();

        QString error;
        auto sim = StartDemo(*DemoFromArguments({"hartconf", argument}), w, com, &error, true);
        QVERIFY2(sim, qPrintable(error));
        const QString line = QString::fromStdString(sim->SlavePath());
        QCOMPARE(w.ComPort().Port, line);
        QCOMPARE(w.Wait()->ComPort().Port, line);
        QCOMPARE(com->ComPort().Port, line);
        QCOMPARE(w.windowTitle(), title + QStringLiteral(" — демо"));
        const auto* label = w.StatusBar->findChild<QLabel*>(QStringLiteral("DemoLabel"));
        QVERIFY(label);
        // The demo says how to get write access: F8 and the simulated device's password.
        QCOMPARE(label->text(),
            QStringLiteral("Демо: имитатор ") + device + QStringLiteral(" на ") + line
                + QStringLiteral("; разрешить запись: F8, пароль 1234"));

        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.SummaryText(1), type);
        QVERIFY(w.Catalogue().LoadedPath().endsWith(catalogue));
        QCOMPARE(LogTexts(w),
            (QStringList {QStringLiteral("Устройство найдено."), QStringLiteral("Параметры успешно считаны.")}));

        // The port dialog offers the simulated line and forgets it again: nothing is saved.
        OnNextDialog<TFCom>([](TFCom* d) { d->accept(); });
        w.ComSetExecute();
        QCOMPARE(w.ComPort().Port, line);
        QCOMPARE(w.Wait()->ComPort().Port, line);
        QCOMPARE(SettingsFile(), settings);
        QVERIFY(label->isVisible());
    }

    void secondInstanceArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("plain") << QStringList {"hartconf"} << QStringList {"--demo"};
        QTest::newRow("service switch and language") << QStringList {"hartconf", "-qk", "--lang", "en", "--trace",
            "a.pcapng"} << QStringList {"-qk", "--demo", "--lang", "en"};
        QTest::newRow("language joined") << QStringList {"hartconf", "--lang=en"}
                                         << QStringList {"--demo", "--lang", "en"};
    }
    // The second copy keeps the service switch first and the language; the first copy's trace is its own.
    void secondInstanceArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, second);
        QCOMPARE(DemoInstanceArguments(arguments), second);
    }

    // "Демо-режим" starts the program again, with --demo, and the window started on a modem goes on.
    void menuEntryStartsTheDemo()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("hartconf"));
        const QString called = dir.filePath(QStringLiteral("called"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(called).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        TFHART w({"hartconf", "-qk"});
        QMenu* connection = w.findChild<QMenu*>(QStringLiteral("N2"));
        QVERIFY(connection);
        QAction* entry = AddDemoEntry(connection, &w, program, {"hartconf", "-qk"});
        QVERIFY(connection->actions().contains(entry));
        QCOMPARE(entry->text(), QStringLiteral("Демо-режим"));
        entry->trigger();
        QTRY_VERIFY(QFile::exists(called));
        QFile result(called);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll().trimmed(), QByteArray("-qk --demo"));
    }
};

QTEST_MAIN(TestDemo)
#include "test_demo.moc"

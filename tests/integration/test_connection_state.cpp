// The status bar's line on the real window: the port, whether its device answers, the data of a
// device that does not answer greyed, and a change of port leaving no device chosen.
#include "TestSetup.h"
#include "Harness.h"
#include "../link/PtyPair.h"

#include "DemoMode.h"
#include "GuiWindow.h"
#include "catalogue/gui/ParamPage.h"
#include "link/gui/TFCom.h"
#include "platform/AppPaths.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStatusTipEvent>
#include <QTableWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace harness;

namespace {

bool Greyed(const QWidget* view)
{
    const QPalette& p = view->palette();
    return p.color(QPalette::Active, QPalette::Text) == p.color(QPalette::Disabled, QPalette::Text);
}

// The port dialog as a user meets it: `path` typed into the port field and "ОК" pressed until the
// dialog takes it (a port that is no usable one takes a second press).
void ChoosePortByTyping(TFHART& w, const QString& path)
{
    OnNextDialog<TFCom>(
        [path](TFCom* dialog) {
            auto* edit = dialog->findChild<QComboBox*>(QStringLiteral("ComComboBox1"))->lineEdit();
            edit->clear();
            QTest::keyClicks(edit, path);
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            for (int press = 0; press < 2 && dialog->isVisible(); ++press)
                QTest::mouseClick(ok, Qt::LeftButton);
        },
        &w);
    w.ComSetExecute();
    w.activateWindow();   // the keys go to the window again
}

}   // namespace

class TestConnectionState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }
    void init() { QuickTimings(300); }
    void cleanup() { SetSettingsFileOverride(QString()); }

    void statusBarFollowsTheLine()
    {
        TFHART w;
        auto* com = new TFCom(&w);
        w.SetForms({nullptr, new TFWait(&w, &w), com, nullptr, nullptr, nullptr});
        QString error;
        auto sim = StartDemo(*DemoFromArguments({"hartconf", "--demo"}), w, com, &error, true);
        QVERIFY2(sim, qPrintable(error));
        const QString line = QString::fromStdString(sim->SlavePath());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство не выбрано").arg(line));

        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство отвечает").arg(line));
        QVERIFY(!Greyed(w.LVSummary));

        // A hint for the status bar takes the line's place for a while; the demo's hint stays whole.
        const auto* demoHint = w.StatusBar->findChild<QLabel*>(QStringLiteral("DemoLabel"));
        QVERIFY(demoHint);
        const QImage demoBefore = w.StatusBar->grab(demoHint->geometry()).toImage();
        QStatusTipEvent hover(QStringLiteral("Разрешить/запретить изменение метрологических параметров"));
        QApplication::sendEvent(&w, &hover);
        QCOMPARE(w.StatusBar->currentMessage(), hover.tip());
        QVERIFY(!w.ConnectionLabel->isVisible());
        QVERIFY(demoHint->isVisible());
        QVERIFY(demoHint->width() >= demoHint->sizeHint().width());
        QCOMPARE(w.StatusBar->grab(demoHint->geometry()).toImage(), demoBefore);
        QStatusTipEvent left {QString()};
        QApplication::sendEvent(&w, &left);
        QVERIFY(w.ConnectionLabel->isVisible());
        QVERIFY(!Greyed(w.ParamPageWidget()));

        // The device goes quiet: its data stay, greyed.
        hartsim::Faults silent;
        silent.silent = true;
        sim->SetFaults(silent);
        w.DownloadExecute();
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство не отвечает").arg(line));
        QCOMPARE(w.SummaryText(11).trimmed(), QStringLiteral("LT-101"));
        QVERIFY(Greyed(w.LVSummary));
        QVERIFY(Greyed(w.ParamPageWidget()));

        // It answers again: current again.
        sim->SetFaults(hartsim::Faults());
        w.DownloadExecute();
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство отвечает").arg(line));
        QVERIFY(!Greyed(w.LVSummary));

        // Another port, with nothing on it: no device is chosen there, and the demo's hint goes.
        const auto* demo = w.StatusBar->findChild<QLabel*>(QStringLiteral("DemoLabel"));
        QVERIFY(demo && demo->isVisible());
        PtyPair bare;
        QVERIFY(bare.ok());
        OnNextDialog<TFCom>([&](TFCom* dialog) {
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("ComComboBox1"));
            list->addItem(bare.path, bare.path);
            list->setCurrentIndex(list->count() - 1);
            dialog->accept();
        });
        w.ComSetExecute();
        QCOMPARE(w.ComPort().Port, bare.path);
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство не выбрано").arg(bare.path));
        QVERIFY(Greyed(w.LVSummary));
        for (QAction* action : {w.Download, w.Upload, w.RunStop, w.ModeChange})
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(!w.BRunStop->isEnabled());
        QVERIFY(!demo->isVisible());
        QVERIFY(w.DeviceFound->isEnabled());

        // A search there finds nothing and says the line is silent.
        QuickTimings(20);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство не отвечает").arg(bare.path));
        QCOMPARE(LogTexts(w).last(), QStringLiteral("Устройство не найдено."));

        // Back on the demo's line, its hint is shown again.
        OnNextDialog<TFCom>([&](TFCom* dialog) {
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("ComComboBox1"));
            list->setCurrentIndex(list->findData(line));
            dialog->accept();
        });
        w.ComSetExecute();
        QCOMPARE(w.ComPort().Port, line);
        QVERIFY(demo->isVisible());
    }

    void portThatDoesNotOpenIsSaid_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing node") << QStringLiteral("missing");
        QTest::newRow("not a serial port") << QStringLiteral("file");
        QTest::newRow("held by another program") << QStringLiteral("held");
    }

    void portThatDoesNotOpenIsSaid()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
        SetSettingsFileOverride(dir.filePath(QStringLiteral("data/settings.ini")));
        PtyPair held;
        QVERIFY(held.ok());
        QString path = dir.filePath(QStringLiteral("ttyHART0"));
        int holder = -1;
        if (kind == "file") {
            QFile plain(path);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        } else if (kind == "held") {
            path = held.path;
            holder = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        auto sim = StartSim();
        QVERIFY(sim);
        const QString line = QString::fromStdString(sim->SlavePath());

        TFHART w;
        w.SetForms({nullptr, new TFWait(&w, &w), new TFCom(&w), nullptr, nullptr, nullptr});
        QVERIFY(ShowActive(w));
        ChoosePortByTyping(w, line);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство отвечает").arg(line));

        // A port that does not open: the line says so instead of what the last port did.
        ChoosePortByTyping(w, path);
        QCOMPARE(w.ComPort().Port, path);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: не открывается").arg(path));
        QVERIFY(LogTexts(w).contains(QStringLiteral("Невозможно открыть порт %1.").arg(path)));
        QVERIFY(Greyed(w.LVSummary));
        // The readout on it fails to open the line the same way.
        w.ConnectionLabel->clear();
        w.RunStopExecute();
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: не открывается").arg(path));

        // Back on a line that opens and answers.
        ChoosePortByTyping(w, line);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(w.ConnectionLabel->text(), QStringLiteral("Порт %1: устройство отвечает").arg(line));
        if (holder >= 0)
            ::close(holder);
    }
};

QTEST_MAIN(TestConnectionState)
#include "test_connection_state.moc"

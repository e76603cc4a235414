#include "ModalWatcher.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "worker/Operation.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// What a message box said, captured while it was open.
struct BoxSeen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool operator==(const BoxSeen& other) const
    {
        return caption == other.caption && text == other.text && icon == other.icon;
    }
};

// How QCOMPARE shows a box that is not the one expected.
char* toString(const BoxSeen& box)
{
    return QTest::toString(QStringLiteral("\"%1\", \"%2\", icon %3").arg(box.caption, box.text).arg(int(box.icon)));
}

// The box that refuses what was typed into a dialog.
BoxSeen InputError(const QString& text)
{
    return {QStringLiteral("Ошибка ввода"), text, QMessageBox::Critical};
}

ModalWatcher* BoxCatcher(BoxSeen& seen)
{
    return new ModalWatcher([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon()};
        box->done(QMessageBox::Ok);
    });
}

}   // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void serviceSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("given");
        QTest::newRow("switch") << QStringList {"hartconf", "-qk"} << true;
        QTest::newRow("blanks and controls") << QStringList {"hartconf", " \t-qk\r\n"} << true;
        QTest::newRow("upper case") << QStringList {"hartconf", "-QK"} << false;
        QTest::newRow("longer") << QStringList {"hartconf", "-qkx"} << false;
        QTest::newRow("second argument") << QStringList {"hartconf", "--demo", "-qk"} << false;
        QTest::newRow("none") << QStringList {"hartconf"} << false;
    }
    void serviceSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, given);
        QCOMPARE(TFAccess::ServiceSwitchGiven(arguments), given);
    }

    void fullAccessOnlyWithServiceSwitch()
    {
        for (const bool service : {false, true}) {
            TFAccess access(service);
            QCOMPARE(access.windowTitle(), QStringLiteral("Управление доступом"));
            QVERIFY(access.RadioButton2()->isChecked());
            QVERIFY(access.RadioButton3()->isHidden());
            access.show();
            QVERIFY(QTest::qWaitForWindowExposed(&access));
            QCOMPARE(access.RadioButton3()->isVisible(), service);
            QCOMPARE(access.RadioButton3()->isEnabled(), service);
            if (service) {
                QTest::mouseClick(access.RadioButton3(), Qt::LeftButton);
                QCOMPARE(access.Level(), uint8_t(232));
                QVERIFY(access.LEPas()->isEnabled());
            }
        }
    }

    void accessPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("password");
        QTest::newRow("default") << "0" << true << 0.0;
        QTest::newRow("whole") << "123456" << true << 123456.0;
        QTest::newRow("regional separator") << "12,5" << true << 12.5;
        QTest::newRow("wrong separator") << "12.5" << false << 7.0;
        QTest::newRow("text") << "secret" << false << 7.0;
        QTest::newRow("empty") << "" << false << 7.0;
    }
    void accessPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, password);
        TFAccess access;
        int executed = 0;
        double sent = -1;
        access.onExecute = [&] {
            ++executed;
            sent = access.Password();
        };
        // An earlier opening left a parsed password behind.
        access.LEPas()->setText("7");
        access.BEnterClick();
        QCOMPARE(executed, 1);

        BoxSeen box;
        std::unique_ptr<ModalWatcher> catcher(BoxCatcher(box));
        access.show();
        QVERIFY(QTest::qWaitForWindowExposed(&access));
        access.LEPas()->clear();
        QTest::keyClicks(access.LEPas(), typed);
        QTest::keyClick(access.LEPas(), Qt::Key_Return);
        QCoreApplication::processEvents();

        QCOMPARE(access.Password(), password);
        QCOMPARE(executed, accepted ? 2 : 1);
        if (accepted) {
            QCOMPARE(sent, password);
            QCOMPARE(access.Level(), uint8_t(231));
            QVERIFY(!access.isVisible());
            QCOMPARE(catcher->Seen(), 0);
        } else {
            QVERIFY(access.isVisible());
            QCOMPARE(access.LEPas()->text(), typed);
            QCOMPARE(box, InputError(QStringLiteral("Некорректно введен пароль!")));
        }
    }

    void forbidSendsLastPassword()
    {
        TFAccess access;
        access.LEPas()->setText("4321");
        access.BEnterClick();

        uint8_t level = 0;
        double sent = -1;
        access.onExecute = [&] {
            level = access.Level();
            sent = access.Password();
        };
        {
            ModalWatcher watcher([](QWidget* modal) {
                auto* d = qobject_cast<TFAccess*>(modal);
                QVERIFY(d);
                QCOMPARE(d->LEPas()->text(), QStringLiteral("0"));
                QTest::mouseClick(d->RadioButton1(), Qt::LeftButton);
                QVERIFY(!d->LEPas()->isEnabled());
                QTest::keyClick(d->RadioButton1(), Qt::Key_Return);
            });
            QCOMPARE(access.Execute(), int(QDialog::Accepted));
            QCOMPARE(watcher.Seen(), 1);
            QCOMPARE(level, uint8_t(230));
            QCOMPARE(sent, 4321.0);
        }

        // The choice carries over: the next opening keeps the box disabled.
        ModalWatcher again([](QWidget* modal) {
            auto* d = qobject_cast<TFAccess*>(modal);
            QVERIFY(d->RadioButton1()->isChecked());
            QVERIFY(!d->LEPas()->isEnabled());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        level = 0;
        QCOMPARE(access.Execute(), int(QDialog::Rejected));
        QCOMPARE(level, uint8_t(0));
    }

    void command_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("subCommand");
        QTest::addColumn<float>("value");
        QTest::newRow("300") << "300"
                             << "0" << true << 44 << 0.0f;
        QTest::newRow("250") << "250"
                             << "1,5" << true << 250 << 1.5f;
        QTest::newRow("fraction") << "210,9"
                                  << "-2" << true << 210 << -2.0f;
        QTest::newRow("minus one") << "-1"
                                   << "0" << true << 255 << 0.0f;
        QTest::newRow("largest parameter") << "1"
                                           << "3,4e38" << true << 1 << 3.4e38f;
        QTest::newRow("wrong separator") << "210.9"
                                         << "0" << false << 0 << 0.0f;
        QTest::newRow("bad command") << "abc"
                                     << "0" << false << 0 << 0.0f;
        QTest::newRow("bad parameter") << "210"
                                       << "x" << false << 0 << 0.0f;
        QTest::newRow("parameter beyond a single") << "210"
                                                   << "1e39" << false << 0 << 0.0f;
    }
    void command()
    {
        QFETCH(QString, command);
        QFETCH(QString, parameter);
        QFETCH(bool, accepted);
        QFETCH(int, subCommand);
        QFETCH(float, value);
        TFCommand dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Выполнить команду"));
        QCOMPARE(dialog.edCommand()->text(), QStringLiteral("210"));
        int executed = 0;
        dialog.onExecute = [&] {
            ++executed;
        };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.edCommand()->clear();
        QTest::keyClicks(dialog.edCommand(), command);
        dialog.edParam()->clear();
        QTest::keyClicks(dialog.edParam(), parameter);

        BoxSeen box;
        std::unique_ptr<ModalWatcher> catcher(BoxCatcher(box));
        QTest::mouseClick(dialog.btnRun(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(executed, accepted ? 1 : 0);
        if (accepted) {
            QCOMPARE(int(dialog.SubCommand()), subCommand);
            QCOMPARE(dialog.Parameter(), value);
            QVERIFY(!dialog.isVisible());
        } else {
            QVERIFY(dialog.isVisible());
            QCOMPARE(box, InputError(QStringLiteral("Некорректно введена команда!")));
        }
    }

    void commandReopensWithParameterZero()
    {
        TFCommand dialog;
        dialog.edCommand()->setText("12");
        dialog.edParam()->setText("5");
        ModalWatcher watcher([](QWidget* modal) {
            auto* d = qobject_cast<TFCommand*>(modal);
            QVERIFY(d);
            // Escape inside an edit box does not reach the dialog.
            d->edParam()->setFocus();
            QTest::keyClick(d->edParam(), Qt::Key_Escape);
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnRun(), Qt::LeftButton);
        });
        QCOMPARE(dialog.Execute(), int(QDialog::Accepted));
        QCOMPARE(dialog.edCommand()->text(), QStringLiteral("12"));
        QCOMPARE(dialog.CommandNumber(), 12.0f);
        QCOMPARE(dialog.Parameter(), 0.0f);
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"

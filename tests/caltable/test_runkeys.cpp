// The calibration run's keys and the questions that stand between a key press and lost table data.
#include "TestSetup.h"
#include "ModalDriver.h"
#include "caltable/gui/CalTablePage.h"
#include "catalogue/clProperties.h"
#include "link/TComPort.h"
#include "ui/gui/QtRussian.h"
#include "ui/gui/TFHART.h"
#include "worker/Operation.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

QTableWidget* Grid(TFHART& w)
{
    return w.CalTablePageWidget()->findChild<QTableWidget*>(QStringLiteral("SGCalTable"));
}

QStringList Codes(TFHART& w)
{
    QStringList codes;
    for (int row = 1; row < w.CalTablePageWidget()->CalGridRowCount(); ++row)
        codes << w.CalTablePageWidget()->CalGridCell(row, 2);
    return codes;
}

// A table page with three collected points, as in the middle of a run.
void PrepareRun(TFHART& w, bool running)
{
    CalTablePage* page = w.CalTablePageWidget();
    w.SelectDeviceVariant(10, 3);
    w.PageControl1->setCurrentIndex(3);
    page->SetCalGridRowCount(4);
    if (running)
        page->SetCalibrRunning();   // a new run starts with every code 0
    for (int row = 1; row <= 3; ++row) {
        page->SetCalGridCell(row, 0, QString::number(row));
        page->SetCalGridCell(row, 1, QStringLiteral("%1,0000").arg(row));
        page->SetCalGridCell(row, 2, QString::number(100 * row));
    }
    page->SetCalGridCurrentRow(2);
}

// Answers the next question box with `answer` and keeps its button texts.
struct Answerer {
    QMessageBox::StandardButton answer;
    QStringList buttons;
    QString text;
    int asked = 0;
    QTimer timer;

    explicit Answerer(QMessageBox::StandardButton answer)
        : answer(answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            ++asked;
            text = box->text();
            buttons.clear();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            buttons.sort();
            box->button(this->answer)->click();
        });
        timer.start(5);
    }
};

}   // namespace

class TestRunKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::UseRussianLocaleAndShippedCatalogues();
        QVERIFY2(InstallQtRussian(*qApp), "qt6-translations-l10n is not installed");
    }

    void questionButtonsAreRussian()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Редактирование таблицы"), QStringLiteral("?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
    }

    // In an open cell editor or an edit box the run's keys type; they never move rows or clear codes.
    void runKeysTypeInAnEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Insert") << int(Qt::Key_Insert);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }

    void runKeysTypeInAnEditor()
    {
        QFETCH(int, key);
        TFHART w({"hartconf", "-qk"});
        PrepareRun(w, true);
        w.CalTablePageWidget()->SetCalGridCurrentRow(2);
        w.CalTablePageWidget()->SetFieldText(Field::edCurCode, QStringLiteral("999"));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.LoopRunning = true;
        w.LoopOperation = opCalibr;

        QTableWidget* grid = Grid(w);
        grid->setFocus();
        grid->editItem(grid->item(1, 2));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QVERIFY(grid->isAncestorOf(editor));
        editor->setCursorPosition(1);
        Answerer answerer(QMessageBox::Yes);
        QTest::keyClick(editor, Qt::Key(key));
        QTest::qWait(30);
        QCOMPARE(answerer.asked, 0);
        QCOMPARE(w.CalTablePageWidget()->CalGridCurrentRow(), 2);
        QCOMPARE(Codes(w).at(0), QStringLiteral("100"));
        QCOMPARE(Codes(w).at(2), QStringLiteral("300"));
        // The key did its editing job instead.
        if (key == Qt::Key_Backspace)
            QCOMPARE(editor->text(), QStringLiteral("00"));
        else if (key == Qt::Key_Delete)
            QCOMPARE(editor->text(), QStringLiteral("20"));

        // The code box is an edit box too.
        auto* code = w.CalTablePageWidget()->findChild<QLineEdit*>(QStringLiteral("edCurCode"));
        code->setFocus();
        QTest::keyClick(code, Qt::Key(key));
        QTest::qWait(30);
        QCOMPARE(answerer.asked, 0);
        QCOMPARE(w.CalTablePageWidget()->CalGridCurrentRow(), 2);
        w.LoopRunning = false;
        w.LoopOperation = 0;
    }

    // Outside an editor the keys drive the run; Delete asks first, and "Нет" keeps the codes.
    void deleteAsksAndNoKeepsTheCodes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("Нет") << int(QMessageBox::No) << QStringList {"100", "200", "300"};
        QTest::newRow("Да") << int(QMessageBox::Yes) << QStringList {"0", "0", "0"};
    }

    void deleteAsksAndNoKeepsTheCodes()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, codes);
        TFHART w({"hartconf", "-qk"});
        PrepareRun(w, true);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.LoopRunning = true;
        w.LoopOperation = opCalibr;
        auto* readCode = w.CalTablePageWidget()->findChild<QPushButton*>(QStringLiteral("btnReadCode"));
        QCOMPARE(QApplication::focusWidget(), readCode);
        w.CalTablePageWidget()->SetCalGridCurrentRow(3);

        Answerer answerer {QMessageBox::StandardButton(answer)};
        QTest::keyClick(readCode, Qt::Key_Delete);
        QCOMPARE(answerer.asked, 1);
        QCOMPARE(answerer.text, QStringLiteral("Очистить все коды калибровочной таблицы?"));
        QCOMPARE(answerer.buttons, (QStringList {"Да", "Нет"}));
        QCOMPARE(Codes(w), codes);
        QCOMPARE(w.CalTablePageWidget()->CalGridCurrentRow(), answer == QMessageBox::Yes ? 1 : 3);
        w.LoopRunning = false;
        w.LoopOperation = 0;
    }

    // F2 and a new run ask before they drop edits the device has not received.
    void unwrittenEditsAreAskedFor_data()
    {
        QTest::addColumn<bool>("newRun");
        QTest::newRow("F2 reads the table") << false;
        QTest::newRow("a new calibration") << true;
    }

    void unwrittenEditsAreAskedFor()
    {
        QFETCH(bool, newRun);
        TFHART w({"hartconf", "-qk"});
        PrepareRun(w, false);
        w.Download->setEnabled(true);
        w.RunStop->setEnabled(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        CalTablePage* page = w.CalTablePageWidget();
        QVERIFY(!page->TableEdited());

        // Typed into a code cell.
        QTableWidget* grid = Grid(w);
        grid->setFocus();
        grid->setCurrentCell(0, 2);
        grid->editItem(grid->item(0, 2));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);   // the delegate commits on its next event round
        QTRY_VERIFY(page->TableEdited());
        const QStringList edited = Codes(w);
        QCOMPARE(edited.at(0), QStringLiteral("1005"));

        Answerer answerer(QMessageBox::No);
        ModalDriver wizard;   // would answer a wizard that must not open
        bool wizardShown = false;
        wizard.onDialog = [&](QDialog* dialog) {
            wizardShown = true;
            dialog->reject();
        };
        if (newRun)
            page->btnStartStopCalibrClick();
        else
            QTest::keyClick(&w, Qt::Key_F2);
        QTest::qWait(30);
        QCOMPARE(answerer.asked, 1);
        QCOMPARE(answerer.text,
            QStringLiteral("Изменения таблицы не записаны в прибор. %1 и потерять их?")
                .arg(
                    newRun ? QStringLiteral("Начать новую калибровку") : QStringLiteral("Считать таблицу из прибора")));
        QCOMPARE(answerer.buttons, (QStringList {"Да", "Нет"}));
        QVERIFY(!wizardShown);
        QCOMPARE(Codes(w), edited);
        QVERIFY(page->TableEdited());
        QVERIFY(!w.LoopRunning);
    }

    // A run on a port that does not open says why, as the search does.
    void runOnMissingPortSaysWhy()
    {
        TFHART w({"hartconf", "-qk"});
        PrepareRun(w, false);
        w.ComPort().Port = QStringLiteral("/dev/hart-no-such-port");
        w.CalTablePageWidget()->findChild<QCheckBox*>(QStringLiteral("cbEditTable"))->setChecked(true);
        w.RELog->clear();
        ModalDriver driver;   // the run's question, answered Yes
        w.CalTablePageWidget()->btnStartStopCalibrClick();
        QCOMPARE(driver.boxes.size(), 1);
        QVERIFY(!w.LoopRunning);
        const QStringList lines = w.RELog->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral(" - Невозможно открыть порт /dev/hart-no-such-port.")));
        QVERIFY2(lines[1].contains(QStringLiteral(" - Порт /dev/hart-no-such-port не найден")), qPrintable(lines[1]));
    }
};

QTEST_MAIN(TestRunKeys)
#include "test_runkeys.moc"

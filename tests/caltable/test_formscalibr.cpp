#include "GuiWindow.h"
#include "ModalDriver.h"
#include "caltable/gui/TFormSCalibr.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TestFormSCalibr : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Each case starts on a fresh dialog that holds the keyboard, as the table page opens it.
    void init()
    {
        dialog = std::make_unique<TFormSCalibr>();
        QVERIFY(ShowActive(*dialog));
    }
    void cleanup() { dialog.reset(); }

    void initialTexts()
    {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Начальные параметры калибровки"));
        QCOMPARE(dialog->NumCalibrPointText(), QStringLiteral("6"));
        QCOMPARE(dialog->LowCalibrPointText(), QStringLiteral("0"));
        QCOMPARE(dialog->HighCalibrPointText(), QStringLiteral("5,0"));
        QCOMPARE(dialog->findChild<QPushButton*>("btnNext")->text(), QStringLiteral("Далее >>"));
    }

    void countOutOfRangeRefused_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("way");
        for (const char* count : {"52", "1", ""}) {
            for (const char* way : {"enter", "leave", "next"})
                QTest::addRow("%s on %s", count, way) << QString(count) << QString(way);
        }
    }
    void countOutOfRangeRefused()
    {
        QFETCH(QString, count);
        QFETCH(QString, way);
        QLineEdit* num = Field("LENumCalibrPoint");
        num->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), num);
        num->setText(count);

        ModalDriver driver;
        if (way == "enter")
            QTest::keyClick(num, Qt::Key_Return);
        else if (way == "leave")
            QTest::keyClick(num, Qt::Key_Tab);
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnNext"), Qt::LeftButton);

        QTRY_COMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].title, QStringLiteral("Ошибка ввода "));
        QCOMPARE(driver.boxes[0].text, QStringLiteral("Количество точек должно находится в диапазоне от 2 до 51."));
        QCOMPARE(driver.boxes[0].icon, QMessageBox::Warning);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QTRY_COMPARE(dialog->focusWidget(), num);
        QCOMPARE(driver.boxes.size(), 1);
    }

    void countInRangeAccepted_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("2 by Enter") << "2" << true;
        QTest::newRow("51 by button") << "51" << false;
    }
    void countInRangeAccepted()
    {
        QFETCH(QString, count);
        QFETCH(bool, byEnter);
        QLineEdit* num = Field("LENumCalibrPoint");
        num->setFocus();
        num->setText(count);
        ModalDriver driver;
        if (byEnter)
            QTest::keyClick(num, Qt::Key_Enter);
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnNext"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(driver.boxes.size(), 0);
    }

    void escapeCancels()
    {
        QLineEdit* low = Field("LELowCalibrPoint");
        low->setFocus();
        QTest::keyClick(low, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // A field entered by Tab or by a click is typed over, not appended to.
    void enteredFieldTakesTyping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("typed");
        QTest::newRow("count, Tab") << "LENumCalibrPoint" << false << "52";
        QTest::newRow("count, click") << "LENumCalibrPoint" << true << "52";
        QTest::newRow("low level, click") << "LELowCalibrPoint" << true << "1,5";
        QTest::newRow("high level, Tab") << "LEHighCalibrPoint" << false << "7,25";
    }
    void enteredFieldTakesTyping()
    {
        QFETCH(QString, field);
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QLineEdit* edit = Field(field.toLatin1().constData());
        QVERIFY(!edit->text().isEmpty());
        if (byClick) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        } else {
            // Tab into the field from the one before it (or from the button, for the first field).
            QWidget* before = edit->previousInFocusChain();
            before->setFocus(Qt::OtherFocusReason);
            if (before != edit)
                QTest::keyClick(before, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), edit);
        QApplication::processEvents();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
    }

    void typedCharactersFiltered_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("count digits only") << "LENumCalibrPoint"
                                           << "1,2a -5"
                                           << "125";
        QTest::newRow("low level") << "LELowCalibrPoint"
                                   << "-1a ,5."
                                   << "1,5";
        QTest::newRow("high level") << "LEHighCalibrPoint"
                                    << "+12,25e"
                                    << "12,25";
    }
    void typedCharactersFiltered()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QLineEdit* edit = Field(field.toLatin1().constData());
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), expected);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), expected.chopped(1));
    }

private:
    QLineEdit* Field(const char* name) const { return dialog->findChild<QLineEdit*>(name); }

    std::unique_ptr<TFormSCalibr> dialog;
};

QTEST_MAIN(TestFormSCalibr)
#include "test_formscalibr.moc"

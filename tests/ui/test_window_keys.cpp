// The window by keyboard: Alt letters on the menus and their items, F10 to the menu bar.
#include "TestSetup.h"
#include "caltable/gui/TFormSCalibr.h"
#include "catalogue/gui/TFParam.h"
#include "link/gui/TFCom.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFDeviceList.h"
#include "ui/gui/TFHART.h"

#include <QMessageBox>
#include <QStyle>
#include <functional>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The letter after the mnemonic marker, upper case; a null character when there is none.
QChar Mnemonic(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

}   // namespace

using MakeDialog = std::function<QDialog*(QWidget* parent)>;
Q_DECLARE_METATYPE(MakeDialog)

class TestWindowKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::UseRussianLocaleAndShippedCatalogues(); }

    // Every menu of the bar has its own letter, and so has every item of the window's own in it.
    void menusHaveTheirLetters()
    {
        TFHART w;
        QList<QChar> titles;
        for (QAction* top : w.menuBar()->actions()) {
            const QChar letter = Mnemonic(top->text());
            QVERIFY2(!letter.isNull(), qPrintable(top->text()));
            QVERIFY2(!titles.contains(letter), qPrintable(top->text()));
            titles << letter;
        }
        for (QMenu* menu : {w.N1, w.N2, w.N3}) {
            QList<QChar> letters;
            for (QAction* item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                const QChar letter = Mnemonic(item->text());
                if (letter.isNull())
                    continue;
                QVERIFY2(!letters.contains(letter), qPrintable(menu->title() + QLatin1Char('|') + item->text()));
                letters << letter;
            }
        }
        for (QAction* own :
            {w.DeviceFound, w.FindAll, w.Download, w.Upload, w.RunStop, w.ModeChange, w.ComSet, w.WideScan, w.About})
            QVERIFY2(!Mnemonic(own->text()).isNull(), qPrintable(own->text()));
        // The words the user reads stay the same.
        QCOMPARE(w.N1->title().remove(QLatin1Char('&')), QStringLiteral("Устройство"));
        QCOMPARE(w.DeviceFound->text().remove(QLatin1Char('&')), QStringLiteral("Найти устройство"));
        QCOMPARE(w.ComSet->text(), QStringLiteral("Настройка &COM-порта"));
    }

    void f10AndAltLettersOpenTheMenus()
    {
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w.N1));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w.N1->isVisible());

        // Alt and the title's letter: "&Справка" opens on Alt+С.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QChar letter = Mnemonic(w.N3->title());
        QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(letter.unicode()), QString(letter.toLower()), Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w.N3));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }

    void dialogTitlesAreWhole_data()
    {
        QTest::addColumn<MakeDialog>("make");
        QTest::newRow("calibration start") << MakeDialog([](QWidget* p) { return new TFormSCalibr(p); });
        QTest::newRow("access") << MakeDialog([](QWidget* p) { return new TFAccess(false, p); });
        QTest::newRow("command") << MakeDialog([](QWidget* p) { return new TFCommand(p); });
        QTest::newRow("about") << MakeDialog([](QWidget* p) { return new TAboutBox(p); });
        QTest::newRow("parameter") << MakeDialog([](QWidget* p) { return new TFParam(p); });
        QTest::newRow("port") << MakeDialog([](QWidget* p) { return new TFCom(p); });
        QTest::newRow("device list") << MakeDialog([](QWidget* p) { return new TFDeviceList({}, -1, p); });
        QTest::newRow("question") << MakeDialog([](QWidget* p) {
            return new QMessageBox(QMessageBox::Question, QStringLiteral("Записать калибровочную таблицу в прибор"),
                QStringLiteral("Да?"), QMessageBox::Yes | QMessageBox::No, p);
        });
    }

    // A dialog of the window is wide enough for its whole title beside the title bar's buttons.
    void dialogTitlesAreWhole()
    {
        QFETCH(MakeDialog, make);
        TFHART w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QDialog* dialog = make(&w);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The icon and the three buttons of a title bar, each about as wide as the bar is high.
        const int needed = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle())
            + 4 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
        QTRY_VERIFY2(dialog->width() >= needed,
            qPrintable(QStringLiteral("%1: %2 < %3").arg(dialog->windowTitle()).arg(dialog->width()).arg(needed)));
        dialog->close();
        delete dialog;
    }
};

QTEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"

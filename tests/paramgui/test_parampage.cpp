#include "../dialogs/ModalWatcher.h"
#include "catalogue/clProperties.h"
#include "catalogue/gui/ParamPage.h"
#include "catalogue/FloatBits.h"
#include "catalogue/gui/TFParam.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// Rows of page.ini, in file order.
enum FixtureRow { rLevel, rDamp, rLoopMode, rPollAddr, rAccess1, rAccess2, rSerial, rDampCopy, rService };

}   // namespace

class TestParamPage : public QObject {
    Q_OBJECT

    std::unique_ptr<clProperties> catalogue;
    std::unique_ptr<ParamPage> page;
    std::unique_ptr<TFParam> dialog;

    QTreeWidgetItem* Item(int row) const { return page->RowItem(row); }
    QString Value(int row) const { return page->Row(row).ValueText; }

    // Opens the edit sequence on a row with Enter and lets `inside` work the dialog.
    int EditRow(int row, const std::function<void(TFParam*)>& inside)
    {
        page->LVparam()->setCurrentItem(Item(row));
        ModalWatcher watcher([&](QWidget* modal) {
            auto* shown = qobject_cast<TFParam*>(modal);
            if (!shown) {
                modal->close();
                return;
            }
            inside(shown);
            if (shown->isVisible())
                shown->reject();
        });
        QTest::keyClick(page->LVparam(), Qt::Key_Return);
        QCoreApplication::processEvents();
        return watcher.Seen();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void init()
    {
        page.reset();
        catalogue.reset();
        catalogue = std::make_unique<clProperties>(QStringLiteral(HART_TEST_SOURCE_DIR "/page.ini"));
        QCOMPARE(catalogue->Count(), 9);
        dialog = std::make_unique<TFParam>();
        page = std::make_unique<ParamPage>();
        page->SetCatalogue(catalogue.get());
        page->SetDialog(dialog.get());
        page->resize(700, 400);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->FillParamPage();
    }

    void fillBuildsGroupedRowsInCatalogueOrder()
    {
        QTreeWidget* list = page->LVparam();
        QCOMPARE(list->objectName(), QStringLiteral("LVparam"));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Название"));
        QCOMPARE(list->headerItem()->text(4), QStringLiteral("Единицы измерения"));
        // The designed widths at least; a caption that needs more gets more.
        QVERIFY(list->header()->sectionSize(1) >= 80);
        QVERIFY(list->header()->sectionSize(2) >= 90);
        QVERIFY(list->header()->sectionSize(3) >= 100);
        QVERIFY(list->header()->sectionSize(4) >= 120);

        // Five headers in group order, then the row of the group that has none.
        QCOMPARE(list->topLevelItemCount(), 6);
        for (int g = 0; g < 5; ++g) {
            QCOMPARE(list->topLevelItem(g)->text(0), ParamPage::GroupHeader(g));
            // A header spans the row and shows its rows under it.
            QVERIFY(list->topLevelItem(g)->isFirstColumnSpanned());
            QVERIFY(list->topLevelItem(g)->isExpanded());
        }
        QVERIFY(!Item(rService)->isFirstColumnSpanned());
        QCOMPARE(list->topLevelItem(5), Item(rService));
        QCOMPARE(list->topLevelItem(1)->childCount(), 2);
        QCOMPARE(Item(rDampCopy)->parent(), list->topLevelItem(4));

        QCOMPARE(page->RowCount(), 9);
        const QStringList codes = {"0x00", "0x06", "0x8f", "0x0b", "0xf5", "0xf6", "0x0d", "0x06", "0x1e"};
        for (int row = 0; row < page->RowCount(); ++row) {
            const ParamRow r = page->Row(row);
            QCOMPARE(r.CodeText, codes.at(row));
            QCOMPARE(r.ValueText, QStringLiteral("-"));
            QVERIFY(!r.Checked);
            QVERIFY(!Item(row)->font(0).bold());
        }
        QCOMPARE(page->Row(rDampCopy).Group, 4);
        QCOMPARE(page->Row(rService).Group, 7);
        QCOMPARE(Item(rDamp)->text(0), QStringLiteral("Демпфирование"));
        QCOMPARE(Item(rDamp)->text(1), QStringLiteral("Damp"));
        QCOMPARE(Item(rDamp)->text(4), QStringLiteral("с"));
        QCOMPARE(Item(rLevel)->text(4), QStringLiteral("м"));
    }

    void refillDropsOldRowsAndChecks()
    {
        page->SetRowChecked(rDamp, true);
        page->FillParamPage();
        QCOMPARE(page->RowCount(), 9);
        QCOMPARE(page->LVparam()->topLevelItemCount(), 6);
        QVERIFY(!page->Row(rDamp).Checked);
    }

    void refreshMasksAccessWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("245 fraction") << 245 << true << 1234.5f << int(rAccess1) << "1234,5";
        QTest::newRow("246 whole") << 246 << true << 10.0f << int(rAccess2) << "10";
        QTest::newRow("245 nan") << 245 << true << FloatFromBits(0x7FA00000u) << int(rAccess1) << "****";
        QTest::newRow("246 not read") << 246 << false << 0.0f << int(rAccess2) << "-";
        QTest::newRow("other float") << 6 << true << 10.0f << int(rDamp) << "10,0000";
        QTest::newRow("other nan") << 6 << true << FloatFromBits(0x7FA00000u) << int(rDamp) << "ошибка";
    }
    void refreshMasksAccessWords()
    {
        QFETCH(int, code);
        QFETCH(bool, valid);
        QFETCH(float, value);
        QFETCH(int, row);
        QFETCH(QString, shown);
        if (valid)
            catalogue->SetValue(uint8_t(code), value, KeepUnitCode);
        page->RefreshParamPage();
        QCOMPARE(Value(row), shown);
    }

    void refreshUsesFirstEntryOfACode()
    {
        catalogue->SetValue(6, 2.5f, KeepUnitCode);
        page->RefreshParamPage();
        QCOMPARE(Value(rDamp), QStringLiteral("2,5000"));
        QCOMPARE(Value(rDampCopy), QStringLiteral("2,5000"));
        QCOMPARE(Item(rDampCopy)->text(4), QStringLiteral("с"));
    }

    void checkedRowsAreBold()
    {
        page->SetRowChecked(rPollAddr, true);
        for (int c = 0; c < ParamPage::ColumnCount; ++c)
            QVERIFY(Item(rPollAddr)->font(c).bold());
        QVERIFY(!Item(rDamp)->font(0).bold());
        // The user's own click on the check box goes the same way.
        Item(rPollAddr)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!page->Row(rPollAddr).Checked);
        for (int c = 0; c < ParamPage::ColumnCount; ++c)
            QVERIFY(!Item(rPollAddr)->font(c).bold());
    }

    void confirmedEditChecksRow()
    {
        const int seen = EditRow(rDamp, [](TFParam* d) {
            QVERIFY(d->EValue()->isVisible());
            QVERIFY(!d->EHValue()->isVisible());
            QVERIFY(!d->CBParam()->isVisible());
            QCOMPARE(d->EParam()->text(), QStringLiteral("Демпфирование"));
            QCOMPARE(d->ECode()->text(), QStringLiteral("0x06"));
            QVERIFY(!d->EParam()->isEnabled());
            QCOMPARE(d->EValue()->selectedText(), QStringLiteral("-"));
            QTest::keyClicks(d->EValue(), "2,5x");
            QTest::keyClick(d->EValue(), Qt::Key_Return);
        });
        QCOMPARE(seen, 1);
        QCOMPARE(Value(rDamp), QStringLiteral("2,5"));
        QVERIFY(page->Row(rDamp).Checked);
        QVERIFY(Item(rDamp)->font(3).bold());

        // Still to be written: a refresh keeps the typed text and the mark, and redraws the rest.
        catalogue->SetValue(6, 1.0f, KeepUnitCode);
        page->RefreshParamPage();
        QCOMPARE(Value(rDamp), QStringLiteral("2,5"));
        QCOMPARE(Item(rDamp)->text(4), QStringLiteral("с"));
        QVERIFY(page->Row(rDamp).Checked);
        QCOMPARE(Value(rDampCopy), QStringLiteral("1,0000"));

        // Once written (unchecked), the row shows the device's value again.
        page->SetRowChecked(rDamp, false);
        page->RefreshParamPage();
        QCOMPARE(Value(rDamp), QStringLiteral("1,0000"));
    }

    void escapeLeavesRowAlone()
    {
        const int seen = EditRow(rPollAddr, [](TFParam* d) {
            QTest::keyClicks(d->EValue(), "5");
            QTest::keyClick(d->EValue(), Qt::Key_Escape);
        });
        QCOMPARE(seen, 1);
        QCOMPARE(Value(rPollAddr), QStringLiteral("-"));
        QVERIFY(!page->Row(rPollAddr).Checked);
    }

    void measuredRowsAreNotEdited()
    {
        QCOMPARE(EditRow(rLevel, [](TFParam*) {}), 0);
        QVERIFY(!page->Row(rLevel).Checked);
        // A group header is not a row.
        page->LVparam()->setCurrentItem(page->LVparam()->topLevelItem(1));
        ModalWatcher watcher([](QWidget* modal) { modal->close(); });
        page->LVparamDblClick();
        QCoreApplication::processEvents();
        QCOMPARE(watcher.Seen(), 0);
    }

    void doubleClickOpensTheDialog()
    {
        QTreeWidget* list = page->LVparam();
        const QPoint at = list->visualItemRect(Item(rSerial)).center();
        ModalWatcher watcher([](QWidget* modal) {
            auto* d = qobject_cast<TFParam*>(modal);
            QVERIFY(d);
            QVERIFY(d->EHValue()->isVisible());
            QVERIFY(!d->EValue()->isVisible());
            QCOMPARE(d->EHValue()->selectedText(), QStringLiteral("-"));
            QTest::keyClicks(d->EHValue(), "0x11zz");
            QTest::mouseClick(d->findChild<QPushButton*>("BOK"), Qt::LeftButton);
        });
        // A double-click follows the press of its first click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        QCOMPARE(watcher.Seen(), 1);
        QCOMPARE(Value(rSerial), QStringLiteral("0x11zz"));
        QVERIFY(page->Row(rSerial).Checked);
    }

    void listRowWithoutValueConfirmsEmpty()
    {
        EditRow(rLoopMode, [](TFParam* d) {
            QVERIFY(d->CBParam()->isVisible());
            QVERIFY(!d->EValue()->isVisible());
            QCOMPARE(d->CBParam()->count(), 2);
            QCOMPARE(d->CBParam()->itemText(1), QStringLiteral("Многоточечный"));
            QCOMPARE(d->CBParam()->currentIndex(), -1);
            QTest::keyClick(d->CBParam(), Qt::Key_Return);
        });
        QCOMPARE(Value(rLoopMode), QString());
        QVERIFY(page->Row(rLoopMode).Checked);
    }

    void listRowSelectsItsValue()
    {
        catalogue->SetValue(143, 1.0f, KeepUnitCode);
        page->RefreshParamPage();
        QCOMPARE(Value(rLoopMode), QStringLiteral("Многоточечный"));
        EditRow(rLoopMode, [](TFParam* d) {
            QCOMPARE(d->CBParam()->currentIndex(), 1);
            d->CBParam()->setCurrentIndex(0);
            QTest::keyClick(d->CBParam(), Qt::Key_Enter);
        });
        QCOMPARE(Value(rLoopMode), QStringLiteral("Аналоговый"));
    }
};

// The number filter of EValue, on a shown dialog.
class TestValueEntry : public QObject {
    Q_OBJECT
    std::unique_ptr<TFParam> dialog;

    QLineEdit* Edit() const { return dialog->EValue(); }
    void Prepare(const QString& text, int start, int length)
    {
        Edit()->setText(text);
        if (length > 0)
            Edit()->setSelection(start, length);
        else
            Edit()->setCursorPosition(start);
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        dialog = std::make_unique<TFParam>();
        dialog->ShowInput(TFParam::Input::Number);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void cleanup() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("pointLocale");
        QTest::newRow("digit") << "12" << 2 << 0 << "7" << 0 << "127" << false;
        QTest::newRow("letter") << "12" << 2 << 0 << "a" << 0 << "12" << false;
        QTest::newRow("backspace") << "12" << 2 << 0 << "\b" << 0 << "1" << false;
        QTest::newRow("minus at end") << "12" << 2 << 0 << "-" << 0 << "12" << false;
        QTest::newRow("minus at start") << "12" << 0 << 0 << "-" << 0 << "-12" << false;
        QTest::newRow("minus into empty") << "" << 0 << 0 << "-" << 0 << "-" << false;
        QTest::newRow("second minus") << "-5" << 0 << 0 << "-" << 0 << "-5" << false;
        QTest::newRow("minus over all") << "-5" << 0 << 2 << "-" << 0 << "-" << false;
        QTest::newRow("minus over first minus") << "-5" << 0 << 1 << "-" << 0 << "-5" << false;
        QTest::newRow("separator at end") << "12" << 2 << 0 << "," << 0 << "12," << false;
        QTest::newRow("separator at start") << "12" << 0 << 0 << "," << 0 << "12" << false;
        QTest::newRow("other separator") << "12" << 2 << 0 << "." << 0 << "12" << false;
        QTest::newRow("second separator") << "1,5" << 3 << 0 << "," << 0 << "1,5" << false;
        QTest::newRow("separator over the first") << "1,5" << 1 << 2 << "," << 0 << "1," << false;
        QTest::newRow("cut") << "12" << 0 << 2 << "x" << int(Qt::ControlModifier) << "12" << false;
        QTest::newRow("point locale: point at end") << "12" << 2 << 0 << "." << 0 << "12." << true;
        QTest::newRow("point locale: comma") << "12" << 2 << 0 << "," << 0 << "12" << true;
        QTest::newRow("point locale: second point") << "1.5" << 3 << 0 << "." << 0 << "1.5" << true;
    }
    void keyFilter()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, key);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QFETCH(bool, pointLocale);
        if (pointLocale)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Prepare(text, start, length);
        QTest::keyClick(Edit(), key.at(0).toLatin1(), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Edit()->text(), result);
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("pointLocale");
        QTest::newRow("number") << "2,5"
                                << "" << int(Qt::Key_V) << int(Qt::ControlModifier) << "2,5" << false << false;
        QTest::newRow("letters") << "abc"
                                 << "12" << int(Qt::Key_V) << int(Qt::ControlModifier) << "12" << true << false;
        QTest::newRow("shift insert") << "-3"
                                      << "" << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "-3" << false << false;
        QTest::newRow("ctrl shift insert")
            << "4"
            << "" << int(Qt::Key_Insert) << int(Qt::ControlModifier | Qt::ShiftModifier) << "4" << false << false;
        QTest::newRow("makes two separators")
            << "1,5"
            << "2," << int(Qt::Key_V) << int(Qt::ControlModifier) << "2," << true << false;
        QTest::newRow("point locale: number")
            << "2.5"
            << "" << int(Qt::Key_V) << int(Qt::ControlModifier) << "2.5" << false << true;
        QTest::newRow("point locale: comma") << "2,5"
                                             << "" << int(Qt::Key_V) << int(Qt::ControlModifier) << "" << true << true;
    }
    void paste()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QFETCH(bool, warned);
        QFETCH(bool, pointLocale);
        if (pointLocale)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QApplication::clipboard()->setText(clipboard);
        Prepare(text, int(text.size()), 0);
        QString caption, message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            message = box->text();
            icon = box->icon();
            box->done(QMessageBox::Ok);
        });
        QTest::keyClick(Edit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        QCOMPARE(Edit()->text(), result);
        QCOMPARE(watcher.Seen(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(caption, QStringLiteral("Предупреждение"));
            QCOMPARE(message, QStringLiteral("Буфер обмена содержит некорректное значение."));
            QCOMPARE(icon, QMessageBox::Warning);
        }
    }

    void pasteWithoutTextDoesNothing()
    {
        QApplication::clipboard()->clear();
        Prepare("12", 2, 0);
        ModalWatcher watcher([](QWidget* modal) { modal->close(); });
        QTest::keyClick(Edit(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(Edit()->text(), QStringLiteral("12"));
        QCOMPARE(watcher.Seen(), 0);
    }

    void copySelection()
    {
        QApplication::clipboard()->setText("old");
        Prepare("12,5", 1, 2);
        QTest::keyClick(Edit(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2,"));
        QCOMPARE(Edit()->text(), QStringLiteral("12,5"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestParamPage page;
        status |= QTest::qExec(&page, argc, argv);
    }
    {
        TestValueEntry entry;
        status |= QTest::qExec(&entry, argc, argv);
    }
    return status;
}

#include "test_parampage.moc"

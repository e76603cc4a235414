#include "GuiWindow.h"
#include "ModalDriver.h"
#include "caltable/gui/CalTablePage.h"
#include "caltable/gui/TFormSCalibr.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
struct Point {
    QString level;
    QString code;
};

void Fill(CalTablePage& page, const QList<Point>& points)
{
    page.SetCalGridRowCount(points.size() + 1);
    for (int i = 0; i < points.size(); ++i) {
        page.SetCalGridCell(i + 1, 0, QString::number(i + 1));
        page.SetCalGridCell(i + 1, 1, points[i].level);
        page.SetCalGridCell(i + 1, 2, points[i].code);
    }
}

// n points with the levels 0,0000, 1,0000, ... and the codes 100, 200, ...
QList<Point> Ladder(int n)
{
    QList<Point> points;
    for (int i = 0; i < n; ++i)
        points.append({QStringLiteral("%1,0000").arg(i), QString::number(100 * (i + 1))});
    return points;
}

QStringList Codes(int n)
{
    QStringList texts;
    for (const Point& p : Ladder(n))
        texts << p.code;
    return texts;
}

QStringList Column(const CalTablePage& page, int column)
{
    QStringList texts;
    for (int r = 1; r < page.CalGridRowCount(); ++r)
        texts << page.CalGridCell(r, column);
    return texts;
}

QStringList Numbers(int n)
{
    QStringList texts;
    for (int i = 1; i <= n; ++i)
        texts << QString::number(i);
    return texts;
}

QTableWidget* Grid(CalTablePage& page)
{
    return page.findChild<QTableWidget*>(QStringLiteral("SGCalTable"));
}

void SetEditMode(CalTablePage& page, bool on)
{
    auto* box = page.findChild<QCheckBox*>(QStringLiteral("cbEditTable"));
    if (box->isChecked() != on)
        box->click();
}

void ClickNumberCell(CalTablePage& page, int row)
{
    QTableWidget* grid = Grid(page);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The page shown and active with the keyboard on the first point, as a user starts typing into it.
bool FocusFirstPoint(CalTablePage& page)
{
    if (!ShowActive(page))
        return false;
    Grid(page)->setFocus();
    page.SetCalGridCurrentRow(1);
    return true;
}

// Starts a run: the window's part answers `started` and records the first command.
struct RunHooks {
    explicit RunHooks(CalTablePage& page, bool started = true)
    {
        page.loopRunning = [this] { return running; };
        page.onStopRun = [this] { ++stops; };
        page.onStartRun = [this, started](int command) {
            commands.append(command);
            running = started;
            return started;
        };
        page.onLogLine = [this](int kind, const QString& text) { log.append({kind, text}); };
    }
    bool running = false;
    int stops = 0;
    QList<int> commands;
    QList<QPair<int, QString>> log;
};
}   // namespace

Q_DECLARE_METATYPE(Point)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestCalTablePage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void startsWithHeaderAndOneRow()
    {
        CalTablePage page;
        QCOMPARE(page.CalGridRowCount(), 2);
        QCOMPARE((QStringList {page.CalGridCell(0, 0), page.CalGridCell(0, 1), page.CalGridCell(0, 2)}),
            (QStringList {"№", "Уровень", "Код"}));
        QVERIFY(!page.findChild<QPushButton*>("btnAddPoint")->isEnabled());
        QVERIFY(!page.findChild<QWidget*>("GroupBox7")->isEnabled());
        QCOMPARE(page.FieldText(Field::edCurCode), QStringLiteral("0"));
        QCOMPARE(page.FieldText(Field::ledTimeUpdate), QStringLiteral("-"));
        QCOMPARE(page.StartStopButton()->text(), QStringLiteral("Запустить"));
    }

    void insertionAtMidpoint()
    {
        CalTablePage page;
        page.show();
        Fill(page, {{"0,5000", "100"}, {"1,0000", "200"}, {"2,0000", "300"}, {"3,0000", "400"}});
        SetEditMode(page, true);
        ModalDriver driver(QMessageBox::Yes);
        ClickNumberCell(page, 2);

        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text, QStringLiteral("Добавить калибровочную точку в таблицу?"));
        QCOMPARE(driver.boxes[0].title, QStringLiteral("Редактирование таблицы"));
        QCOMPARE(driver.boxes[0].icon, QMessageBox::Question);
        QCOMPARE(Column(page, 0), Numbers(5));
        QCOMPARE(Column(page, 1), (QStringList {"0,5000", "1,0000", "1,5000", "2,0000", "3,0000"}));
        QCOMPARE(Column(page, 2), (QStringList {"100", "200", "0", "300", "400"}));
        QCOMPARE(page.CalGridCurrentRow(), 3);
        QCOMPARE(page.CalSelectedRow, 3);
    }

    void insertionRefusedSilently_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedBoxes");
        QTest::newRow("outside edit mode") << false << 1 << 0;
        QTest::newRow("last row") << true << 3 << 0;
        QTest::newRow("answered no") << true << 1 << 1;
    }
    void insertionRefusedSilently()
    {
        QFETCH(bool, editMode);
        QFETCH(int, row);
        QFETCH(int, expectedBoxes);
        CalTablePage page;
        page.show();
        Fill(page, Ladder(3));
        page.SetCalGridCurrentRow(2);
        SetEditMode(page, editMode);
        ModalDriver driver(QMessageBox::No);
        ClickNumberCell(page, row);
        QCOMPARE(driver.boxes.size(), expectedBoxes);
        QCOMPARE(Column(page, 1), (QStringList {"0,0000", "1,0000", "2,0000"}));
        QCOMPARE(Column(page, 2), (QStringList {"100", "200", "300"}));
        QCOMPARE(page.CalGridCurrentRow(), 2);
    }

    void insertionLimit_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("expectedPoints");
        QTest::addColumn<QString>("expectedText");
        QTest::newRow("51 refused") << 51 << 51
                                    << QStringLiteral("Количество калибровочных точек не должно быть более 51.");
        QTest::newRow("50 allowed") << 50 << 51 << QStringLiteral("Добавить калибровочную точку в таблицу?");
    }
    void insertionLimit()
    {
        QFETCH(int, points);
        QFETCH(int, expectedPoints);
        QFETCH(QString, expectedText);
        CalTablePage page;
        Fill(page, Ladder(points));
        SetEditMode(page, true);
        page.SetCalGridCurrentRow(1);
        ModalDriver driver(QMessageBox::Yes);
        page.findChild<QPushButton*>("btnAddPoint")->click();
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text, expectedText);
        QCOMPARE(page.CalGridRowCount() - 1, expectedPoints);
        QCOMPARE(Column(page, 0), Numbers(expectedPoints));
    }

    void insertionWithBadNeighbourKeepsTable()
    {
        CalTablePage page;
        Fill(page, {{"1,0000", "100"}, {"abc", "200"}, {"3,0000", "300"}});
        SetEditMode(page, true);
        page.SetCalGridCurrentRow(1);
        ModalDriver driver(QMessageBox::Yes);
        page.findChild<QPushButton*>("btnAddPoint")->click();
        QCOMPARE(driver.boxes.size(), 2);
        QCOMPARE(driver.boxes[1].title, QStringLiteral("Ошибка ввода"));
        QCOMPARE(driver.boxes[1].icon, QMessageBox::Critical);
        QVERIFY(driver.boxes[1].text.contains("abc"));
        QCOMPARE(page.CalGridRowCount(), 4);
        QCOMPARE(Column(page, 1), (QStringList {"1,0000", "abc", "3,0000"}));
        QCOMPARE(Column(page, 2), (QStringList {"100", "200", "300"}));
    }

    void deletion_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QStringList>("expectedCodes");
        QTest::newRow("first row stays") << 3 << 1 << QString() << QStringList {"100", "200", "300"};
        QTest::newRow("two points refused")
            << 2 << 2 << QStringLiteral("Количество калибровочных точек не должно быть менее 2.")
            << QStringList {"100", "200"};
        QTest::newRow("middle point") << 3 << 2 << QStringLiteral("Удалить калибровочную точку из таблицы?")
                                      << QStringList {"100", "300"};
        QTest::newRow("last point") << 3 << 3 << QStringLiteral("Удалить калибровочную точку из таблицы?")
                                    << QStringList {"100", "200"};
    }
    void deletion()
    {
        QFETCH(int, points);
        QFETCH(int, row);
        QFETCH(QString, expectedText);
        QFETCH(QStringList, expectedCodes);
        CalTablePage page;
        Fill(page, Ladder(points));
        SetEditMode(page, true);
        page.SetCalGridCurrentRow(row);
        ModalDriver driver(QMessageBox::Yes);
        page.findChild<QPushButton*>("btnDelPoint")->click();
        QCOMPARE(driver.boxes.size(), expectedText.isEmpty() ? 0 : 1);
        if (!expectedText.isEmpty())
            QCOMPARE(driver.boxes[0].text, expectedText);
        QCOMPARE(Column(page, 2), expectedCodes);
        QCOMPARE(Column(page, 0), Numbers(expectedCodes.size()));
    }

    void cleanup() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pointLocale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decimal comma") << "1,5" << false << "1,5";
        QTest::newRow("letters blanks minus") << "a-1 b2-" << false << "12";
        QTest::newRow("dot is not the separator") << "3.25" << false << "325";
        QTest::newRow("point locale: decimal point") << "3.25" << true << "3.25";
        QTest::newRow("point locale: comma is not the separator") << "1,5" << true << "15";
    }
    void keyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pointLocale);
        QFETCH(QString, expected);
        if (pointLocale)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CalTablePage page;
        QVERIFY(FocusFirstPoint(page));
        for (QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(page.CalGridCell(1, 1), expected);
    }

    // A paste into a cell editor passes the key filter whole, or is refused with a warning.
    void pasteIntoCell_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("pointLocale");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("level") << "2,75" << false << "2,75" << false;
        QTest::newRow("copied with its line end") << "2,75\n" << false << "2,75" << false;
        QTest::newRow("negative level") << "-2,75" << false << "7" << true;
        QTest::newRow("letters") << "abc" << false << "7" << true;
        QTest::newRow("point under a comma locale") << "2.75" << false << "7" << true;
        QTest::newRow("point locale: level") << "2.75" << true << "2.75" << false;
        QTest::newRow("point locale: comma") << "2,75" << true << "7" << true;
    }
    void pasteIntoCell()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, pointLocale);
        QFETCH(QString, expected);
        QFETCH(bool, warned);
        if (pointLocale)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CalTablePage page;
        QVERIFY(FocusFirstPoint(page));
        QTableWidget* grid = Grid(page);
        QTest::keyClick(grid, '7');   // opens the cell editor with what it types
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QApplication::clipboard()->setText(clipboard);
        ModalDriver driver(QMessageBox::Ok);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        if (warned)
            QTRY_COMPARE(driver.boxes.size(), 1);
        if (grid->indexWidget(grid->currentIndex()) || QApplication::focusWidget() == editor)
            QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(page.CalGridCell(1, 1), expected);
        QCOMPARE(driver.boxes.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(driver.boxes[0].title, QStringLiteral("Предупреждение"));
            QCOMPARE(driver.boxes[0].text, QStringLiteral("Буфер обмена содержит некорректное значение."));
            QCOMPARE(driver.boxes[0].icon, QMessageBox::Warning);
        }
    }

    void check_data()
    {
        QTest::addColumn<QList<Point>>("points");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("complete") << QList<Point> {{"0,0000", "100"}, {"1,5000", "$3E8"}} << true;
        QTest::newRow("empty code") << QList<Point> {{"0,0000", "100"}, {"1,5000", ""}} << false;
        QTest::newRow("zero code") << QList<Point> {{"0,0000", "0"}, {"1,5000", "200"}} << false;
        QTest::newRow("zero code written twice") << QList<Point> {{"0,0000", "100"}, {"1,5000", "00"}} << false;
        QTest::newRow("level not a number") << QList<Point> {{"x", "100"}, {"1,5000", "200"}} << false;
        QTest::newRow("one row") << QList<Point> {{"0,0000", "100"}} << false;
    }
    void check()
    {
        QFETCH(QList<Point>, points);
        QFETCH(bool, accepted);
        CalTablePage page;
        Fill(page, points);
        page.CalTable().CalWriteCount = 0;
        ModalDriver driver;
        QCOMPARE(page.CheckCalTable(), accepted);
        if (accepted) {
            QCOMPARE(driver.boxes.size(), 0);
            QCOMPARE(page.CalTable().CalWriteCount, 2);
            QCOMPARE(page.CalTable().CalTableWrite[0].Level, 0.0f);
            QCOMPARE(page.CalTable().CalTableWrite[0].Code, 100);
            QCOMPARE(page.CalTable().CalTableWrite[1].Level, 1.5f);
            QCOMPARE(page.CalTable().CalTableWrite[1].Code, 1000);
        } else {
            QCOMPARE(driver.boxes.size(), 1);
            QCOMPARE(driver.boxes[0].title, QStringLiteral("Ошибка заполнения таблицы."));
            QCOMPARE(driver.boxes[0].text, QStringLiteral("Таблица не заполнена или введено некорректное значение."));
            QCOMPARE(driver.boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(page.CalTable().CalWriteCount, 0);
        }
    }

    void highlightFollowsCurrentRow()
    {
        CalTablePage page;
        page.resize(400, 300);
        page.show();
        Fill(page, Ladder(4));
        page.SetCalGridCurrentRow(3);
        QCOMPARE(page.CalSelectedRow, 3);
        QTableWidget* grid = Grid(page);
        const QImage image = grid->viewport()->grab().toImage();
        const QColor sky(166, 202, 240);
        auto blankPixel = [&](int row, int column) {
            const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
            return image.pixelColor(cell.right() - 3, cell.center().y());
        };
        QCOMPARE(blankPixel(3, 1), sky);
        QCOMPARE(blankPixel(3, 2), sky);
        QVERIFY(blankPixel(2, 1) != sky);
        QVERIFY(blankPixel(3, 0) != sky);
    }

    void resetKeepsHeaderAndFirstRow()
    {
        CalTablePage page;
        Fill(page, Ladder(5));
        page.SetCalGridCurrentRow(4);
        QVERIFY(page.ResetCalTable());
        QCOMPARE(page.CalGridRowCount(), 2);
        QCOMPARE(page.CalGridCell(1, 2), QStringLiteral("100"));
        QCOMPARE(page.CalSelectedRow, 1);
    }

    void newCalibrationLaysOutLevels_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QLocale>("locale");
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        QTest::newRow("dialog defaults") << "6"
                                         << "0"
                                         << "5,0"
                                         << QStringList {"0,0000", "1,0000", "2,0000", "3,0000", "4,0000", "5,0000"}
                                         << russian;
        // The dialog's default upper point is written as the locale writes numbers.
        QTest::newRow("dialog defaults, decimal point")
            << "6"
            << "0"
            << "5.0" << QStringList {"0.0000", "1.0000", "2.0000", "3.0000", "4.0000", "5.0000"}
            << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("three points") << "3"
                                      << "1"
                                      << "2" << QStringList {"1,0000", "1,5000", "2,0000"} << russian;
        QTest::newRow("falling") << "2"
                                 << "4,5"
                                 << "0,5" << QStringList {"4,5000", "0,5000"} << russian;
    }
    void newCalibrationLaysOutLevels()
    {
        QFETCH(QString, count);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QStringList, levels);
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        CalTablePage page;
        page.show();
        Fill(page, Ladder(8));
        page.SetCalGridCurrentRow(5);
        RunHooks hooks(page);
        ModalDriver driver;
        const bool defaults = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("dialog defaults"));
        QString shownHigh;
        driver.onDialog = [&](QDialog* dialog) {
            shownHigh = dialog->findChild<QLineEdit*>("LEHighCalibrPoint")->text();
            if (!defaults) {
                dialog->findChild<QLineEdit*>("LENumCalibrPoint")->setText(count);
                dialog->findChild<QLineEdit*>("LELowCalibrPoint")->setText(low);
                dialog->findChild<QLineEdit*>("LEHighCalibrPoint")->setText(high);
            }
            dialog->findChild<QPushButton*>("btnNext")->click();
        };
        page.btnStartStopCalibrClick();

        if (defaults)
            QCOMPARE(shownHigh, high);
        // One question, saying what the run does, before the page changes.
        QCOMPARE(driver.boxes.size(), 1);
        QVERIFY2(driver.boxes[0].text.startsWith(QStringLiteral("Новая калибровка: точек %1, уровни от %2 до %3 м.")
                                                     .arg(levels.size())
                                                     .arg(levels.first(), levels.last())),
            qPrintable(driver.boxes[0].text));
        QVERIFY(driver.boxes[0].text.contains(QStringLiteral("Таблица на странице будет заменена новой")));
        QCOMPARE(driver.boxes[0].defaultButton, QMessageBox::No);   // Enter does not replace the table
        QCOMPARE(Column(page, 0), Numbers(levels.size()));
        QCOMPARE(Column(page, 1), levels);
        QCOMPARE(Column(page, 2), QStringList(levels.size(), "0"));
        QCOMPARE(page.CalGridCurrentRow(), 1);
        QCOMPARE(hooks.commands, QList<int> {182});
        QCOMPARE(hooks.log, (QList<QPair<int, QString>> {{2, "Сохранение минимумов отраженного сигнала..."}}));
        QCOMPARE(page.StartStopButton()->text(), QStringLiteral("Остановить"));
        QVERIFY(page.findChild<QPushButton*>("btnReadCode")->isEnabled());
        QCOMPARE(page.FieldText(Field::ledTimeUpdate), QStringLiteral("-"));
    }

    // The run's question answered No: the page keeps its table and nothing is sent.
    void newCalibrationAnsweredNoChangesNothing()
    {
        CalTablePage page;
        Fill(page, Ladder(3));
        const QStringList levels = Column(page, 1), codes = Column(page, 2);
        RunHooks hooks(page);
        ModalDriver driver(QMessageBox::No);
        driver.onDialog = [](QDialog* dialog) { dialog->findChild<QPushButton*>("btnNext")->click(); };
        page.btnStartStopCalibrClick();
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(Column(page, 1), levels);
        QCOMPARE(Column(page, 2), codes);
        QVERIFY(hooks.commands.isEmpty());
        QVERIFY(hooks.log.isEmpty());
        QCOMPARE(page.StartStopButton()->text(), QStringLiteral("Запустить"));
    }

    void cancelledDialogChangesNothing()
    {
        CalTablePage page;
        Fill(page, Ladder(3));
        RunHooks hooks(page);
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) { dialog->reject(); };
        page.btnStartStopCalibrClick();
        QCOMPARE(hooks.commands, QList<int> {});
        QCOMPARE(Column(page, 2), (QStringList {"100", "200", "300"}));
        QCOMPARE(page.StartStopButton()->text(), QStringLiteral("Запустить"));
    }

    void portFailureLeavesLayoutAndIdle()
    {
        CalTablePage page;
        Fill(page, Ladder(3));
        RunHooks hooks(page, false);
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("LENumCalibrPoint")->setText("4");
            dialog->findChild<QPushButton*>("btnNext")->click();
        };
        page.btnStartStopCalibrClick();
        QCOMPARE(hooks.commands, QList<int> {182});
        QCOMPARE(hooks.log.size(), 1);
        QCOMPARE(page.CalGridRowCount(), 5);
        QCOMPARE(page.CalGridCell(3, 2), QStringLiteral("300"));
        QCOMPARE(page.StartStopButton()->text(), QStringLiteral("Запустить"));
        QVERIFY(!page.findChild<QPushButton*>("btnReadCode")->isEnabled());
    }

    void badLevelRefusesStart()
    {
        CalTablePage page;
        Fill(page, Ladder(3));
        RunHooks hooks(page);
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("LEHighCalibrPoint")->setText(",");
            dialog->findChild<QPushButton*>("btnNext")->click();
        };
        page.btnStartStopCalibrClick();
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].title, QStringLiteral("Ошибка ввода"));
        QCOMPARE(hooks.commands, QList<int> {});
        QCOMPARE(hooks.log.size(), 0);
        QCOMPARE(Column(page, 1), (QStringList {"0,0000", "1,0000", "2,0000"}));
    }

    void editModeStart_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QList<int>>("commands");
        QTest::newRow("keeps the table") << 3 << QMessageBox::Yes << QList<int> {33};
        QTest::newRow("answered No") << 3 << QMessageBox::No << QList<int> {};
        QTest::newRow("one point refused") << 1 << QMessageBox::Yes << QList<int> {};
    }
    void editModeStart()
    {
        QFETCH(int, points);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QList<int>, commands);
        CalTablePage page;
        Fill(page, Ladder(points));
        SetEditMode(page, true);
        page.SetCalGridCurrentRow(points);
        RunHooks hooks(page);
        ModalDriver driver(answer);
        page.btnStartStopCalibrClick();
        QCOMPARE(hooks.commands, commands);
        QCOMPARE(hooks.log.size(), 0);
        QCOMPARE(Column(page, 2), Codes(points));
        QCOMPARE(page.CalGridCurrentRow(), points);
        QCOMPARE(driver.boxes.size(), 1);
        if (points < 2) {
            QCOMPARE(driver.boxes[0].title, QStringLiteral("Ошибка редактирования таблицы."));
            QCOMPARE(
                driver.boxes[0].text, QStringLiteral("Минимальное количество строк в таблице должно быть равно 2."));
            return;
        }
        // The run's question names the rows it changes and the device it reads; Enter says No.
        QVERIFY2(driver.boxes[0].text.startsWith(
                     QStringLiteral("Калибровка по таблице на странице: точек 3, уровни от 0,0000 до 2,0000 м.")),
            qPrintable(driver.boxes[0].text));
        QVERIFY(driver.boxes[0].text.contains(QStringLiteral("коды строк с 3 по 3 будут заменяться")));
        QCOMPARE(driver.boxes[0].defaultButton, QMessageBox::No);
        QCOMPARE(page.StartStopButton()->text(),
            commands.isEmpty() ? QStringLiteral("Запустить") : QStringLiteral("Остановить"));
    }

    void stopRequestOnlyAsksTheLoop()
    {
        CalTablePage page;
        Fill(page, Ladder(3));
        RunHooks hooks(page);
        hooks.running = true;
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) { dialog->reject(); };
        page.btnStartStopCalibrClick();
        page.btnStartStopCalibrClick();
        QCOMPARE(hooks.stops, 2);
        QCOMPARE(hooks.commands, QList<int> {});
        QCOMPARE(Column(page, 2), (QStringList {"100", "200", "300"}));
    }

    void runKeysCopyTheLiveCode()
    {
        CalTablePage page;
        RunHooks hooks(page);
        ModalDriver driver;
        driver.onDialog = [](QDialog* dialog) { dialog->findChild<QPushButton*>("btnNext")->click(); };
        page.btnStartStopCalibrClick();
        QCOMPARE(page.CalGridRowCount(), 7);

        for (int press = 1; press <= 7; ++press) {
            page.SetFieldText(Field::edCurCode, QString::number(1000 + press));
            QVERIFY(page.RunKey(Qt::Key_Insert));
        }
        QCOMPARE(Column(page, 2), (QStringList {"1001", "1002", "1003", "1004", "1005", "1007"}));
        QCOMPARE(page.CalGridCurrentRow(), 6);

        QVERIFY(page.RunKey(Qt::Key_Backspace));
        QCOMPARE(page.CalGridCurrentRow(), 5);
        QCOMPARE(page.CalSelectedRow, 5);

        QVERIFY(page.RunKey(Qt::Key_Delete));
        QCOMPARE(Column(page, 2), QStringList(6, "0"));
        QCOMPARE(page.CalGridCurrentRow(), 1);
        QVERIFY(page.RunKey(Qt::Key_Backspace));
        QCOMPARE(page.CalGridCurrentRow(), 1);
        QVERIFY(!page.RunKey(Qt::Key_A));
    }

    void rowButtonsMatchTheKeys()
    {
        CalTablePage page;
        Fill(page, Ladder(3));
        page.SetCalibrRunning();
        page.SetCalGridCurrentRow(2);
        page.SetFieldText(Field::edCurCode, "777");
        QTest::mouseClick(page.findChild<QPushButton*>("btnReadCode"), Qt::LeftButton);
        QCOMPARE(page.CalGridCell(2, 2), QStringLiteral("777"));
        QCOMPARE(page.CalGridCurrentRow(), 3);
        QTest::mouseClick(page.findChild<QPushButton*>("btnBack"), Qt::LeftButton);
        QCOMPARE(page.CalGridCurrentRow(), 2);
        ModalDriver driver(QMessageBox::Yes);
        QTest::mouseClick(page.findChild<QPushButton*>("btnClearCode"), Qt::LeftButton);
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text, QStringLiteral("Очистить все коды калибровочной таблицы?"));
        QCOMPARE(Column(page, 2), QStringList(3, "0"));
        page.SetCalibrIdle();
        QVERIFY(!page.findChild<QPushButton*>("btnReadCode")->isEnabled());
        QCOMPARE(page.StartStopButton()->text(), QStringLiteral("Запустить"));
    }
};

QTEST_MAIN(TestCalTablePage)
#include "test_caltablepage.moc"

#include "caltable/gui/CalTablePage.h"

#include "ui_CalTablePage.h"

#include "caltable/CalLevelText.h"
#include "caltable/gui/CalInputError.h"
#include "caltable/gui/TFormSCalibr.h"
#include "catalogue/ValueFormats.h"
#include "ui/gui/TextFit.h"
#include "trend/gui/CalCurveView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int RowHeight = 16;
const QColor SelectedRowColour(166, 202, 240);
QString EditCaption()
{
    return QCoreApplication::translate("CalTablePage", "Редактирование таблицы");
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}   // namespace

// Draws the number column as fixed cells and the selected row's level and code highlighted,
// and filters the characters typed into a cell editor.
class CalGridDelegate : public QStyledItemDelegate {
public:
    explicit CalGridDelegate(CalTablePage* page)
        : QStyledItemDelegate(page)
        , page_(page)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (index.column() == 0) {
            painter->fillRect(opt.rect, opt.palette.brush(QPalette::Active, QPalette::Button));
            painter->setPen(opt.palette.color(QPalette::Active, QPalette::ButtonText));
            painter->setFont(opt.font);
            painter->drawText(
                opt.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, opt.text);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        if (index.row() + 1 != page_->CalSelectedRow)
            return;
        const QPalette::ColorGroup group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        const QColor textColour = (opt.state & QStyle::State_Selected)
            ? opt.palette.color(group, QPalette::HighlightedText)
            : opt.palette.color(group, QPalette::Text);
        painter->save();
        painter->fillRect(opt.rect.adjusted(-4, 0, 0, 0), SelectedRowColour);
        painter->setPen(textColour);
        painter->setFont(opt.font);
        painter->drawText(opt.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, opt.text);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setAcceptDrops(false);   // dropped text would pass by the filter
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString before = index.data().toString();
        QStyledItemDelegate::setModelData(editor, model, index);
        if (index.data().toString() != before)
            page_->tableEdited_ = true;
    }

protected:
    // Whatever puts text into a cell editor goes through the key filter: typing, and each way of pasting.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            page_->SGCalTablePaste(line, QClipboard::Clipboard);
            return true;
        }
        if (line && event->type() == QEvent::ContextMenu) {
            std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
            if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
                paste->disconnect();
                connect(paste, &QAction::triggered, line,
                    [this, line] { page_->SGCalTablePaste(line, QClipboard::Clipboard); });
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (line && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton
            && QApplication::clipboard()->supportsSelection()) {
            page_->SGCalTablePaste(line, QClipboard::Selection);
            return true;
        }
        if (event->type() == QEvent::KeyPress && !page_->SGCalTableKeyPress(static_cast<QKeyEvent*>(event)->text()))
            return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    CalTablePage* page_;
};

CalTablePage::CalTablePage(QWidget* parent)
    : QWidget(parent)
    , runObserver_(std::make_unique<CalRunWatch>(tally_))
    , ui(std::make_unique<Ui::CalTablePage>())
{
    ui->setupUi(this);

    QTableWidget* grid = ui->SGCalTable;
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({tr("№"), tr("Уровень"), tr("Код")});
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FitToFont();
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->setItemDelegate(new CalGridDelegate(this));
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);

    formSCalibr_ = new TFormSCalibr(this);

    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0)
            SGCalTableSelectCell(row + 1);
    });
    connect(ui->cbEditTable, &QCheckBox::clicked, this, &CalTablePage::cbEditTableClick);
    connect(ui->btnAddPoint, &QPushButton::clicked, this, &CalTablePage::btnAddPointClick);
    connect(ui->btnDelPoint, &QPushButton::clicked, this, &CalTablePage::btnDelPointClick);
    connect(ui->btnReadCode, &QPushButton::clicked, this, &CalTablePage::btnReadCodeClick);
    connect(ui->btnBack, &QPushButton::clicked, this, &CalTablePage::btnBackClick);
    connect(ui->btnClearCode, &QPushButton::clicked, this, &CalTablePage::btnClearCodeClick);
    // btnStartStopCalibr, btnReadCalTable and btnWriteCalTable belong to the window's actions.

    auto* curve = new CalCurveView(this);
    curve->setObjectName(QStringLiteral("CalCurve"));
    curve->Watch(grid, ui->edCurCode);
    ui->pageLayout->addWidget(curve, 1);

    SetCalGridRowCount(2);
    CalSelectedRow = 1;
    SetCalibrIdle();
    ui->btnAddPoint->setEnabled(false);
    ui->btnDelPoint->setEnabled(false);
}

CalTablePage::~CalTablePage() = default;

void CalTablePage::FitToFont()
{
    QTableWidget* grid = ui->SGCalTable;
    // Rows of 16 pixels, or as high as the font needs; columns as wide as the widest number
    // (51 points, a level of four digits each side, a 32-bit code) or the caption.
    const QFontMetrics fm = grid->fontMetrics();
    const int rowHeight = qMax(RowHeight, fm.height() + 2);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    const int padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 4;
    const QString widest[]
        = {QStringLiteral("51"), QLocale().toString(-1234.5678, 'f', 4), QStringLiteral("2147483647")};
    const int atLeast[] = {32, 90, 90};
    int total = 0;
    for (int c = 0; c < 3; ++c) {
        const int width = std::max({atLeast[c], fm.horizontalAdvance(widest[c]) + padding,
            HeaderSectionWidthFor(grid->horizontalHeader(), c)});
        grid->setColumnWidth(c, width);
        total += width;
    }
    grid->setMinimumWidth(
        total + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid));
    FitLineEdit(ui->edCurCode, {QStringLiteral("2147483647")});
    FitLineEdit(ui->ledTimeUpdate, {QStringLiteral("23:59:59.999")});
}

void CalTablePage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && ui)
        FitToFont();
}

QPushButton* CalTablePage::ReadTableButton() const
{
    return ui->btnReadCalTable;
}
QPushButton* CalTablePage::WriteTableButton() const
{
    return ui->btnWriteCalTable;
}
QPushButton* CalTablePage::StartStopButton() const
{
    return ui->btnStartStopCalibr;
}

int CalTablePage::CalGridRowCount() const
{
    return ui->SGCalTable->rowCount() + 1;
}

void CalTablePage::SetCalGridRowCount(int rows)
{
    // The header and at least one row always stay, as in any grid with a fixed row.
    rows = std::max(rows, 2);
    QTableWidget* grid = ui->SGCalTable;
    const int oldRows = grid->rowCount();
    grid->setRowCount(rows - 1);
    for (int r = oldRows; r < rows - 1; ++r) {
        auto* number = new QTableWidgetItem;
        number->setFlags(Qt::NoItemFlags);
        grid->setItem(r, 0, number);
        for (int c = 1; c <= 2; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
            grid->setItem(r, c, cell);
        }
    }
    EnsureCurrentCell();
    if (tally_.Active()) {
        tally_.Resize(rows - 1);
        ShowRunProgress();
    }
}

QString CalTablePage::CalGridCell(int row, int column) const
{
    if (column < 0 || column > 2)
        return {};
    if (row == 0) {
        const QTableWidgetItem* header = ui->SGCalTable->horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem* item = ui->SGCalTable->item(row - 1, column);
    return item ? item->text() : QString();
}

void CalTablePage::SetCalGridCell(int row, int column, const QString& text)
{
    if (column < 0 || column > 2 || row < 0 || row >= CalGridRowCount())
        return;
    if (row == 0) {
        ui->SGCalTable->horizontalHeaderItem(column)->setText(text);
        return;
    }
    ui->SGCalTable->item(row - 1, column)->setText(text);
}

int CalTablePage::CalGridCurrentRow() const
{
    const int row = ui->SGCalTable->currentRow();
    return row < 0 ? 1 : row + 1;
}

void CalTablePage::SetCalGridCurrentRow(int row)
{
    if (row < 1 || row >= CalGridRowCount())
        return;
    const int column = std::max(ui->SGCalTable->currentColumn(), 1);
    ui->SGCalTable->setCurrentCell(row - 1, column);
}

void CalTablePage::EnsureCurrentCell()
{
    QTableWidget* grid = ui->SGCalTable;
    if (grid->rowCount() > 0 && (grid->currentRow() < 0 || grid->currentColumn() < 1))
        grid->setCurrentCell(std::max(grid->currentRow(), 0), 1);
}

void CalTablePage::SetFieldText(Field field, const QString& text)
{
    if (field == Field::edCurCode)
        ui->edCurCode->setText(text);
    else if (field == Field::ledTimeUpdate)
        ui->ledTimeUpdate->setText(text);
}

QString CalTablePage::FieldText(Field field) const
{
    if (field == Field::edCurCode)
        return ui->edCurCode->text();
    if (field == Field::ledTimeUpdate)
        return ui->ledTimeUpdate->text();
    return {};
}

void CalTablePage::SGCalTableSelectCell(int row)
{
    CalSelectedRow = row;
    ui->SGCalTable->viewport()->update();
    if (tally_.Active())
        ShowRunProgress();
}

bool CalTablePage::SGCalTableKeyPress(const QString& text)
{
    // Keys without a printable character (navigation, Enter, Escape, shortcuts) pass unchanged.
    const QString separator = QLocale().decimalPoint();
    for (QChar c : text) {
        if (!c.isPrint() || IsAsciiDigit(c) || QString(c) == separator)
            continue;
        return false;
    }
    return true;
}

// A pasted text goes in whole when every character of it could have been typed, else not at all:
// a level never loses a sign or a letter unseen.
void CalTablePage::SGCalTablePaste(QLineEdit* editor, QClipboard::Mode mode)
{
    const QString text = QApplication::clipboard()->text(mode).trimmed();
    if (text.isEmpty())
        return;
    const bool typeable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (!typeable || !SGCalTableKeyPress(text)) {
        Warn(tr("Предупреждение"), tr("Буфер обмена содержит некорректное значение."));
        return;
    }
    editor->insert(text);
}

bool CalTablePage::eventFilter(QObject* watched, QEvent* event)
{
    QTableWidget* grid = ui->SGCalTable;
    if (watched == grid && event->type() == QEvent::KeyPress)
        return !SGCalTableKeyPress(static_cast<QKeyEvent*>(event)->text());
    if (watched == grid->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        if (index.isValid() && index.column() == 0) {
            // A number cell is fixed: a click there never moves the current cell.
            if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                SGCalTableFixedCellClick(0, index.row() + 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CalTablePage::Ask(const QString& text, bool defaultNo)
{
    QMessageBox box(QMessageBox::Question, EditCaption(), text, QMessageBox::Yes | QMessageBox::No, this);
    if (defaultNo)
        box.setDefaultButton(QMessageBox::No);
    return box.exec();
}

void CalTablePage::Warn(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, this);
    box.exec();
}

void CalTablePage::cbEditTableClick()
{
    const bool editing = ui->cbEditTable->isChecked();
    ui->btnAddPoint->setEnabled(editing);
    ui->btnDelPoint->setEnabled(editing);
}

void CalTablePage::SGCalTableFixedCellClick(int column, int row)
{
    const int rows = CalGridRowCount();
    // A point goes between two existing points, never after the last one.
    if (column != 0 || row < 1 || !ui->cbEditTable->isChecked() || row >= rows - 1)
        return;
    if (rows - 1 >= MaxCalPoints) {
        Warn(EditCaption(), tr("Количество калибровочных точек не должно быть более %1.").arg(MaxCalPoints));
        return;
    }
    if (Ask(tr("Добавить калибровочную точку в таблицу?")) != QMessageBox::Yes)
        return;

    // Both neighbours must be numbers before anything moves.
    float a = 0.0f;
    float b = 0.0f;
    const QString textA = CalGridCell(row, 1);
    const QString textB = CalGridCell(row + 1, 1);
    if (!ParseFloat(textA, a)) {
        ShowConversionError(this, textA);
        return;
    }
    if (!ParseFloat(textB, b)) {
        ShowConversionError(this, textB);
        return;
    }

    QStringList keptLevels;
    QStringList keptCodes;
    for (int r = row + 1; r < rows; ++r) {
        keptLevels << CalGridCell(r, 1);
        keptCodes << CalGridCell(r, 2);
    }
    SetCalGridRowCount(rows + 1);
    SetCalGridCell(rows, 0, QString::number(rows));
    const float middle = float(double(a) + (double(b) - double(a)) * 0.5);
    SetCalGridCell(row + 1, 1, CalLevelText(middle));
    SetCalGridCell(row + 1, 2, QStringLiteral("0"));
    SetCalGridCurrentRow(row + 1);
    for (int k = 0; k < keptLevels.size(); ++k) {
        SetCalGridCell(row + 2 + k, 1, keptLevels.at(k));
        SetCalGridCell(row + 2 + k, 2, keptCodes.at(k));
    }
    tableEdited_ = true;
}

void CalTablePage::btnAddPointClick()
{
    SGCalTableFixedCellClick(0, CalGridCurrentRow());
}

void CalTablePage::btnDelPointClick()
{
    const int row = CalGridCurrentRow();
    // The first point stays.
    if (!ui->cbEditTable->isChecked() || row <= 1)
        return;
    const int rows = CalGridRowCount();
    if (rows - 1 <= TFormSCalibr::MinPoints) {
        Warn(EditCaption(), tr("Количество калибровочных точек не должно быть менее %1.").arg(TFormSCalibr::MinPoints));
        return;
    }
    if (Ask(tr("Удалить калибровочную точку из таблицы?")) != QMessageBox::Yes)
        return;
    for (int r = row; r < rows - 1; ++r) {
        SetCalGridCell(r, 1, CalGridCell(r + 1, 1));
        SetCalGridCell(r, 2, CalGridCell(r + 1, 2));
    }
    SetCalGridRowCount(rows - 1);
    tableEdited_ = true;
}

bool CalTablePage::ResetCalTable()
{
    SetCalGridRowCount(2);
    return true;
}

bool CalTablePage::CheckCalTable()
{
    const int rows = CalGridRowCount();
    int valid = 0;
    for (int j = 1; j < rows; ++j) {
        float level = 0.0f;
        if (!ParseFloat(CalGridCell(j, 1), level))
            continue;
        const QString codeText = CalGridCell(j, 2);
        int32_t code = 0;
        try {
            code = ParseInteger(codeText);
        } catch (const ConversionError&) {
            continue;
        }
        if (codeText == QLatin1String("0") || code == 0)
            continue;
        // A grid longer than the table is refused below; its extra rows must not reach the array.
        if (j - 1 < MaxCalPoints)
            calTable_->CalTableWrite[j - 1] = TCalPoint {level, code};
        ++valid;
    }
    const int points = rows - 1;
    if (valid < points || points < TFormSCalibr::MinPoints || points > MaxCalPoints) {
        Warn(tr("Ошибка заполнения таблицы."), tr("Таблица не заполнена или введено некорректное значение."));
        return false;
    }
    calTable_->CalWriteCount = points;
    return true;
}

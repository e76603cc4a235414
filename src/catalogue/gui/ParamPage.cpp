#include "catalogue/gui/ParamPage.h"

#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "catalogue/gui/TFParam.h"
#include "ui/gui/TextFit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int GroupRole = Qt::UserRole + 1;
constexpr int IsRowRole = Qt::UserRole + 2;
constexpr int NotWrittenRole = Qt::UserRole + 3;   // on the value cell: the text the device refused
constexpr int NotWrittenShownRole = Qt::UserRole + 4;   // the cell's text while it shows the mark

// Cells framed by thin lines, as a report-style list draws its grid.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(IsRowRole).toBool() && !index.siblingAtColumn(0).data(IsRowRole).toBool())
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

bool RowCode(const QTreeWidgetItem* item, uint8_t& code)
{
    try {
        code = uint8_t(ParseInteger(item->text(ParamPage::ColCode)) & 0xFF);
        return true;
    } catch (const ConversionError&) {
        return false;   // only this page writes the cell, so this never happens
    }
}

}   // namespace

ParamPage::ParamPage(QWidget* parent)
    : QWidget(parent)
    , list_(new QTreeWidget(this))
{
    list_->setObjectName(QStringLiteral("LVparam"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels(
        {tr("Название"), tr("Обозначение"), tr("Код параметра"), tr("Значение"), tr("Единицы измерения")});
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setExpandsOnDoubleClick(false);
    list_->setUniformRowHeights(true);
    list_->setItemDelegate(new GridDelegate(list_));

    QHeaderView* header = list_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // At least the designed widths, and never narrower than a caption in the desktop's font.
    const int widths[] = {0, 80, 90, 100, 120};
    for (int c = ColDesignation; c < ColumnCount; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        header->resizeSection(c, HeaderSectionWidthFor(header, c, widths[c]));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    connect(
        list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { LVparamCustomDrawItem(item); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { LVparamDblClick(); });
    list_->installEventFilter(this);
}

void ParamPage::SetCatalogue(clProperties* catalogue)
{
    catalogue_ = catalogue;
}

void ParamPage::SetDialog(TFParam* dialog)
{
    dialog_ = dialog;
}

TFParam* ParamPage::Dialog()
{
    if (!dialog_)
        dialog_ = new TFParam(this);
    return dialog_;
}

QString ParamPage::GroupHeader(int group)
{
    switch (group) {
    case 0: return tr("Измеряемые параметры");
    case 1: return tr("Основные настраиваемые параметры");
    case 2: return tr("Параметры настройки HART");
    case 3: return tr("Параметры управления доступом");
    case 4: return tr("Информация об устройстве");
    default: return QString();
    }
}

// Group headers appear in group order, only for groups that hold rows.
QTreeWidgetItem* ParamPage::GroupItem(int group)
{
    if (group < 0 || group > 4)
        return nullptr;
    if (!groups_[group]) {
        auto* item = new QTreeWidgetItem({GroupHeader(group)});
        item->setFlags(Qt::ItemIsEnabled);
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
        int position = 0;
        for (int g = 0; g < group; ++g)
            position += groups_[g] ? 1 : 0;
        list_->insertTopLevelItem(position, item);
        groups_[group] = item;
    }
    return groups_[group];
}

void ParamPage::FillParamPage()
{
    const QSignalBlocker blocker(list_);
    list_->clear();
    rows_.clear();
    for (auto& g : groups_)
        g = nullptr;
    const int count = catalogue_ ? catalogue_->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const Properties& entry = catalogue_->Item(i);
        auto* item = new QTreeWidgetItem({ShownName(entry), entry.Designation,
            QString::asprintf("0x%.2x", unsigned(entry.Code)), FormatValue(entry), UnitText(entry.UnitCode)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(ColName, Qt::Unchecked);
        item->setData(ColName, GroupRole, int(entry.Group));
        item->setData(ColName, IsRowRole, true);
        // A group without a header keeps its rows below the headed groups.
        if (QTreeWidgetItem* group = GroupItem(entry.Group))
            group->addChild(item);
        else
            list_->addTopLevelItem(item);
        rows_.append(item);
    }
    // Once the rows are in: each header spanned or expanded on its own makes the list lay out
    // all its rows again, five times over at every catalogue.
    for (QTreeWidgetItem* group : groups_)
        if (group)
            group->setExpanded(true);
    for (QTreeWidgetItem* group : groups_)
        if (group)
            group->setFirstColumnSpanned(true);
    FitValueColumn();
}

void ParamPage::RefreshParamPage()
{
    if (!catalogue_)
        return;
    const QSignalBlocker blocker(list_);
    for (QTreeWidgetItem* item : std::as_const(rows_)) {
        uint8_t code = 0;
        if (!RowCode(item, code))
            continue;
        // A checked row is still to be written: its cell holds what the user typed, and the next
        // write sends that, not the device's old value. One the device refused shows its value.
        if (item->checkState(ColName) != Qt::Checked)
            item->setText(ColValue, DeviceValueText(code));
        else if (const std::optional<QString> typed = NotWrittenText(item))
            ShowNotWritten(item, *typed);
        item->setText(ColUnit, catalogue_->UnitTextFor(code));
    }
    FitValueColumn();
}

QString ParamPage::DeviceValueText(uint8_t code) const
{
    QString value = catalogue_->ValueTextFor(code);
    if (code == 245 || code == 246)
        value = value == QCoreApplication::translate("ValueFormats", "ошибка") ? QStringLiteral("****")
                                                                               : TrimFractionZeros(value);
    return value;
}

std::optional<QString> ParamPage::NotWrittenText(const QTreeWidgetItem* item)
{
    // A cell written since (a restore's text, an edit) holds what to write again.
    const QVariant typed = item->data(ColValue, NotWrittenRole);
    if (!typed.isValid() || item->text(ColValue) != item->data(ColValue, NotWrittenShownRole).toString())
        return std::nullopt;
    return typed.toString();
}

void ParamPage::ShowNotWritten(QTreeWidgetItem* item, const QString& typed)
{
    uint8_t code = 0;
    if (!catalogue_ || !RowCode(item, code))
        return;
    const QSignalBlocker blocker(list_);
    const QString shown = tr("%1 (не записано: %2)").arg(DeviceValueText(code), typed);
    item->setText(ColValue, shown);
    item->setData(ColValue, NotWrittenRole, typed);
    item->setData(ColValue, NotWrittenShownRole, shown);
    item->setForeground(ColValue, QColor(255, 0, 0));
    item->setToolTip(ColValue, tr("Прибор не принял значение %1; следующая запись отправит его снова.").arg(typed));
}

void ParamPage::ClearNotWritten(QTreeWidgetItem* item)
{
    if (!item->data(ColValue, NotWrittenRole).isValid())
        return;
    const QSignalBlocker blocker(item->treeWidget());
    if (const std::optional<QString> typed = NotWrittenText(item))
        item->setText(ColValue, *typed);
    item->setData(ColValue, NotWrittenRole, QVariant());
    item->setData(ColValue, NotWrittenShownRole, QVariant());
    item->setData(ColValue, Qt::ForegroundRole, QVariant());
    item->setToolTip(ColValue, QString());
}

void ParamPage::MarkNotWritten(int row)
{
    QTreeWidgetItem* item = RowItem(row);
    if (!item || item->checkState(ColName) != Qt::Checked)
        return;
    ShowNotWritten(item, Row(row).ValueText);
    FitValueColumn();
}

// A value the user reads cut short ("Многоточеч…") is misread; the name column gives the room.
void ParamPage::FitValueColumn()
{
    const QAbstractItemView* view = list_;   // the tree hides the view's public width of a column
    QHeaderView* header = list_->header();
    header->resizeSection(ColValue, qMax(header->sectionSize(ColValue), view->sizeHintForColumn(ColValue)));
}

int ParamPage::RowCount() const
{
    return int(rows_.size());
}

QTreeWidgetItem* ParamPage::RowItem(int row) const
{
    return rows_.value(row, nullptr);
}

ParamRow ParamPage::Row(int row) const
{
    ParamRow result;
    if (const QTreeWidgetItem* item = RowItem(row)) {
        result.Checked = item->checkState(ColName) == Qt::Checked;
        result.Group = item->data(ColName, GroupRole).toInt();
        result.CodeText = item->text(ColCode);
        result.ValueText = NotWrittenText(item).value_or(item->text(ColValue));
    }
    return result;
}

ParamPage::Marks ParamPage::SaveMarks() const
{
    Marks marks;
    for (const QTreeWidgetItem* item : rows_) {
        Mark mark;
        mark.Checked = item->checkState(ColName) == Qt::Checked;
        const std::optional<QString> typed = NotWrittenText(item);
        mark.ValueText = typed.value_or(item->text(ColValue));
        mark.NotWritten = typed.value_or(QString());
        marks.append(mark);
    }
    return marks;
}

void ParamPage::RestoreMarks(const Marks& marks)
{
    for (int row = 0; row < RowCount() && row < marks.size(); ++row) {
        ClearNotWritten(rows_[row]);
        rows_[row]->setText(ColValue, marks[row].ValueText);
        SetRowChecked(row, marks[row].Checked);
        if (marks[row].Checked && !marks[row].NotWritten.isEmpty())
            ShowNotWritten(rows_[row], marks[row].NotWritten);
    }
}

void ParamPage::SetRowChecked(int row, bool checked)
{
    if (QTreeWidgetItem* item = RowItem(row)) {
        if (!checked)
            ClearNotWritten(item);
        item->setCheckState(ColName, checked ? Qt::Checked : Qt::Unchecked);
    }
}

// A checked row, marked for the next write, is drawn bold in every column.
void ParamPage::LVparamCustomDrawItem(QTreeWidgetItem* item)
{
    if (!item->data(ColName, IsRowRole).toBool())
        return;
    const bool bold = item->checkState(ColName) == Qt::Checked;
    if (!bold)
        ClearNotWritten(item);   // unchecked by the user: nothing is left to write
    if (item->font(ColName).bold() == bold)
        return;
    const QSignalBlocker blocker(list_);
    for (int c = 0; c < ColumnCount; ++c) {
        QFont font = item->font(c);
        font.setBold(bold);
        item->setFont(c, font);
    }
}

bool ParamPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LVparamDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ParamPage::LVparamDblClick()
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    if (!item || !item->data(ColName, IsRowRole).toBool())
        return;
    if (item->data(ColName, GroupRole).toInt() == 0)
        return;   // measured values are not edited

    TFParam* dialog = Dialog();
    const QString value = NotWrittenText(item).value_or(item->text(ColValue));
    dialog->EParam()->setText(item->text(ColName));
    dialog->ECode()->setText(item->text(ColCode));
    uint8_t code = 0;
    if (!RowCode(item, code))
        return;
    const int32_t type = catalogue_ ? catalogue_->FindType(code) : ptUnknown;

    if (type == ptList) {
        QComboBox* combo = dialog->CBParam();
        combo->clear();
        if (const auto texts = catalogue_->ShownListTextsFor(code))
            combo->addItems(*texts);
        combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
        dialog->ShowInput(TFParam::Input::List);
    } else if (type == ptHex) {
        dialog->EHValue()->setText(value);
        dialog->ShowInput(TFParam::Input::Hex);
    } else {
        dialog->EValue()->setText(value);
        dialog->ShowInput(TFParam::Input::Number);
    }

    if (dialog->exec() != QDialog::Accepted)
        return;
    ClearNotWritten(item);
    item->setCheckState(ColName, Qt::Checked);
    item->setText(ColValue, dialog->ValueText());
}

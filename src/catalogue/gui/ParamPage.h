#pragma once
// "Параметры": the whole catalogue as a grouped list, one checkable row per entry.
#include "ui/gui/ViewFields.h"

#include <QVector>
#include <optional>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class TFParam;
class clProperties;

class ParamPage : public QWidget {
    Q_OBJECT
public:
    // Columns of LVparam: caption, then the sub-items 0..3.
    enum Column { ColName = 0, ColDesignation, ColCode, ColValue, ColUnit, ColumnCount };

    explicit ParamPage(QWidget* parent = nullptr);

    void SetCatalogue(clProperties* catalogue);   // not owned
    void SetDialog(TFParam* dialog);   // not owned; created on first use when never set

    void FillParamPage();
    void RefreshParamPage();

    // Rows in catalogue order, whatever group they are shown under.
    int RowCount() const;
    ParamRow Row(int row) const;
    void SetRowChecked(int row, bool checked);
    // The device refused the row's value: the row shows the device's value again, with the typed
    // text marked as not written; the row stays checked and the next write sends the typed text.
    void MarkNotWritten(int row);
    QTreeWidgetItem* RowItem(int row) const;
    // The rows' check marks and value texts, to be put back when a change is given up.
    struct Mark {
        bool Checked = false;
        QString ValueText;
        QString NotWritten;   // the typed text the device refused, when the row shows its value
    };
    using Marks = QVector<Mark>;
    Marks SaveMarks() const;
    void RestoreMarks(const Marks& marks);
    QTreeWidget* LVparam() const { return list_; }

    static QString GroupHeader(int group);   // empty for a group without a header

    // The edit sequence of the selected row.
    void LVparamDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitValueColumn();
    // What the row's cell shows for `code` when it shows the device's value.
    QString DeviceValueText(uint8_t code) const;
    // The typed text of a row marked as not written, or nothing when its cell holds what to write.
    static std::optional<QString> NotWrittenText(const QTreeWidgetItem* item);
    void ShowNotWritten(QTreeWidgetItem* item, const QString& typed);
    static void ClearNotWritten(QTreeWidgetItem* item);
    void LVparamCustomDrawItem(QTreeWidgetItem* item);
    QTreeWidgetItem* GroupItem(int group);
    TFParam* Dialog();

    QTreeWidget* list_;
    clProperties* catalogue_ = nullptr;
    TFParam* dialog_ = nullptr;
    QVector<QTreeWidgetItem*> rows_;
    QTreeWidgetItem* groups_[5] = {};
};

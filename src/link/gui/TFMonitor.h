#pragma once
// "Монитор обмена": every frame on the line while the window is open, a statistics line, and
// export of the exchange for Wireshark. The recorder runs only while the window is shown.
#include <QDialog>

class FrameTableModel;
class QMenu;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

class TFMonitor : public QDialog {
    Q_OBJECT
public:
    explicit TFMonitor(QWidget* parent = nullptr);
    ~TFMonitor() override;

    void ShowMonitor();
    // Writes the rows shown to `fileName`; a Russian message box on failure.
    bool SaveExchange(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Refresh();
    void btnSaveClick();
    void btnClearClick();

    FrameTableModel* model_;
    QTableView* view_;
    QLabel* statistics_;
    QPushButton* btnSave_;
    QPushButton* btnClear_;
    QTimer* refresh_;
    bool recording_ = false;
};

// Adds "Монитор обмена" to `menu` (the main window's "Подключение") with a monitor owned by `owner`.
TFMonitor* AddFrameMonitor(QMenu* menu, QWidget* owner);

#pragma once
// The page "Универсальные параметры": what the universal read brought, for any device, and the
// changes a user may make to it, each confirmed with a question that names it. The page holds no
// protocol: it renders the session's rows and hands a typed plan to the window, which runs it.
#include "session/UniversalPlan.h"

#include <QWidget>
#include <functional>

class DeviceSession;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class UniversalPage : public QWidget {
    Q_OBJECT
public:
    explicit UniversalPage(DeviceSession& session, QWidget* parent = nullptr);

    // The window runs the read, and a confirmed plan.
    std::function<void()> onRead;
    std::function<void(const hart::UniversalPlan&)> onWrite;
    // Asks `question`; true to go on. A message box unless a test replaces it.
    std::function<bool(const QString& question)> confirm;
    // Says why a text is not a value. A message box unless a test replaces it.
    std::function<void(const QString& reason)> warn;

    QTableWidget* Values() const { return values_; }
    // The field of a plan key (tag, damping, range-low …) and the write button of its row.
    QLineEdit* Field(const QString& key) const;
    QPushButton* WriteButton(const QString& key) const;
    QPushButton* ReadButton() const { return read_; }
    QPushButton* LoopTestButton() const { return loopStart_; }
    QPushButton* LoopEndButton() const { return loopEnd_; }
    QComboBox* LoopModeBox() const { return loopMode_; }
    QPushButton* LoopModeButton() const { return loopModeWrite_; }
    QPushButton* ResetConfigButton() const { return resetConfig_; }

    // Redraws the rows from the session.
    void ShowValues();

private:
    struct Row {
        QStringList Keys;   // the plan keys the row's fields give
        QVector<QLineEdit*> Fields;
        QPushButton* Button = nullptr;
    };
    void AddRow(class QGridLayout* grid, const QString& caption, const QStringList& keys);
    // Builds the plan of a row's fields and, when the user agrees, hands it on.
    void WriteRow(const Row& row);
    void Submit(const hart::UniversalPlan& plan);
    void UpdateEnabled();

    DeviceSession& session_;
    QTableWidget* values_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* loopStart_ = nullptr;
    QPushButton* loopEnd_ = nullptr;
    QLineEdit* loopCurrent_ = nullptr;
    QComboBox* loopMode_ = nullptr;
    QPushButton* loopModeWrite_ = nullptr;
    QPushButton* resetConfig_ = nullptr;
    QVector<Row> rows_;
};

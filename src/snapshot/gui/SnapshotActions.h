#pragma once
// The window's snapshot verbs in the device menu: save the configuration, compare with a file,
// restore from a file, and the service report. The rows to restore go through the window's own
// parameter write, so its verdict and refusal lines are the same as for F4.
#include "snapshot/Snapshot.h"
#include "snapshot/SnapshotCompare.h"
#include "worker/ExchangeResult.h"
#include "snapshot/gui/CompareList.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class FindThread;
class QAction;
class TFHART;
class CalTableFiles;
struct Compatibility;

class SnapshotActions : public QObject {
    Q_OBJECT
public:
    explicit SnapshotActions(TFHART* window);

    void SaveExecute();
    void CompareExecute();
    void RestoreExecute();
    void ReportExecute();

    QAction* SaveAction() const { return save_; }
    QAction* CompareAction() const { return compare_; }
    QAction* RestoreAction() const { return restore_; }
    QAction* ReportAction() const { return report_; }
    // The list of the last comparison; null before the first one.
    CompareList* LastCompareList() const { return list_; }
    CalTableFiles* TableFiles() const { return tableFiles_; }

    // The page's mark of a row whose value differs from the compared file.
    static QColor DifferenceColour();

private:
    bool DeviceReady(const QString& caption) const;
    std::optional<Snapshot> ChooseSnapshot(const QString& caption, QString* chosen = nullptr) const;
    // False when the user does not go on past a refusal or a warning.
    bool Accept(const Compatibility& compatibility, const QString& caption) const;
    // A file for the device found: nullopt when the device is busy or absent, no file was read, or
    // the user does not accept how the file fits the device.
    std::optional<Snapshot> ChooseSnapshotForDevice(
        const QString& caption, QString* chosen = nullptr, Compatibility* fit = nullptr) const;
    bool AskNote(const QString& caption, QString& note);
    // True when `path` does not exist or the user agrees to replace it.
    bool MayReplace(const QString& caption, const QString& path) const;
    // The device's table, read now when the session has none yet; nullopt when the device keeps
    // no table or the read failed (then `failed` is set).
    std::optional<QVector<TCalPoint>> DeviceTable(bool* failed = nullptr);
    // One operation through the progress dialog; its result.
    hart::OperationResult RunOperation(int32_t operation, std::function<void(FindThread&)> setup = {});
    // Writes `rows` by their bits and units; false when the device did not take them all.
    bool WriteRows(const QVector<RestoreRow>& rows);
    void MarkRows(const QVector<uint8_t>& codes);
    QStringList LogLines() const;
    // The device read whole now, its table included, as the report's "after the work"; nullopt
    // after a box said why not.
    std::optional<Snapshot> ReadAsLeft(const QString& caption);

    TFHART* window_;
    QAction* save_;
    QAction* compare_;
    QAction* restore_;
    QAction* report_;
    QPointer<CompareList> list_;
    CalTableFiles* tableFiles_;
    QString note_;   // the operator field, offered again next time
};

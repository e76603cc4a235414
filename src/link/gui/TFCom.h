#pragma once
// Port choice. Its port object is never opened: it only carries the settings being edited,
// which are written back to the settings file on every close. The list names each adapter
// (by-id links first) and follows adapters being plugged in and out; "Проверить порт" tells
// why a port cannot be used.
#include "link/PortDiagnosis.h"

#include <QDialog>
#include <QStringList>
#include <memory>

struct PortSettings;

class TComPort;
class QFileSystemWatcher;
class QTimer;
namespace Ui {
class TFCom;
}

class TFCom : public QDialog {
    Q_OBJECT
public:
    explicit TFCom(QWidget* parent = nullptr);
    ~TFCom() override;

    TComPort& ComPort() { return *comPort_; }
    // The program's port settings: the dialog edits these instead of reading the file on every
    // show, and writes its choice back into them on close. Without them it reads the file.
    void SharePortSettings(std::shared_ptr<PortSettings> settings) { shared_ = std::move(settings); }
    // Demo mode: the dialog offers this port first and never writes the settings file, so a
    // temporary simulated line is not remembered as the user's port.
    void SetDemoPort(const QString& path);
    // Whose rights and which system the port check and the list look at (tests build their own
    // tree and user); the running process and "/" by default.
    void SetSystemEnvironment(const DiagnosisEnvironment& environment);

    // The polling address the port check asks with command 0: the device the window talks to.
    void SetPollingAddress(int address) { pollingAddress_ = address; }

    void done(int result) override;

    // After a close that stored another port than the settings named because that one was not
    // there (an adapter unplugged since): a line for the event log that says so. Empty otherwise.
    QString PortReplacementNote() const { return replacementNote_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    bool SelectPort(const QString& path);   // false when `path` is neither listed nor there
    void FillPortList();
    void ShowLineKind();
    void WatchPortFolders();
    void btnRefreshClick();
    void btnCheckPortClick();
    QString SelectedPath() const;

    std::unique_ptr<Ui::TFCom> ui;
    std::unique_ptr<TComPort> comPort_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;   // udev makes the by-id link a moment after the node
    DiagnosisEnvironment environment_ = DiagnosisEnvironment::Current();
    QStringList extraPorts_;   // named in the settings file, present, but not enumerated
    QString demoPort_;
    QString missingPort_;   // the settings' port, not found at the last show
    QString replacementNote_;
    std::shared_ptr<PortSettings> shared_;
    int pollingAddress_ = 0;
};

#pragma once
// Port choice. Its port object is never opened: it only carries the settings being edited,
// which "ОК" writes back to the settings file; "Отмена", Escape and the title bar's close button
// leave the file and the program's settings as they were. The list names each adapter (by-id
// links first) and follows adapters being plugged in and out; a path not listed (a simulator's
// pseudo-terminal, a port that comes later) can be typed into it. "Проверить порт" tells why a
// port cannot be used.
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
    // show, and writes its choice back into them on "ОК". Without them it reads the file.
    void SharePortSettings(std::shared_ptr<PortSettings> settings) { shared_ = std::move(settings); }
    // Demo mode: the dialog offers this port first and never writes the settings file, so a
    // temporary simulated line is not remembered as the user's port.
    void SetDemoPort(const QString& path);
    // Whose rights and which system the port check and the list look at (tests build their own
    // tree and user); the running process and "/" by default.
    void SetSystemEnvironment(const DiagnosisEnvironment& environment);

    // The polling address the port check asks with command 0: the device the window talks to.
    void SetPollingAddress(int address) { pollingAddress_ = address; }

    // A typed path that is no usable port is refused once, with the reasons in red; "ОК" again
    // stores it (an adapter may be plugged in later).
    void accept() override;
    void done(int result) override;

    // After an "ОК" that stored another port than the settings named because that one was not
    // there (an adapter unplugged since): a line for the event log that says so. Empty otherwise.
    QString PortReplacementNote() const { return replacementNote_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void StoreChoice();
    bool SelectPort(const QString& path);   // false when `path` is neither listed nor there
    void FillPortList();
    void ShowLineKind();
    void WatchPortFolders();
    void btnRefreshClick();
    void btnCheckPortClick();
    QString SelectedPath() const;   // the chosen entry's path, or the text typed
    bool Typed(const QString& path) const;   // not an entry of the list
    void ShowFindings(const QString& text, bool good);

    std::unique_ptr<Ui::TFCom> ui;
    std::unique_ptr<TComPort> comPort_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;   // udev makes the by-id link a moment after the node
    DiagnosisEnvironment environment_ = DiagnosisEnvironment::Current();
    QStringList extraPorts_;   // named in the settings file, present, but not enumerated
    QString demoPort_;
    QString missingPort_;   // the settings' port, not found at the last show
    QString replacementNote_;
    QString warnedPath_;   // a typed path whose faults were shown: "ОК" stores it now
    std::shared_ptr<PortSettings> shared_;
    int pollingAddress_ = 0;
};

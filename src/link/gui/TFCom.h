#pragma once
// Port choice. Its port object is never opened: it only carries the settings being edited,
// which are written back to the settings file on every close.
#include <QDialog>
#include <QStringList>
#include <memory>

class TComPort;
namespace Ui {
class TFCom;
}

class TFCom : public QDialog {
    Q_OBJECT
public:
    explicit TFCom(QWidget* parent = nullptr);   // lists the ports the system reports, once
    ~TFCom() override;

    TComPort& ComPort() { return *comPort_; }
    // Demo mode: the dialog offers this port first and never writes the settings file, so a
    // temporary simulated line is not remembered as the user's port.
    void SetDemoPort(const QString& path);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void SelectPort(const QString& path);

    std::unique_ptr<Ui::TFCom> ui;
    std::unique_ptr<TComPort> comPort_;
    QStringList extraPorts_;   // named in the settings file, present, but not enumerated
    QString demoPort_;
};

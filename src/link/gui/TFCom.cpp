#include "link/gui/TFCom.h"

#include "catalogue/IniFile.h"
#include "link/TComPort.h"
#include "ui_TFCom.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSerialPortInfo>
#include <QShowEvent>

TFCom::TFCom(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFCom>()), comPort_(std::make_unique<TComPort>(QStringLiteral("ComPort")))
{
    ui->setupUi(this);
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (!ports.contains(info.systemLocation()))
            ports.append(info.systemLocation());
    ports.sort();
    ui->ComComboBox1->addItems(ports);
    ui->ComComboBox1->setCurrentIndex(ports.isEmpty() ? -1 : 0);
}

TFCom::~TFCom() = default;

void TFCom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFCom::FormShow()
{
    comPort_->LoadSettings(QString::fromLatin1(SettingsFileName));
    if (!demoPort_.isEmpty())
        comPort_->Port = demoPort_;
    SelectPort(TComPort::DevicePath(comPort_->Port));
}

void TFCom::SetDemoPort(const QString& path)
{
    demoPort_ = path;
    comPort_->Port = path;
}

void TFCom::SelectPort(const QString& path)
{
    QComboBox* list = ui->ComComboBox1;
    for (int i = extraPorts_.size() - 1; i >= 0; --i) {
        if (extraPorts_[i] != path && !QFileInfo::exists(extraPorts_[i])) {
            list->removeItem(list->findText(extraPorts_[i]));
            extraPorts_.removeAt(i);
        }
    }
    if (path.isEmpty())
        return;
    int index = list->findText(path);
    if (index < 0 && QFileInfo::exists(path)) {
        // A pseudo-terminal or a /dev/serial/by-id link is not enumerated, yet the user chose it.
        index = 0;
        while (index < list->count() && list->itemText(index) < path)
            ++index;
        list->insertItem(index, path);
        extraPorts_.append(path);
    }
    if (index >= 0)
        list->setCurrentIndex(index);
}

void TFCom::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFCom::FormClose()
{
    comPort_->Port = ui->ComComboBox1->currentText();
    if (!demoPort_.isEmpty())
        return;
    try {
        comPort_->StoreSettings(QString::fromLatin1(SettingsFileName));
    } catch (const FileSaveError& e) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(),
                              QStringLiteral("Настройки порта не сохранены.\n") + e.Text());
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(),
                              QStringLiteral("Настройки порта не сохранены.\n") + QString::fromUtf8(e.what()));
    }
}

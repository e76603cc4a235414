#pragma once
// A small /dev, /sys, /proc and /etc under a temporary folder, shaped as Linux lays them out.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

struct SysTree {
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    QString path(const QString& p) const { return dir.path() + p; }

    bool write(const QString& p, const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(path(p)).path());
        QFile f(path(p));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }
    bool link(const QString& target, const QString& p) const
    {
        QDir().mkpath(QFileInfo(path(p)).path());
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(p)).constData()) == 0;
    }

    // A USB serial adapter as sysfs shows it; `node` is what /dev/<name> is (a real pty in tests).
    void usbAdapter(const QString& name, const QString& driver, const QByteArray& vendorId, const QByteArray& productId,
        const QByteArray& manufacturer, const QByteArray& product, const QByteArray& serial, const QString& node) const
    {
        const QString usb = QStringLiteral("/sys/devices/pci0000:00/usb1/1-1");
        const QString port = usb + QStringLiteral("/1-1:1.0/") + name;
        write(usb + "/idVendor", vendorId + "\n");
        write(usb + "/idProduct", productId + "\n");
        write(usb + "/manufacturer", manufacturer + "\n");
        write(usb + "/product", product + "\n");
        if (!serial.isEmpty())
            write(usb + "/serial", serial + "\n");
        QDir().mkpath(path(port + "/tty/" + name));
        QDir().mkpath(path("/sys/bus/usb-serial/drivers/" + driver));
        link(path("/sys/bus/usb-serial/drivers/" + driver), port + "/driver");
        link(path(port + "/tty/" + name), "/sys/class/tty/" + name);
        link(path(port), port + "/tty/" + name + "/device");
        link(node, "/dev/" + name);
    }
    // A legacy UART; type 0 is a port the kernel found nothing at.
    void uart(const QString& name, const QByteArray& type, const QString& node) const
    {
        const QString dev = "/sys/devices/platform/serial8250/tty/" + name;
        write(dev + "/type", type + "\n");
        QDir().mkpath(path("/sys/bus/platform/drivers/serial8250"));
        link(path("/sys/bus/platform/drivers/serial8250"), "/sys/devices/platform/serial8250/driver");
        link(path("/sys/devices/platform/serial8250"), dev + "/device");
        link(path(dev), "/sys/class/tty/" + name);
        link(node, "/dev/" + name);
    }
};

#pragma once
// The serial ports of the machine with what the system knows of each adapter, read from
// /dev/serial/by-id and sysfs. Every path is taken under `root` so tests can build a tree.
#include <QList>
#include <QString>

struct SerialPortEntry {
    QString Path;   // what the settings file keeps: the stable by-id link when there is one
    QString Device;   // the device node, "/dev/ttyUSB0"
    QString Label;   // "FTDI FT232R USB UART (A50285BI) — /dev/ttyUSB0"
    QString Driver;   // "ftdi_sio", "ch341", "cdc_acm", "serial8250"
    QString Vendor, Product, Serial, VendorId, ProductId;   // USB descriptors, empty otherwise
    bool ById = false;
};

namespace hart::ports {
// Root-relative path of an absolute system path: Under("/tmp/t", "/dev/x") is "/tmp/t/dev/x".
QString Under(const QString& root, const QString& absolutePath);
// The device node a port name stands for, by-id links followed (result without the root).
QString ResolveDevice(const QString& root, const QString& path);
// What sysfs says of the tty named `name` ("ttyUSB0"); Device and Label are filled even without it.
SerialPortEntry Describe(const QString& root, const QString& name);
// by-id links first (by name), then every other real serial device (by name). A ttyS* whose
// UART the kernel did not find (type 0) is not listed; a ttyACM* or rfcomm* node is, with or
// without a device in sysfs.
QList<SerialPortEntry> List(const QString& root = QStringLiteral("/"));
}   // namespace hart::ports

#include "link/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace hart::ports {
namespace {

QString ReadAttribute(const QString& dir, const char* name)
{
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(256)).trimmed();
}

// The USB device directory above a tty's device: the first ancestor with a vendor id.
QString UsbDeviceDir(const QString& deviceDir)
{
    QDir dir(deviceDir);
    for (int level = 0; level < 4 && !dir.isRoot(); ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor"))))
            return dir.path();
        if (!dir.cdUp())
            break;
    }
    return {};
}

// A legacy UART the kernel probed and found nothing at reports type 0 (PORT_UNKNOWN).
bool IsRealUart(const QString& root, const QString& name)
{
    const QString type = ReadAttribute(Under(root, QStringLiteral("/sys/class/tty/") + name), "type");
    return !type.isEmpty() && type != QLatin1String("0");
}

// Newer kernels put a serial-core "port" and "ctrl" device between the tty and the UART's own
// device; the driver worth naming is the UART's.
QString DriverName(const QString& deviceDir)
{
    QDir dir(deviceDir);
    for (int level = 0; level < 4; ++level) {
        const QString driver
            = QFileInfo(QFileInfo(dir.filePath(QStringLiteral("driver"))).canonicalFilePath()).fileName();
        if (!driver.isEmpty() && driver != QLatin1String("port") && driver != QLatin1String("ctrl"))
            return driver;
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    return {};
}

}   // namespace

QString Under(const QString& root, const QString& absolutePath)
{
    if (root.isEmpty() || root == QLatin1String("/"))
        return absolutePath;
    return QDir::cleanPath(root + QLatin1Char('/') + absolutePath);
}

QString ResolveDevice(const QString& root, const QString& path)
{
    QString current = path;
    // by-id and by-path links point at the node, relative to their folder; two hops at most.
    for (int hop = 0; hop < 2 && current.startsWith(QLatin1String("/dev/serial/")); ++hop) {
        const QByteArray link = QFile::encodeName(Under(root, current));
        char target[512];
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        if (n <= 0)
            return current;
        const QString text = QFile::decodeName(QByteArray(target, int(n)));
        current = QDir::cleanPath(
            text.startsWith(QLatin1Char('/')) ? text : QFileInfo(current).path() + QLatin1Char('/') + text);
    }
    return current;
}

SerialPortEntry Describe(const QString& root, const QString& name)
{
    SerialPortEntry entry;
    entry.Device = QStringLiteral("/dev/") + name;
    entry.Path = entry.Device;
    const QString classDir = Under(root, QStringLiteral("/sys/class/tty/") + name);
    const QString deviceDir = QFileInfo(classDir + QStringLiteral("/device")).canonicalFilePath();
    if (!deviceDir.isEmpty()) {
        entry.Driver = DriverName(deviceDir);
        const QString usb = UsbDeviceDir(deviceDir);
        if (!usb.isEmpty()) {
            entry.Vendor = ReadAttribute(usb, "manufacturer");
            entry.Product = ReadAttribute(usb, "product");
            entry.Serial = ReadAttribute(usb, "serial");
            entry.VendorId = ReadAttribute(usb, "idVendor");
            entry.ProductId = ReadAttribute(usb, "idProduct");
        }
    }
    QStringList words;
    if (!entry.Vendor.isEmpty())
        words << entry.Vendor;
    if (!entry.Product.isEmpty())
        words << entry.Product;
    if (words.isEmpty() && !entry.VendorId.isEmpty())
        words << QStringLiteral("USB %1:%2").arg(entry.VendorId, entry.ProductId);
    if (words.isEmpty() && !entry.Driver.isEmpty())
        words << entry.Driver;
    if (!entry.Serial.isEmpty())
        words << QStringLiteral("(%1)").arg(entry.Serial);
    entry.Label = words.isEmpty() ? entry.Device : words.join(QLatin1Char(' ')) + QStringLiteral(" — ") + entry.Device;
    return entry;
}

QList<SerialPortEntry> List(const QString& root)
{
    QList<SerialPortEntry> ports;
    QSet<QString> covered;
    const QDir byId(Under(root, QStringLiteral("/dev/serial/by-id")));
    for (const QString& link : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = QStringLiteral("/dev/serial/by-id/") + link;
        const QString device = ResolveDevice(root, path);
        if (!device.startsWith(QLatin1String("/dev/")) || !QFileInfo::exists(Under(root, device)))
            continue;   // a link left behind by an adapter that is gone
        SerialPortEntry entry = Describe(root, QFileInfo(device).fileName());
        entry.Path = path;
        entry.ById = true;
        covered.insert(entry.Device);
        ports.append(entry);
    }
    QList<SerialPortEntry> others;   // by device name
    const QDir ttys(Under(root, QStringLiteral("/sys/class/tty")));
    for (const QString& name : ttys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString device = QStringLiteral("/dev/") + name;
        // Virtual terminals and ptys have no device behind them.
        if (covered.contains(device) || !QFileInfo::exists(ttys.filePath(name) + QStringLiteral("/device")))
            continue;
        if (!QFileInfo::exists(Under(root, device)))
            continue;
        if (name.startsWith(QLatin1String("ttyS")) && !IsRealUart(root, name))
            continue;
        covered.insert(device);
        others.append(Describe(root, name));
    }
    // A Bluetooth modem's rfcomm port has no device behind it in sysfs, and a container may show
    // a USB modem's ttyACM node without sysfs at all; the node itself is the port.
    const QDir dev(Under(root, QStringLiteral("/dev")));
    const QStringList virtualNames = dev.entryList(
        {QStringLiteral("ttyACM*"), QStringLiteral("rfcomm*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : virtualNames) {
        const QString device = QStringLiteral("/dev/") + name;
        struct stat st;
        if (covered.contains(device) || ::stat(QFile::encodeName(dev.filePath(name)).constData(), &st) != 0
            || !S_ISCHR(st.st_mode))
            continue;
        others.append(Describe(root, name));
    }
    std::sort(others.begin(), others.end(),
        [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.Device < b.Device; });
    return ports + others;
}

}   // namespace hart::ports

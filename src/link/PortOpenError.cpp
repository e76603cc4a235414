#include "link/PortOpenError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

int PortErrorNumber(const std::exception& failure)
{
    if (const auto* system = dynamic_cast<const PortSystemError*>(&failure))
        return system->Error();
    return 0;
}

QString PortOwnerGroup(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (const group* owner = ::getgrgid(st.st_gid); owner && owner->gr_name && st.st_gid != 0)
            return QString::fromLocal8Bit(owner->gr_name);
    }
    return QStringLiteral("dialout");
}

QStringList PortHolders(const QString& path)
{
    QStringList holders;
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return holders;
    const QString self = QString::number(::getpid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric || pid == self)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // Other users' processes are closed to us unless we are root; they simply do not show.
        const QStringList entries = fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : entries) {
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() != target)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            QString name
                = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            if (name.isEmpty())
                name = QStringLiteral("?");
            holders << QStringLiteral("%1 (PID %2)").arg(name, pid);
            break;
        }
    }
    return holders;
}

QString PortOpenReason(const QString& path, int error, const QString& fallback)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QCoreApplication::translate("PortOpenError",
            "Порт %1 не найден: такого устройства нет в системе. "
            "Проверьте, что адаптер подключён, и выберите порт в настройке COM-порта.")
            .arg(path);
    case EACCES:
    case EPERM: {
        const QString group = PortOwnerGroup(path);
        return QCoreApplication::translate("PortOpenError",
            "Нет прав на доступ к порту %1: пользователь должен входить в группу %2 "
            "(группа-владелец устройства). Добавьте его командой "
            "«sudo usermod -aG %2 $USER» и войдите в систему заново.")
            .arg(path, group);
    }
    case EBUSY:
    case EWOULDBLOCK: {
        const QStringList holders = PortHolders(path);
        if (holders.isEmpty())
            return QCoreApplication::translate("PortOpenError", "Порт %1 занят другой программой.").arg(path);
        return QCoreApplication::translate(
            "PortOpenError", "Порт %1 занят другой программой: %2. Закройте её и повторите.")
            .arg(path, holders.join(QStringLiteral(", ")));
    }
    case EIO:
        return QCoreApplication::translate("PortOpenError",
            "Ошибка ввода-вывода на порту %1: адаптер отключён от компьютера "
            "или порт отсутствует физически.")
            .arg(path);
    case ENOTTY:
        return QCoreApplication::translate("PortOpenError", "Устройство %1 не является последовательным портом.")
            .arg(path);
    default: break;
    }
    if (!fallback.isEmpty())
        return fallback;
    if (error != 0)
        return QCoreApplication::translate("PortOpenError", "Системная ошибка %1: %2")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    return QCoreApplication::translate("PortOpenError", "Причина неизвестна.");
}

QString PortOpenReason(const QString& path, const std::exception& failure)
{
    return PortOpenReason(path, PortErrorNumber(failure), QString::fromLocal8Bit(failure.what()));
}

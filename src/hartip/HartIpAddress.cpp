#include "hartip/HartIpAddress.h"

#include <QCoreApplication>

namespace hart::ip {

namespace {
const QString UdpScheme = QStringLiteral("hart-ip://");
const QString TcpScheme = QStringLiteral("hart-ip+tcp://");
}   // namespace

QString Address::Text() const
{
    const QString host = Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + Host + QLatin1Char(']') : Host;
    return (Tcp ? TcpScheme : UdpScheme) + host + QLatin1Char(':') + QString::number(Port);
}

bool IsHartIpPort(const QString& port)
{
    return port.startsWith(UdpScheme, Qt::CaseInsensitive) || port.startsWith(TcpScheme, Qt::CaseInsensitive);
}

std::optional<Address> ParseAddress(const QString& port, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<Address> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    Address a;
    QString rest;
    if (port.startsWith(TcpScheme, Qt::CaseInsensitive)) {
        a.Tcp = true;
        rest = port.mid(TcpScheme.size());
    } else if (port.startsWith(UdpScheme, Qt::CaseInsensitive)) {
        rest = port.mid(UdpScheme.size());
    } else {
        return fail(QCoreApplication::translate("HartIp", "адрес HART-IP начинается с hart-ip:// или hart-ip+tcp://"));
    }
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    QString portText;
    if (rest.startsWith(QLatin1Char('['))) {
        const int close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return fail(QCoreApplication::translate("HartIp", "не закрыта скобка адреса IPv6"));
        a.Host = rest.mid(1, close - 1);
        const QString tail = rest.mid(close + 1);
        if (!tail.isEmpty()) {
            if (!tail.startsWith(QLatin1Char(':')))
                return fail(QCoreApplication::translate("HartIp", "после адреса ожидается :ПОРТ"));
            portText = tail.mid(1);
        }
    } else {
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        a.Host = colon < 0 ? rest : rest.left(colon);
        if (colon >= 0)
            portText = rest.mid(colon + 1);
    }
    if (a.Host.isEmpty())
        return fail(QCoreApplication::translate("HartIp", "не указан узел"));
    if (!portText.isNull()) {
        bool ok = false;
        a.Port = portText.toInt(&ok);
        if (!ok || a.Port < 1 || a.Port > 65535)
            return fail(QCoreApplication::translate("HartIp", "неверный номер порта «%1»").arg(portText));
    }
    return a;
}

}   // namespace hart::ip

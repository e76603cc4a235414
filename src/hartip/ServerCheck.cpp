#include "hartip/ServerCheck.h"

#include "hartip/HartIpAddress.h"
#include "hartip/HartIpTransport.h"

#include <QCoreApplication>
#include <stdexcept>

namespace hart::ip {

int CheckServer(const QString& port, QTextStream& out)
{
    QString error;
    const auto address = ParseAddress(port, &error);
    if (!address) {
        out << QCoreApplication::translate("HartIp", "Неверный адрес HART-IP: %1.").arg(error) << '\n';
        out.flush();
        return 1;
    }
    HartIpTransport line(*address);
    try {
        line.Open();
    } catch (const std::runtime_error& failure) {
        out << QString::fromStdString(failure.what()) << '\n';
        out.flush();
        return 1;
    }
    out << QCoreApplication::translate("HartIp", "Сервер HART-IP %1 открыл сеанс; таймер бездействия %2 мс.")
               .arg(address->Text())
               .arg(line.GrantedTimerMs())
        << '\n';
    out.flush();
    line.Close();
    return 0;
}

}   // namespace hart::ip

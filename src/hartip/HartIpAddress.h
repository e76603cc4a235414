#pragma once
// A HART-IP server as the user names it in place of a serial port: hart-ip://HOST[:PORT] (UDP)
// or hart-ip+tcp://HOST[:PORT]; the port is 5094 when left out. IPv6 hosts go in brackets.
#include <QString>
#include <optional>

namespace hart::ip {

struct Address {
    QString Host;
    int Port = 5094;
    bool Tcp = false;
    QString Text() const;   // as the user writes it
};

// True when `port` names a HART-IP server at all (its scheme), valid or not.
bool IsHartIpPort(const QString& port);
// The address, or none with `error` saying why in Russian.
std::optional<Address> ParseAddress(const QString& port, QString* error = nullptr);

}   // namespace hart::ip

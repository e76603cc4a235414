#pragma once
// The line a port setting names: the serial port itself, or the HART-IP server when the setting's
// port is hart-ip://HOST[:PORT] or hart-ip+tcp://HOST[:PORT]. The window's readout and progress
// dialog open, use and close their line through it; the serial port keeps carrying the settings.
#include "link/LineTransport.h"

#include <QString>
#include <exception>
#include <memory>

class HartIpTransport;
class TComPort;

class PortLine {
public:
    explicit PortLine(TComPort& serial);
    ~PortLine();

    // The line for the port set now (a HART-IP line made anew when the address changed).
    LineTransport& Line();
    bool IsNetwork() const;
    // Opens the line; throws std::runtime_error, whose reason OpenFailureReason gives in Russian.
    void Open();
    QString OpenFailureReason(const std::exception& failure) const;
    void Close();   // throws on an OS error of the serial port
    // The serial port's settings go with it; the reply wait and attempts of a HART-IP session
    // follow the program's.

private:
    TComPort& serial_;
    std::unique_ptr<HartIpTransport> net_;
    QString netFor_;   // the port text net_ was made for
    QString addressError_;
};

#pragma once
// The line a port setting names: the serial port itself, or the HART-IP server when the setting's
// port is hart-ip://HOST[:PORT] or hart-ip+tcp://HOST[:PORT]. The window's readout and progress
// dialog open, use and close their line through it; the serial port keeps carrying the settings.
#include "hartip/SubDeviceLine.h"
#include "link/LineTransport.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class HartIpTransport;
class TComPort;

class PortLine {
public:
    explicit PortLine(TComPort& serial);
    ~PortLine();

    // The line for the port set now (a HART-IP line made anew when the address changed), or the
    // sub-device chosen on it.
    LineTransport& Line();
    // Every later exchange goes to this sub-device of the I/O system on the line (none: to the
    // line's own devices). A change of the port forgets it.
    void UseSubDevice(const std::optional<SubDeviceLine::Route>& route);
    std::optional<int> SubDeviceIndex() const;
    std::optional<SubDeviceLine::Route> SubDeviceRoute() const;
    bool IsNetwork() const;
    // Opens the line; throws std::runtime_error, whose reason OpenFailureReason gives in Russian.
    void Open();
    // A HART-IP session waits for the server: its set-up is left to the worker that uses the line
    // (OpenSession, on the worker's thread), so that a silent server holds up no window. A serial
    // port, and an address that cannot be read, are opened (or refused) by Open at once. Window
    // thread, before the worker starts: it hands the port's reply wait to the HART-IP line.
    bool OpensOnWorker();
    // Any thread: sets up the HART-IP session; ends when `stopped` holds or the line's reader is
    // woken. Throws as Open.
    void OpenSession(const std::function<bool()>& stopped);
    // The reply wait the port's settings give a HART-IP line, -1 for the program's.
    int ReplyWaitMs() const;
    // The HART-IP line, once made for the port set now; null on a serial port.
    const HartIpTransport* Network() const { return net_.get(); }
    // An I/O system lives on the network: a HART-IP line with no sub-device chosen may lead to one.
    bool MayLeadToIoSystem() const { return IsNetwork() && !sub_; }
    QString OpenFailureReason(const std::exception& failure) const;
    void Close();   // throws on an OS error of the serial port
    // The serial port's settings go with it; the reply wait and attempts of a HART-IP session
    // follow the program's.

private:
    LineTransport& Carrier();
    TComPort& serial_;
    std::unique_ptr<HartIpTransport> net_;
    QString netFor_;   // the port text net_ was made for
    QString addressError_;
    LineTransport* subCarrier_ = nullptr;
    std::unique_ptr<SubDeviceLine> sub_;
    SubDeviceLine::Route route_;
    QString subFor_;   // the port the sub-device was chosen on
};

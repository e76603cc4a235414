#include "hartip/PortLine.h"

#include "hartip/HartIpAddress.h"
#include "hartip/HartIpTransport.h"
#include "link/PortOpenError.h"
#include "link/TComPort.h"

#include <QCoreApplication>
#include <stdexcept>

PortLine::PortLine(TComPort& serial)
    : serial_(serial)
{
}

PortLine::~PortLine() = default;

bool PortLine::IsNetwork() const
{
    return hart::ip::IsHartIpPort(serial_.Port);
}

LineTransport& PortLine::Line()
{
    LineTransport& carrier = Carrier();
    if (sub_ && (subCarrier_ != &carrier || subFor_ != serial_.Port))
        sub_.reset();
    if (sub_)
        return *sub_;
    return carrier;
}

void PortLine::UseSubDevice(const std::optional<SubDeviceLine::Route>& route)
{
    sub_.reset();
    if (!route)
        return;
    subCarrier_ = &Carrier();
    subFor_ = serial_.Port;
    sub_ = std::make_unique<SubDeviceLine>(*subCarrier_, *route);
    route_ = *route;
}

std::optional<int> PortLine::SubDeviceIndex() const
{
    if (!sub_)
        return std::nullopt;
    return route_.Index;
}

std::optional<SubDeviceLine::Route> PortLine::SubDeviceRoute() const
{
    if (!sub_)
        return std::nullopt;
    return route_;
}

LineTransport& PortLine::Carrier()
{
    if (!IsNetwork())
        return serial_;
    if (!net_ || netFor_ != serial_.Port) {
        sub_.reset();
        if (net_ && net_->Connected())
            net_->Close();
        net_.reset();
        netFor_ = serial_.Port;
        addressError_.clear();
        QString error;
        const auto address = hart::ip::ParseAddress(serial_.Port, &error);
        // A line that cannot be reached still stands in, closed: Open says why.
        hart::ip::Address closed;
        if (address)
            closed = *address;
        else
            addressError_ = QCoreApplication::translate("HartIp", "Неверный адрес HART-IP: %1.").arg(error);
        net_ = std::make_unique<HartIpTransport>(closed);
    }
    return *net_;
}

void PortLine::Open()
{
    LineTransport& line = Carrier();
    if (!IsNetwork()) {
        serial_.Open();
        return;
    }
    if (!addressError_.isEmpty())
        throw std::runtime_error(addressError_.toStdString());
    if (!line.Connected()) {
        net_->SetLimits(ReplyWaitMs(), -1);
        OpenSession({});
    }
}

bool PortLine::OpensOnWorker()
{
    Carrier();
    // The port's settings are read here, on the window's thread, for the worker's set-up.
    if (net_)
        net_->SetLimits(ReplyWaitMs(), -1);
    return IsNetwork() && addressError_.isEmpty();
}

int PortLine::ReplyWaitMs() const
{
    return serial_.HartIpReplyWaitMs > 0 ? serial_.HartIpReplyWaitMs : -1;
}

void PortLine::OpenSession(const std::function<bool()>& stopped)
{
    // The line was made for the port set now (Line or OpensOnWorker, on the window's thread); the
    // worker only opens it.
    if (!net_)
        throw std::runtime_error(QCoreApplication::translate("HartIp", "Соединение HART-IP закрыто.").toStdString());
    net_->Open(stopped);
}

QString PortLine::OpenFailureReason(const std::exception& failure) const
{
    if (IsNetwork())
        return QString::fromStdString(failure.what());
    return PortOpenReason(TComPort::DevicePath(serial_.Port), failure);
}

void PortLine::Close()
{
    if (IsNetwork()) {
        if (net_)
            net_->Close();
        return;
    }
    serial_.Close();
}

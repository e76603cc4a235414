#include "hartip/SubDeviceScan.h"

#include "link/Frame.h"
#include "session/ReplyDecoders.h"
#include "worker/ExchangeResult.h"
#include "worker/FindThread.h"
#include "worker/ResponseCodes.h"

namespace hart::ip {

namespace {

// Command 0 to the I/O system at polling address 0: its long address becomes the worker's.
bool AddressIoSystem(FindThread& w)
{
    w.BuildShort(0, 0);
    const int16_t result = w.TransactForShow();
    if (result == -1) {
        if (w.LastFailure().Type == hart::EventType::NoReply)
            w.Note(hart::EventType::DeviceNotFound);
        else
            w.NoteLastFailure();
        return false;
    }
    const clReceive& reply = w.ReplySnapshot();
    const auto ids = result == 0 ? hart::decode::DecodeIdentity(reply.Data(), int(reply.DataLength())) : std::nullopt;
    if (!ids) {
        w.Note(hart::Refusal(0, result));
        return false;
    }
    w.SetAddress(ids->Address);
    return true;
}

std::optional<SubDevice> ReadSubDevice(FindThread& w, int index)
{
    const QByteArray data = SubDeviceRequest(index);
    w.BuildLong(ReadSubDeviceSummary, reinterpret_cast<const uint8_t*>(data.constData()), uint8_t(data.size()));
    const int16_t result = w.TransactForShow();
    if (result == -1) {
        w.NoteLastFailure();
        return std::nullopt;
    }
    if (result > 0 && hart::response::MeaningOf(result).What != hart::response::Kind::Warning) {
        w.Note(hart::Refusal(ReadSubDeviceSummary, result));
        return std::nullopt;
    }
    const clReceive& reply = w.ReplySnapshot();
    return DecodeSubDevice(reply.Data(), int(reply.DataLength()));
}

// Command 84 for each device the capabilities count, the I/O system itself (index 0) first.
bool ReadSubDevices(FindThread& w, const IoCapabilities& capabilities, QVector<SubDevice>& rows)
{
    for (int index = 0; index < capabilities.DevicesDetected; ++index) {
        const auto sub = ReadSubDevice(w, index);
        if (!sub)
            return false;
        rows.append(*sub);
    }
    return true;
}

}   // namespace

bool ListSubDevices(FindThread& w, QVector<SubDevice>& rows)
{
    if (!AddressIoSystem(w))
        return false;
    w.BuildLong(ReadIoCapabilities);
    const int16_t result = w.TransactForShow();
    if (result == -1) {
        w.NoteLastFailure();
        return false;
    }
    const clReceive& reply = w.ReplySnapshot();
    const auto capabilities = DecodeIoCapabilities(reply.Data(), int(reply.DataLength()));
    if (result > 0 || !capabilities) {
        w.Note(hart::Refusal(ReadIoCapabilities, result));
        return false;
    }
    return ReadSubDevices(w, *capabilities, rows);
}

bool ListBehindDevice(FindThread& w, QVector<SubDevice>& rows, const std::function<void(int)>& listing)
{
    w.BuildLong(ReadIoCapabilities);
    if (w.TransactForShow() != 0)
        return false;
    const clReceive& reply = w.ReplySnapshot();
    const auto capabilities = DecodeIoCapabilities(reply.Data(), int(reply.DataLength()));
    if (!capabilities || capabilities->DevicesDetected < 2)
        return false;
    if (listing)
        listing(capabilities->DevicesDetected);
    if (ReadSubDevices(w, *capabilities, rows))
        return true;
    rows.clear();
    return false;
}

std::optional<SubDeviceLine::Route> RouteTo(FindThread& w, int index)
{
    if (!AddressIoSystem(w))
        return std::nullopt;
    const auto sub = ReadSubDevice(w, index);
    if (!sub)
        return std::nullopt;
    SubDeviceLine::Route route;
    route.IoSystem = w.Address();
    route.Card = uint8_t(sub->Card);
    route.Channel = uint8_t(sub->Channel);
    route.Device = sub->Address();
    route.Index = index;
    return route;
}

}   // namespace hart::ip

// The devices of a multidrop loop: every polling address of the range with command 0, and the tag
// of each device that answers; over a line where I/O systems live, the devices behind each one
// that is. Nothing goes into the session: the user picks one from the list.
#include "hartip/SubDeviceScan.h"
#include "session/ReplyDecoders.h"
#include "worker/FindThread.h"

#include <algorithm>

void FindThread::RunDeviceScan()
{
    namespace decode = hart::decode;
    const uint32_t first = std::min(FirstPollingAddress, LastPollingAddress);
    const uint32_t last = LastPollingAddress;
    ProgressStep = std::max(1, 100 / int(last - first + 1));
    for (uint32_t address = first; address <= last; ++address) {
        PollingAddress = address;
        AddressRequests = 1;
        BuildShort(uint8_t(address), 0);
        int16_t result = TransactForShow();
        // A device busy to the last ask is on the loop all the same.
        if (result == -1 && LastFailure().Type == hart::EventType::DeviceBusy)
            result = int16_t(LastFailure().ResponseCode);
        // An I/O system that will not pass the request on says the same for every address.
        if (result == -1 && LastFailure().Type == hart::EventType::IoSystemRefused) {
            NoteLastFailure();
            return;
        }
        if (result != -1) {
            hart::FoundDevice device;
            device.PollingAddress = int(address);
            device.ResponseCode = result;
            const clReceive& reply = ReplySnapshot();
            const auto ids = result == 0 ? decode::DecodeIdentity(reply.Data(), int(reply.DataLength())) : std::nullopt;
            if (ids) {
                device.Manufacturer = ids->Manufacturer;
                device.DeviceType = ids->DeviceType;
                device.Address = ids->Address;
                SetAddress(ids->Address);
                AddressRequests += ListsSubDevices ? 2 : 1;
                BuildLong(13);
                if (TransactForShow() == 0) {
                    const clReceive& tagReply = ReplySnapshot();
                    if (const auto tag = decode::DecodeTagDescriptorDate(tagReply.Data(), int(tagReply.DataLength())))
                        device.Tag = tag->Tag.trimmed();
                }
            }
            result_.Devices.append(device);
            if (ids && ListsSubDevices)
                ListScanRowsBehind(device);
        }
        PollingAddress = address + 1;
        Step();
    }
    if (result_.Devices.isEmpty()) {
        Note(hart::EventType::DeviceNotFound);
        return;
    }
    hart::ExchangeEvent listed;
    listed.Type = hart::EventType::DevicesListed;
    listed.Parameter = int(result_.Devices.size());
    Note(listed);
}

void FindThread::ListScanRowsBehind(const hart::FoundDevice& ioSystem)
{
    QVector<hart::ip::SubDevice> rows;
    if (!hart::ip::ListBehindDevice(*this, rows, [this](int requests) { AddressRequests += requests; }))
        return;
    // The first row is the I/O system itself, listed already.
    for (int i = 1; i < rows.size(); ++i) {
        const hart::ip::SubDevice& sub = rows[i];
        hart::FoundDevice device;
        device.PollingAddress = ioSystem.PollingAddress;
        device.Manufacturer = sub.Manufacturer;
        // As command 0 gives it: a HART 5 device's one byte, the expanded type from HART 6 on.
        device.DeviceType = sub.UniversalRevision >= 6 ? sub.DeviceType : uint16_t(sub.DeviceType & 0xFF);
        device.Address = sub.Address();
        device.Tag = sub.LongTag;
        device.Behind = sub;
        device.IoSystem = ioSystem.Address;
        result_.Devices.append(device);
    }
}

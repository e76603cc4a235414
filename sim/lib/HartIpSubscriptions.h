#pragma once
// What one HART-IP client subscribed to: command 532 reads and 533 writes the flags for one device,
// named by its unique ID (the five bytes of its long address), or for every device the server
// serves (a unique ID of zeros).
#include "SimWire.h"

#include <cstdint>
#include <functional>
#include <map>

namespace hartsim {

struct LocalReply;

class HartIpSubscriptions {
public:
    static constexpr uint16_t kRead = 532, kWrite = 533;
    static constexpr uint16_t kProcessData = 0x0001;   // flag: the devices' burst frames

    // A write the reply promised, kept until the reply is sent.
    struct Change {
        bool pending = false;
        bool all = false;
        uint64_t device = 0;
        uint16_t flags = 0;
    };

    // The reply to 532 or 533, `data` being the request data after the command number;
    // `known` tells whether a device key (AddressKey) belongs to a device this server serves.
    LocalReply Answer(
        uint16_t number, const Bytes& data, const std::function<bool(uint64_t)>& known, Change& change) const;
    void Apply(const Change& change);
    // The flags that hold for the frames of the device with this key.
    uint16_t FlagsFor(uint64_t device) const;
    void Clear();

private:
    bool all_ = false;   // one subscription for every device
    uint16_t allFlags_ = 0;
    std::map<uint64_t, uint16_t> byDevice_;
};

}   // namespace hartsim

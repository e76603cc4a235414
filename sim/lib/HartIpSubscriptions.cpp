#include "HartIpSubscriptions.h"

#include "HartIpServer.h"

#include <algorithm>

namespace hartsim {

namespace {
constexpr uint8_t rcTooFewBytes = 5, rcIndividualNotAllowed = 9, rcUnknownUniqueId = 65;
constexpr size_t kUniqueId = 5;
}   // namespace

LocalReply HartIpSubscriptions::Answer(
    uint16_t number, const Bytes& data, const std::function<bool(uint64_t)>& known, Change& change) const
{
    // Every reply starts with the command number; a good one repeats the unique ID and gives the
    // flags in effect.
    LocalReply reply;
    reply.data = {uint8_t(number >> 8), uint8_t(number)};
    const size_t needed = kUniqueId + (number == kWrite ? 2 : 0);
    if (data.size() < needed) {
        reply.code = rcTooFewBytes;
        return reply;
    }
    const Bytes id(data.begin(), data.begin() + long(kUniqueId));
    const bool all = std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
    const uint64_t device = all ? 0 : AddressKey(id);
    if (!all && !known(device)) {
        reply.code = rcUnknownUniqueId;
        return reply;
    }
    // One subscription for every device leaves no room for one of a single device beside it.
    if (!all && all_) {
        reply.code = rcIndividualNotAllowed;
        return reply;
    }
    uint16_t flags = 0;
    if (number == kWrite) {
        flags = uint16_t(data[kUniqueId] << 8 | data[kUniqueId + 1]);
        change.pending = true;
        change.all = all;
        change.device = device;
        change.flags = flags;
    } else if (all) {
        flags = allFlags_;
    } else {
        const auto it = byDevice_.find(device);
        flags = it == byDevice_.end() ? 0 : it->second;
    }
    reply.data.insert(reply.data.end(), id.begin(), id.end());
    reply.data.push_back(uint8_t(flags >> 8));
    reply.data.push_back(uint8_t(flags));
    return reply;
}

void HartIpSubscriptions::Apply(const Change& change)
{
    if (!change.pending)
        return;
    if (change.all) {
        // For every device: it takes the place of what was there.
        byDevice_.clear();
        all_ = change.flags != 0;
        allFlags_ = change.flags;
    } else if (change.flags == 0) {
        byDevice_.erase(change.device);
    } else {
        byDevice_[change.device] = change.flags;
    }
}

uint16_t HartIpSubscriptions::FlagsFor(uint64_t device) const
{
    if (all_)
        return allFlags_;
    const auto it = byDevice_.find(device);
    return it == byDevice_.end() ? 0 : it->second;
}

void HartIpSubscriptions::Clear()
{
    all_ = false;
    allFlags_ = 0;
    byDevice_.clear();
}

}   // namespace hartsim

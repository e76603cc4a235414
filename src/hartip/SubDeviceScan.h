#pragma once
// The exchanges that learn what an I/O system at polling address 0 has behind it, run on a
// worker over the I/O system's line: command 0 (its long address), 74 (how many devices) and 84
// (each one). What fails is noted on the worker, as its operations note it.
#include "hartip/SubDeviceLine.h"
#include "hartip/SubDevices.h"

#include <QVector>
#include <functional>
#include <optional>

class FindThread;

namespace hart::ip {

// The I/O system itself (index 0) and every device it lists; false when the listing broke off.
bool ListSubDevices(FindThread& worker, QVector<SubDevice>& rows);
// The same of the device the worker addresses, which may be no I/O system at all: true with the
// rows when it lists at least one device behind itself. A device that refuses command 74 (a
// plain device says it does not have it), does not answer it or lists nothing is no I/O system,
// and nothing is said of it; a listing that breaks off after that is said. `listing`, when given,
// hears how many command-84 requests follow once command 74 has told it.
bool ListBehindDevice(
    FindThread& worker, QVector<SubDevice>& rows, const std::function<void(int requests)>& listing = {});
// The route to sub-device `index`; none when the I/O system does not give it.
std::optional<SubDeviceLine::Route> RouteTo(FindThread& worker, int index);

}   // namespace hart::ip

#pragma once
// The exchanges that learn what an I/O system at polling address 0 has behind it, run on a
// worker over the I/O system's line: command 0 (its long address), 74 (how many devices) and 84
// (each one). What fails is noted on the worker, as its operations note it.
#include "hartip/SubDeviceLine.h"
#include "hartip/SubDevices.h"

#include <QVector>
#include <optional>

class FindThread;

namespace hart::ip {

// The I/O system itself (index 0) and every device it lists; false when the listing broke off.
bool ListSubDevices(FindThread& worker, QVector<SubDevice>& rows);
// The route to sub-device `index`; none when the I/O system does not give it.
std::optional<SubDeviceLine::Route> RouteTo(FindThread& worker, int index);

}   // namespace hart::ip

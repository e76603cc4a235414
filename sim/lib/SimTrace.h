#pragma once
// Building blocks of the simulator's frame trace.
#include "SimWire.h"

#include <cstdint>
#include <string>

namespace hartsim {

int64_t MonotonicUs();   // CLOCK_MONOTONIC
std::string WallTime();   // UTC, ISO 8601 with microseconds
// Hex of a frame (or, with `pdu`, of a HART-IP PDU whose token-passing body is a frame) with the
// password of a command-182 request (data bytes 3..6), also one carried inside a command 77, and
// the checksum that would give it away replaced by **.
std::string TraceHex(const Bytes& raw, bool secrets, bool pdu = false);

}   // namespace hartsim

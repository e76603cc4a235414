#pragma once
// The bit pattern of a single: values travel, are stored and are compared by it, so NaNs and the
// sign of zero survive every round trip.
#include <cstdint>
#include <cstring>

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FloatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

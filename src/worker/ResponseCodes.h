#pragma once
// The response codes every command shares, by value: what the code decides on (ask again, a
// warning, a refusal) comes from here, never from a code's text.
#include <cstdint>

namespace hart::response {

constexpr int Success = 0;
constexpr int Busy = 32;
constexpr int DelayedInitiated = 33;
constexpr int DelayedRunning = 34;
constexpr int DelayedDead = 35;
constexpr int DelayedConflict = 36;
constexpr int NotImplemented = 64;

enum class Kind {
    Success,
    Error,   // the command was not carried out
    Warning,   // carried out, with a remark
    Busy,   // not carried out now: the same request may be asked again
    Delayed,   // started (33) or still running (34): the same request brings its result later
    CommunicationError,   // bit 7: the device did not understand the request's frame
};

// Whether the code means the same for every command or what it means is each command's own.
enum class Definition { Single, Multiple, Reserved };

struct Meaning {
    Kind What;
    Definition Defined;
};

constexpr Meaning MeaningOf(int code)
{
    if (code == Success)
        return {Kind::Success, Definition::Single};
    if (code < 0 || code > 0xFF)
        return {Kind::Error, Definition::Reserved};
    if (code & 0x80)
        return {Kind::CommunicationError, Definition::Single};
    if (code == Busy)
        return {Kind::Busy, Definition::Single};
    if (code == DelayedInitiated || code == DelayedRunning)
        return {Kind::Delayed, Definition::Single};
    if (code == 1)
        return {Kind::Error, Definition::Reserved};
    if ((code >= 2 && code <= 7) || (code >= 16 && code <= 23) || (code >= 35 && code <= 36)
        || (code >= 60 && code <= 64))
        return {Kind::Error, Definition::Single};
    if (code == 8 || code == 14 || code == 30 || code == 31 || code >= 112)
        return {Kind::Warning, Definition::Multiple};
    if ((code >= 9 && code <= 13) || code == 15 || code == 28 || code == 29 || (code >= 65 && code <= 95))
        return {Kind::Error, Definition::Multiple};
    if ((code >= 24 && code <= 27) || (code >= 96 && code <= 111))
        return {Kind::Warning, Definition::Reserved};
    return {Kind::Error, Definition::Reserved};   // 37..59
}

// Busy or delayed: the request is asked again, a bounded number of times, not taken as refused.
constexpr bool AskAgain(int code)
{
    const Kind kind = MeaningOf(code).What;
    return kind == Kind::Busy || kind == Kind::Delayed;
}

}   // namespace hart::response

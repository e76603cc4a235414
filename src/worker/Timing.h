#pragma once
// Every delay of the exchange in one place. Production runs with the defaults; test suites shorten
// them through OverrideForTests before they start a worker.
namespace hart::timing {

struct Values {
    int RequestPauseMs = 70;   // quiet line before each request attempt
    int ReplyWaitMs = 2000;   // how long one attempt waits for its reply
    int Attempts = 4;   // request attempts before "no answer"
    int ReadoutPauseMs = 500;   // between two passes of the continuous readout
    int RunPauseMs = 250;   // between two steps of the calibration run
    int BurstWaitMs = 4000;   // waiting for a burst frame when burst mode is switched
    int BurstPreWaitMs = 1000;   // in burst mode, the wait for the next burst frame before a request
    // A frame goes out without pauses; a USB modem hands it over in bursts some ms apart. Quiet this
    // long with nothing queued means a half-gathered frame will never be completed.
    int FrameGapMs = 100;
    // A busy device (32) or a delayed response (33, 34) is asked again this many times more, after
    // this pause each: long enough for a short device task, bounded so that no exchange hangs on it.
    int BusyAsks = 3;
    int BusyPauseMs = 500;
};

// The reply wait and the attempt count of one worker, when its starter sets them (hartcli's
// --timeout and --retries); unset, the worker takes the process's values above.
struct LineLimits {
    int ReplyWaitMs = -1;   // -1: ReplyWaitMs()
    int Attempts = -1;   // -1: Attempts()
};

namespace detail {
inline Values& Store()
{
    static Values values;
    return values;
}
}   // namespace detail

inline const Values& Current()
{
    return detail::Store();
}
inline int RequestPauseMs()
{
    return Current().RequestPauseMs;
}
inline int ReplyWaitMs()
{
    return Current().ReplyWaitMs;
}
inline int Attempts()
{
    return Current().Attempts;
}
inline int ReadoutPauseMs()
{
    return Current().ReadoutPauseMs;
}
inline int RunPauseMs()
{
    return Current().RunPauseMs;
}
inline int BurstWaitMs()
{
    return Current().BurstWaitMs;
}
inline int BurstPreWaitMs()
{
    return Current().BurstPreWaitMs;
}
inline int FrameGapMs()
{
    return Current().FrameGapMs;
}
inline int BusyAsks()
{
    return Current().BusyAsks;
}
inline int BusyPauseMs()
{
    return Current().BusyPauseMs;
}

// The longest a silent polling address takes: every attempt's pause, its request on a 1200-baud
// line (a short-frame command 0: ten characters of eleven bits) and the whole reply wait.
inline double SilentAddressSeconds()
{
    const double requestMs = 10 * 11 * 1000.0 / 1200.0;
    return Attempts() * (RequestPauseMs() + requestMs + ReplyWaitMs()) / 1000.0;
}

// Polling addresses: 0..15 in every revision, 16..63 from revision 6 on.
constexpr int LastShortPollingAddress = 15;
constexpr int LastPollingAddress = 63;

// Tests only; call it while no worker runs.
inline void OverrideForTests(const Values& values)
{
    detail::Store() = values;
}

// Tests only: every delay divided by `divisor` (at least 1 ms), the attempt count kept.
inline void ShortenForTests(int divisor)
{
    Values v;
    auto cut = [divisor](int ms) { return ms / divisor > 0 ? ms / divisor : 1; };
    v.RequestPauseMs = cut(v.RequestPauseMs);
    v.ReplyWaitMs = cut(v.ReplyWaitMs);
    v.ReadoutPauseMs = cut(v.ReadoutPauseMs);
    v.RunPauseMs = cut(v.RunPauseMs);
    v.BurstWaitMs = cut(v.BurstWaitMs);
    v.BurstPreWaitMs = cut(v.BurstPreWaitMs);
    v.BusyPauseMs = cut(v.BusyPauseMs);
    OverrideForTests(v);
}

// Tests only: pauses shortened as above, while a reply still gets `replyWaitMs` to arrive (a loaded
// machine under sanitizers can take longer than a shortened wait; silence then costs four of these).
inline void ShortenPausesForTests(int divisor, int replyWaitMs)
{
    ShortenForTests(divisor);
    Values v = Current();
    v.ReplyWaitMs = replyWaitMs;
    OverrideForTests(v);
}

}   // namespace hart::timing

#pragma once
// Every frame on the line, in both directions, for the frame monitor and the capture file.
// Recording is off until someone asks for it (the monitor window, --trace); while it is off the
// hooks cost one atomic load.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>

class LineTransport;

struct TraceEvent {
    enum class Kind { Request, Reply, Dropped, Retry };
    Kind What = Kind::Request;
    qint64 UtcUs = 0;   // wall-clock microseconds since 1970
    QByteArray Bytes;   // the frame as on the line, secrets masked
    QString Reason;   // why a frame was dropped
    int Attempt = 0;   // a retry: the number of the attempt that starts (2, 3, 4)
    double TurnaroundMs = -1;   // a reply: end of the request to the first byte of the answer
    long long RtsLowUs = -1;   // a reply to a request sent under RTS toggle: request's last byte gone to RTS low
    bool Masked = false;
    QByteArray IpHeader;   // over HART-IP: the header of the message that carried the frame
    bool OverTcp = false;   // the frame travelled in a HART-IP session over TCP
};

struct TraceStatistics {
    int Requests = 0, Replies = 0, Retries = 0, BadChecksums = 0, Dropped = 0;
    double MedianTurnaroundMs = -1, MaxTurnaroundMs = -1;
    static TraceStatistics Of(const QList<TraceEvent>& events);
    QString Text() const;
};

namespace hart::trace {
// Reasons for a dropped frame the receive path gives. They are kept in the source language and
// translated where they are shown (DroppedReasonText), so a trace reads the same in any language.
inline const QString BadChecksum = QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "неверная контрольная сумма"));
inline const QString WrongCommand = QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "ответ на другую команду"));
inline const QString StrayBytes = QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "посторонние байты"));
inline const QString Echo = QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "эхо запроса"));
// A reason in the interface language.
QString DroppedReasonText(const QString& reason);
}   // namespace hart::trace

class FrameRecorder : public QObject {
    Q_OBJECT
public:
    static FrameRecorder& Instance();
    static bool Active() { return users_.load(std::memory_order_relaxed) > 0; }

    // Recording runs while at least one user holds it.
    void Acquire();
    void Release();

    QList<TraceEvent> Events() const;
    void Clear();
    static constexpr int MaxEvents = 200000;   // the oldest go first

    // Hooks of the transaction and the receive path (any thread).
    // Just before the write; `overTcp`: the line is a HART-IP session over TCP.
    void NoteRequest(const uint8_t* bytes, int count, bool overTcp = false);
    void NoteRequestHeader(const QByteArray& header);   // the HART-IP header the last request went in
    void NoteBytesArrived();
    void NoteReply(const LineTransport& port, const QByteArray& frame);
    void NoteDropped(const QByteArray& bytes, const QString& reason);
    void NoteRetry(int attempt);

signals:
    void EventAdded();   // emitted on the recording thread; connect queued

private:
    FrameRecorder() = default;
    void Add(TraceEvent event);

    static std::atomic<int> users_;
    mutable QMutex mutex_;
    QList<TraceEvent> events_;
    std::chrono::steady_clock::time_point requestStart_ {};
    std::chrono::steady_clock::time_point firstByte_ {};
    bool awaitingFirstByte_ = false;
    bool haveFirstByte_ = false;
};

// One-line hooks: nothing happens while recording is off.
namespace hart::trace {
// Before the write, so the request is in the record before any byte of its answer.
inline void Request(const uint8_t* bytes, int count, bool overTcp = false)
{
    if (FrameRecorder::Active())
        FrameRecorder::Instance().NoteRequest(bytes, count, overTcp);
}
inline void RequestHeader(const QByteArray& header)
{
    if (FrameRecorder::Active())
        FrameRecorder::Instance().NoteRequestHeader(header);
}
inline void BytesArrived()
{
    if (FrameRecorder::Active())
        FrameRecorder::Instance().NoteBytesArrived();
}
inline void Reply(const LineTransport& port, const QByteArray& frame)
{
    if (FrameRecorder::Active())
        FrameRecorder::Instance().NoteReply(port, frame);
}
inline void Dropped(const QByteArray& bytes, const QString& reason)
{
    if (FrameRecorder::Active())
        FrameRecorder::Instance().NoteDropped(bytes, reason);
}
inline void Retry(int attempt)
{
    if (FrameRecorder::Active())
        FrameRecorder::Instance().NoteRetry(attempt);
}
}   // namespace hart::trace

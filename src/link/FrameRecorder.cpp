#include "link/FrameRecorder.h"

#include "link/FrameLayout.h"
#include "link/LineTransport.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

std::atomic<int> FrameRecorder::users_ {0};

namespace {
qint64 NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TraceEvent StampedEvent(TraceEvent::Kind kind)
{
    TraceEvent e;
    e.What = kind;
    e.UtcUs = NowUs();
    return e;
}

// An event that carries a frame: what goes into the record is masked first.
TraceEvent FrameEvent(TraceEvent::Kind kind, const QByteArray& bytes)
{
    TraceEvent e = StampedEvent(kind);
    e.Bytes = bytes;
    e.Masked = MaskSecrets(e.Bytes);
    return e;
}
}   // namespace

FrameRecorder& FrameRecorder::Instance()
{
    static FrameRecorder* recorder = new FrameRecorder;   // lives to the end: hooks may run late
    return *recorder;
}

void FrameRecorder::Acquire()
{
    users_.fetch_add(1);
}

void FrameRecorder::Release()
{
    if (users_.fetch_sub(1) <= 1) {
        users_.store(0);
        QMutexLocker lock(&mutex_);
        awaitingFirstByte_ = haveFirstByte_ = false;
    }
}

QList<TraceEvent> FrameRecorder::Events() const
{
    QMutexLocker lock(&mutex_);
    return events_;
}

void FrameRecorder::Clear()
{
    QMutexLocker lock(&mutex_);
    events_.clear();
}

void FrameRecorder::Add(TraceEvent event)
{
    {
        QMutexLocker lock(&mutex_);
        if (events_.size() >= MaxEvents)
            events_.remove(0, MaxEvents / 10);
        events_.append(std::move(event));
    }
    emit EventAdded();
}

void FrameRecorder::NoteRequest(const uint8_t* bytes, int count, bool overTcp)
{
    TraceEvent e = FrameEvent(TraceEvent::Kind::Request, QByteArray(reinterpret_cast<const char*>(bytes), count));
    e.OverTcp = overTcp;
    {
        QMutexLocker lock(&mutex_);
        requestStart_ = std::chrono::steady_clock::now();
        awaitingFirstByte_ = true;
        haveFirstByte_ = false;
    }
    Add(std::move(e));
}

void FrameRecorder::NoteRequestHeader(const QByteArray& header)
{
    QMutexLocker lock(&mutex_);
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->What == TraceEvent::Kind::Request) {
            if (it->IpHeader.isEmpty())
                it->IpHeader = header;
            break;
        }
    }
}

void FrameRecorder::NoteBytesArrived()
{
    QMutexLocker lock(&mutex_);
    if (awaitingFirstByte_ && !haveFirstByte_) {
        firstByte_ = std::chrono::steady_clock::now();
        haveFirstByte_ = true;
    }
}

void FrameRecorder::NoteReply(const LineTransport& port, const QByteArray& frame)
{
    TraceEvent e = FrameEvent(TraceEvent::Kind::Reply, frame);
    e.RtsLowUs = port.RtsToggleDelayUs();
    e.IpHeader = port.HeaderOf(frame);
    e.OverTcp = port.OverTcp();
    {
        QMutexLocker lock(&mutex_);
        // The first byte can be handled before the writer has seen the queue empty; then the
        // answer started as the request ended, as far as this machine can tell.
        if (awaitingFirstByte_ && haveFirstByte_) {
            auto drained = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(port.LastWriteDrainedNs()));
            if (drained < requestStart_)   // this request's drain is not noted yet
                drained = firstByte_;
            e.TurnaroundMs = std::max(0.0, std::chrono::duration<double, std::milli>(firstByte_ - drained).count());
        }
        awaitingFirstByte_ = haveFirstByte_ = false;
    }
    Add(std::move(e));
}

void FrameRecorder::NoteDropped(const QByteArray& bytes, const QString& reason)
{
    TraceEvent e = FrameEvent(TraceEvent::Kind::Dropped, bytes);
    e.Reason = reason;
    Add(std::move(e));
}

void FrameRecorder::NoteRetry(int attempt)
{
    TraceEvent e = StampedEvent(TraceEvent::Kind::Retry);
    e.Attempt = attempt;
    Add(std::move(e));
}

TraceStatistics TraceStatistics::Of(const QList<TraceEvent>& events)
{
    TraceStatistics s;
    QList<double> turnarounds;
    for (const TraceEvent& e : events) {
        switch (e.What) {
        case TraceEvent::Kind::Request: ++s.Requests; break;
        case TraceEvent::Kind::Reply:
            ++s.Replies;
            if (e.TurnaroundMs >= 0)
                turnarounds.append(e.TurnaroundMs);
            break;
        case TraceEvent::Kind::Retry: ++s.Retries; break;
        case TraceEvent::Kind::Dropped:
            ++s.Dropped;
            if (e.Reason == hart::trace::BadChecksum)
                ++s.BadChecksums;
            break;
        }
    }
    if (!turnarounds.isEmpty()) {
        std::sort(turnarounds.begin(), turnarounds.end());
        const qsizetype n = turnarounds.size();
        s.MedianTurnaroundMs = n % 2 ? turnarounds[n / 2] : (turnarounds[n / 2 - 1] + turnarounds[n / 2]) / 2;
        s.MaxTurnaroundMs = turnarounds.last();
    }
    return s;
}

QString TraceStatistics::Text() const
{
    const QLocale locale;
    auto ms = [&](double v) {
        return v < 0 ? QStringLiteral("—")
                     : locale.toString(v, 'f', 1) + QCoreApplication::translate("FrameRecorder", " мс");
    };
    return QCoreApplication::translate("FrameRecorder",
        "Запросов: %1, ответов: %2, повторов: %3, неверных контрольных сумм: %4, отброшено: %5; "
        "время ответа: медиана %6, максимум %7")
        .arg(Requests)
        .arg(Replies)
        .arg(Retries)
        .arg(BadChecksums)
        .arg(Dropped)
        .arg(ms(MedianTurnaroundMs), ms(MaxTurnaroundMs));
}

QString hart::trace::DroppedReasonText(const QString& reason)
{
    return QCoreApplication::translate("DroppedReason", reason.toUtf8().constData());
}

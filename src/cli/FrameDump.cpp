#include "cli/FrameDump.h"

#include "cli/CliOutput.h"

#include "link/FrameRecorder.h"

#include <QCoreApplication>
#include <QDateTime>

namespace hart::cli {

namespace {

// "2027-01-02T10:15:30.123456Z TX FF FF 82 …": the time in UTC to the microsecond, so that the
// lines match a capture file's and the simulator's trace.
QString DumpLine(const TraceEvent& e)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(e.UtcUs / 1000, Qt::UTC);
    const QString stamp = time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss."))   // notr: a time format
        + QStringLiteral("%1Z").arg(e.UtcUs % 1000000, 6, 10, QLatin1Char('0'));
    const QString hex = QString::fromLatin1(e.Bytes.toHex(' ').toUpper());
    switch (e.What) {
    case TraceEvent::Kind::Request: return stamp + QStringLiteral(" TX ") + hex;
    case TraceEvent::Kind::Reply: return stamp + QStringLiteral(" RX ") + hex;
    case TraceEvent::Kind::Dropped:
        return stamp + QStringLiteral(" RX ") + hex + QStringLiteral("  (")
            + QCoreApplication::translate("hartcli", "отброшено: %1").arg(hart::trace::DroppedReasonText(e.Reason))
            + QLatin1Char(')');
    case TraceEvent::Kind::Retry:
        return stamp + QStringLiteral(" -- ") + QCoreApplication::translate("hartcli", "попытка %1").arg(e.Attempt);
    }
    return stamp;
}

}   // namespace

FrameDump::FrameDump()
{
    FrameRecorder& recorder = FrameRecorder::Instance();
    recorder.Acquire();
    // On the recording thread, at once: the event just added is the last one, and the copy of the
    // list is dropped before the next frame, so the list is never copied in full.
    connection_ = QObject::connect(
        &recorder, &FrameRecorder::EventAdded, &recorder,
        [&recorder] {
            const QList<TraceEvent> events = recorder.Events();
            if (!events.isEmpty())
                Err(DumpLine(events.last()));
        },
        Qt::DirectConnection);
}

FrameDump::~FrameDump()
{
    QObject::disconnect(connection_);
    FrameRecorder::Instance().Release();
}

}   // namespace hart::cli

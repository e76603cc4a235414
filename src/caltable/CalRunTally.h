#pragma once
// What a calibration run has done so far and how it came to its end: the points it has, the rows
// whose code it has taken, and whether the line or the device failed it. Fed with the run's typed
// events and the page's row changes; it names no widget, and its summary is the run's last log line.
#include "worker/ExchangeObserver.h"
#include "worker/ExchangeResult.h"

#include <QSet>
#include <QString>

// How a run ended, as far as the events of its worker tell.
enum class CalRunEnd {
    Stopped,   // the user stopped it while the device answered
    DeviceSilent,   // stopped while the device did not answer its last requests
    LineFailed,   // the port failed and the run ended on its own
    Failed,   // anything else that ended the run on its own
};

class CalRunTally {
public:
    // A run over a table of `points` rows begins; nothing taken yet, the device answering.
    void Start(int points);
    bool Active() const { return active_; }
    // The run is over; its summary has been said.
    void Finish() { active_ = false; }

    // The code of table row `row` (1-based) was taken in this run.
    void Take(int row);
    // Every code of the table was cleared: the run starts over.
    void ClearTaken() { taken_.clear(); }
    // The table now has `points` rows (a point added or removed while the run goes on).
    void Resize(int points);

    // An event of the run's worker, and a cycle that read the timer code.
    void Note(const hart::ExchangeEvent& event);
    void NoteCodeRead() { silent_ = false; }

    int Points() const { return points_; }
    int TakenCount() const { return int(taken_.size()); }
    CalRunEnd End() const;

private:
    bool active_ = false;
    int points_ = 0;
    QSet<int> taken_;
    bool silent_ = false;
    CalRunEnd failure_ = CalRunEnd::Stopped;   // LineFailed or Failed once the run ended on its own
};

// The run's last log line: how it ended, how many of `points` rows hold a code, that the device's
// table is unchanged when the page's is not complete, and what to do next.
QString CalRunSummaryText(CalRunEnd end, int withCode, int points);

// The run's view of its worker, which the window adds to the run's loop. Called on the window
// thread, as every observer is; it only feeds the tally of an active run.
class CalRunWatch : public ExchangeObserver {
public:
    explicit CalRunWatch(CalRunTally& tally)
        : tally_(tally)
    {
    }
    void OperationEvent(const hart::ExchangeEvent& event, int, const QString&) override
    {
        if (tally_.Active())
            tally_.Note(event);
    }
    void Refresh(const RefreshHint& hint) override
    {
        if (hint.TimerCode && tally_.Active())
            tally_.NoteCodeRead();
    }

private:
    CalRunTally& tally_;
};

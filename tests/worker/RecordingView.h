#pragma once
// A MainView that records what the worker's callbacks do to the window.
#include "worker/HeadlessView.h"

#include <QList>
#include <QPair>
#include <QString>

class RecordingView : public HeadlessView {
public:
    QList<QPair<int, QString>> log;
    bool status[5] = {};
    int statusUpdates = 0;
    int loopStopped = 0;

    void AddLogLine(int kind, const QString& text) override { log.append({kind, text}); }
    void SetStatusRow(int row, bool checked) override
    {
        status[row] = checked;
        ++statusUpdates;
    }
    void LoopStopped() override { ++loopStopped; }
};

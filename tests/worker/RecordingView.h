#pragma once
// A front end that records what the worker hands it: log lines, status rows, the loop's end and
// the last result.
#include "session/DeviceSession.h"
#include "worker/ExchangeObserver.h"
#include "worker/Operation.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class RecordingView : public SessionFrontEnd {
public:
    QList<QPair<int, QString>> log;
    bool status[5] = {};
    int statusUpdates = 0;
    int loopStopped = 0;
    hart::OperationResult finished;   // the last operation's result

    RecordingView() { Reset(); }
    // Forgets everything, the session included.
    void Reset()
    {
        log.clear();
        std::fill(std::begin(status), std::end(status), false);
        statusUpdates = 0;
        loopStopped = 0;
        finished = hart::OperationResult();
        session_ = std::make_unique<DeviceSession>();
        QObject::connect(session_.get(), &DeviceSession::StatusReceived, [this] {
            // The window's status rows and their bits in the device status byte.
            static const uint8_t bits[5] = {0x80, 0x40, 0x08, 0x04, 0x20};
            const uint8_t deviceStatus = session_->DeviceStatus().value_or(0);
            for (int row = 0; row < 5; ++row) {
                status[row] = (deviceStatus & bits[row]) != 0;
                ++statusUpdates;
            }
        });
    }

    DeviceSession& Session() override { return *session_; }
    void AddLogLine(int kind, const QString& text) override { log.append({kind, text}); }
    void OperationFinished(const hart::OperationResult& result) override
    {
        finished = result;
        if (IsLoopOperation(result.Operation))
            ++loopStopped;
    }

private:
    std::unique_ptr<DeviceSession> session_;
};

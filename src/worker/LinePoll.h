#pragma once
// The port check's look at the line: the port opened on a port object of its own and one
// command-0 poll at one address, with a single attempt, so a silent line costs one reply wait.
#include "link/PortDiagnosis.h"
#include "worker/ExchangeResult.h"

#include <QList>
#include <optional>

struct PortSettings;

struct LinePollResult {
    bool Opened = false;
    QString OpenFailure;   // why the port did not open, in the user's words
    std::optional<hart::FoundDevice> Device;   // who answered
};

// Runs the event loop while it waits (the worker's hand-overs need it): call it on the window thread.
LinePollResult PollLine(const PortSettings& settings, const QString& path, int pollingAddress);
// The result as the check's findings: whether the port opens, then who answered or that nothing did.
QList<PortFinding> LinePollFindings(const LinePollResult& poll, const QString& path, int pollingAddress);

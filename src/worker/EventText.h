#pragma once
// The event log's line of each thing an operation reports, in the program's own words.
#include "worker/ExchangeResult.h"

#include <QString>

struct LogLine {
    int Kind = 0;   // ResultKindCode
    QString Text;
};

LogLine EventLine(const hart::ExchangeEvent& event);
// What a refusal means and what the user can do about it, said after the event's own line; empty
// when the code tells nothing more than its line. `familyDevice`: the device is ours, whose write
// protection is the access level of the access dialog (F8).
QString EventExplanation(const hart::ExchangeEvent& event, bool familyDevice = true);

// Text of a HART response code (the low byte of the status word).
QString ResponseCodeText(int code);
// What a code whose meaning is each command's own says for `command`, when the command's class
// gives it one (range, damping, units, loop current …); empty otherwise.
QString ResponseCodeExplanation(int command, int code);
// What the code of an I/O system's refusal of command 77 means.
QString SubDeviceRefusalText(int code);
// The event log's line for a device that refused `command` with response code `code`.
QString DeviceErrorText(int command, int code);
// A reply that ends before the data its command carries, whatever status it gave.
QString ShortReplyText();
// The success line of a one-shot command the readout sent (its loop number: 35, 400, 821 …).
QString LoopCommandDoneText(int number);

#pragma once
// The event log's line of each thing an operation reports, in the program's own words.
#include "worker/ExchangeResult.h"

#include <QString>

struct LogLine {
    int Kind = 0;   // ResultKindCode
    QString Text;
};

LogLine EventLine(const hart::ExchangeEvent& event);

// Text of a HART response code (the low byte of the status word).
QString ResponseCodeText(int code);
// The event log's line for a device that refused `command` with response code `code`.
QString DeviceErrorText(int command, int code);
// A reply that ends before the data its command carries, whatever status it gave.
QString ShortReplyText();
// The success line of a one-shot command the readout sent (its loop number: 35, 400, 821 …).
QString LoopCommandDoneText(int number);

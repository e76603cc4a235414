#pragma once
// The universal page's values as one object for --json; the rows of the text and CSV output are
// the core's (session/UniversalRows.h), as the window shows them.
#include "session/DeviceSession.h"

#include <QJsonObject>

namespace hart::cli {

QJsonObject UniversalJson(const DeviceSession& session);

}   // namespace hart::cli

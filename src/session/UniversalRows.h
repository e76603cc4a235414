#pragma once
// The universal page's values as rows of key, caption and value: the same in the window's page
// and in hartcli's text and CSV. Units by name from the core's unit table.
#include "session/DeviceSession.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace hart {

struct UniversalRow {
    QString Key;   // snake_case, as in hartcli's JSON
    QString Caption;   // in the interface language
    QString Text;   // the value for people
    QString Plain;   // the value for programs: decimal point, codes as numbers
};

QVector<UniversalRow> UniversalRows(const DeviceSession& session);
// The common bits of command 48 that are set: keys for programs, texts for people.
QStringList UniversalFlagKeys(const DeviceSession& session);
QStringList UniversalFlagTexts(const DeviceSession& session);

}   // namespace hart

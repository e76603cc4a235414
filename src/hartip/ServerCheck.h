#pragma once
// The port check of a HART-IP server: the address read, a session opened and closed again.
#include <QString>
#include <QTextStream>

namespace hart::ip {

// Prints what was found, one line; 0 when a session could be opened, 1 otherwise.
int CheckServer(const QString& port, QTextStream& out);

}   // namespace hart::ip

#pragma once
// The port check of the command line (hartconf --check-port, later the doctor verb of a CLI).
#include "link/PortDiagnosis.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace hart::doctor {
// Prints the findings, one a line; returns the exit status: 0 usable, 1 not usable.
int CheckPort(
    const QString& port, QTextStream& out, const DiagnosisEnvironment& environment = DiagnosisEnvironment::Current());
// The same, judged with the line settings the program would open the port with.
int CheckPort(const QString& port, const PortSettings& settings, QTextStream& out,
    const DiagnosisEnvironment& environment = DiagnosisEnvironment::Current());

// The value of "--name VALUE" or "--name=VALUE"; empty optional without the option, an empty
// text when the value is missing.
std::optional<QString> OptionValue(const QStringList& arguments, const QString& name);
}   // namespace hart::doctor

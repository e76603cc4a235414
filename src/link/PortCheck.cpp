#include "link/PortCheck.h"

namespace hart::doctor {

int CheckPort(const QString& port, QTextStream& out, const DiagnosisEnvironment& environment)
{
    const PortDiagnosis diagnosis = DiagnosePort(port, environment);
    out << diagnosis.Text() << '\n';
    out.flush();
    return diagnosis.Usable() ? 0 : 1;
}

std::optional<QString> OptionValue(const QStringList& arguments, const QString& name)
{
    const QString joined = name + QLatin1Char('=');
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == name)
            return i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (arguments[i].startsWith(joined))
            return arguments[i].mid(joined.size());
    }
    return std::nullopt;
}

}   // namespace hart::doctor

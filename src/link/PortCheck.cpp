#include "link/PortCheck.h"

namespace hart::doctor {

namespace {
int Print(const PortDiagnosis& diagnosis, QTextStream& out)
{
    out << diagnosis.Text() << '\n';
    out.flush();
    return diagnosis.Usable() ? 0 : 1;
}
}   // namespace

int CheckPort(const QString& port, QTextStream& out, const DiagnosisEnvironment& environment)
{
    return Print(DiagnosePort(port, environment), out);
}

int CheckPort(
    const QString& port, const PortSettings& settings, QTextStream& out, const DiagnosisEnvironment& environment)
{
    return Print(DiagnosePort(port, settings, environment), out);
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

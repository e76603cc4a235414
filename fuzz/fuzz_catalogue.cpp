// The INI reader and the catalogue loader on any file content, and the settings writer's round trip.
#include "FuzzCheck.h"
#include "catalogue/IniFile.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

QString inputPath;
QString savedPath;

void WriteInput(const uint8_t* data, size_t size)
{
    QFile f(inputPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

void CheckCatalogue()
{
    clProperties catalogue(inputPath);
    FUZZ_CHECK(catalogue.LoadedPath() == inputPath);
    if (!catalogue.LoadError().isEmpty()) {
        // A catalogue that failed to load is wholly empty, units included.
        FUZZ_CHECK(catalogue.Count() == 0 && UnitTable().isEmpty());
        return;
    }
    for (int i = 0; i < catalogue.Count(); ++i) {
        Properties& e = catalogue.Item(i);
        FUZZ_CHECK(e.MeasuredIndex == -1 && !e.Valid);
        FUZZ_CHECK(e.Type >= ptUnknown && e.Type <= ptSpec);
        FUZZ_CHECK(FormatValue(e) == QLatin1String("-"));
    }
    for (int i = 0; i < catalogue.Count(); ++i) {
        Properties& e = catalogue.Item(i);
        catalogue.SetValue(e.Code, float(i), KeepUnitCode);
        (void)FormatValue(e);
        (void)catalogue.UnitTextFor(e.Code);
        FUZZ_CHECK(catalogue.ListTextsFor(e.Code).has_value());
        try {
            (void)catalogue.ParseValue(e.Code, e.Name);
        } catch (const ConversionError&) {
        }
    }
}

// A value as one line, the way the writer stores it.
QString Flattened(QString v)
{
    return v.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void CheckWriteBack(const uint8_t* data, size_t size)
{
    IniFile ini(inputPath);
    FUZZ_CHECK(ini.Exists());
    for (const char* key : {"Port", "BaudRate", "Property1"})
        FUZZ_CHECK(
            ini.ReadString(QStringLiteral("ComPort"), QLatin1String(key), QString()).size() <= IniFile::MaxValueLength);

    // A value from the tail of the input, written into whatever the file held and read back.
    const size_t n = size < 24 ? size : 24;
    const QString value = QString::fromLatin1(reinterpret_cast<const char*>(data + size - n), qsizetype(n));
    IniFile copy = ini;
    copy.WriteString(QStringLiteral("ComPort"), QStringLiteral("Port"), value);
    FUZZ_CHECK(copy.ReadString(QStringLiteral("ComPort"), QStringLiteral("Port"), QString()) == Flattened(value));
    QFile::remove(savedPath);
    QFile::copy(inputPath, savedPath);
    IniFile target(savedPath);
    target.WriteString(QStringLiteral("ComPort"), QStringLiteral("Port"), value);
    target.Save();
    const IniFile reread(savedPath);
    FUZZ_CHECK(reread.ReadString(QStringLiteral("ComPort"), QStringLiteral("Port"), QString())
        == target.ReadString(QStringLiteral("ComPort"), QStringLiteral("Port"), QString()));
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // tmpfs when there is one: the loader reads a real file on every run.
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString stem = folder + QStringLiteral("/hart-fuzz-catalogue-%1").arg(QCoreApplication::applicationPid());
    inputPath = stem + QStringLiteral(".ini");
    savedPath = stem + QStringLiteral("-saved.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    CheckCatalogue();
    if (size > 0)
        CheckWriteBack(data, size);
    return 0;
}

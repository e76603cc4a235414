// Value texts both ways: ParseInteger, ParseFloat, clProperties::ParseValue and FormatValue.
// Input: a flags byte, four bytes of a single (most significant first), then text; the text's first
// line is what the user typed, further lines become the entry's list items.
#include "FuzzCheck.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <cstring>

namespace {

// Never destroyed: the unit table it empties on destruction is a function-local static gone by then.
clProperties* catalogue = nullptr;

// One entry per type, codes 1..6, type 6 being a word the loader does not know.
const char catalogueText[] = "[Properties]\n"
                             "Property1=1;float32;F;f;45;0;\n"
                             "Property2=2;long;L;l;250;1;\n"
                             "Property3=3;list;S;s;250;1;\n"
                             "Property4=4;hex;H;h;250;4;\n"
                             "Property5=5;spec;P;p;250;4;\n"
                             "Property6=6;real;U;u;250;4;\n"
                             "[Units]\nUnit1=45;м;\n";

uint32_t BitsOf(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool IsIntegral(float v)
{
    return std::isfinite(v) && std::trunc(v) == v;
}

void CheckInteger(const QString& text)
{
    int32_t n = 0;
    try {
        n = ParseInteger(text);
    } catch (const ConversionError&) {
        return;
    }
    FUZZ_CHECK(ParseInteger(QString::number(n)) == n);
}

void CheckFloat(const QString& text)
{
    float v = 42.0f;
    if (!ParseFloat(text, v)) {
        FUZZ_CHECK(v == 42.0f);
        return;
    }
    FUZZ_CHECK(std::isfinite(v) && std::fabs(double(v)) <= 3.4e38);
}

void CheckFormat(Properties& entry)
{
    const QString text = FormatValue(entry);
    if (!entry.Valid) {
        FUZZ_CHECK(text == QLatin1String("-"));
        return;
    }
    if (entry.Type == ptFloat32 && std::isfinite(entry.Value)) {
        // What the page shows can be typed back.
        float back = 0.0f;
        if (std::fabs(double(entry.Value)) <= 3.3e38)
            FUZZ_CHECK(ParseFloat(text, back));
    }
    if (entry.Type == ptLong || entry.Type == ptHex || entry.Type == ptSpec)
        FUZZ_CHECK(!text.isEmpty());
}

void CheckParseValue(uint8_t code, const QString& text)
{
    float v = 0.0f;
    try {
        v = catalogue->ParseValue(code, text);
    } catch (const ConversionError&) {
        FUZZ_CHECK(catalogue->FindType(code) == ptList);
        return;
    }
    switch (catalogue->FindType(code)) {
    case ptLong: FUZZ_CHECK(IsIntegral(v)); break;
    case ptList: FUZZ_CHECK(BitsOf(v) == FailureValueBits || (IsIntegral(v) && v >= 0.0f)); break;
    case ptFloat32:
        FUZZ_CHECK(BitsOf(v) == FailureValueBits || (std::isfinite(v) && std::fabs(double(v)) <= 3.4e38));
        break;
    case ptHex: break;   // any bit pattern
    default: FUZZ_CHECK(BitsOf(v) == FailureValueBits);
    }
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString path
        = QDir::tempPath() + QStringLiteral("/hart-fuzz-values-%1.ini").arg(QCoreApplication::applicationPid());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(catalogueText) < 0)
        std::abort();
    f.close();
    catalogue = new clProperties(path);
    QFile::remove(path);
    FUZZ_CHECK(catalogue->Count() == 6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const uint8_t flags = data[0];
    uint32_t bits = (uint32_t(data[1]) << 24) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 8) | data[4];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    const char* textBytes = reinterpret_cast<const char*>(data + 5);
    const qsizetype textSize = qsizetype(size - 5);
    // UTF-16 reaches code units that no UTF-8 text can produce (lone surrogates).
    const QString all = (flags & 0x80) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(textBytes), textSize / 2)
                                       : QString::fromUtf8(textBytes, textSize);
    QStringList lines = all.split(QLatin1Char('\n'));
    const QString text = lines.takeFirst();

    QLocale::setDefault((flags & 0x40) ? QLocale::c() : QLocale(QLocale::Russian, QLocale::Russia));

    CheckInteger(text);
    CheckFloat(text);
    (void)TrimFractionZeros(text);
    const int64_t t = TruncateValue(value);
    if (std::isfinite(value) && std::fabs(double(value)) < 9.2e18)
        FUZZ_CHECK(t == int64_t(value));

    Properties entry;
    entry.Type = flags & 0x07;
    entry.Value = value;
    entry.Valid = (flags & 0x08) != 0;
    *entry.ListEntries = lines;
    CheckFormat(entry);

    *catalogue->Item(2).ListEntries = lines;   // the list entry
    CheckParseValue(uint8_t(1 + (flags >> 3 & 0x07) % 7), text);
    return 0;
}

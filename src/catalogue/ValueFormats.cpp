#include "catalogue/ValueFormats.h"

#include "catalogue/FloatBits.h"
#include "catalogue/clProperties.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString Hex2(uint32_t byte)
{
    return QStringLiteral("%1").arg(byte & 0xFFu, 2, 16, QLatin1Char('0')).toUpper();
}

}   // namespace

// Fixed point with 4 decimals, at most 8 significant digits; wider integer parts in exponent form.
QString FormatFixed(float value)
{
    if (!std::isfinite(value))
        return QLocale().toString(double(value));
    const QString sep = QLocale().decimalPoint();
    const double magnitude = std::fabs(double(value));
    const bool negative = std::signbit(value);
    if (magnitude == 0.0)
        return QStringLiteral("0") + sep + QStringLiteral("0000");

    const QString sci = QString::number(magnitude, 'e', 7);   // d.ddddddde±xx, rounded to 8 digits
    const int ePos = sci.indexOf(QLatin1Char('e'));
    const int exponent = sci.mid(ePos + 1).toInt();
    QString text;
    if (exponent >= 8) {
        QString mantissa = sci.left(ePos);
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
        text = mantissa.replace(QLatin1Char('.'), sep) + QLatin1Char('E') + QString::number(exponent);
    } else {
        const int decimals = qMin(4, 7 - exponent);
        text = QString::number(magnitude, 'f', decimals);
        if (decimals == 0)
            text += QLatin1Char('.');
        text += QString(4 - decimals, QLatin1Char('0'));
        text.replace(QLatin1Char('.'), sep);
    }
    // A value that rounds to zero shows no sign.
    const bool allZero = std::none_of(
        text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    return negative && !allZero ? QLatin1Char('-') + text : text;
}

int64_t TruncateValue(float value)
{
    constexpr double limit = 9223372036854775808.0;   // 2^63
    const double d = value;
    if (!std::isfinite(d) || d >= limit || d < -limit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(d);
}

int32_t TruncateValue32(float value)
{
    return int32_t(uint32_t(uint64_t(TruncateValue(value))));
}

float FailureValue()
{
    return FloatFromBits(FailureValueBits);
}

namespace {

QString Formatted(const Properties& entry, bool shown)
{
    if (!entry.Valid)
        return QStringLiteral("-");
    switch (entry.Type) {
    case ptFloat32:
        if ((FloatBits(entry.Value) & 0x7F800000u) == 0x7F800000u)
            return QCoreApplication::translate("ValueFormats", "ошибка");
        return FormatFixed(entry.Value);
    case ptLong: return QString::number(qint64(TruncateValue(entry.Value)));
    case ptList: {
        const QString number = QString::number(TruncateValue32(entry.Value));
        for (const QString& item : *entry.ListEntries) {
            const int eq = item.indexOf(QLatin1Char('='));
            if (eq >= 0 && item.left(eq).compare(number, Qt::CaseInsensitive) == 0)
                return shown ? ShownListText(entry, item.left(eq), item.mid(eq + 1)) : item.mid(eq + 1);
        }
        return QString();
    }
    case ptHex: {
        const uint32_t v = uint32_t(TruncateValue32(entry.Value));
        return QStringLiteral("0x") + Hex2(v >> 24) + Hex2(v >> 16) + Hex2(v >> 8) + Hex2(v);
    }
    case ptSpec: return QStringLiteral("0x") + Hex2(FloatBits(entry.Value) >> 24);
    default: return QStringLiteral("unknown type");
    }
}

}   // namespace

QString FormatValue(const Properties& entry)
{
    return Formatted(entry, true);
}

QString FormatValueSource(const Properties& entry)
{
    return Formatted(entry, false);
}

ConversionError ConversionError::NotAFloat(const QString& text)
{
    return ConversionError(QCoreApplication::translate("ValueFormats", "«%1» не является числом.").arg(text));
}

ConversionError ConversionError::NotAnInteger(const QString& text)
{
    return ConversionError(QCoreApplication::translate("ValueFormats", "«%1» не является целым числом.").arg(text));
}

int32_t ParseInteger(const QString& text)
{
    const auto fail = [&]() { return ConversionError::NotAnInteger(text); };
    int i = 0;
    const int n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');

    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        throw fail();

    // Hex texts are bit patterns up to 32 bits wide; decimal ones must fit a signed 32-bit number.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0 || d >= base)
            throw fail();
        magnitude = magnitude * uint64_t(base) + uint64_t(d);
        if (magnitude > limit)
            throw fail();
    }
    const uint32_t bits = uint32_t(magnitude);
    return int32_t(negative ? 0u - bits : bits);
}

bool ParseFloat(const QString& text, float& value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = locale.toDouble(text, &ok);
    if (!ok || !(d >= -3.4e38 && d <= 3.4e38))
        return false;
    value = float(d);
    return true;
}

QString TrimFractionZeros(const QString& text)
{
    const int separator = text.indexOf(QLocale().decimalPoint());
    if (separator < 0)
        return text;
    QString t = text;
    while (t.size() - 1 > separator && t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.size() - 1 == separator)
        t.chop(1);
    return t;
}

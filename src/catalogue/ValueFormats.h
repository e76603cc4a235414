#pragma once
// Text forms of the 32-bit single that carries every parameter value on the wire.
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

struct Properties;

// A text that does not convert to a number (or matches no list entry).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Text() const { return QString::fromStdString(what()); }
    // The messages the user reads after "Возникло исключение. " or in an input error box.
    static ConversionError NotAFloat(const QString& text);
    static ConversionError NotAnInteger(const QString& text);
};

// Bit pattern that stands for "not a number" when a text does not convert.
constexpr uint32_t FailureValueBits = 0x7FE00000u;

// The value as the user reads it: a list item in the interface language.
QString FormatValue(const Properties& entry);
// The same with a list item as the catalogue writes it (Russian): what a snapshot file stores.
QString FormatValueSource(const Properties& entry);
// A float32 value as FormatValue shows it: 4 decimals, rounded to 8 significant digits.
QString FormatFixed(float value);
int32_t ParseInteger(const QString& text);   // throws ConversionError
bool ParseFloat(const QString& text, float& value);   // false: value unchanged
// Drops the zeros after the regional decimal separator, and the separator when none is left.
QString TrimFractionZeros(const QString& text);

// The single toward zero as a 64-bit integer; NaN, infinity and out-of-range give INT64_MIN.
int64_t TruncateValue(float value);
// Low 32 bits of TruncateValue, as a signed number.
int32_t TruncateValue32(float value);
// The single whose bits are FailureValueBits.
float FailureValue();

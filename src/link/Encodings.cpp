#include "link/Encodings.h"

#include "catalogue/FloatBits.h"
#include "platform/DateText.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace hart {
uint8_t Checksum(const uint8_t* bytes, uint32_t count)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum ^= bytes[i];
    return sum;
}
}   // namespace hart

float FloatFromBigEndian(const uint8_t bytes[4])
{
    return FloatFromBits(
        (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]));
}

void FloatToBigEndian(float value, uint8_t bytes[4])
{
    const uint32_t bits = FloatBits(value);
    bytes[0] = uint8_t(bits >> 24);
    bytes[1] = uint8_t(bits >> 16);
    bytes[2] = uint8_t(bits >> 8);
    bytes[3] = uint8_t(bits);
}

QString UnpackAscii(const uint8_t* bytes, int n)
{
    if (n <= 0)
        return QString();
    const int characters = (n / 3) * 4 + (n % 3);
    QString text;
    text.reserve(characters);
    for (int k = 0; k < characters; ++k) {
        const int g = 3 * (k / 4);
        // A trailing partial group reads only the bytes that exist.
        const uint8_t b0 = bytes[g];
        const uint8_t b1 = g + 1 < n ? bytes[g + 1] : 0;
        const uint8_t b2 = g + 2 < n ? bytes[g + 2] : 0;
        uint8_t c = 0;
        switch (k % 4) {
        case 0: c = b0 >> 2; break;
        case 1: c = uint8_t(((b0 & 0x03) << 4) | (b1 >> 4)); break;
        case 2: c = uint8_t(((b1 & 0x0F) << 2) | (b2 >> 6)); break;
        default: c = b2 & 0x3F; break;
        }
        text.append(QChar(c < 32 ? c + 64 : c));
    }
    return text;
}

bool IsValidHartDate(uint8_t day, uint8_t month, uint8_t yearByte)
{
    const int year = 1900 + yearByte;
    if (day < 1 || month < 1 || month > 12 || day > 31)
        return false;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30)
        return false;
    if (month == 2) {
        const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
        if (day > (leap ? 29 : 28))
            return false;
    }
    return true;
}

QString HartDateText(const uint8_t bytes[3])
{
    if (!IsValidHartDate(bytes[0], bytes[1], bytes[2]))
        return QCoreApplication::translate("Encodings", "некорректная дата");
    const QDate date(1900 + bytes[2], bytes[1], bytes[0]);
    return LocaleDateText(date);
}

bool IsPackedAsciiCharacter(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u >= 0x20 && u <= 0x5F;
}

bool PackAscii(const QString& text, int n, uint8_t* bytes)
{
    const int characters = (n / 3) * 4;
    if (n <= 0 || n % 3 != 0 || text.size() > characters)
        return false;
    for (QChar c : text)
        if (!IsPackedAsciiCharacter(c))
            return false;
    for (int g = 0; g < n / 3; ++g) {
        uint8_t six[4];
        for (int k = 0; k < 4; ++k) {
            const int i = 4 * g + k;
            const char16_t u = i < text.size() ? text[i].toUpper().unicode() : u' ';
            six[k] = uint8_t(u & 0x3F);
        }
        bytes[3 * g] = uint8_t(six[0] << 2 | six[1] >> 4);
        bytes[3 * g + 1] = uint8_t((six[1] & 0x0F) << 4 | six[2] >> 2);
        bytes[3 * g + 2] = uint8_t((six[2] & 0x03) << 6 | six[3]);
    }
    return true;
}

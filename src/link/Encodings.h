#pragma once
// Data encodings that HART replies carry: big-endian IEEE singles, packed ASCII, the 3-byte date.
#include <QString>
#include <cstdint>

namespace hart {
// XOR of `count` bytes: the HART longitudinal parity.
uint8_t Checksum(const uint8_t* bytes, uint32_t count);
}   // namespace hart

float FloatFromBigEndian(const uint8_t bytes[4]);
void FloatToBigEndian(float value, uint8_t bytes[4]);
QString UnpackAscii(const uint8_t* bytes, int n);
bool IsValidHartDate(uint8_t day, uint8_t month, uint8_t yearByte);
QString HartDateText(const uint8_t bytes[3]);   // short date format of QLocale()
// Packed ASCII: four 6-bit characters in three bytes, `text` padded with blanks to fill `n` bytes.
// Only the characters packed ASCII holds (' ' to '_', lower case taken as upper); false otherwise.
bool PackAscii(const QString& text, int n, uint8_t* bytes);
// A character packed ASCII can carry (after upper-casing).
bool IsPackedAsciiCharacter(QChar c);

#pragma once
// Frames as a test writes them out by hand: hex text in, and a received frame against its pattern.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace simtest {

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// "??" in the pattern stands for a byte the test does not fix (a status that depends on what came
// before, and the checksum that follows from it).
inline bool Matches(const QByteArray& got, const QString& pattern)
{
    const QStringList bytes = pattern.split(' ', Qt::SkipEmptyParts);
    if (got.size() != bytes.size())
        return false;
    for (int i = 0; i < bytes.size(); ++i)
        if (bytes[i] != "??" && uint8_t(got[i]) != bytes[i].toUInt(nullptr, 16))
            return false;
    return true;
}

}   // namespace simtest

// The snapshot loader's check that an entry's decimal and text show the value of its bit pattern.
// Never a crash; an entry the program itself wrote (under either decimal separator) is always taken
// and reads back the same; whatever is taken agrees with its bits; a refusal names the decimal or
// the text. fuzz_snapshot covers the parsing of whole files; here the entries are built from the
// input, so that nearly every run reaches the check.
// Input: a type byte, a flags byte, four bytes of the single (most significant first), eight bytes
// of a double for the decimal, then text.
#include "FuzzCheck.h"
#include "catalogue/FloatBits.h"
#include "catalogue/ValueFormats.h"
#include "snapshot/SnapshotJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool NonFinite(float v)
{
    return (FloatBits(v) & 0x7F800000u) == 0x7F800000u;
}

// What the loader took must agree with its bits, judged here without the loader's own code.
void CheckAgrees(const SnapshotEntry& e, const QJsonValue& decimal)
{
    if (NonFinite(e.Value)) {
        FUZZ_CHECK(decimal.isNull());
    } else {
        FUZZ_CHECK(decimal.isDouble() && std::isfinite(decimal.toDouble()));
        FUZZ_CHECK(std::fabs(decimal.toDouble()) <= 3.5e38 && float(decimal.toDouble()) == e.Value);
    }
    if (!e.Valid) {
        FUZZ_CHECK(e.ValueText == QLatin1String("-"));
        return;
    }
    Properties p;
    p.Type = e.Type;
    p.Value = e.Value;
    p.Valid = true;
    if (e.Type == ptFloat32 && !NonFinite(e.Value)) {
        QString text = e.ValueText;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double shown = text.toDouble(&ok);
        FUZZ_CHECK(ok);
        const double v = e.Value;
        FUZZ_CHECK(std::fabs(shown - v) <= std::max(1e-4, 1e-6 * std::max(std::fabs(v), std::fabs(shown))));
    } else if (e.Type == ptLong || e.Type == ptHex || e.Type == ptSpec) {
        FUZZ_CHECK(e.ValueText.compare(FormatValue(p), Qt::CaseInsensitive) == 0);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 14)
        return 0;
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    static const QLocale c = QLocale::c();
    static int current = -1;
    if (current != (data[1] & 1)) {
        current = data[1] & 1;
        QLocale::setDefault(current ? russian : c);
    }
    SnapshotEntry e;
    e.Type = int32_t(data[0] % 6);
    e.Code = 1;
    e.Name = QStringLiteral("P");
    e.Valid = data[1] & 2;
    e.Value = FloatFromBits(uint32_t(data[2]) << 24 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 8 | data[5]);
    double raw;
    std::memcpy(&raw, data + 6, sizeof raw);
    const QByteArray rest(reinterpret_cast<const char*>(data + 14), int(size - 14));
    Properties shown;
    shown.Type = e.Type;
    shown.Value = e.Value;
    shown.Valid = e.Valid;
    const QString written = FormatValue(shown);

    // The text: as written, with the other decimal separator, or from the input.
    QString text = written;
    const int textMode = (data[1] >> 2) & 3;
    if (textMode == 1)
        for (QChar& ch : text)
            ch = ch == QLatin1Char('.') ? QLatin1Char(',') : ch == QLatin1Char(',') ? QLatin1Char('.') : ch;
    else if (textMode >= 2)
        text = QString::fromUtf8(rest);
    // The decimal: as written, absent, or from the input.
    QJsonValue decimal = NonFinite(e.Value) ? QJsonValue() : QJsonValue(double(e.Value));
    const int decimalMode = (data[1] >> 4) & 3;
    if (decimalMode == 1)
        decimal = QJsonValue();
    else if (decimalMode == 2)
        decimal = QJsonValue(raw);
    else if (decimalMode == 3)
        decimal = QJsonValue(std::nextafter(double(e.Value), raw));
    const bool asWritten = textMode <= 1 && decimalMode == 0;

    // Straight to the check, with decimals no JSON text can carry (NaN, infinity) as well.
    e.ValueText = text;
    const char* field = InconsistentEntryField(e, decimal);
    if (!field)
        CheckAgrees(e, decimal);
    else
        FUZZ_CHECK(!std::strcmp(field, "value") || !std::strcmp(field, "valueText"));
    if (asWritten)
        FUZZ_CHECK(!field);

    // Through a whole file.
    Snapshot s;
    s.Taken = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    s.Entries.append(e);
    QJsonObject root = QJsonDocument::fromJson(SnapshotToJson(s)).object();
    QJsonArray entries = root.value(QStringLiteral("parameters")).toArray();
    QJsonObject entry = entries[0].toObject();
    entry.insert(QStringLiteral("value"), decimal);
    entries[0] = entry;
    root.insert(QStringLiteral("parameters"), entries);
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // What JSON keeps of the decimal: NaN and infinity become null.
    const QJsonValue stored = QJsonDocument::fromJson(json)
                                  .object()
                                  .value(QStringLiteral("parameters"))
                                  .toArray()[0]
                                  .toObject()
                                  .value(QStringLiteral("value"));
    QString error;
    const std::optional<Snapshot> back = SnapshotFromJson(json, &error);
    FUZZ_CHECK(back.has_value() == error.isEmpty());
    FUZZ_CHECK(back.has_value() == !InconsistentEntryField(e, stored));
    if (back) {
        FUZZ_CHECK(back->Entries.size() == 1 && back->Entries[0] == e);
        CheckAgrees(back->Entries[0], stored);
        const std::optional<Snapshot> again = SnapshotFromJson(SnapshotToJson(*back), &error);
        FUZZ_CHECK(again && *again == *back);
    } else {
        FUZZ_CHECK(
            error.contains(QStringLiteral("поле «value»")) || error.contains(QStringLiteral("поле «valueText»")));
    }
    return 0;
}

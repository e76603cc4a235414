// The calibration-table files from outside: the window's CSV import and hartcli's CSV or JSON
// reader. Never a crash; what is accepted is a table the gauge can take (2 to 51 points, finite
// levels, levels and codes both rising), and it writes back to a file that reads as the same table.
// Input: first byte even = hartcli's reader (CSV or JSON by the text), odd = the CSV import.
#include "FuzzCheck.h"
#include "catalogue/FloatBits.h"
#include "cli/CalTableFile.h"
#include "snapshot/CalTableCsv.h"

#include <QByteArray>
#include <cmath>

namespace {

void CheckTable(const QVector<TCalPoint>& t)
{
    FUZZ_CHECK(t.size() >= 2 && t.size() <= MaxCalPoints);
    for (int i = 0; i < t.size(); ++i)
        FUZZ_CHECK(std::isfinite(t[i].Level));
    for (int i = 1; i < t.size(); ++i)
        FUZZ_CHECK(t[i].Level > t[i - 1].Level && t[i].Code > t[i - 1].Code);
}

// Bit for bit; through JSON, whose numbers (in Qt) have no negative zero, equal as numbers.
void CheckSame(const QVector<TCalPoint>& a, const QVector<TCalPoint>& b, bool bitExact)
{
    FUZZ_CHECK(a.size() == b.size());
    for (int i = 0; i < a.size(); ++i) {
        FUZZ_CHECK(bitExact ? FloatBits(a[i].Level) == FloatBits(b[i].Level) : a[i].Level == b[i].Level);
        FUZZ_CHECK(a[i].Code == b[i].Code);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QString error;
    if (data[0] % 2 == 0) {
        const std::optional<hart::cli::CalTableFile> t = hart::cli::ParseCalTable(file, &error);
        FUZZ_CHECK(t.has_value() == error.isEmpty());
        if (!t)
            return 0;
        CheckTable(t->Points);
        for (const bool json : {true, false}) {
            const QByteArray written = json ? hart::cli::CalTableJson(*t) : hart::cli::CalTableCsv(t->Points);
            QString again;
            const std::optional<hart::cli::CalTableFile> back = hart::cli::ParseCalTable(written, &again);
            FUZZ_CHECK(back.has_value());
            CheckSame(back->Points, t->Points, !json);
        }
    } else {
        const std::optional<QVector<TCalPoint>> t = CalTableFromCsv(file, &error);
        FUZZ_CHECK(t.has_value() == error.isEmpty());
        if (!t)
            return 0;
        CheckTable(*t);
        const std::optional<QVector<TCalPoint>> back = CalTableFromCsv(CalTableToCsv(*t), &error);
        FUZZ_CHECK(back.has_value());
        CheckSame(*back, *t, true);
    }
    return 0;
}

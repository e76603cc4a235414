#include "link/FrameDescription.h"

#include "link/Encodings.h"
#include "link/FrameLayout.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString Float(const uint8_t* p)
{
    return QLocale().toString(double(FloatFromBigEndian(p)), 'g', 7);
}

// Values of the replies (and the requests) of the commands the program sends.
QString Decode(uint8_t command, bool reply, const uint8_t* d, int n)
{
    QStringList f;
    if (!reply) {
        if (command == 182 && n >= 7)
            f << QCoreApplication::translate("FrameDescription", "подкоманда %1, число ****").arg(d[0]);
        else if (command == 33)
            for (int i = 0; i < n; ++i)
                f << QCoreApplication::translate("FrameDescription", "переменная %1").arg(d[i]);
        return f.join(QStringLiteral("; "));
    }
    switch (command) {
    case 0:
        if (n >= 12)
            f << QCoreApplication::translate("FrameDescription", "изготовитель %1").arg(d[1] & 0x3F)
              << QCoreApplication::translate("FrameDescription", "тип %1").arg(d[2])
              << QCoreApplication::translate("FrameDescription", "преамбул %1").arg(d[3])
              << QCoreApplication::translate("FrameDescription", "ревизии %1/%2/%3/%4")
                     .arg(d[4])
                     .arg(d[5])
                     .arg(d[6])
                     .arg(d[7] >> 3)
              << QCoreApplication::translate("FrameDescription", "номер %1")
                     .arg((uint32_t(d[9]) << 16) | (uint32_t(d[10]) << 8) | d[11]);
        break;
    case 1:
        if (n >= 5)
            f << QCoreApplication::translate("FrameDescription", "PV %1 (ед. %2)").arg(Float(d + 1)).arg(d[0]);
        break;
    case 2:
        if (n >= 8)
            f << QCoreApplication::translate("FrameDescription", "ток %1 мА").arg(Float(d))
              << QStringLiteral("%1 %").arg(Float(d + 4));
        break;
    case 12:
        if (n >= 24)
            f << QCoreApplication::translate("FrameDescription", "сообщение «%1»").arg(UnpackAscii(d, 24).trimmed());
        break;
    case 13:
        if (n >= 21)
            f << QCoreApplication::translate("FrameDescription", "тег «%1»").arg(UnpackAscii(d, 6).trimmed())
              << QCoreApplication::translate("FrameDescription", "описатель «%1»").arg(UnpackAscii(d + 6, 12).trimmed())
              << QCoreApplication::translate("FrameDescription", "дата %1").arg(HartDateText(d + 18));
        break;
    case 33:
        for (int i = 0; i + 6 <= n; i += 6)
            f << QCoreApplication::translate("FrameDescription", "перем. %1 = %2 (ед. %3)")
                     .arg(d[i])
                     .arg(Float(d + i + 2))
                     .arg(d[i + 1]);
        break;
    case 35:
    case 36:
        if (n >= 9)
            f << QCoreApplication::translate("FrameDescription", "диапазон %1…%2 (ед. %3)")
                     .arg(Float(d + 5), Float(d + 1))
                     .arg(d[0]);
        break;
    case 40:
        if (n >= 4)
            f << QCoreApplication::translate("FrameDescription", "ток %1 мА").arg(Float(d));
        break;
    default: break;
    }
    return f.join(QStringLiteral("; "));
}

}   // namespace

QString StatusText(uint8_t first, uint8_t second)
{
    QStringList parts;
    if (first & 0x80) {
        static const std::pair<uint8_t, const char*> comm[]
            = {{0x40, QT_TRANSLATE_NOOP("FrameDescription", "четность")},
                {0x20, QT_TRANSLATE_NOOP("FrameDescription", "переполнение")},
                {0x10, QT_TRANSLATE_NOOP("FrameDescription", "кадр")},
                {0x08, QT_TRANSLATE_NOOP("FrameDescription", "контрольная сумма")},
                {0x02, QT_TRANSLATE_NOOP("FrameDescription", "буфер")}};
        QStringList errors;
        for (const auto& [bit, text] : comm)
            if (first & bit)
                errors << QCoreApplication::translate("FrameDescription", text);
        parts << QCoreApplication::translate("FrameDescription", "ошибка связи: ") + errors.join(QStringLiteral(", "));
    } else {
        parts << (first == 0 ? QCoreApplication::translate("FrameDescription", "успешно")
                             : QCoreApplication::translate("FrameDescription", "код ответа %1").arg(first));
    }
    static const std::pair<uint8_t, const char*> device[]
        = {{0x80, QT_TRANSLATE_NOOP("FrameDescription", "неисправность")},
            {0x40, QT_TRANSLATE_NOOP("FrameDescription", "конфигурация изменена")},
            {0x20, QT_TRANSLATE_NOOP("FrameDescription", "холодный старт")},
            {0x10, QT_TRANSLATE_NOOP("FrameDescription", "есть доп. статус")},
            {0x08, QT_TRANSLATE_NOOP("FrameDescription", "ток зафиксирован")},
            {0x04, QT_TRANSLATE_NOOP("FrameDescription", "ток в насыщении")},
            {0x02, QT_TRANSLATE_NOOP("FrameDescription", "не-PV вне пределов")},
            {0x01, QT_TRANSLATE_NOOP("FrameDescription", "PV вне пределов")}};
    if (!(first & 0x80))
        for (const auto& [bit, text] : device)
            if (second & bit)
                parts << QCoreApplication::translate("FrameDescription", text);
    return parts.join(QStringLiteral(", "));
}

FrameRow DescribeEvent(const TraceEvent& e, qint64 startUs)
{
    FrameRow row;
    const QLocale locale;
    row.TimeMs = locale.toString(double(e.UtcUs - startUs) / 1000.0, 'f', 1);
    switch (e.What) {
    case TraceEvent::Kind::Request: row.Direction = QStringLiteral("→"); break;
    case TraceEvent::Kind::Reply: row.Direction = QStringLiteral("←"); break;
    case TraceEvent::Kind::Dropped: row.Direction = QStringLiteral("×"); break;
    case TraceEvent::Kind::Retry:
        row.Direction = QStringLiteral("↻");
        row.Note = QCoreApplication::translate("FrameDescription", "повтор, попытка %1").arg(e.Attempt);
        return row;
    }
    QStringList notes;
    if (e.What == TraceEvent::Kind::Dropped)
        notes << QCoreApplication::translate("FrameDescription", "отброшен: %1")
                     .arg(hart::trace::DroppedReasonText(e.Reason));
    if (e.TurnaroundMs >= 0)
        notes << QCoreApplication::translate("FrameDescription", "ответ через %1 мс")
                     .arg(locale.toString(e.TurnaroundMs, 'f', 1));
    if (e.RtsLowUs >= 0)
        notes << QCoreApplication::translate("FrameDescription", "RTS снят через %1 мкс после запроса").arg(e.RtsLowUs);

    const FrameLayout f = FrameLayout::Of(e.Bytes);
    const auto* bytes = reinterpret_cast<const uint8_t*>(e.Bytes.constData());
    if (f.Delimiter < 0) {
        row.Data = Hex(e.Bytes);
        row.Note = notes.join(QStringLiteral("; "));
        return row;
    }
    const uint8_t delimiter = bytes[f.Delimiter];
    row.Delimiter = QStringLiteral("%1").arg(delimiter, 2, 16, QLatin1Char('0')).toUpper()
        + (f.Burst        ? QCoreApplication::translate("FrameDescription", " пакетный")
                : f.Reply ? QCoreApplication::translate("FrameDescription", " ответ")
                          : QCoreApplication::translate("FrameDescription", " запрос"))
        + (f.LongAddress ? QCoreApplication::translate("FrameDescription", ", длинный")
                         : QCoreApplication::translate("FrameDescription", ", короткий"));
    row.Address = Hex(e.Bytes.mid(f.Address, f.AddressLength));
    if (f.Command >= 0)
        row.Command = QString::number(bytes[f.Command]);
    if (f.ByteCount >= 0)
        row.ByteCount = QString::number(bytes[f.ByteCount]);
    if (f.Data >= 0) {
        const uint8_t* data = bytes + f.Data;
        int n = f.DataLength;
        if (f.Reply && n >= 2) {
            row.Status = QStringLiteral("%1 %2: ")
                             .arg(data[0], 2, 16, QLatin1Char('0'))
                             .arg(data[1], 2, 16, QLatin1Char('0'))
                             .toUpper()
                + StatusText(data[0], data[1]);
            data += 2;
            n -= 2;
        }
        row.Data = Hex(QByteArray(reinterpret_cast<const char*>(data), n));
        if (f.Complete && f.ChecksumOk)
            row.Decoded = Decode(bytes[f.Command], f.Reply, data, n);
    }
    if (!f.Complete)
        notes << QCoreApplication::translate("FrameDescription", "кадр не полон");
    row.Note = notes.join(QStringLiteral("; "));
    return row;
}

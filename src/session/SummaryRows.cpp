#include "session/SummaryRows.h"

#include "link/Encodings.h"

#include <QCoreApplication>

namespace {

QString PhysicalLayerText(uint8_t code)
{
    switch (code) {
    case 0: return QStringLiteral("Bell 202 Current");
    case 1: return QStringLiteral("Bell 202 Voltage");
    case 2: return QStringLiteral("RS-485");
    case 3: return QStringLiteral("RS-232");
    case 6: return QStringLiteral("Special");
    default: return QStringLiteral("Unknown");
    }
}

QString HexText(const uint8_t* bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::asprintf("%.2x", bytes[i]);
    return text;
}

}   // namespace

QVector<QPair<int, QString>> IdentityRowTexts(const DeviceIdentity& identity)
{
    QVector<QPair<int, QString>> rows;
    if (identity.Found) {
        const hart::decode::Identity& id = identity.Ids;
        rows.append({0, QString::number(id.Manufacturer)});
        rows.append({1, QString::number(id.DeviceType)});
        rows.append({2, QStringLiteral("HART Revision ") + QString::number(id.UniversalRevision)});
        rows.append({3, QString::number(id.DeviceRevision)});
        rows.append({4, QString::number(id.SoftwareRevision)});
        rows.append({5, QString::number(id.HardwareRevision)});
        rows.append({6, PhysicalLayerText(id.PhysicalSignalling)});
        rows.append({7, HexText(id.DeviceId.data(), 3)});
        rows.append({8, HexText(id.Address.data(), 5)});
    }
    if (identity.Polling)
        rows.append({9, QString::number(identity.Polling->Address)});
    if (identity.Tag) {
        rows.append({10, HartDateText(identity.Tag->Date.data())});
        rows.append({11, identity.Tag->Tag});
        rows.append({12, identity.Tag->Descriptor});
    }
    if (identity.Message)
        rows.append({13, *identity.Message});
    return rows;
}

QString IdentityRowCaption(int row)
{
    static const char* const captions[14] = {QT_TRANSLATE_NOOP("SummaryRows", "Код производителя"),
        QT_TRANSLATE_NOOP("SummaryRows", "Тип прибора"), QT_TRANSLATE_NOOP("SummaryRows", "Версия протокола"),
        QT_TRANSLATE_NOOP("SummaryRows", "Версия команд прибора"), QT_TRANSLATE_NOOP("SummaryRows", "Версия программы"),
        QT_TRANSLATE_NOOP("SummaryRows", "Версия модулей"), QT_TRANSLATE_NOOP("SummaryRows", "Физический интерфейс"),
        QT_TRANSLATE_NOOP("SummaryRows", "Заводской номер"), QT_TRANSLATE_NOOP("SummaryRows", "Полный адрес"),
        QT_TRANSLATE_NOOP("SummaryRows", "Короткий адрес"), QT_TRANSLATE_NOOP("SummaryRows", "Дата"),
        QT_TRANSLATE_NOOP("SummaryRows", "Тэг"), QT_TRANSLATE_NOOP("SummaryRows", "Описание"),
        QT_TRANSLATE_NOOP("SummaryRows", "Заметки")};
    return row >= 0 && row < 14 ? QCoreApplication::translate("SummaryRows", captions[row]) : QString();
}

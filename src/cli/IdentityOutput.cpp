#include "cli/IdentityOutput.h"

#include <QDate>
#include <QRegularExpression>

namespace hart::cli {

namespace {
constexpr int DateRow = 10;

const char* const RowKeys[14]
    = {"manufacturer", "device_type", "protocol_revision", "device_revision", "software_revision", "hardware_revision",
        "physical_layer", "serial_number", "long_address", "polling_address", "date", "tag", "descriptor", "message"};
// Rows whose text is a decimal number; row 2 is "HART Revision N".
bool NumericRow(int row)
{
    return row == 0 || row == 1 || row == 2 || row == 3 || row == 4 || row == 5 || row == 9;
}
}   // namespace

QString IdentityKey(int row)
{
    return row >= 0 && row < 14 ? QLatin1String(RowKeys[row]) : QString();
}

QJsonObject IdentityJson(const Identity& identity)
{
    QJsonObject object;
    for (int row = 0; row < 14; ++row) {
        // Packed-ASCII fields come padded with blanks; the padding is no part of the text.
        QString text = identity.Rows[row];
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        QJsonValue value = text;
        if (text.isEmpty()) {
            value = QJsonValue::Null;
        } else if (row == DateRow) {
            // From the reply's bytes: the row's short date has a two-digit year, read back by each
            // locale into a century of its own.
            value = identity.Date && identity.Date->isValid() ? QJsonValue(identity.Date->toString(Qt::ISODate))
                                                              : QJsonValue(QJsonValue::Null);
        } else if (NumericRow(row)) {
            const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)$")).match(text);
            if (number.hasMatch())
                value = number.captured(1).toInt();
        }
        object.insert(IdentityKey(row), value);
    }
    return object;
}

QStringList IdentityCsvHeader()
{
    QStringList header;
    for (int row = 0; row < 14; ++row)
        header << IdentityKey(row);
    return header;
}

QStringList IdentityCsvRow(const Identity& identity)
{
    // The same values as the JSON form, so both read alike.
    const QJsonObject object = IdentityJson(identity);
    QStringList fields;
    for (int row = 0; row < 14; ++row) {
        const QJsonValue value = object.value(IdentityKey(row));
        fields << (value.isDouble() ? QString::number(value.toInt()) : value.toString());
    }
    return fields;
}

}   // namespace hart::cli

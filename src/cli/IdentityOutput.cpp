#include "cli/IdentityOutput.h"

#include <QRegularExpression>

namespace hart::cli {

namespace {
// Rows whose text is a decimal number; row 2 is "HART Revision N".
bool NumericRow(int row) { return row == 0 || row == 1 || row == 2 || row == 3 || row == 4 || row == 5 || row == 9; }
}

QJsonObject IdentityJson(const Identity& identity)
{
    QJsonObject object;
    for (int row = 0; row < 14; ++row) {
        const QString text = identity.Rows[row];
        QJsonValue value = text;
        if (text.isEmpty()) {
            value = QJsonValue::Null;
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
    QStringList fields;
    for (int row = 0; row < 14; ++row)
        fields << identity.Rows[row];
    return fields;
}

} // namespace hart::cli

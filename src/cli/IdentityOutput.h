#pragma once
// The device summary in each output form.
#include "cli/CliDevice.h"

#include <QJsonObject>
#include <QStringList>

namespace hart::cli {
// The rows' machine names ("manufacturer" ...); their captions are IdentityRowCaption's.
QString IdentityKey(int row);
// Numbers as numbers, texts without their padding, rows never written as null.
QJsonObject IdentityJson(const Identity& identity);
QStringList IdentityCsvHeader();
QStringList IdentityCsvRow(const Identity& identity);
}   // namespace hart::cli

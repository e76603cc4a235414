#pragma once
// The device summary in each output form.
#include "cli/CliDevice.h"

#include <QJsonObject>
#include <QStringList>

namespace hart::cli {
// Numbers as numbers, texts without their padding, rows never written as null.
QJsonObject IdentityJson(const Identity& identity);
QStringList IdentityCsvHeader();
QStringList IdentityCsvRow(const Identity& identity);
}

#pragma once
// The identity as the summary's rows show it (rows 0..13); front ends print the same texts.
#include "session/DeviceSession.h"

#include <QPair>
#include <QString>
#include <QVector>

// Rows the identity has values for, with their texts; rows it knows nothing of are left out.
QVector<QPair<int, QString>> IdentityRowTexts(const DeviceIdentity& identity);
// The caption of row 0..13 ("Код производителя" ... "Заметки"), translated; empty for another row.
QString IdentityRowCaption(int row);

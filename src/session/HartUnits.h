#pragma once
// The unit codes of the protocol's common table, with their symbols in both interface languages.
// The Russian symbols are the source texts; English comes through the translation (context
// "HartUnits"). Catalogues name units by these codes.
#include <QString>

namespace hart {

// The symbol of `code` in the interface language; empty for a code the table does not hold
// (240–249 belong to each manufacturer, the rest of the gaps are reserved).
QString UnitSymbol(int code);
// The table's Russian symbol of `code`, as the source text; empty when the table does not hold it.
QString UnitSymbolRussian(int code);
// The code whose symbol is `text`, in Russian or in the interface language; -1 when none is.
int UnitCodeOfSymbol(const QString& text);
// Codes 240–249: each manufacturer gives them its own meaning.
bool IsManufacturerUnit(int code);
// The symbol, or "код N" when the table does not hold the code.
QString UnitSymbolOrCode(int code);

}   // namespace hart

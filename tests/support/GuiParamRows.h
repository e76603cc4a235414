#pragma once
// The parameter page's rows found by their catalogue code ("0x06"), as a user finds them.
#include "catalogue/gui/ParamPage.h"

#include <QString>

// The row that shows `code`, or -1 when the catalogue has none.
inline int ParamRowIndex(const ParamPage& page, const QString& code)
{
    for (int row = 0; row < page.RowCount(); ++row)
        if (page.Row(row).CodeText == code)
            return row;
    return -1;
}

inline ParamRow ParamRowOf(const ParamPage& page, const QString& code)
{
    return page.Row(ParamRowIndex(page, code));
}

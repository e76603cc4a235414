#include "TestSetup.h"

#include "platform/AppPaths.h"

#include <QLocale>

namespace testsupport {

void UseRussianLocaleAndShippedCatalogues()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    SetCatalogueFolderOverride(QStringLiteral(HART_SHIPPED_DATA));
}

}   // namespace testsupport

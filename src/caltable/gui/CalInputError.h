#pragma once
// The calibration page's input error, worded like the integer conversion's error, which the same
// users see from the catalogue.
#include "caltable/gui/CalTablePage.h"
#include "catalogue/ValueFormats.h"

#include <QMessageBox>

inline void ShowConversionError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, CalTablePage::tr("Ошибка ввода"), ConversionError::NotAFloat(text).Text(),
        QMessageBox::Ok, parent);
    box.exec();
}

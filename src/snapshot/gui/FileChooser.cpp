#include "snapshot/gui/FileChooser.h"

#include <QFileDialog>

namespace snapshotgui {
namespace {
ChooseFileFn& Override()
{
    static ChooseFileFn chooser;
    return chooser;
}
}   // namespace

QString ChooseFile(
    QWidget* parent, const QString& caption, const QString& suggested, const QString& filter, FileUse use)
{
    if (Override())
        return Override()(parent, caption, suggested, filter, use);
    // The caller asks before it replaces a file, the same question whichever dialog chose it.
    return use == FileUse::Save
        ? QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr, QFileDialog::DontConfirmOverwrite)
                                : QFileDialog::getOpenFileName(parent, caption, suggested, filter);
}

void SetChooseFileOverride(ChooseFileFn chooser)
{
    Override() = std::move(chooser);
}

}   // namespace snapshotgui

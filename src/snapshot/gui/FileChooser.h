#pragma once
// The file dialogs of the snapshot, report and table-file actions, behind one seam tests can set.
#include <QString>
#include <functional>

class QWidget;

namespace snapshotgui {

enum class FileUse { Open, Save };

using ChooseFileFn = std::function<QString(
    QWidget* parent, const QString& caption, const QString& suggested, const QString& filter, FileUse use)>;

// Empty when the user cancels. Uses the override when one is set, QFileDialog otherwise.
QString ChooseFile(
    QWidget* parent, const QString& caption, const QString& suggested, const QString& filter, FileUse use);
void SetChooseFileOverride(ChooseFileFn chooser);   // an empty function restores the dialogs

}   // namespace snapshotgui

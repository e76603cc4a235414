#include "ui/gui/TAboutBox.h"

#include "ui/gui/Icons.h"

#include <QGuiApplication>
#include <QScreen>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    Version->setText(Version->text().arg(QStringLiteral(HART_VERSION)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ProgramIcon->setPixmap(ProgramIconImage().pixmap(64, 64));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen rather than on the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

#include "ui/gui/TAboutBox.h"

#include "ui/gui/Icons.h"

#include "PackageInfo.h"

#include <QGuiApplication>
#include <QScreen>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    Version->setText(Version->text().arg(QStringLiteral(HART_VERSION)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The home page is the distributor's choice (HART_HOMEPAGE); a build without one shows none.
    const QString homepage = QStringLiteral(HART_HOMEPAGE);
    Homepage->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(homepage.toHtmlEscaped()));
    Homepage->setVisible(!homepage.isEmpty());
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::setVisible(bool visible)
{
    // The program's picture is drawn when the box is first shown, not when the window starts.
    if (visible && ProgramIcon->pixmap().isNull())
        ProgramIcon->setPixmap(ProgramIconImage().pixmap(64, 64));
    QDialog::setVisible(visible);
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

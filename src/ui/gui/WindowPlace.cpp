#include "ui/gui/WindowPlace.h"

#include "catalogue/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
const QString Section = QStringLiteral("Window");
const QString GeometryKey = QStringLiteral("Geometry");
const QString StateKey = QStringLiteral("State");

QByteArray Decoded(const IniFile& ini, const QString& key)
{
    const QByteArray text = ini.ReadString(Section, key, QString()).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}
}   // namespace

WindowPlace ReadWindowPlace(const QString& settingsPath)
{
    const IniFile ini(settingsPath);
    WindowPlace place;
    place.Geometry = Decoded(ini, GeometryKey);
    place.State = Decoded(ini, StateKey);
    return place;
}

bool SaveWindowPlace(const QString& settingsPath, const WindowPlace& place, QString* error)
{
    try {
        IniFile ini(settingsPath);
        ini.WriteString(Section, GeometryKey, QString::fromLatin1(place.Geometry.toBase64()));
        ini.WriteString(Section, StateKey, QString::fromLatin1(place.State.toBase64()));
        ini.Save();
        return true;
    } catch (const FileSaveError& e) {
        if (error)
            *error = e.Text();
        return false;
    }
}

void KeepWindowInsideScreen(QWidget* window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // Before the first showing the frame is not known; its geometry is then the window's own.
    const QSize border = window->frameGeometry().size() - window->geometry().size();
    const QSize size = window->size()
                           .boundedTo(room.size() - border)
                           .expandedTo(window->minimumSizeHint())
                           .boundedTo(window->maximumSize());
    if (size != window->size())
        window->resize(size);
    QRect frame = window->frameGeometry();
    if (room.contains(frame))
        return;
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));   // the title bar wins: it is what the user drags
    window->move(frame.topLeft());
}

#include "ui/gui/Icons.h"

static void InitIconResources()
{
    // The resource lives in a static library: its registration must be pulled in by hand.
    static const bool done = [] {
        Q_INIT_RESOURCE(hartui);
        return true;
    }();
    (void)done;
}

QIcon ImageIcon(int index)
{
    struct Image {
        const char* theme;
        const char* file;
    };
    static const Image images[ImageCount] = {
        {"edit-find", "find"},
        {"media-playback-start", "run"},
        {"media-playback-stop", "stop"},
        {nullptr, "write"},
        {nullptr, "read"},
        {"dialog-password", "key"},
        {"help-about", "about"},
        {"edit-clear", "clear"},
    };
    if (index < 0 || index >= ImageCount)
        return QIcon();
    InitIconResources();
    QIcon own(QStringLiteral(":/hartui/icons/%1.svg").arg(QLatin1String(images[index].file)));
    // A theme's "send" and "open" icons do not show which way the data goes: ours do.
    if (!images[index].theme)
        return own;
    return QIcon::fromTheme(QLatin1String(images[index].theme), own);
}

QIcon ProgramIconImage()
{
    InitIconResources();
    return QIcon(QStringLiteral(":/hartui/icons/hartconf.svg"));
}

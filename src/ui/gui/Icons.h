#pragma once
#include <QIcon>

// The window's image list: index 0 find, 1 run, 2 stop, 3 write, 4 read, 5 key, 6 about, 7 clear.
// A freedesktop theme icon is taken where the desktop has one, our own picture otherwise.
constexpr int ImageCount = 8;
QIcon ImageIcon(int index);
QIcon ProgramIconImage();

#include "link/SerialBaud.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

namespace hart::serial {

int SetArbitraryBaud(int fd, int rate)
{
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return errno;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_cflag &= ~(CBAUD << IBSHIFT);
    t.c_cflag |= BOTHER << IBSHIFT;
    t.c_ospeed = unsigned(rate);
    t.c_ispeed = unsigned(rate);
    if (ioctl(fd, TCSETS2, &t) != 0)
        return errno;
    return 0;
}

int ReadBaud(int fd)
{
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    return int(t.c_ospeed);
}

}   // namespace hart::serial

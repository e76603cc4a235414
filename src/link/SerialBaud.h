#pragma once
// Arbitrary line speeds need termios2, whose header cannot share a unit with <termios.h>.
namespace hart::serial {
// Both speeds := `rate` bits per second. Returns 0 or an errno value.
int SetArbitraryBaud(int fd, int rate);
// The output speed the driver keeps, in bits per second; -1 with errno set on failure.
int ReadBaud(int fd);
}   // namespace hart::serial

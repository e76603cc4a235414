#pragma once
// The terminal side of hartcli: Ctrl+C, the password prompt and the confirmation question.
#include <QString>
#include <optional>

namespace hart::cli {

// Ctrl+C (and SIGTERM, and SIGHUP unless ignored) stop the running exchange as the window's Stop
// does; a second one ends the process at once. Call once, after the application object exists.
void InstallInterruptHandler();
// True once one of those signals has arrived, even while a prompt held up the event loop.
bool InterruptSignalled();

// The environment variable a script gives the password in.
inline constexpr const char* PasswordVariable = "HARTCLI_PASSWORD";

// The password from the environment, or typed at the terminal without echo. nullopt with the
// reason in `error` when neither is possible or the prompt was interrupted.
std::optional<QString> ReadPassword(QString* error);
// Whether ReadPassword has anywhere to take a password from; false with the reason in `error`.
bool PasswordCanBeRead(QString* error);

// Asks `question` on the terminal; true for "д", "да", "y" or "yes".
bool Confirm(const QString& question);

}   // namespace hart::cli

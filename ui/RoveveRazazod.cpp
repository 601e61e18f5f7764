// The program: the application object, the main window, and the message loop until the window closes.
#include <QApplication>

#include <iostream>

#include "cli/InfoCommandLine.h"
#include "ui/Unit1.h"

namespace {

// --help and --version answer before any window system is needed; every other argument is Qt's
// (-platform, -style, ...).
constexpr declank::cli::InfoProgram kProgram{
    "declank-gui", "Shows Z80 assembler source converted into one uniform notation, as it is typed.",
    "\n"
    "The window shows the input above and its conversion below, converted again at\n"
    "every keystroke and option click. It keeps its position, size, option boxes\n"
    "and last file names in $XDG_CONFIG_HOME/declank/registry.reg\n"
    "(~/.config/declank/registry.reg). Qt's own options, such as -platform NAME,\n"
    "are passed on to Qt.\n",
    true};

}  // namespace

int main(int argc, char* argv[]) {
  if (const auto exit = declank::cli::ParseInfoCommandLine(kProgram, argc, argv)) {
    std::cout << exit->standardOutput;
    std::cerr << exit->standardError;
    return exit->status;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("declank"));
  // A top-level window is its own task-bar entry; the desktop file name lets the task bar group it
  // with the desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("declank"));
  declank::ui::TForm1 Form1;
  Form1.show();
  return application.exec();
}

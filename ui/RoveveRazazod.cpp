// The program: the application object, the main window, and the message loop until the window closes.
#include <QApplication>

#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("declank"));
  // A top-level window is its own task-bar entry; the desktop file name lets the task bar group it
  // with the desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("declank"));
  declank::ui::TForm1 Form1;
  Form1.show();
  return application.exec();
}

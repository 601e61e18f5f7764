// Saves a picture of the window as it first opens, kept with the build's artifacts. It is no test: a
// picture has nothing to assert. Run it with QT_QPA_PLATFORM=offscreen where there is no display.
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "ui/Unit1.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: declank-window-screenshot FILE.png\n", stderr);
    return 2;
  }
  // A settings directory of its own, so that the window opens in its initial state and no real settings
  // change.
  const QTemporaryDir configHome;
  if (!configHome.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
  QApplication application(argc, argv);
  declank::ui::TForm1 window;
  window.show();
  QCoreApplication::processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "declank-window-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Saves a picture of the window as it first opens, and one beside it (named with "-minimum") of the
// window shrunk to its minimum size, kept with the build's artifacts. It is no test: a picture has
// nothing to assert. Run it with QT_QPA_PLATFORM=offscreen where there is no display.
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
  const QString picture = QString::fromLocal8Bit(argv[1]);
  if (!window.grab().save(picture)) {
    std::fprintf(stderr, "declank-window-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  window.resize(1, 1);
  QCoreApplication::processEvents();
  QString minimum = picture;
  minimum.insert(picture.endsWith(QStringLiteral(".png")) ? picture.size() - 4 : picture.size(), QStringLiteral("-minimum"));
  if (!window.grab().save(minimum, "PNG")) {
    std::fprintf(stderr, "declank-window-screenshot: cannot write %s\n", qPrintable(minimum));
    return 1;
  }
  return 0;
}

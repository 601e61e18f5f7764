// What the window tests share: a window with recording dialogs, a configuration directory of the
// test's own, and a count of the conversion runs an action causes.
#pragma once

#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "conversion/Conversion.h"
#include "ui/PaneText.h"
#include "ui/Unit1.h"

namespace declank::ui {

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());
  }

  std::unique_ptr<TForm1> NewWindow() {
    WindowDialogs dialogs{
        [this](QWidget*, const QString& message) { errors.append(message); },
        [this](QWidget*, const QString& fileName) -> std::optional<QString> {
          dialogStartNames.append(fileName);
          if (throwFromChooser) throw std::runtime_error("chooser broke");
          return chosenFile;
        },
    };
    return std::make_unique<TForm1>(std::move(dialogs));
  }

  // Every conversion goes through btnParse's click.
  template <typename Action>
  static int RunsDuring(TForm1& window, Action&& action) {
    QSignalSpy runs(window.btnParse, &QPushButton::clicked);
    action();
    return static_cast<int>(runs.count());
  }

  static std::string Text(const QPlainTextEdit& pane) { return PaneText(pane).toStdString(); }

  QString ConfigHome() const { return configHome_.path(); }

  QStringList errors;
  QStringList dialogStartNames;
  std::optional<QString> chosenFile;
  bool throwFromChooser = false;

 private:
  QTemporaryDir configHome_;
};

}  // namespace declank::ui

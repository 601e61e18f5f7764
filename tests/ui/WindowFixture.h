// What the window tests share: a window with recording dialogs, a configuration directory of the
// test's own, and a count of the conversion runs an action causes.
#pragma once

#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
        [this](QWidget*, const QString& fileName) -> std::optional<QString> {
          saveDialogStartNames.append(fileName);
          return chosenSaveFile;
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

  // What the output pane shows for `text` in the input pane: the line form of the conversion, each line
  // followed by a line break, so an empty last line of two or more has none of its own.
  static std::string PaneConversion(std::string_view text, const ConversionOptions& options) {
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin < text.size();) {
      const std::size_t end = std::min(text.find('\n', begin), text.size());
      lines.push_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
    const OutputLines out = ConvertSource(ViewLineSource(lines), options);
    std::string shown;
    for (std::size_t i = 0; i < out.size(); ++i) shown.append(out[i]).push_back('\n');
    return shown;
  }

  QString ConfigHome() const { return configHome_.path(); }

  QStringList errors;
  QStringList dialogStartNames;
  std::optional<QString> chosenFile;
  QStringList saveDialogStartNames;
  std::optional<QString> chosenSaveFile;
  bool throwFromChooser = false;

 private:
  QTemporaryDir configHome_;
};

}  // namespace declank::ui

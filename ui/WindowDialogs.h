// The modal dialogs of the main window. The program shows the toolkit's standard ones; tests put
// recorders in their place, so that no test waits on a modal dialog.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace declank::ui {

struct WindowDialogs {
  using ErrorBox = std::function<void(QWidget* parent, const QString& message)>;
  // Asks for a file, starting at `fileName`; nothing when the user cancels.
  using FileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& fileName)>;

  ErrorBox ShowError;
  FileChooser ChooseFile;      // one to open
  FileChooser ChooseSaveFile;  // one to write

  // QMessageBox::critical, QFileDialog::getOpenFileName and QFileDialog::getSaveFileName.
  static WindowDialogs Standard();
};

// A file dialog: it starts at the file name it holds and keeps the one the user confirms.
class TFileDialog : public QObject {
 public:
  TFileDialog(WindowDialogs::FileChooser chooser, QWidget* owner, const QString& name);

  // Shows the dialog; true when the user confirmed a file.
  bool Execute();
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }

 private:
  WindowDialogs::FileChooser chooser_;
  QWidget* owner_;
  QString fileName_;
};

}  // namespace declank::ui

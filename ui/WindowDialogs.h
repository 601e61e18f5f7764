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
  // Asks for a file to open, starting at `fileName`; nothing when the user cancels.
  using FileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& fileName)>;

  ErrorBox ShowError;
  FileChooser ChooseFile;

  // QMessageBox::critical and QFileDialog::getOpenFileName.
  static WindowDialogs Standard();
};

// The file-open dialog: it starts at the file name it holds and keeps the one the user confirms.
class TOpenDialog : public QObject {
 public:
  TOpenDialog(WindowDialogs::FileChooser chooser, QWidget* owner);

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

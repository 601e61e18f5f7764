// The main window: an input pane, an output pane, and a group box of option boxes with two buttons.
// Every change of the input, every option click, the "Parse" button and the window's creation run one
// conversion, always through btnParseClick; after an edit it converts only what the edit touched, with
// the same result as a conversion of the whole input. Setting a check box from code
// counts as a click on it, so the two case boxes, which keep each other from both being checked,
// cascade. Any exception that escapes a handler is shown in the error box and the window goes on.
//
// The window's outer frame geometry, ten of the option states and the two file dialogs' names are
// loaded from the per-user settings store when the window is created and saved when it is destroyed.
//
// Beyond its definition the window saves the output in the opened file's form, opens a file dropped
// on either pane, has shortcuts (Ctrl+O, F5, Ctrl+S, Ctrl+Shift+C) that its panes' context menus show,
// marks the output lines that differ from the input line at the same index, and keeps a minimum size
// at which every option stays in view.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <QMoveEvent>
#include <QShowEvent>
#include <QSize>

#include <array>
#include <memory>
#include <optional>

#include "conversion/Conversion.h"
#include "conversion/IncrementalConversion.h"
#include "settings/HalvekRegistry.h"
#include "ui/ChangeMarkedPane.h"
#include "ui/PaneText.h"
#include "ui/TextFileDecoding.h"
#include "ui/WindowDialogs.h"

namespace declank::ui {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(WindowDialogs dialogs = WindowDialogs::Standard(), QWidget* parent = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  void FormCreate();
  void FormDestroy();
  void btnParseClick();
  void btnOpenClick();
  void cbAlterHexClick();
  void cbTokensToLowerCaseClick();
  void cbTokensToUpperCaseClick();
  void mInChange();
  void mInDblClick();
  void mOutDblClick();
  // Writes the output pane to the file chosen in SaveDialog1, in the form of the opened file.
  void SaveOutputAs();
  // A pane's standard context menu with the window's four commands below it.
  std::unique_ptr<QMenu> CreateContextMenu(QPlainTextEdit& pane, QPoint position);

  // The controls, in creation order; each one's objectName is its name here.
  QPlainTextEdit* const mIn;
  ChangeMarkedPane* const mOut;
  QGroupBox* const GroupBox1;
  QPushButton* const btnParse;
  QPushButton* const btnOpen;
  QCheckBox* const cbTokensToLowerCase;
  QCheckBox* const cbTokensToUpperCase;
  QCheckBox* const cbAlterHex;
  QCheckBox* const cbAlterOctal;
  QCheckBox* const cbTidyText;
  QCheckBox* const cbStripSpuriousDPs;
  QCheckBox* const cbAlterBin;
  QCheckBox* const cbAllToHex;
  QCheckBox* const cbTabOperands;
  QLabel* const Label1;
  QCheckBox* const cbStripLineComments;
  QCheckBox* const cbFixColons;
  TFileDialog* const OpenDialog1;
  TFileDialog* const SaveDialog1;
  // The commands with shortcuts: Open, Parse, Save output as, Copy output.
  QAction* const actOpen;
  QAction* const actParse;
  QAction* const actSaveOutput;
  QAction* const actCopyOutput;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void LoadSettings();
  void SaveSettings();
  void WriteSettings(SettingsHive& hive) const;
  std::array<QCheckBox*, 10> StoredCheckBoxes() const;
  QSize FrameExtent() const;
  QSize FrameSize() const;
  void ResizeFrame(QSize frameSize);
  void HonourFrameSize();

  void ArrangeWindow();
  void SetTabOrder();
  void ConnectHandlers();
  ConversionOptions CurrentOptions() const;
  void LoadInputFile(const QString& fileName);
  void SaveOutputFile(const QString& fileName);
  bool DropFile(QEvent* event);
  void ShowContextMenu(QPlainTextEdit& pane, QPoint position);
  void MarkChanges(const std::optional<LineChange>& edit, LineChange change);
  void ShowError(const QString& message);
  template <typename Body>
  void Guarded(Body&& body) noexcept;

  WindowDialogs::ErrorBox showError_;
  // A stored frame size applied before the platform knew the frame's extent; honoured once it does.
  std::optional<QSize> frameSizeToHonour_;
  TextFileForm inputForm_;  // the opened file's, until a paste replaces the whole input
  PaneLineSource inputLines_;
  IncrementalConversion conversion_;
  OutputPane outputPane_;
};

}  // namespace declank::ui

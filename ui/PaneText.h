// The text panes as the conversion sees them. The input pane's lines are kept as UTF-8 and re-read only
// where the pane changed; every view the lexer keeps stays valid for the whole run, which no edit
// interrupts. The output pane is rewritten only where its lines changed, so that a keystroke in a long
// text stays cheap and the view does not jump.
//
// A pane holding lines shows each of them followed by a line break, so a final empty line made by a
// final line break is no line of its own.
#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "conversion/IncrementalConversion.h"
#include "lexer/LineSource.h"

namespace declank::ui {

// The pane's whole text with "\n" between its lines and nothing else changed (toPlainText would turn
// no-break spaces into spaces).
QString PaneText(const QPlainTextEdit& pane);

// The input pane's lines as UTF-8, kept up to date block by block as the pane changes, so that a
// keystroke re-reads only the lines it touched.
class PaneLineSource final : public LineSource {
 public:
  explicit PaneLineSource(QPlainTextEdit& pane);
  ~PaneLineSource() override;
  PaneLineSource(const PaneLineSource&) = delete;
  PaneLineSource& operator=(const PaneLineSource&) = delete;

  // The lines that changed since the last call, or nothing when the pane is to be taken as new.
  std::optional<LineChange> TakeEdit();

  std::int32_t LineCount() const override;
  std::string_view LineAt(std::int32_t index) const override {
    return index >= 0 && index < LineCount() ? blocks_[static_cast<std::size_t>(index)] : std::string_view();
  }

 private:
  void NoteChange(int position, int added);
  void ReadAll();

  QPlainTextEdit& pane_;
  QMetaObject::Connection changeWatch_;
  LineStore blocks_;             // every block of the pane's document, the empty one after a final break too
  std::int32_t linesTaken_ = 0;  // LineCount at the last TakeEdit
  LineChange blockEdit_;         // in blocks, since the last TakeEdit
  bool takeAll_ = true;
  LineStore fresh_;
};

// Keeps the output pane showing the last run's lines. It rewrites only the lines that changed, and takes
// an edit by anyone else (the user may type in the pane) as a reason to rewrite the whole pane next time.
class OutputPane {
 public:
  explicit OutputPane(QPlainTextEdit& pane);
  ~OutputPane();
  OutputPane(const OutputPane&) = delete;
  OutputPane& operator=(const OutputPane&) = delete;

  // Shows the lines of `change` (all of them when the pane was edited by someone else) inside one update
  // bracket, keeping its scroll position; the conversion's edits do not enter the pane's undo history.
  void Show(const IncrementalConversion& lines, LineChange change);

 private:
  class WriteBracket;

  void Replace(const IncrementalConversion& lines, LineChange change, bool wholePane);
  void NoteEdit();

  QPlainTextEdit& pane_;
  QMetaObject::Connection editWatch_;
  bool shownValid_ = false;  // the pane holds exactly the last lines shown
  bool writing_ = false;
  std::string scratch_;
};

}  // namespace declank::ui

// The text panes as the conversion sees them. The input pane's lines are taken as UTF-8 once per run,
// so every view the lexer keeps stays valid for the whole run. The output pane is rewritten only where
// its lines changed, so that a keystroke in a long text stays cheap and the view does not jump.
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
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "lexer/LineSource.h"

namespace declank::ui {

// The pane's whole text with "\n" between its lines and nothing else changed (toPlainText would turn
// no-break spaces into spaces).
QString PaneText(const QPlainTextEdit& pane);

class PaneLineSource final : public LineSource {
 public:
  // Copies the pane's lines; the views handed out stay valid until the next Take.
  void Take(const QPlainTextEdit& pane);

  std::int32_t LineCount() const override { return static_cast<std::int32_t>(lines_.size()); }
  std::string_view LineAt(std::int32_t index) const override {
    return index >= 0 && index < LineCount() ? lines_[static_cast<std::size_t>(index)] : std::string_view();
  }

 private:
  QByteArray utf8_;
  std::vector<std::string_view> lines_;
};

// Keeps the output pane showing the last run's lines. It remembers what it wrote, and takes an edit by
// anyone else (the user may type in the pane) as a reason to rewrite the whole pane next time.
class OutputPane {
 public:
  explicit OutputPane(QPlainTextEdit& pane);
  ~OutputPane();
  OutputPane(const OutputPane&) = delete;
  OutputPane& operator=(const OutputPane&) = delete;

  // Replaces the pane's lines inside one update bracket, keeping its scroll position; the conversion's
  // edits do not enter the pane's undo history.
  void Show(OutputLines lines);

 private:
  // The lines that differ: [first, shownEnd) of what the pane shows, [first, freshEnd) of the new lines.
  struct ChangedRange {
    bool wholePane = false;  // the pane's content is unknown: replace all of it
    std::size_t first = 0;
    std::size_t shownEnd = 0;
    std::size_t freshEnd = 0;
    bool Empty() const { return !wholePane && first == shownEnd && first == freshEnd; }
  };
  class WriteBracket;

  ChangedRange Compare(const OutputLines& fresh) const;
  void Replace(const ChangedRange& range, const OutputLines& fresh);
  void NoteEdit();

  QPlainTextEdit& pane_;
  QMetaObject::Connection editWatch_;
  OutputLines shown_;
  bool shownValid_ = false;  // the pane holds exactly shown_
  bool writing_ = false;
  std::string scratch_;
};

}  // namespace declank::ui

// A text pane that paints a faint background behind marked lines; the output pane marks the lines that
// differ from the input line at the same index. Only the lines in view are painted, so the marks cost
// nothing for the rest of a long text.
#pragma once

#include <QPaintEvent>
#include <QPlainTextEdit>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace declank::ui {

class ChangeMarkedPane : public QPlainTextEdit {
 public:
  explicit ChangeMarkedPane(QWidget* parent) : QPlainTextEdit(parent) {}

  bool IsMarked(int line) const {
    return line >= 0 && static_cast<std::size_t>(line) < marks_.size() &&
           marks_[static_cast<std::size_t>(line)] != 0;
  }

  // The marks of lines [first, first + oldCount) become `newCount` marks, line k's being marked(k).
  template <typename Marked>
  void ReplaceMarks(std::size_t first, std::size_t oldCount, std::size_t newCount, Marked&& marked) {
    const auto at = marks_.begin() + static_cast<std::ptrdiff_t>(first);
    if (newCount > oldCount) {
      marks_.insert(at + static_cast<std::ptrdiff_t>(oldCount), newCount - oldCount, 0);
    } else {
      marks_.erase(at + static_cast<std::ptrdiff_t>(newCount), at + static_cast<std::ptrdiff_t>(oldCount));
    }
    for (std::size_t k = first; k < first + newCount; ++k) marks_[k] = marked(k) ? 1 : 0;
    viewport()->update();
  }
  std::size_t MarkCount() const { return marks_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::uint8_t> marks_;  // one per line
};

}  // namespace declank::ui

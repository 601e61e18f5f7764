#include "ui/PaneText.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace declank::ui {

QString PaneText(const QPlainTextEdit& pane) {
  QString text = pane.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

void PaneLineSource::Take(const QPlainTextEdit& pane) {
  utf8_ = PaneText(pane).toUtf8();
  lines_.clear();
  const std::string_view text(utf8_.constData(), static_cast<std::size_t>(utf8_.size()));
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    lines_.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

OutputPane::OutputPane(QPlainTextEdit& pane)
    : pane_(pane), shownValid_(pane.document()->isEmpty()) {
  editWatch_ = QObject::connect(pane.document(), &QTextDocument::contentsChange, &pane, [this] { NoteEdit(); });
}

OutputPane::~OutputPane() { QObject::disconnect(editWatch_); }

void OutputPane::NoteEdit() {
  if (!writing_) shownValid_ = false;
}

// Holds the pane's redraw and undo history off while the conversion writes, and restores the scroll
// position, whatever way the write ends.
class OutputPane::WriteBracket {
 public:
  explicit WriteBracket(OutputPane& owner)
      : owner_(owner),
        top_(owner.pane_.verticalScrollBar()->value()),
        left_(owner.pane_.horizontalScrollBar()->value()) {
    owner_.pane_.setUpdatesEnabled(false);
    owner_.pane_.document()->setUndoRedoEnabled(false);
    owner_.writing_ = true;
  }
  ~WriteBracket() {
    owner_.writing_ = false;
    owner_.pane_.document()->setUndoRedoEnabled(true);
    owner_.pane_.verticalScrollBar()->setValue(top_);
    owner_.pane_.horizontalScrollBar()->setValue(left_);
    owner_.pane_.setUpdatesEnabled(true);
  }
  WriteBracket(const WriteBracket&) = delete;
  WriteBracket& operator=(const WriteBracket&) = delete;

 private:
  OutputPane& owner_;
  const int top_;
  const int left_;
};

void OutputPane::Show(OutputLines lines) {
  const ChangedRange range = Compare(lines);
  if (range.Empty()) return;
  {
    const WriteBracket bracket(*this);
    shownValid_ = false;
    Replace(range, lines);
  }
  shown_ = std::move(lines);
  shownValid_ = true;
}

OutputPane::ChangedRange OutputPane::Compare(const OutputLines& fresh) const {
  if (!shownValid_) return {true, 0, shown_.size(), fresh.size()};
  const std::size_t common = std::min(shown_.size(), fresh.size());
  std::size_t first = 0;
  while (first < common && shown_[first] == fresh[first]) ++first;
  std::size_t tail = 0;
  while (tail < common - first && shown_[shown_.size() - 1 - tail] == fresh[fresh.size() - 1 - tail]) ++tail;
  return {false, first, shown_.size() - tail, fresh.size() - tail};
}

// A pane that holds what it was last given has one block per line and a final empty block, so the shown
// lines [first, shownEnd) are the text from the start of block `first` to the start of block `shownEnd`.
void OutputPane::Replace(const ChangedRange& range, const OutputLines& fresh) {
  scratch_.clear();
  for (std::size_t i = range.first; i < range.freshEnd; ++i) {
    scratch_.append(fresh[i]);
    scratch_.push_back('\n');
  }
  QTextDocument& document = *pane_.document();
  QTextCursor cursor(&document);
  if (range.wholePane) {
    cursor.select(QTextCursor::Document);
  } else {
    cursor.setPosition(document.findBlockByNumber(static_cast<int>(range.first)).position());
    cursor.setPosition(document.findBlockByNumber(static_cast<int>(range.shownEnd)).position(),
                       QTextCursor::KeepAnchor);
  }
  cursor.beginEditBlock();
  cursor.insertText(QString::fromUtf8(scratch_.data(), static_cast<qsizetype>(scratch_.size())));
  cursor.endEditBlock();
}

}  // namespace declank::ui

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

PaneLineSource::PaneLineSource(QPlainTextEdit& pane) : pane_(pane) {
  changeWatch_ = QObject::connect(pane.document(), &QTextDocument::contentsChange, &pane,
                                  [this](int position, int, int added) { NoteChange(position, added); });
}

PaneLineSource::~PaneLineSource() { QObject::disconnect(changeWatch_); }

std::int32_t PaneLineSource::LineCount() const {
  const auto blocks = static_cast<std::int32_t>(blocks_.size());
  return blocks > 0 && blocks_[blocks_.size() - 1].empty() ? blocks - 1 : blocks;
}

// The document tells where the new text lies; the blocks it spans replace as many old ones as the block
// count says. A report that does not fit what is held makes the whole pane be read again.
void PaneLineSource::NoteChange(int position, int added) {
  if (takeAll_) return;
  const QTextDocument& document = *pane_.document();
  const int first = document.findBlock(position).blockNumber();
  const int last =
      document.findBlock(std::min(position + added, document.characterCount() - 1)).blockNumber();
  const int newCount = last - first + 1;
  const int oldCount = newCount - (document.blockCount() - static_cast<int>(blocks_.size()));
  if (first < 0 || last < first || oldCount < 0 || first + oldCount > static_cast<int>(blocks_.size())) {
    takeAll_ = true;
    return;
  }
  fresh_.clear();
  for (QTextBlock block = document.findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
       block = block.next()) {
    const QByteArray utf8 = block.text().toUtf8();
    fresh_.push_back(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  }
  blocks_.Replace(static_cast<std::size_t>(first), static_cast<std::size_t>(oldCount), fresh_);
  blockEdit_ = blockEdit_.Then({first, oldCount, newCount});
}

void PaneLineSource::ReadAll() {
  const QByteArray utf8 = PaneText(pane_).toUtf8();
  const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  blocks_.clear();
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', begin)) {
    blocks_.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  blocks_.push_back(text.substr(begin));
}

// An edit that reaches the last line of either text may have made a final empty block a line or taken
// one away, so it covers the rest of both.
std::optional<LineChange> PaneLineSource::TakeEdit() {
  const std::int32_t oldLines = linesTaken_;
  LineChange edit = blockEdit_;
  blockEdit_ = {};
  if (takeAll_) {
    takeAll_ = false;
    ReadAll();
    linesTaken_ = LineCount();
    return std::nullopt;
  }
  linesTaken_ = LineCount();
  if (edit.first + edit.oldCount >= oldLines || edit.first + edit.newCount >= linesTaken_) {
    edit.first = std::min({edit.first, oldLines, linesTaken_});
    edit.oldCount = oldLines - edit.first;
    edit.newCount = linesTaken_ - edit.first;
  }
  return edit;
}

OutputPane::OutputPane(QPlainTextEdit& pane) : pane_(pane), shownValid_(pane.document()->isEmpty()) {
  editWatch_ =
      QObject::connect(pane.document(), &QTextDocument::contentsChange, &pane, [this] { NoteEdit(); });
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

void OutputPane::Show(const IncrementalConversion& lines, LineChange change) {
  if (shownValid_ && change.Empty()) return;
  {
    const WriteBracket bracket(*this);
    const bool wholePane = !shownValid_;
    shownValid_ = false;
    Replace(lines, change, wholePane);
  }
  shownValid_ = true;
}

// A pane that holds what it was last given has one block per line and a final empty block, so the shown
// lines [first, first + oldCount) are the text from the start of block `first` to the start of the
// block after them.
void OutputPane::Replace(const IncrementalConversion& lines, LineChange change, bool wholePane) {
  if (wholePane) change = {0, 0, static_cast<std::int32_t>(lines.size())};
  scratch_.clear();
  for (std::int32_t i = change.first; i < change.first + change.newCount; ++i) {
    scratch_.append(lines[static_cast<std::size_t>(i)]);
    scratch_.push_back('\n');
  }
  QTextDocument& document = *pane_.document();
  QTextCursor cursor(&document);
  if (wholePane) {
    cursor.select(QTextCursor::Document);
  } else {
    cursor.setPosition(document.findBlockByNumber(change.first).position());
    cursor.setPosition(document.findBlockByNumber(change.first + change.oldCount).position(),
                       QTextCursor::KeepAnchor);
  }
  cursor.beginEditBlock();
  cursor.insertText(QString::fromUtf8(scratch_.data(), static_cast<qsizetype>(scratch_.size())));
  cursor.endEditBlock();
}

}  // namespace declank::ui

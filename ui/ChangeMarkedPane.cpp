#include "ui/ChangeMarkedPane.h"

#include <QPainter>
#include <QTextBlock>

namespace declank::ui {

// The marks go under the text: the pane paints its text without filling the lines' background.
void ChangeMarkedPane::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(viewport());
    QColor mark = palette().color(QPalette::Highlight);
    mark.setAlpha(32);
    const QPointF offset = contentOffset();
    const int bottom = event->rect().bottom();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const QRectF area = blockBoundingGeometry(block).translated(offset);
      if (area.top() > bottom) break;
      if (IsMarked(block.blockNumber()))
        painter.fillRect(QRectF(0, area.top(), viewport()->width(), area.height()), mark);
    }
  }
  QPlainTextEdit::paintEvent(event);
}

}  // namespace declank::ui

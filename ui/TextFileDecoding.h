// Reading a text file into a pane: the encoding is chosen by the byte-order mark (UTF-8, UTF-16 LE or
// BE); a file without one is UTF-8 when it is valid UTF-8, else Windows-1252, the code page that old
// DOS and Windows sources were written in. Every line break (CR LF, LF, lone CR) becomes "\n".
#pragma once

#include <QByteArrayView>
#include <QString>

namespace declank::ui {

QString DecodeTextFile(QByteArrayView bytes);

// CR LF and lone CR become LF.
QString WithLfBreaks(QString text);

}  // namespace declank::ui

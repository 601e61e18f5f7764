// Reading a text file into a pane, and writing a pane back in the file's form: the encoding is chosen by
// the byte-order mark (UTF-8, UTF-16 LE or BE); a file without one is UTF-8 when it is valid UTF-8, else
// Windows-1252, the code page that old DOS and Windows sources were written in. Every line break (CR LF,
// LF, lone CR) becomes "\n" in the pane, and the file's first one is the break it is written with.
// The command line reads such bytes one character each instead: it rewrites files in place, many at a
// time, and must give back every byte whatever the code page; the window shows the text to a person, for
// whom Windows-1252 is the likely page.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace declank::ui {

// How a text file is written: a text that came from no file is UTF-8 without a mark, with LF breaks.
struct TextFileForm {
  enum class Encoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, Windows1252 };
  Encoding encoding = Encoding::Utf8;
  QString lineBreak = QStringLiteral("\n");
  bool operator==(const TextFileForm&) const = default;
};

QString DecodeTextFile(QByteArrayView bytes);
// The same, and the form the file was written in.
QString DecodeTextFile(QByteArrayView bytes, TextFileForm& form);

// A pane's text (lines broken by "\n") as a file of the form. A character that Windows-1252 cannot hold
// becomes "?".
QByteArray EncodeTextFile(const QString& text, const TextFileForm& form);

// CR LF and lone CR become LF.
QString WithLfBreaks(QString text);

}  // namespace declank::ui

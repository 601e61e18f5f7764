/*
 * Turns a file's bytes into text with LF breaks and back again, with a TextFileForm carrying the
 * encoding and line break from one direction to the other. Decoding picks the encoding, notes the
 * first break while the raw breaks are still there, then unifies them. Encoding restores the
 * breaks first, then converts the characters and puts the mark in front where the form has one.
 * Nothing is kept between calls, so the caller must hold the form.
 */
#include "ui/TextFileDecoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace declank::ui {
namespace {

constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF", 3);
constexpr QByteArrayView Utf16LeBom("\xFF\xFE", 2);
constexpr QByteArrayView Utf16BeBom("\xFE\xFF", 2);

// 0x80..0x9F of Windows-1252; the five bytes it leaves undefined map to the C1 controls, as Windows does.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Stateless: a truncated last character becomes U+FFFD instead of vanishing. A second mark after the
// first one is text.
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  QStringDecoder decoder(encoding,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

bool IsValidUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // decode() returns a lazy proxy; storing it as a QString is what runs the decoder, and
  // hasError() means nothing before that. Stateless makes a sequence cut off at the end count as
  // an error.
  const QString ignored = decoder.decode(bytes);
  return !decoder.hasError();
}

QString DecodeCp1252(QByteArrayView bytes) {
  // Each byte gives exactly one UTF-16 unit, so the size is known up front: 0x80 becomes U+20AC,
  // 0xE9 stays U+00E9.
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = QChar(byte >= 0x80 && byte <= 0x9F ? Cp1252High[byte - 0x80] : char16_t(byte));
  }
  return text;
}

// The first line break of a text, or LF when it has none.
QString FirstLineBreak(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') break;
    if (text[i] == u'\r') {
      return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
  }
  return QStringLiteral("\n");
}

QByteArray EncodeWindows1252(const QString& text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  char* out = bytes.data();
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      *out++ = static_cast<char>(unit);
      continue;
    }
    const auto high = std::find(Cp1252High.begin(), Cp1252High.end(), unit);
    *out++ = high != Cp1252High.end() ? static_cast<char>(0x80 + (high - Cp1252High.begin())) : '?';
  }
  return bytes;
}

QByteArray Encode(QStringConverter::Encoding encoding, const QString& text) {
  // Without the WriteBom flag no mark is written; EncodeTextFile adds it.
  QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
  return encoder.encode(text);
}

}  // namespace

QString DecodeTextFile(QByteArrayView bytes) {
  TextFileForm form;
  return DecodeTextFile(bytes, form);
}

QString DecodeTextFile(QByteArrayView bytes, TextFileForm& form) {
  using Encoding = TextFileForm::Encoding;
  QString text;
  if (bytes.startsWith(Utf8Bom)) {
    form.encoding = Encoding::Utf8WithMark;
    text = Decode(QStringConverter::Utf8, bytes.sliced(Utf8Bom.size()));
  } else if (bytes.startsWith(Utf16LeBom)) {
    form.encoding = Encoding::Utf16LE;
    text = Decode(QStringConverter::Utf16LE, bytes.sliced(Utf16LeBom.size()));
  } else if (bytes.startsWith(Utf16BeBom)) {
    form.encoding = Encoding::Utf16BE;
    text = Decode(QStringConverter::Utf16BE, bytes.sliced(Utf16BeBom.size()));
  } else if (IsValidUtf8(bytes)) {
    form.encoding = Encoding::Utf8;
    text = Decode(QStringConverter::Utf8, bytes);
  } else {
    // Must come last, since this decoder accepts all byte values. An empty or pure ASCII file has
    // already been taken as UTF-8.
    form.encoding = Encoding::Windows1252;
    text = DecodeCp1252(bytes);
  }
  // Must run before WithLfBreaks, which would leave only LF to find.
  form.lineBreak = FirstLineBreak(text);
  return WithLfBreaks(std::move(text));
}

QByteArray EncodeTextFile(const QString& text, const TextFileForm& form) {
  using Encoding = TextFileForm::Encoding;
  QString broken = text;
  if (form.lineBreak != u"\n") broken.replace(u'\n', form.lineBreak);
  switch (form.encoding) {
    case Encoding::Utf8WithMark:
      return Utf8Bom.toByteArray() + broken.toUtf8();
    case Encoding::Utf16LE:
      return Utf16LeBom.toByteArray() + Encode(QStringConverter::Utf16LE, broken);
    case Encoding::Utf16BE:
      return Utf16BeBom.toByteArray() + Encode(QStringConverter::Utf16BE, broken);
    case Encoding::Windows1252:
      return EncodeWindows1252(broken);
    case Encoding::Utf8:
      break;
  }
  return broken.toUtf8();
}

QString WithLfBreaks(QString text) {
  // CR LF goes first; otherwise its CR would become a second LF and each such break would add an
  // empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace declank::ui

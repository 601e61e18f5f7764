#include "ui/TextFileDecoding.h"

#include <QStringDecoder>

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
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

bool IsValidUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString ignored = decoder.decode(bytes);
  return !decoder.hasError();
}

QString DecodeCp1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = QChar(byte >= 0x80 && byte <= 0x9F ? Cp1252High[byte - 0x80] : char16_t(byte));
  }
  return text;
}

}  // namespace

QString DecodeTextFile(QByteArrayView bytes) {
  QString text;
  if (bytes.startsWith(Utf8Bom)) {
    text = Decode(QStringConverter::Utf8, bytes.sliced(Utf8Bom.size()));
  } else if (bytes.startsWith(Utf16LeBom)) {
    text = Decode(QStringConverter::Utf16LE, bytes.sliced(Utf16LeBom.size()));
  } else if (bytes.startsWith(Utf16BeBom)) {
    text = Decode(QStringConverter::Utf16BE, bytes.sliced(Utf16BeBom.size()));
  } else if (IsValidUtf8(bytes)) {
    text = Decode(QStringConverter::Utf8, bytes);
  } else {
    text = DecodeCp1252(bytes);
  }
  return WithLfBreaks(std::move(text));
}

QString WithLfBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace declank::ui

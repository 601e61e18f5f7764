// What the tests of opening and saving files share: a folder of the test's own to put files in, and the
// UTF-16 bytes of a text.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace declank::ui {

class FileFixture : public WindowFixture {
 protected:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = files_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }
  QStringList FilesInFolder() const { return QDir(files_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

  QTemporaryDir files_;
};

// The text's UTF-16 code units, without a byte-order mark.
inline QByteArray Utf16(const QString& text, bool bigEndian) {
  QByteArray bytes;
  for (const QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
  }
  return bytes;
}

}  // namespace declank::ui

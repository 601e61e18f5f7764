#include "ui/WindowDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace declank::ui {

WindowDialogs WindowDialogs::Standard() {
  return {
      [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QCoreApplication::applicationName(), message);
      },
      [](QWidget* parent, const QString& fileName) -> std::optional<QString> {
        QString chosen = QFileDialog::getOpenFileName(parent, QString(), fileName);
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
      },
  };
}

TOpenDialog::TOpenDialog(WindowDialogs::FileChooser chooser, QWidget* owner)
    : QObject(owner), chooser_(std::move(chooser)), owner_(owner) {
  setObjectName(QStringLiteral("OpenDialog1"));
}

bool TOpenDialog::Execute() {
  std::optional<QString> chosen = chooser_(owner_, fileName_);
  if (!chosen) return false;
  fileName_ = std::move(*chosen);
  return true;
}

}  // namespace declank::ui

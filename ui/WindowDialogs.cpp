/*
 * Wraps the toolkit's blocking dialogs in replaceable functions; a file dialog passes its held
 * name to its chooser as the starting point.
 */
#include "ui/WindowDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace declank::ui {
namespace {

// Qt's file dialogs return an empty string on cancel, which becomes nullopt here.
std::optional<QString> Chosen(QString fileName) {
  if (fileName.isEmpty()) return std::nullopt;
  return fileName;
}

}  // namespace

WindowDialogs WindowDialogs::Standard() {
  return {
      [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QCoreApplication::applicationName(), message);
      },
      [](QWidget* parent, const QString& fileName) {
        return Chosen(QFileDialog::getOpenFileName(parent, {}, fileName));
      },
      [](QWidget* parent, const QString& fileName) {
        return Chosen(QFileDialog::getSaveFileName(parent, {}, fileName));
      },
  };
}

// As QObject parent, the owner also deletes this object.
TFileDialog::TFileDialog(WindowDialogs::FileChooser chooser, QWidget* owner, const QString& name)
    : QObject(owner), chooser_(std::move(chooser)), owner_(owner) {
  setObjectName(name);
}

bool TFileDialog::Execute() {
  std::optional<QString> chosen = chooser_(owner_, fileName_);
  // Cancelling leaves fileName_ untouched, so the next call starts from the same name.
  if (!chosen) return false;
  fileName_ = std::move(*chosen);
  return true;
}

}  // namespace declank::ui

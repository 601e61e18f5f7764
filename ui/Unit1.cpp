#include "ui/Unit1.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <initializer_list>

#include "posix/Files.h"

#include "settings/HalvekRegistry.h"
#include "settings/RegFile.h"
#include "ui/TextFileDecoding.h"

namespace declank::ui {
namespace {

// Sizes are pixels at 96 dpi; Qt scales them on high-dpi screens.
constexpr QSize ClientSize(1068, 739);
constexpr int kOutputPaneHeight = 273;
constexpr int kGroupBoxHeight = 91;
constexpr int kCheckBoxHeight = 17;
constexpr int kGroupBoxRightMargin = 8;

constexpr std::string_view kSettingsVersion = "v1.00";
constexpr std::string_view kSettingsSection = "App";

// The window's coordinates are 32-bit; a stored 64-bit value keeps its low 32 bits.
int LowBits(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::string ValueName(const QObject& control) { return control.objectName().toStdString(); }

// One line of the text a line.
// clang-format off
const QString DefaultInputText = QStringList{
    QStringLiteral("        db 0x1234"),
    QString(),
    QStringLiteral("; Double click this top pane to paste source from the clipboard into it and do the conversion."),
    QStringLiteral("; Double-click the bottom pane to copy the converted text back to the clipboard."),
    QStringLiteral(";"),
    QStringLiteral("; The \"Tidy Text Layout\" option isn't particularly clever, and is very slow, but still better than"),
    QStringLiteral("; nothing on low quality sources. If you don't like what this does to source-files - don't use it. Simples!"),
    QStringLiteral(";"),
    QStringLiteral(";"),
    QStringLiteral("; Examples"),
    QString(),
    QStringLiteral("Start .org 01234h 011011001b 0102 42 ; .org 01234h 011011001b 0102 42"),
    QString(),
    QString(),
    QStringLiteral("Fred        ; Dangling label       (Strip colons)"),
    QStringLiteral("Bert equ 0  ; Non-dangling label   (Strip colons)"),
    QString(),
    QStringLiteral("Fred:       ; Dangling label       (Strip colons)"),
    QStringLiteral("Bert:equ 0  ; Non-dangling label   (Strip colons)"),
    QString(),
    QString(),
}.join(u'\n') + u'\n';
// clang-format on

// Tahoma and Courier New where installed. In Tahoma's place DejaVu Sans Condensed, which is as narrow, so
// that the captions fit their boxes; failing both, Qt's font matching picks the platform's sans-serif.
QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

// The panes' columns line up only in a fixed-pitch face. Font matching may answer Courier New with a
// stand-in that is not one (some font packages alias it), so such a match gives way to the platform's
// fixed-pitch font.
QFont PaneFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  return font;
}

template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

template <typename Pane>
Pane* NewPane(QWidget* parent, const char* name) {
  auto* pane = Named(new Pane(parent), name);
  pane->setFont(PaneFont());
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setTabChangesFocus(true);
  return pane;
}

QGroupBox* NewGroupBox(QWidget* parent) {
  auto* box = Named(new QGroupBox(QStringLiteral("Options"), parent), "GroupBox1");
  box->setFixedHeight(kGroupBoxHeight);
  return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QPoint topLeft) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setGeometry(QRect(topLeft, QSize(75, 25)));
  return button;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, QPoint topLeft, int width,
                       bool checked) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  box->setGeometry(QRect(topLeft, QSize(width, kCheckBoxHeight)));
  box->setChecked(checked);
  return box;
}

// A command of the whole window, its shortcut shown in the context menus.
QAction* NewAction(QWidget* window, const QString& text, const QKeySequence& shortcut) {
  auto* action = new QAction(text, window);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  window->addAction(action);
  return action;
}

QLabel* NewLabel(QWidget* parent) {
  auto* label = Named(new QLabel(QStringLiteral("These are painfully slow..."), parent), "Label1");
  label->setGeometry(112, 70, 127, 13);
  return label;
}

}  // namespace

TForm1::TForm1(WindowDialogs dialogs, QWidget* parent)
    : QWidget(parent),
      mIn(NewPane<QPlainTextEdit>(this, "mIn")),
      mOut(NewPane<ChangeMarkedPane>(this, "mOut")),
      GroupBox1(NewGroupBox(this)),
      btnParse(NewButton(GroupBox1, "btnParse", QStringLiteral("Parse"), {16, 16})),
      btnOpen(NewButton(GroupBox1, "btnOpen", QStringLiteral("Open"), {16, 47})),
      cbTokensToLowerCase(NewCheckBox(GroupBox1, "cbTokensToLowerCase",
                                      QStringLiteral("Tokens To Lower Case"), {112, 24}, 145, true)),
      cbTokensToUpperCase(NewCheckBox(GroupBox1, "cbTokensToUpperCase",
                                      QStringLiteral("Tokens To Upper Case"), {263, 24}, 145, false)),
      cbAlterHex(
          NewCheckBox(GroupBox1, "cbAlterHex", QStringLiteral("Declank hex numbers"), {431, 24}, 145, true)),
      cbAlterOctal(NewCheckBox(GroupBox1, "cbAlterOctal", QStringLiteral("Convert Octal To Hex"), {582, 24},
                               145, true)),
      cbTidyText(
          NewCheckBox(GroupBox1, "cbTidyText", QStringLiteral("Tidy Text Layout"), {733, 24}, 124, false)),
      cbStripSpuriousDPs(NewCheckBox(GroupBox1, "cbStripSpuriousDPs",
                                     QStringLiteral("Strip spurious '.' from crap like \".equ\""), {112, 47},
                                     225, true)),
      cbAlterBin(
          NewCheckBox(GroupBox1, "cbAlterBin", QStringLiteral("Declank bin numbers"), {431, 47}, 145, true)),
      cbAllToHex(
          NewCheckBox(GroupBox1, "cbAllToHex", QStringLiteral("All numbers to Hex"), {582, 47}, 145, false)),
      cbTabOperands(
          NewCheckBox(GroupBox1, "cbTabOperands", QStringLiteral("Tab out operands"), {724, 47}, 109, false)),
      Label1(NewLabel(GroupBox1)),
      cbStripLineComments(NewCheckBox(GroupBox1, "cbStripLineComments", QStringLiteral("Strip Line Comments"),
                                      {263, 70}, 137, false)),
      cbFixColons(
          NewCheckBox(GroupBox1, "cbFixColons", QStringLiteral("Fiddle with colons"), {431, 70}, 107, false)),
      OpenDialog1(new TFileDialog(std::move(dialogs.ChooseFile), this, QStringLiteral("OpenDialog1"))),
      SaveDialog1(new TFileDialog(std::move(dialogs.ChooseSaveFile), this, QStringLiteral("SaveDialog1"))),
      actOpen(NewAction(this, QStringLiteral("Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O))),
      actParse(NewAction(this, QStringLiteral("Parse"), QKeySequence(Qt::Key_F5))),
      actSaveOutput(
          NewAction(this, QStringLiteral("Save output as\u2026"), QKeySequence(Qt::CTRL | Qt::Key_S))),
      actCopyOutput(
          NewAction(this, QStringLiteral("Copy output"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C))),
      showError_(std::move(dialogs.ShowError)),
      inputLines_(*mIn),
      outputPane_(*mOut) {
  ArrangeWindow();
  SetTabOrder();
  mIn->setPlainText(DefaultInputText);
  ConnectHandlers();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

// Only mIn grows with the height; all three blocks follow the width.
void TForm1::ArrangeWindow() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Declank rancid assembler sourcefiles... v1.01 (Tolm Z80 token set)"));
  setFont(WindowFont());
  mOut->setFixedHeight(kOutputPaneHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(mIn, 1);
  layout->addWidget(mOut);
  layout->addWidget(GroupBox1);
  // The layout keeps the window at least as wide as the options need.
  GroupBox1->setMinimumWidth(GroupBox1->childrenRect().right() + 1 + kGroupBoxRightMargin);
  resize(ClientSize);
  move(0, 0);
}

void TForm1::SetTabOrder() {
  const std::initializer_list<QWidget*> order = {
      mIn,        mOut,         btnParse,      cbTokensToLowerCase, cbTokensToUpperCase,
      cbAlterHex, cbAlterOctal, cbTidyText,    cbAllToHex,          cbStripSpuriousDPs,
      cbAlterBin, btnOpen,      cbTabOperands, cbFixColons,         cbStripLineComments,
  };
  for (auto it = order.begin(); it + 1 != order.end(); ++it) setTabOrder(*it, *(it + 1));
}

// Check boxes answer `toggled`, so a state set from code is a click too.
void TForm1::ConnectHandlers() {
  connect(btnParse, &QPushButton::clicked, this, &TForm1::btnParseClick);
  connect(btnOpen, &QPushButton::clicked, this, &TForm1::btnOpenClick);
  connect(cbTokensToLowerCase, &QCheckBox::toggled, this, &TForm1::cbTokensToLowerCaseClick);
  connect(cbTokensToUpperCase, &QCheckBox::toggled, this, &TForm1::cbTokensToUpperCaseClick);
  // The colons box has always answered with the upper-case box's handler. Besides converting again, that
  // handler reapplies the case interlock, which then changes nothing: the two case handlers never leave
  // both case boxes checked, so the colons box stays out of the interlock in effect.
  connect(cbFixColons, &QCheckBox::toggled, this, &TForm1::cbTokensToUpperCaseClick);
  for (QCheckBox* box : {cbAlterHex, cbAlterOctal, cbTidyText, cbStripSpuriousDPs, cbAlterBin, cbAllToHex,
                         cbTabOperands, cbStripLineComments}) {
    connect(box, &QCheckBox::toggled, this, &TForm1::cbAlterHexClick);
  }
  connect(mIn, &QPlainTextEdit::textChanged, this, &TForm1::mInChange);
  connect(actOpen, &QAction::triggered, btnOpen, &QPushButton::click);
  connect(actParse, &QAction::triggered, btnParse, &QPushButton::click);
  connect(actSaveOutput, &QAction::triggered, this, &TForm1::SaveOutputAs);
  connect(actCopyOutput, &QAction::triggered, this, &TForm1::mOutDblClick);
  for (QPlainTextEdit* pane : {mIn, static_cast<QPlainTextEdit*>(mOut)}) {
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane, &QWidget::customContextMenuRequested, this,
            [this, pane](QPoint position) { ShowContextMenu(*pane, position); });
    // On the viewports, so that a double-click's word selection and a file drop's text insertion do not
    // get in the way.
    pane->viewport()->installEventFilter(this);
  }
}

std::unique_ptr<QMenu> TForm1::CreateContextMenu(QPlainTextEdit& pane, QPoint position) {
  std::unique_ptr<QMenu> menu(pane.createStandardContextMenu(position));
  menu->addSeparator();
  menu->addActions({actOpen, actParse, actSaveOutput, actCopyOutput});
  return menu;
}

void TForm1::ShowContextMenu(QPlainTextEdit& pane, QPoint position) {
  CreateContextMenu(pane, position)->exec(pane.viewport()->mapToGlobal(position));
}

// A drag that brings local files is taken by the window; any other (text) is left to the pane.
bool TForm1::DropFile(QEvent* event) {
  auto* drop = static_cast<QDropEvent*>(event);
  const QList<QUrl> urls = drop->mimeData()->hasUrls() ? drop->mimeData()->urls() : QList<QUrl>();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return false;
  // Always a copy: a move would let the file's source delete the file once it is read.
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (event->type() == QEvent::Drop) {
    Guarded([this, &urls] {
      OpenDialog1->SetFileName(urls.front().toLocalFile());
      LoadInputFile(OpenDialog1->FileName());
    });
  }
  return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const bool onPane = watched == mIn->viewport() || watched == mOut->viewport();
  const QEvent::Type type = event->type();
  if (onPane && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
      DropFile(event)) {
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == mIn->viewport()) {
      mInDblClick();
      return true;
    }
    if (watched == mOut->viewport()) {
      mOutDblClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

template <typename Body>
void TForm1::Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowError(QStringLiteral("Unknown error"));
  }
}

void TForm1::ShowError(const QString& message) {
  try {
    showError_(isVisible() ? this : nullptr, message);
  } catch (...) {
    // An error box that fails itself has nowhere left to report to.
  }
}

// An error in LoadSettings skips the conversion; the window opens all the same.
void TForm1::FormCreate() {
  Guarded([this] {
    LoadSettings();
    btnParse->click();
  });
}

void TForm1::FormDestroy() {
  Guarded([this] { SaveSettings(); });
}

// In the stored order.
std::array<QCheckBox*, 10> TForm1::StoredCheckBoxes() const {
  return {cbTokensToLowerCase, cbTokensToUpperCase, cbStripSpuriousDPs, cbAlterHex,  cbAlterOctal,
          cbAlterBin,          cbAllToHex,          cbTidyText,         cbFixColons, cbStripLineComments};
}

// Each value is applied as soon as it is read; a check state that differs is a click on its box.
void TForm1::LoadSettings() {
  RegFile hive(RegFile::DefaultPath());
  HalvekRegistry registry(hive);
  const auto readInt = [&registry](std::string_view name, int current) {
    return LowBits(registry.ReadSettingInt(SettingsBase, kSettingsVersion, name, current, kSettingsSection));
  };
  move(readInt("FormLeft", x()), y());
  move(x(), readInt("FormTop", y()));
  ResizeFrame({readInt("FormWidth", FrameSize().width()), FrameSize().height()});
  ResizeFrame({FrameSize().width(), readInt("FormHeight", FrameSize().height())});
  for (QCheckBox* box : StoredCheckBoxes()) {
    box->setChecked(registry.ReadSettingBool(SettingsBase, kSettingsVersion, ValueName(*box),
                                             box->isChecked(), kSettingsSection));
  }
  for (TFileDialog* dialog : {OpenDialog1, SaveDialog1}) {
    dialog->SetFileName(QString::fromStdString(
        registry.ReadSettingString(SettingsBase, kSettingsVersion, ValueName(*dialog),
                                   dialog->FileName().toStdString(), kSettingsSection)));
  }
}

// All sixteen values as one change of the store: a window closing beside another saves its own values,
// not a blend of both.
void TForm1::SaveSettings() {
  RegFile hive(RegFile::DefaultPath());
  hive.Transaction([this, &hive] { WriteSettings(hive); });
}

void TForm1::WriteSettings(SettingsHive& hive) const {
  HalvekRegistry registry(hive);
  const QSize frameSize = FrameSize();
  registry.WriteSettingInt(SettingsBase, kSettingsVersion, "FormLeft", x(), kSettingsSection);
  registry.WriteSettingInt(SettingsBase, kSettingsVersion, "FormTop", y(), kSettingsSection);
  registry.WriteSettingInt(SettingsBase, kSettingsVersion, "FormWidth", frameSize.width(), kSettingsSection);
  registry.WriteSettingInt(SettingsBase, kSettingsVersion, "FormHeight", frameSize.height(),
                           kSettingsSection);
  for (const QCheckBox* box : StoredCheckBoxes()) {
    registry.WriteSettingBool(SettingsBase, kSettingsVersion, ValueName(*box), box->isChecked(),
                              kSettingsSection);
  }
  for (const TFileDialog* dialog : {OpenDialog1, SaveDialog1}) {
    registry.WriteSettingString(SettingsBase, kSettingsVersion, ValueName(*dialog),
                                dialog->FileName().toStdString(), kSettingsSection);
  }
}

ConversionOptions TForm1::CurrentOptions() const {
  ConversionOptions options;
  options.cbTokensToLowerCase = cbTokensToLowerCase->isChecked();
  options.cbTokensToUpperCase = cbTokensToUpperCase->isChecked();
  options.cbAllToHex = cbAllToHex->isChecked();
  options.cbAlterHex = cbAlterHex->isChecked();
  options.cbAlterOctal = cbAlterOctal->isChecked();
  options.cbAlterBin = cbAlterBin->isChecked();
  options.cbStripSpuriousDPs = cbStripSpuriousDPs->isChecked();
  options.cbFixColons = cbFixColons->isChecked();
  options.cbStripLineComments = cbStripLineComments->isChecked();
  options.cbTidyText = cbTidyText->isChecked();
  options.cbTabOperands = cbTabOperands->isChecked();
  return options;
}

void TForm1::btnParseClick() {
  Guarded([this] {
    const ConversionOptions options = CurrentOptions();
    const std::optional<LineChange> edit = inputLines_.TakeEdit();
    const LineChange change =
        edit ? conversion_.Update(inputLines_, options, *edit) : conversion_.Convert(inputLines_, options);
    outputPane_.Show(conversion_, change);
    MarkChanges(edit, change);
  });
}

void TForm1::btnOpenClick() {
  Guarded([this] {
    if (OpenDialog1->Execute()) LoadInputFile(OpenDialog1->FileName());
  });
}

// An output line is marked when it differs from the input line at its index. Past the lines that either
// edit touched, each line pairs with the same input line as before, shifted alike, when both texts grew
// or shrank by the same count; otherwise every mark from the first touched line on is made again.
void TForm1::MarkChanges(const std::optional<LineChange>& edit, LineChange change) {
  const auto size = static_cast<std::int32_t>(conversion_.size());
  const auto oldSize = static_cast<std::int32_t>(mOut->MarkCount());
  std::int32_t first = change.Empty() ? size : change.first;
  std::int32_t end = change.first + change.newCount;
  if (!edit || edit->newCount - edit->oldCount != change.newCount - change.oldCount) {
    first = std::min(first, edit && !edit->Empty() ? edit->first : 0);
    end = size;
  } else if (!edit->Empty()) {
    first = std::min(first, edit->first);
    end = std::max(change.Empty() ? 0 : end, edit->first + edit->newCount);
  }
  first = std::min(first, size);
  end = std::clamp(end, first, size);
  const std::int32_t shift = size - oldSize;
  const auto marked = [this](std::size_t line) {
    const auto index = static_cast<std::int32_t>(line);
    return index >= inputLines_.LineCount() || inputLines_.LineAt(index) != conversion_[line];
  };
  mOut->ReplaceMarks(static_cast<std::size_t>(first),
                     static_cast<std::size_t>(std::max(first, end - shift) - first),
                     static_cast<std::size_t>(end - first), marked);
}

// A file that cannot be read leaves the input as it is; new text is a change of mIn, which converts.
void TForm1::LoadInputFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QStringLiteral("Cannot open file \"%1\". %2")
                  .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    ShowError(QStringLiteral("Cannot read file \"%1\". %2")
                  .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return;
  }
  TextFileForm form;
  const QString text = DecodeTextFile(bytes, form);
  inputForm_ = form;
  SaveDialog1->SetFileName(fileName);
  if (text != PaneText(*mIn)) mIn->setPlainText(text);
}

// The dialog starts beside the opened file, named like it, until a save picks another name.
void TForm1::SaveOutputAs() {
  Guarded([this] {
    if (SaveDialog1->FileName().isEmpty()) SaveDialog1->SetFileName(OpenDialog1->FileName());
    if (SaveDialog1->Execute()) SaveOutputFile(SaveDialog1->FileName());
  });
}

// Written beside the file and renamed over it, so a failed save leaves the old file whole. A symbolic
// link keeps pointing at the file it names, and a replaced file keeps its permission bits.
void TForm1::SaveOutputFile(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;
  const QString failure =
      QStringLiteral("Cannot save file \"%1\". %2").arg(QDir::toNativeSeparators(fileName));
  posix::NewFileMode mode;
  struct stat status {};
  const QByteArray path = QFile::encodeName(target);
  if (::stat(path.constData(), &status) == 0) {
    if (!QFileInfo(target).isWritable()) {
      ShowError(failure.arg(QString::fromLocal8Bit(std::strerror(EACCES))));
      return;
    }
    mode.permissions = status.st_mode & 07777;
  }
  const QByteArray bytes = EncodeTextFile(PaneText(*mOut), inputForm_);
  const posix::ReplaceResult result = posix::ReplaceFile(
      path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), mode);
  if (!result.replaced()) ShowError(failure.arg(QString::fromLocal8Bit(std::strerror(result.error))));
}

void TForm1::cbAlterHexClick() {
  Guarded([this] { btnParse->click(); });
}

void TForm1::cbTokensToLowerCaseClick() {
  Guarded([this] {
    cbTokensToUpperCase->setChecked(cbTokensToUpperCase->isChecked() && !cbTokensToLowerCase->isChecked());
    btnParse->click();
  });
}

void TForm1::cbTokensToUpperCaseClick() {
  Guarded([this] {
    cbTokensToLowerCase->setChecked(cbTokensToLowerCase->isChecked() && !cbTokensToUpperCase->isChecked());
    btnParse->click();
  });
}

void TForm1::mInChange() {
  Guarded([this] { btnParse->click(); });
}

// The paste is a change of mIn and converts on its own; the handler converts once more.
void TForm1::mInDblClick() {
  Guarded([this] {
    mIn->selectAll();
    if (!QGuiApplication::clipboard()->text().isEmpty()) inputForm_ = {};
    mIn->paste();
    btnParse->click();
  });
}

void TForm1::mOutDblClick() {
  Guarded([this] {
    mOut->selectAll();
    QGuiApplication::clipboard()->setText(PaneText(*mOut));
  });
}

QSize TForm1::FrameExtent() const { return frameGeometry().size() - size(); }

QSize TForm1::FrameSize() const { return frameSizeToHonour_.value_or(frameGeometry().size()); }

// Qt sizes a window by its client area, and most platforms tell the frame's extent only once the window
// is on screen. Until then a stored frame size is kept and honoured when the extent is known, so that the
// window does not grow by its frame at every start.
void TForm1::ResizeFrame(QSize frameSize) {
  if (frameSize == FrameSize()) return;
  const QSize extent = FrameExtent();
  resize(frameSize - extent);
  if (extent.isNull()) {
    frameSizeToHonour_ = frameSize;
  } else {
    frameSizeToHonour_.reset();
  }
}

void TForm1::HonourFrameSize() {
  if (!frameSizeToHonour_ || FrameExtent().isNull()) return;
  const QSize frameSize = *frameSizeToHonour_;
  frameSizeToHonour_.reset();
  resize(frameSize - FrameExtent());
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  HonourFrameSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  HonourFrameSize();
}

}  // namespace declank::ui

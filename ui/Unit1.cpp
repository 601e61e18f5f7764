#include "ui/Unit1.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>

#include "settings/HalvekRegistry.h"
#include "settings/RegFile.h"
#include "ui/TextFileDecoding.h"

namespace declank::ui {
namespace {

// Sizes are pixels at 96 dpi; Qt scales them on high-dpi screens.
constexpr QSize ClientSize(1068, 739);
constexpr int OutputPaneHeight = 273;
constexpr int GroupBoxHeight = 91;
constexpr int CheckBoxHeight = 17;

constexpr std::string_view SettingsVersion = "v1.00";
constexpr std::string_view SettingsSection = "App";

// The window's coordinates are 32-bit; a stored 64-bit value keeps its low 32 bits.
int LowBits(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::string ValueName(const QObject& control) { return control.objectName().toStdString(); }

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

// Tahoma and Courier New where installed. In Tahoma's place DejaVu Sans Condensed, which is as narrow, so
// that the captions fit their boxes; failing both, Qt's font matching picks the platform's sans-serif and
// fixed-pitch fonts.
QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

QFont PaneFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QPlainTextEdit* NewPane(QWidget* parent, const char* name) {
  auto* pane = Named(new QPlainTextEdit(parent), name);
  pane->setFont(PaneFont());
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setTabChangesFocus(true);
  return pane;
}

QGroupBox* NewGroupBox(QWidget* parent) {
  auto* box = Named(new QGroupBox(QStringLiteral("Options"), parent), "GroupBox1");
  box->setFixedHeight(GroupBoxHeight);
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
  box->setGeometry(QRect(topLeft, QSize(width, CheckBoxHeight)));
  box->setChecked(checked);
  return box;
}

QLabel* NewLabel(QWidget* parent) {
  auto* label = Named(new QLabel(QStringLiteral("These are painfully slow..."), parent), "Label1");
  label->setGeometry(112, 70, 127, 13);
  return label;
}

}  // namespace

TForm1::TForm1(WindowDialogs dialogs, QWidget* parent)
    : QWidget(parent),
      mIn(NewPane(this, "mIn")),
      mOut(NewPane(this, "mOut")),
      GroupBox1(NewGroupBox(this)),
      btnParse(NewButton(GroupBox1, "btnParse", QStringLiteral("Parse"), {16, 16})),
      btnOpen(NewButton(GroupBox1, "btnOpen", QStringLiteral("Open"), {16, 47})),
      cbTokensToLowerCase(NewCheckBox(GroupBox1, "cbTokensToLowerCase", QStringLiteral("Tokens To Lower Case"),
                                      {112, 24}, 145, true)),
      cbTokensToUpperCase(NewCheckBox(GroupBox1, "cbTokensToUpperCase", QStringLiteral("Tokens To Upper Case"),
                                      {263, 24}, 145, false)),
      cbAlterHex(NewCheckBox(GroupBox1, "cbAlterHex", QStringLiteral("Declank hex numbers"), {431, 24}, 145, true)),
      cbAlterOctal(
          NewCheckBox(GroupBox1, "cbAlterOctal", QStringLiteral("Convert Octal To Hex"), {582, 24}, 145, true)),
      cbTidyText(NewCheckBox(GroupBox1, "cbTidyText", QStringLiteral("Tidy Text Layout"), {733, 24}, 124, false)),
      cbStripSpuriousDPs(NewCheckBox(GroupBox1, "cbStripSpuriousDPs",
                                     QStringLiteral("Strip spurious '.' from crap like \".equ\""), {112, 47}, 225,
                                     true)),
      cbAlterBin(NewCheckBox(GroupBox1, "cbAlterBin", QStringLiteral("Declank bin numbers"), {431, 47}, 145, true)),
      cbAllToHex(NewCheckBox(GroupBox1, "cbAllToHex", QStringLiteral("All numbers to Hex"), {582, 47}, 145, false)),
      cbTabOperands(
          NewCheckBox(GroupBox1, "cbTabOperands", QStringLiteral("Tab out operands"), {724, 47}, 109, false)),
      Label1(NewLabel(GroupBox1)),
      cbStripLineComments(NewCheckBox(GroupBox1, "cbStripLineComments", QStringLiteral("Strip Line Comments"),
                                      {263, 70}, 137, false)),
      cbFixColons(
          NewCheckBox(GroupBox1, "cbFixColons", QStringLiteral("Fiddle with colons"), {431, 70}, 107, false)),
      OpenDialog1(new TOpenDialog(std::move(dialogs.ChooseFile), this)),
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
  mOut->setFixedHeight(OutputPaneHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(mIn, 1);
  layout->addWidget(mOut);
  layout->addWidget(GroupBox1);
  resize(ClientSize);
  move(0, 0);
}

void TForm1::SetTabOrder() {
  const std::initializer_list<QWidget*> order = {
      mIn,        mOut,          btnParse,           cbTokensToLowerCase, cbTokensToUpperCase,
      cbAlterHex, cbAlterOctal,  cbTidyText,         cbAllToHex,          cbStripSpuriousDPs,
      cbAlterBin, btnOpen,       cbTabOperands,      cbFixColons,         cbStripLineComments,
  };
  for (auto it = order.begin(); it + 1 != order.end(); ++it) setTabOrder(*it, *(it + 1));
}

// Check boxes answer `toggled`, so a state set from code is a click too.
void TForm1::ConnectHandlers() {
  connect(btnParse, &QPushButton::clicked, this, &TForm1::btnParseClick);
  connect(btnOpen, &QPushButton::clicked, this, &TForm1::btnOpenClick);
  connect(cbTokensToLowerCase, &QCheckBox::toggled, this, &TForm1::cbTokensToLowerCaseClick);
  connect(cbTokensToUpperCase, &QCheckBox::toggled, this, &TForm1::cbTokensToUpperCaseClick);
  connect(cbFixColons, &QCheckBox::toggled, this, &TForm1::cbTokensToUpperCaseClick);
  for (QCheckBox* box : {cbAlterHex, cbAlterOctal, cbTidyText, cbStripSpuriousDPs, cbAlterBin, cbAllToHex,
                         cbTabOperands, cbStripLineComments}) {
    connect(box, &QCheckBox::toggled, this, &TForm1::cbAlterHexClick);
  }
  connect(mIn, &QPlainTextEdit::textChanged, this, &TForm1::mInChange);
  // On the viewports, so that a double-click's word selection does not get in the way.
  mIn->viewport()->installEventFilter(this);
  mOut->viewport()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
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
  return {cbTokensToLowerCase, cbTokensToUpperCase, cbStripSpuriousDPs, cbAlterHex, cbAlterOctal,
          cbAlterBin,          cbAllToHex,          cbTidyText,         cbFixColons, cbStripLineComments};
}

// Each value is applied as soon as it is read; a check state that differs is a click on its box.
void TForm1::LoadSettings() {
  RegFile hive(RegFile::DefaultPath());
  HalvekRegistry registry(hive);
  const auto readInt = [&registry](std::string_view name, int current) {
    return LowBits(registry.ReadSettingInt(SettingsBase, SettingsVersion, name, current, SettingsSection));
  };
  move(readInt("FormLeft", x()), y());
  move(x(), readInt("FormTop", y()));
  ResizeFrame({readInt("FormWidth", FrameSize().width()), FrameSize().height()});
  ResizeFrame({FrameSize().width(), readInt("FormHeight", FrameSize().height())});
  for (QCheckBox* box : StoredCheckBoxes()) {
    box->setChecked(
        registry.ReadSettingBool(SettingsBase, SettingsVersion, ValueName(*box), box->isChecked(), SettingsSection));
  }
  OpenDialog1->SetFileName(QString::fromStdString(registry.ReadSettingString(
      SettingsBase, SettingsVersion, ValueName(*OpenDialog1), OpenDialog1->FileName().toStdString(), SettingsSection)));
}

void TForm1::SaveSettings() {
  RegFile hive(RegFile::DefaultPath());
  HalvekRegistry registry(hive);
  const QSize frameSize = FrameSize();
  registry.WriteSettingInt(SettingsBase, SettingsVersion, "FormLeft", x(), SettingsSection);
  registry.WriteSettingInt(SettingsBase, SettingsVersion, "FormTop", y(), SettingsSection);
  registry.WriteSettingInt(SettingsBase, SettingsVersion, "FormWidth", frameSize.width(), SettingsSection);
  registry.WriteSettingInt(SettingsBase, SettingsVersion, "FormHeight", frameSize.height(), SettingsSection);
  for (const QCheckBox* box : StoredCheckBoxes()) {
    registry.WriteSettingBool(SettingsBase, SettingsVersion, ValueName(*box), box->isChecked(), SettingsSection);
  }
  registry.WriteSettingString(SettingsBase, SettingsVersion, ValueName(*OpenDialog1),
                              OpenDialog1->FileName().toStdString(), SettingsSection);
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
    outputPane_.Show(conversion_, edit ? conversion_.Update(inputLines_, options, *edit)
                                       : conversion_.Convert(inputLines_, options));
  });
}

void TForm1::btnOpenClick() {
  Guarded([this] {
    if (OpenDialog1->Execute()) LoadInputFile(OpenDialog1->FileName());
  });
}

// A file that cannot be read leaves the input as it is; new text is a change of mIn, which converts.
void TForm1::LoadInputFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    ShowError(QStringLiteral("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return;
  }
  const QString text = DecodeTextFile(bytes);
  if (text != PaneText(*mIn)) mIn->setPlainText(text);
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

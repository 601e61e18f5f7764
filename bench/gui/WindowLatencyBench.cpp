// Latency of the window: characters typed one at a time into the middle of a 100,000-line input (about
// 3 MB), with "Tidy Text Layout" off and on, and clicks on a case box with a 20,000-line input; for each
// the median and the worst time from the event to the repainted window, and the processor time the
// window's thread spent on it (which a busy machine does not inflate). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise, with a settings directory of its own, so that it neither needs a
// display nor touches the user's settings.
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Generator.h"
#include "ui/Unit1.h"

namespace {

constexpr std::size_t kBigInputLines = 100000;
constexpr std::size_t kCaseClickInputLines = 20000;
constexpr std::string_view kTyped = "ld a,(ix+0x12) ; typed at the keyboard, 50 chars.!";
static_assert(kTyped.size() == 50);

using Clock = std::chrono::steady_clock;

// Wall-clock time and this thread's processor time.
struct Times {
  Clock::duration wall;
  Clock::duration cpu;
};

// This thread's user and system time, as the kernel accounts it.
Clock::duration ThreadCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto micros = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return std::chrono::duration_cast<Clock::duration>(micros(usage.ru_utime) + micros(usage.ru_stime));
}

template <typename Action>
Times Measure(Action&& action) {
  const auto wall = Clock::now();
  const auto cpu = ThreadCpuTime();
  action();
  return {Clock::now() - wall, ThreadCpuTime() - cpu};
}

std::string FirstLines(std::size_t count) {
  for (std::size_t bytes = count * 32;; bytes *= 2) {
    const std::string source = declank::test::GenerateZ80Source(bytes, 1);
    std::size_t end = 0;
    std::size_t lines = 0;
    while (lines < count && end < source.size()) {
      end = source.find('\n', end) + 1;
      if (end == 0) break;
      ++lines;
    }
    if (lines == count) return source.substr(0, end);
  }
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The key press and release of one character, then everything the window does before it is idle again:
// the conversion runs inside the press, the repaint of both panes right after it.
Times TypeOne(QWidget& target, char character) {
  const QString text(QChar::fromLatin1(character));
  const int key = character == ' ' ? Qt::Key_Space : QKeySequence(text)[0].key();
  return Measure([&] {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
    QCoreApplication::processEvents();
  });
}

void Report(const char* what, const std::vector<Times>& times) {
  std::vector<Clock::duration> wall;
  std::vector<Clock::duration> cpu;
  for (const Times& time : times) {
    wall.push_back(time.wall);
    cpu.push_back(time.cpu);
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf("%-38s median %7.2f ms  worst %7.2f ms  (processor %7.2f / %7.2f ms)  %zu runs\n", what,
              Milliseconds(wall[wall.size() / 2]), Milliseconds(wall.back()),
              Milliseconds(cpu[cpu.size() / 2]), Milliseconds(cpu.back()), times.size());
  std::fflush(stdout);
}

void Load(declank::ui::TForm1& window, std::size_t lines) {
  const std::string source = FirstLines(lines);
  const auto start = Clock::now();
  window.mIn->setPlainText(QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())));
  QCoreApplication::processEvents();
  std::printf("input: %zu lines, %zu bytes; loading it took %.1f ms\n", lines, source.size(),
              Milliseconds(Clock::now() - start));
}

void TypeInTheMiddle(declank::ui::TForm1& window, std::size_t lines, const char* what) {
  window.mIn->setFocus();
  QTextCursor cursor(window.mIn->document()->findBlockByNumber(static_cast<int>(lines / 2)));
  cursor.movePosition(QTextCursor::EndOfBlock);
  window.mIn->setTextCursor(cursor);
  QCoreApplication::processEvents();
  std::vector<Times> keystrokes;
  for (const char character : kTyped) keystrokes.push_back(TypeOne(*window.mIn, character));
  Report(what, keystrokes);
}

// A case click changes nearly every line: the whole output pane is rewritten.
void ClickTheCaseBox(declank::ui::TForm1& window) {
  std::vector<Times> clicks;
  for (int i = 0; i < 10; ++i) {
    clicks.push_back(Measure([&] {
      window.cbTokensToUpperCase->click();
      QCoreApplication::processEvents();
    }));
  }
  Report("case box click, 20,000 lines", clicks);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  QApplication application(argc, argv);

  declank::ui::WindowDialogs dialogs{
      [](QWidget*, const QString& message) { std::fprintf(stderr, "error: %s\n", qPrintable(message)); },
      [](QWidget*, const QString&) -> std::optional<QString> { return std::nullopt; },
      [](QWidget*, const QString&) -> std::optional<QString> { return std::nullopt; },
  };
  declank::ui::TForm1 window(std::move(dialogs));
  window.show();

  Load(window, kBigInputLines);
  TypeInTheMiddle(window, kBigInputLines, "keystroke, 100,000 lines, tidy off");
  window.cbTidyText->click();
  QCoreApplication::processEvents();
  TypeInTheMiddle(window, kBigInputLines, "keystroke, 100,000 lines, tidy on");
  window.cbTidyText->click();

  Load(window, kCaseClickInputLines);
  ClickTheCaseBox(window);
  return 0;
}

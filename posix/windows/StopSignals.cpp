#include "posix/StopSignals.h"

#include <windows.h>

#include <atomic>

namespace declank::posix {
namespace {

// The one piece of process-wide state: the console's handler, which runs on a thread of its own, can
// reach nothing else.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Closing the console, logging off and shutting down keep their default, which ends the process: the
// system ends it a few seconds after the handler anyway.
BOOL WINAPI NoteControl(DWORD event) {
  const int signal = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : 0;
  if (signal == 0) return FALSE;
  int none = 0;
  caughtSignal.compare_exchange_strong(none, signal);
  return TRUE;
}

}  // namespace

StopSignals::StopSignals() { ::SetConsoleCtrlHandler(NoteControl, TRUE); }

StopSignals::~StopSignals() { ::SetConsoleCtrlHandler(NoteControl, FALSE); }

int StopSignals::Caught() { return caughtSignal.load(); }

void StopSignals::Resend() { ::ExitProcess(static_cast<UINT>(128 + Caught())); }

}  // namespace declank::posix

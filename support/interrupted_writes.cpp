#include "support/interrupted_writes.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace pelorin {
namespace {

// A fixed table, so that the signal handler reads it without a lock or an allocation. A slot is
// free (0), being filled (1) or holds a path (2); the handler removes the paths of full slots only.
constexpr int kSlots = 64;
struct TListedFile {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
TListedFile g_listed[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveListedFilesAndExit(int signal) {
  for (TListedFile& f : g_listed)
    if (f.state.load(std::memory_order_acquire) == 2) ::unlink(f.path);
  ::_exit(128 + signal);
}

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

void InstallInterruptCleanup() {
  for (int s : kSignals) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveListedFilesAndExit;
    action.sa_mask = InterruptSignals();  // one signal's cleanup is not cut short by another
    sigaction(s, &action, nullptr);
  }
}

int ListTemporaryFile(const char* path) {
  const size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!g_listed[i].state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) continue;
    std::memcpy(g_listed[i].path, path, length + 1);
    g_listed[i].state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

void ReleaseTemporaryFile(int slot) {
  if (slot >= 0 && slot < kSlots) g_listed[slot].state.store(0, std::memory_order_release);
}

TInterruptsHeld::TInterruptsHeld() {
  const sigset_t set = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

TInterruptsHeld::~TInterruptsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace pelorin

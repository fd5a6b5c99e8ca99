// What an interrupted program leaves behind: nothing. The atomic writer works in an unnamed file
// where the system offers one, and such a file vanishes with the process whatever ends it. Where a
// temporary file has a name (a file system without unnamed files, or the moment between giving the
// finished file a name and renaming it over the target), the name is listed here, and the handlers
// of SIGINT, SIGTERM and SIGHUP remove every listed file before the process ends.
#pragma once

#include <signal.h>

namespace pelorin {

// Handlers for SIGINT, SIGTERM and SIGHUP that remove the listed temporary files and end the process
// with status 128 + the signal's number (130 for Ctrl-C, 143 for `kill`, 129 for a closed
// terminal), as a shell reports a program that a signal ended. A signal ignored when the program
// started (a command run in the background with nohup) stays ignored. Programs call this once at
// start; a library user that does not keeps its own handling and still leaves no unnamed file.
void InstallInterruptCleanup();

// Lists a temporary file's path; returns the slot to release once the file is gone or renamed, or
// -1 when the path is too long or the list is full (the file is then not removed on a signal).
// Safe from any thread.
int ListTemporaryFile(const char* path);
void ReleaseTemporaryFile(int slot);

// Holds SIGINT, SIGTERM and SIGHUP back on this thread while it lives (a signal that arrives waits
// until the scope ends), so that a named file is never created without being listed.
class TInterruptsHeld {
 public:
  TInterruptsHeld();
  ~TInterruptsHeld();
  TInterruptsHeld(const TInterruptsHeld&) = delete;
  TInterruptsHeld& operator=(const TInterruptsHeld&) = delete;

 private:
  sigset_t saved_;  // the thread's signal mask before
};

}  // namespace pelorin

// Handling of fatal faults for the whole process: a fault on any thread
// writes a minidump beside the diagnostic log, logs the exception code and
// address at level 0 and ends the process with the exception code, before the
// system's own crash reporting or debugger can hold it.
#pragma once

// Installs the handling; called first thing in every entry point, before any
// other thread exists. Installing it again changes nothing.
void InstallCrashHandler();

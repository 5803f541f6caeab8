// CEF's test program has its own main; the crash handling is installed while
// the program's statics are made, before main and any other thread, so a
// fault on any thread of either process (browser or renderer) ends it at once
// with the fault named, never held by Wine's crash handling.
#include "diagnostics/crash_handler.h"

namespace {

const bool installed = (InstallCrashHandler(), true);

}  // namespace

// Marks the steps of the launcher's start-up in the debugger output, so that
// a watcher (the start-up benchmark listens on the system's debug-output
// buffer) can split the time to the first window into its steps. Without a
// debugger or listener a mark is cheap and leaves nothing.
#pragma once

// Writes "hlvn-startup <step> <performance counter>" to the debugger output.
void MarkStartupStep(const char* step);

// A test program that hosts the browser runtime is both the browser process
// running its GoogleTest cases and, started by the runtime, each of the
// runtime's sub-processes. Its main (runtime_test_main.cpp) calls these three
// functions, which the program defines for the runtime it starts.
#pragma once

#include <string>

// When this process is not the one to run the tests (a runtime sub-process,
// or a run the program's arguments ask for), runs it to its end and returns
// its exit code; otherwise -1.
int RunOtherProcess(int argc, char** argv);

// Starts the runtime in the browser process with profile (a UTF-8 path) as
// its folder for user data; false when it does not start.
bool StartTestRuntime(const std::string& profile);

// Shuts the runtime down after the last test.
void StopTestRuntime();

// The login window's launch report: "clientRun", or "clientFirstRun" on a
// machine's first launch. It is sent on a thread of its own, so that the
// launch counter, the machine identifier and the request run alongside the
// building of the window, which waits for the report before it shows.
#pragma once

// Starts the report; once, on the UI thread, before FinishLaunchReport.
void StartLaunchReport();

// Returns once the report has been sent or has failed; when no thread could
// be started it is sent here. Once, on the UI thread, and always before the
// process ends.
void FinishLaunchReport();

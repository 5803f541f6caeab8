// CEF's logging macros in the client end here. A fatal message (a failed
// CHECK or DCHECK) is always printed and ends the process, as in CEF.
#include <cstdio>
#include <cstdlib>

#include "base/runtime_log.h"
#include "include/internal/cef_logging_internal.h"

namespace {

// Severities of CEF's logging macros (include/base/cef_logging.h).
constexpr int kLogInfo = 0;
constexpr int kLogFatal = 3;

}  // namespace

int cef_get_min_log_level() { return cef_standin::LogEnabled() ? kLogInfo : kLogFatal; }

int cef_get_vlog_level(const char*, size_t) { return 0; }

void cef_log(const char* file, int line, int severity, const char* message) {
    if (severity >= cef_get_min_log_level()) {
        std::fprintf(stderr, "[%s(%d)] %s", file ? file : "", line, message ? message : "");
        std::fflush(stderr);
    }
    if (severity >= kLogFatal) std::abort();
}

// CefCommandLine with an answer for every operation that a class of the runtime or a
// fake of the tests does not carry out: what CEF gives when it cannot (false,
// null, zero or nothing). Those classes derive from these and override only
// what they really do.
#pragma once

#include "include/cef_command_line.h"

namespace cef_standin {

class CommandLineDefaults : public CefCommandLine {
  public:
    // CefCommandLine
    CefRefPtr<CefCommandLine> Copy() override { return {}; }
    void InitFromArgv(int, const char* const*) override {}
    void Reset() override {}
    void GetArgv(std::vector<CefString>&) override {}
    void SetProgram(const CefString&) override {}
    bool HasArguments() override { return {}; }
    void PrependWrapper(const CefString&) override {}
};

}  // namespace cef_standin

#include "renderer/v8_stack_trace.h"

#include <cstdlib>
#include <vector>

#include "base/json_text.h"

namespace cef_standin {
namespace {

std::string& CurrentStackText() {
    static std::string text;
    return text;
}

class StackFrameImpl : public CefV8StackFrame {
  public:
    StackFrameImpl(std::string script, std::string function, int line, int column, bool is_eval,
                   bool is_constructor)
        : script_(std::move(script)),
          function_(std::move(function)),
          line_(line),
          column_(column),
          is_eval_(is_eval),
          is_constructor_(is_constructor) {}

    // CefV8StackFrame
    bool IsValid() override { return true; }
    CefString GetScriptName() override { return script_; }
    CefString GetScriptNameOrSourceURL() override { return script_; }
    CefString GetFunctionName() override { return function_; }
    int GetLineNumber() override { return line_; }
    int GetColumn() override { return column_; }
    bool IsEval() override { return is_eval_; }
    bool IsConstructor() override { return is_constructor_; }

  private:
    const std::string script_;
    const std::string function_;
    const int line_;
    const int column_;
    const bool is_eval_;
    const bool is_constructor_;

  private:
    IMPLEMENT_REFCOUNTING(StackFrameImpl);
};

class StackTraceImpl : public CefV8StackTrace {
  public:
    explicit StackTraceImpl(std::vector<CefRefPtr<CefV8StackFrame>> frames)
        : frames_(std::move(frames)) {}

    // CefV8StackTrace
    bool IsValid() override { return true; }
    int GetFrameCount() override { return static_cast<int>(frames_.size()); }
    CefRefPtr<CefV8StackFrame> GetFrame(int index) override {
        if (index < 0 || index >= GetFrameCount()) return nullptr;
        return frames_[static_cast<size_t>(index)];
    }

  private:
    const std::vector<CefRefPtr<CefV8StackFrame>> frames_;

  private:
    IMPLEMENT_REFCOUNTING(StackTraceImpl);
};

// A script without a name (code the runtime evaluated) reads as empty.
std::string ScriptName(const std::string& script) {
    return script == "<anonymous>" ? std::string() : script;
}

// One "at ..." line of a V8 stack text.
CefRefPtr<CefV8StackFrame> FrameFromLine(std::string line) {
    const size_t at = line.find("at ");
    if (at == std::string::npos) return nullptr;
    line = line.substr(at + 3);
    std::string function;
    std::string location = line;
    const size_t open = line.find(" (");
    if (open != std::string::npos && !line.empty() && line.back() == ')') {
        function = line.substr(0, open);
        location = line.substr(open + 2, line.size() - open - 3);
    }
    const bool is_eval = location.compare(0, 8, "eval at ") == 0;
    if (is_eval) {
        const size_t last = location.rfind(", ");
        if (last != std::string::npos) location = location.substr(last + 2);
    }
    bool is_constructor = false;
    if (function.compare(0, 4, "new ") == 0) {
        is_constructor = true;
        function = function.substr(4);
    }
    int line_number = 0;
    int column = 0;
    const size_t column_colon = location.rfind(':');
    const size_t line_colon = column_colon == std::string::npos || column_colon == 0
                                  ? std::string::npos
                                  : location.rfind(':', column_colon - 1);
    if (line_colon != std::string::npos) {
        line_number = std::atoi(location.c_str() + line_colon + 1);
        column = std::atoi(location.c_str() + column_colon + 1);
        location = location.substr(0, line_colon);
    }
    return new StackFrameImpl(ScriptName(location), function, line_number, column, is_eval,
                              is_constructor);
}

}  // namespace

ScopedStackText::ScopedStackText(std::string text) : previous_(std::move(CurrentStackText())) {
    CurrentStackText() = std::move(text);
}

ScopedStackText::~ScopedStackText() { CurrentStackText() = std::move(previous_); }

CefRefPtr<CefV8StackTrace> StackTraceFromCallFrames(const rapidjson::Value& frames, int limit) {
    std::vector<CefRefPtr<CefV8StackFrame>> list;
    if (frames.IsArray()) {
        for (const auto& frame : frames.GetArray()) {
            if (static_cast<int>(list.size()) >= limit) break;
            // The engine counts lines and columns from 0, V8's API from 1.
            list.push_back(new StackFrameImpl(
                ScriptName(JsonGetString(frame, "url")), JsonGetString(frame, "functionName"),
                static_cast<int>(JsonGetInt(frame, "lineNumber", 0)) + 1,
                static_cast<int>(JsonGetInt(frame, "columnNumber", 0)) + 1, false, false));
        }
    }
    return new StackTraceImpl(std::move(list));
}

CefRefPtr<CefV8StackTrace> StackTraceFromText(const std::string& text, int limit) {
    std::vector<CefRefPtr<CefV8StackFrame>> list;
    size_t start = 0;
    while (start < text.size() && static_cast<int>(list.size()) < limit) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (CefRefPtr<CefV8StackFrame> frame = FrameFromLine(text.substr(start, end - start))) {
            list.push_back(frame);
        }
        start = end + 1;
    }
    return new StackTraceImpl(std::move(list));
}

}  // namespace cef_standin

CefRefPtr<CefV8StackTrace> CefV8StackTrace::GetCurrent(int frame_limit) {
    return cef_standin::StackTraceFromText(cef_standin::CurrentStackText(), frame_limit);
}

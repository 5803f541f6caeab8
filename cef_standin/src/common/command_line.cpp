// Command lines as Chromium keeps them on Windows: the program, then the
// switches, then the arguments, in one list. A switch starts with "--", "-"
// or "/" (until a bare "--", after which everything is an argument); its name
// is kept lower-cased and without its prefix, and a switch given again
// replaces the value. Command lines are parsed and written with the quoting
// rules of CommandLineToArgvW.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "include/cef_command_line.h"

namespace {

const wchar_t* const kSwitchPrefixes[] = {L"--", L"-", L"/"};
constexpr wchar_t kSwitchTerminator[] = L"--";
constexpr wchar_t kWhitespace[] = L" \t\n\v\f\r";

std::wstring Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

size_t SwitchPrefixLength(const std::wstring& text) {
    for (const wchar_t* prefix : kSwitchPrefixes) {
        const std::wstring p = prefix;
        if (text.compare(0, p.size(), p) == 0) return p.size();
    }
    return 0;
}

// Splits "--name=value" into its name (with the prefix) and value; false
// when |arg| is no switch.
bool IsSwitch(const std::wstring& arg, std::wstring& name, std::wstring& value) {
    name.clear();
    value.clear();
    const size_t prefix = SwitchPrefixLength(arg);
    if (prefix == 0 || prefix == arg.size()) return false;
    const size_t equals = arg.find(L'=');
    name = arg.substr(0, equals);
    if (equals != std::wstring::npos) value = arg.substr(equals + 1);
    return true;
}

// |arg| quoted so that CommandLineToArgvW gives it back, when it needs it.
std::wstring Quote(const std::wstring& arg) {
    if (arg.find_first_of(L" \\\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] == L'\\') {
            size_t end = i + 1;
            while (end < arg.size() && arg[end] == L'\\') ++end;
            size_t count = end - i;
            // Backslashes escape only before a quote, and the closing quote
            // follows the last character.
            if (end == arg.size() || arg[end] == L'"') count *= 2;
            out.append(count, L'\\');
            i = end - 1;
        } else if (arg[i] == L'"') {
            out += L"\\\"";
        } else {
            out += arg[i];
        }
    }
    return out + L"\"";
}

class CommandLineImpl : public CefCommandLine {
  public:
    explicit CommandLineImpl(bool read_only) : read_only_(read_only) {}

    bool IsValid() override { return true; }
    bool IsReadOnly() override { return read_only_; }
    CefRefPtr<CefCommandLine> Copy() override {
        CefRefPtr<CommandLineImpl> copy = new CommandLineImpl(false);
        copy->InitFromList(argv_);
        return copy;
    }
    // Chromium takes argv only on other systems.
    void InitFromArgv(int, const char* const*) override {}
    void InitFromString(const CefString& command_line) override {
        if (!read_only_) Parse(command_line.ToWString());
    }
    void Reset() override {
        if (read_only_) return;
        InitFromList({argv_[0]});
    }
    void GetArgv(std::vector<CefString>& argv) override {
        argv.insert(argv.end(), argv_.begin(), argv_.end());
    }
    CefString GetCommandLineString() override {
        std::wstring text = Quote(argv_[0]);
        bool parse_switches = true;
        for (size_t i = 1; i < argv_.size(); ++i) {
            const std::wstring& arg = argv_[i];
            parse_switches = parse_switches && arg != kSwitchTerminator;
            text += L' ';
            std::wstring name;
            std::wstring value;
            if (parse_switches && IsSwitch(arg, name, value)) {
                text += name;
                if (!value.empty()) text += L"=" + Quote(value);
            } else {
                text += Quote(arg);
            }
        }
        return text;
    }
    CefString GetProgram() override { return argv_[0]; }
    void SetProgram(const CefString& program) override {
        if (!read_only_) argv_[0] = Trim(program.ToWString());
    }
    bool HasSwitches() override { return !switches_.empty(); }
    bool HasSwitch(const CefString& name) override {
        return switches_.count(LowerAscii(name.ToString())) > 0;
    }
    CefString GetSwitchValue(const CefString& name) override {
        auto it = switches_.find(LowerAscii(name.ToString()));
        return it == switches_.end() ? CefString() : CefString(it->second);
    }
    void GetSwitches(SwitchMap& switches) override {
        for (const auto& entry : switches_)
            switches.insert(std::make_pair(entry.first, entry.second));
    }
    void AppendSwitch(const CefString& name) override {
        if (!read_only_) PutSwitch(name.ToString(), std::wstring());
    }
    void AppendSwitchWithValue(const CefString& name, const CefString& value) override {
        if (!read_only_) PutSwitch(name.ToString(), value.ToWString());
    }
    bool HasArguments() override { return !Arguments().empty(); }
    void GetArguments(ArgumentList& arguments) override {
        for (const std::wstring& arg : Arguments()) arguments.push_back(arg);
    }
    void AppendArgument(const CefString& argument) override {
        if (!read_only_) argv_.push_back(argument.ToWString());
    }
    // The wrapper's words (split at spaces) go before the program.
    void PrependWrapper(const CefString& wrapper) override {
        const std::wstring text = wrapper.ToWString();
        if (read_only_ || text.empty()) return;
        std::vector<std::wstring> words;
        size_t start = 0;
        for (;;) {
            const size_t space = text.find(L' ', start);
            words.push_back(Trim(text.substr(start, space - start)));
            if (space == std::wstring::npos) break;
            start = space + 1;
        }
        argv_.insert(argv_.begin(), words.begin(), words.end());
        begin_args_ += words.size();
    }

    // Replaces everything with what |text| holds; an empty text changes
    // nothing, as in Chromium.
    void Parse(const std::wstring& text) {
        const std::wstring trimmed = Trim(text);
        if (trimmed.empty()) return;
        int count = 0;
        LPWSTR* args = CommandLineToArgvW(trimmed.c_str(), &count);
        if (!args) return;
        InitFromList(std::vector<std::wstring>(args, args + count));
        LocalFree(args);
    }

  private:
    void InitFromList(const std::vector<std::wstring>& argv) {
        argv_.assign(1, argv.empty() ? std::wstring() : Trim(argv[0]));
        switches_.clear();
        begin_args_ = 1;
        bool parse_switches = true;
        for (size_t i = 1; i < argv.size(); ++i) {
            const std::wstring arg = Trim(argv[i]);
            parse_switches = parse_switches && arg != kSwitchTerminator;
            std::wstring name;
            std::wstring value;
            if (parse_switches && IsSwitch(arg, name, value)) {
                PutSwitch(cef_standin::WideToUtf8(name), value);
            } else {
                argv_.push_back(arg);
            }
        }
    }
    // The switch goes after the earlier switches, with its own prefix or "--".
    void PutSwitch(const std::string& name, const std::wstring& value) {
        const std::string lower = LowerAscii(name);
        std::wstring text = cef_standin::Utf8ToWide(lower);
        const size_t prefix = SwitchPrefixLength(text);
        switches_[lower.substr(prefix)] = value;
        if (prefix == 0) text.insert(0, kSwitchPrefixes[0]);
        if (!value.empty()) text += L"=" + value;
        argv_.insert(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_), text);
        ++begin_args_;
    }
    // The arguments, without the first "--" among them.
    std::vector<std::wstring> Arguments() const {
        std::vector<std::wstring> args(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_),
                                       argv_.end());
        auto terminator = std::find(args.begin(), args.end(), kSwitchTerminator);
        if (terminator != args.end()) args.erase(terminator);
        return args;
    }

    const bool read_only_;
    // The program, the switches, then the arguments.
    std::vector<std::wstring> argv_{std::wstring()};
    std::map<std::string, std::wstring> switches_;
    size_t begin_args_ = 1;

    IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

}  // namespace

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() { return new CommandLineImpl(false); }

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
    static const CefRefPtr<CefCommandLine> global = [] {
        CefRefPtr<CommandLineImpl> line = new CommandLineImpl(true);
        line->Parse(GetCommandLineW());
        return line;
    }();
    return global;
}

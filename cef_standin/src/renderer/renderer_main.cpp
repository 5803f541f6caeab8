// The renderer process: tells the application's render-process handler of
// browsers, script contexts and loads in CEF's order, builds each new script
// context through it, runs the native functions pages call, and carries
// process messages to and from the browser process.
#include "renderer/renderer_main.h"

#include "base/json_text.h"
#include "base/pipe_channel.h"
#include "base/wide_text.h"
#include "browser_defaults.h"
#include "common/threads.h"
#include "common/values.h"
#include "frame_defaults.h"
#include "include/cef_urlrequest.h"
#include "renderer/native_calls.h"
#include "renderer/page_values.h"
#include "renderer/renderer_inbox.h"
#include "renderer/v8_extensions.h"
#include "renderer/v8_impl.h"
#include "renderer/v8_stack_trace.h"

#include <cwchar>
#include <map>
#include <memory>
#include <thread>

namespace cef_standin {
namespace {

class RendererBrowser;

class RendererProcess {
  public:
    RendererProcess(PipeChannel& channel, CefRefPtr<CefRenderProcessHandler> handler)
        : channel_(channel), handler_(handler) {}

    int Run();
    // One message from the browser process, on the renderer thread.
    void Handle(const std::string& text);
    // A request of the renderer about page values; see PageTransport.
    bool PageRequest(const std::string& members, std::string& answer);
    PipeChannel& channel() { return channel_; }
    CefRefPtr<CefV8Context> ContextOf(int64_t frame_id);
    CefRefPtr<CefFrame> Frame(CefRefPtr<RendererBrowser> browser, int64_t frame_id, bool is_main);

  private:
    struct Context {
        CefRefPtr<RendererBrowser> browser;
        CefRefPtr<CefFrame> frame;
        CefRefPtr<V8ContextImpl> context;
    };

    void OnBrowser(const rapidjson::Value& message);
    void OnBrowserGone(int browser_id);
    void OnLoadEvent(const std::string& type, const rapidjson::Value& message);
    void OnContext(const rapidjson::Value& message, std::string& reply);
    void OnCall(const rapidjson::Value& message, std::string& reply);
    void OnMessage(const rapidjson::Value& message);
    void OnUncaughtException(const rapidjson::Value& message);
    void OnFrameGone(int64_t frame_id);
    // Tells the handler that the frame's context is released, and ends it.
    void ReleaseContext(int64_t frame_id);
    CefRefPtr<RendererBrowser> Browser(int id, int64_t main_frame_id, bool is_popup);

    PipeChannel& channel_;
    CefRefPtr<CefRenderProcessHandler> handler_;
    RendererInbox inbox_;
    int64_t next_request_id_ = 1;
    std::map<std::string, Context> contexts_;        // page key -> context
    std::map<int64_t, std::string> frame_contexts_;  // frame -> page key
    std::map<int, CefRefPtr<RendererBrowser>> browsers_;
};

RendererProcess* g_process = nullptr;

class RendererFrame : public FrameDefaults {
  public:
    RendererFrame(CefRefPtr<CefBrowser> browser, int browser_id, int64_t id, bool is_main)
        : browser_(browser), browser_id_(browser_id), id_(id), is_main_(is_main) {}

    bool IsValid() override { return valid_; }
    void LoadURL(const CefString& url) override {
        ExecuteJavaScript("location.href = " + JsonQuote(url.ToString()) + ";", CefString(), 0);
    }
    void ExecuteJavaScript(const CefString& code, const CefString&, int) override {
        g_process->channel().Write("{\"t\":\"exec\",\"b\":" + std::to_string(browser_id_) +
                                   ",\"f\":" + std::to_string(id_) +
                                   ",\"c\":" + JsonQuote(code.ToString()) + "}");
    }
    bool IsMain() override { return is_main_; }
    // Focus in sub-frames is not followed: the main frame has it.
    bool IsFocused() override { return is_main_; }
    CefString GetName() override { return name_; }
    int64_t GetIdentifier() override { return id_; }
    CefRefPtr<CefFrame> GetParent() override;
    CefString GetURL() override { return url_; }
    CefRefPtr<CefBrowser> GetBrowser() override { return browser_; }
    CefRefPtr<CefV8Context> GetV8Context() override { return g_process->ContextOf(id_); }
    void SendProcessMessage(CefProcessId target_process,
                            CefRefPtr<CefProcessMessage> message) override {
        if (target_process != PID_BROWSER || !message || !message->IsValid() || !valid_) return;
        std::string text = "{\"t\":\"message\",\"b\":" + std::to_string(browser_id_) +
                           ",\"f\":" + std::to_string(id_) +
                           ",\"n\":" + JsonQuote(message->GetName().ToString()) + ",\"a\":";
        ListToJson(message->GetArgumentList(), text);
        g_process->channel().Write(text + "}");
        DetachList(message->GetArgumentList());
    }

    void SetURL(const std::string& url) { url_ = url; }
    void SetPlace(const std::string& name, int64_t parent_id) {
        name_ = name;
        parent_id_ = parent_id;
    }
    void Invalidate() { valid_ = false; }

  private:
    CefRefPtr<CefBrowser> browser_;
    const int browser_id_;
    const int64_t id_;
    const bool is_main_;
    CefString url_;
    CefString name_;
    int64_t parent_id_ = 0;
    bool valid_ = true;

  private:
    IMPLEMENT_REFCOUNTING(RendererFrame);
};

class RendererBrowser : public BrowserDefaults {
  public:
    RendererBrowser(int id, int64_t main_frame_id, bool is_popup)
        : id_(id), main_frame_id_(main_frame_id), is_popup_(is_popup) {}

    bool IsValid() override { return valid; }
    CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
    int GetIdentifier() override { return id_; }
    bool IsSame(CefRefPtr<CefBrowser> that) override {
        return that && that->GetIdentifier() == id_;
    }
    bool IsPopup() override { return is_popup_; }
    bool CanGoBack() override { return can_go_back; }
    bool CanGoForward() override { return can_go_forward; }
    bool IsLoading() override { return is_loading; }
    CefRefPtr<CefFrame> GetMainFrame() override {
        return g_process->Frame(this, main_frame_id_, true);
    }
    CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
    CefRefPtr<CefFrame> GetFrame(int64 identifier) override {
        auto frame = frames.find(identifier);
        return frame == frames.end() ? nullptr : frame->second.get();
    }
    CefRefPtr<CefFrame> GetFrame(const CefString& name) override {
        for (const auto& frame : frames) {
            if (frame.second->GetName() == name) return frame.second.get();
        }
        return nullptr;
    }
    void GetFrameNames(std::vector<CefString>& names) override {
        names.clear();
        for (const auto& frame : frames) names.push_back(frame.second->GetName());
    }
    size_t GetFrameCount() override { return frames.size(); }
    void GetFrameIdentifiers(std::vector<int64>& identifiers) override {
        identifiers.clear();
        for (const auto& frame : frames) identifiers.push_back(frame.first);
    }

    int64_t main_frame_id() const { return main_frame_id_; }

    // The renderer's thread only.
    std::map<int64_t, CefRefPtr<RendererFrame>> frames;
    bool valid = true;
    bool is_loading = false;
    bool can_go_back = false;
    bool can_go_forward = false;
    // Whether a loading state was reported yet: repeats are not.
    bool loading_reported = false;

  private:
    const int id_;
    const int64_t main_frame_id_;
    const bool is_popup_;

  private:
    IMPLEMENT_REFCOUNTING(RendererBrowser);
};

CefRefPtr<CefFrame> RendererFrame::GetParent() {
    return parent_id_ ? browser_->GetFrame(parent_id_) : nullptr;
}

int RendererProcess::Run() {
    // The renderer's script engine is ready before any context exists.
    if (handler_) handler_->OnWebKitInitialized();
    SetPageTransport([this](const std::string& members, std::string& answer) {
        return PageRequest(members, answer);
    });
    // The reader queues each message in the inbox; the task it posts runs
    // the oldest one left (a wait for an answer may have run some already).
    RunRendererThread(
        [this](std::string& text) {
            if (!channel_.Read(text)) {
                inbox_.Close();
                return false;
            }
            inbox_.Push(text);
            return true;
        },
        [this](const std::string&) {
            std::string text;
            if (inbox_.Pop(text)) Handle(text);
        });
    SetPageTransport(nullptr);
    return 0;
}

bool RendererProcess::PageRequest(const std::string& members, std::string& answer) {
    const int64_t id = next_request_id_++;
    if (!channel_.Write("{\"t\":\"page\",\"id\":" + std::to_string(id) + "," + members + "}")) {
        return false;
    }
    // A page script the request runs may call native functions meanwhile.
    // An engine that has not answered in 30 s never will.
    return inbox_.WaitForReply(
        id, [this](const std::string& text) { Handle(text); }, answer, 30000);
}

void RendererProcess::Handle(const std::string& text) {
    rapidjson::Document message;
    message.Parse(text.c_str(), text.size());
    if (message.HasParseError() || !message.IsObject()) return;
    const std::string type = JsonGetString(message, "t");
    std::string reply;
    if (type == "browser") {
        OnBrowser(message);
    } else if (type == "browser-gone") {
        OnBrowserGone(static_cast<int>(JsonGetInt(message, "b", 0)));
    } else if (type == "loading" || type == "load-start" || type == "load-end") {
        OnLoadEvent(type, message);
    } else if (type == "context") {
        OnContext(message, reply);
    } else if (type == "call") {
        OnCall(message, reply);
    } else if (type == "message") {
        OnMessage(message);
    } else if (type == "frame-gone") {
        OnFrameGone(JsonGetInt(message, "f", 0));
    } else if (type == "exception") {
        OnUncaughtException(message);
    }
    if (message.HasMember("id")) {
        channel_.Write("{\"t\":\"reply\",\"id\":" + std::to_string(JsonGetInt(message, "id", 0)) +
                       ",\"body\":" + JsonQuote(reply) + "}");
    }
}

CefRefPtr<RendererBrowser> RendererProcess::Browser(int id, int64_t main_frame_id, bool is_popup) {
    CefRefPtr<RendererBrowser>& browser = browsers_[id];
    if (!browser) browser = new RendererBrowser(id, main_frame_id, is_popup);
    return browser;
}

CefRefPtr<CefFrame> RendererProcess::Frame(CefRefPtr<RendererBrowser> browser, int64_t frame_id,
                                           bool is_main) {
    CefRefPtr<RendererFrame>& frame = browser->frames[frame_id];
    if (!frame) {
        frame = new RendererFrame(browser.get(), browser->GetIdentifier(), frame_id,
                                  is_main || frame_id == browser->main_frame_id());
    }
    return frame.get();
}

void RendererProcess::OnBrowser(const rapidjson::Value& message) {
    const int id = static_cast<int>(JsonGetInt(message, "b", 0));
    if (browsers_.count(id)) return;
    CefRefPtr<RendererBrowser> browser =
        Browser(id, JsonGetInt(message, "mf", 0), JsonGetBool(message, "p"));
    CefRefPtr<CefDictionaryValue> extra_info;
    auto wrapper = message.FindMember("x");
    if (wrapper != message.MemberEnd()) {
        CefRefPtr<CefListValue> list = ListFromJson(wrapper->value);
        // A copy: the list's own entry goes with the list.
        if (list->GetSize() > 0 && list->GetType(0) == VTYPE_DICTIONARY)
            extra_info = list->GetDictionary(0)->Copy(false);
    }
    if (handler_) handler_->OnBrowserCreated(browser.get(), extra_info);
}

void RendererProcess::OnBrowserGone(int browser_id) {
    auto found = browsers_.find(browser_id);
    if (found == browsers_.end()) return;
    CefRefPtr<RendererBrowser> browser = found->second;
    std::vector<int64_t> frame_ids;
    for (const auto& frame : browser->frames) frame_ids.push_back(frame.first);
    for (int64_t frame_id : frame_ids) OnFrameGone(frame_id);
    browser->valid = false;
    if (handler_) handler_->OnBrowserDestroyed(browser.get());
    browsers_.erase(browser_id);
}

void RendererProcess::OnLoadEvent(const std::string& type, const rapidjson::Value& message) {
    auto found = browsers_.find(static_cast<int>(JsonGetInt(message, "b", 0)));
    if (found == browsers_.end()) return;
    CefRefPtr<RendererBrowser> browser = found->second;
    CefRefPtr<CefLoadHandler> load = handler_ ? handler_->GetLoadHandler() : nullptr;
    if (type == "loading") {
        const bool is_loading = JsonGetBool(message, "l");
        const bool back = JsonGetBool(message, "cb");
        const bool forward = JsonGetBool(message, "cf");
        const bool same = browser->loading_reported && browser->is_loading == is_loading &&
                          browser->can_go_back == back && browser->can_go_forward == forward;
        browser->loading_reported = true;
        browser->is_loading = is_loading;
        browser->can_go_back = back;
        browser->can_go_forward = forward;
        CefRefPtr<CefFrame> main = browser->GetMainFrame();
        static_cast<RendererFrame*>(main.get())->SetURL(JsonGetString(message, "u"));
        if (load && !same) load->OnLoadingStateChange(browser.get(), is_loading, back, forward);
        return;
    }
    CefRefPtr<CefFrame> frame = Frame(browser, JsonGetInt(message, "f", 0), false);
    auto* renderer_frame = static_cast<RendererFrame*>(frame.get());
    renderer_frame->SetURL(JsonGetString(message, "u"));
    if (type == "load-start")
        renderer_frame->SetPlace(JsonGetString(message, "n"), JsonGetInt(message, "pf", 0));
    if (!load) return;
    // The renderer sees every committed load as an explicit one, as CEF's does.
    if (type == "load-start") {
        load->OnLoadStart(browser.get(), frame, TT_EXPLICIT);
    } else {
        load->OnLoadEnd(browser.get(), frame, static_cast<int>(JsonGetInt(message, "s", 0)));
    }
}

CefRefPtr<CefV8Context> RendererProcess::ContextOf(int64_t frame_id) {
    auto key = frame_contexts_.find(frame_id);
    if (key == frame_contexts_.end()) return nullptr;
    auto context = contexts_.find(key->second);
    return context == contexts_.end() ? nullptr : context->second.context.get();
}

void RendererProcess::OnContext(const rapidjson::Value& message, std::string& reply) {
    auto page = message.FindMember("page");
    if (page == message.MemberEnd()) return;
    const std::string key = JsonGetString(page->value, "k");
    const int64_t frame_id = JsonGetInt(message, "f", 0);
    CefRefPtr<RendererBrowser> browser =
        Browser(static_cast<int>(JsonGetInt(message, "b", 0)), JsonGetInt(message, "mf", 0), false);
    CefRefPtr<CefFrame> frame = Frame(browser, frame_id, JsonGetBool(message, "m"));
    static_cast<RendererFrame*>(frame.get())->SetURL(JsonGetString(page->value, "u"));

    // A frame shows one document at a time: its earlier context is gone.
    ReleaseContext(frame_id);
    Context& entry = contexts_[key];
    entry.browser = browser;
    entry.frame = frame;
    entry.context = new V8ContextImpl(browser.get(), frame);
    frame_contexts_[frame_id] = key;
    CefRefPtr<V8ContextImpl> context = entry.context;
    if (handler_) {
        ScopedPageWaiting waiting;
        ScopedCurrentContext current(context);
        handler_->OnContextCreated(browser.get(), frame, context.get());
    }
    reply = DescribeGlobal(context);
    reply.insert(reply.size() - 1, ",\"x\":" + ExtensionScripts(context));
    context->PageReady();
}

void RendererProcess::OnCall(const rapidjson::Value& message, std::string& reply) {
    reply = "{}";
    auto page = message.FindMember("page");
    if (page == message.MemberEnd()) return;
    auto context = contexts_.find(JsonGetString(page->value, "k"));
    if (context != contexts_.end()) reply = RunNativeCall(context->second.context, page->value);
}

void RendererProcess::OnMessage(const rapidjson::Value& message) {
    if (!handler_) return;
    auto browser = browsers_.find(static_cast<int>(JsonGetInt(message, "b", 0)));
    if (browser == browsers_.end()) return;
    CefRefPtr<CefFrame> frame = Frame(browser->second, JsonGetInt(message, "f", 0), false);
    CefRefPtr<CefProcessMessage> process_message =
        CefProcessMessage::Create(JsonGetString(message, "n"));
    auto args = message.FindMember("a");
    if (args != message.MemberEnd()) {
        CefRefPtr<CefListValue> list = ListFromJson(args->value);
        CefRefPtr<CefListValue> target = process_message->GetArgumentList();
        for (size_t i = 0; i < list->GetSize(); ++i) target->SetValue(i, list->GetValue(i));
        SetListReadOnly(target);
    }
    handler_->OnProcessMessageReceived(browser->second.get(), frame, PID_BROWSER, process_message);
}

void RendererProcess::OnUncaughtException(const rapidjson::Value& message) {
    if (!handler_) return;
    auto browser = browsers_.find(static_cast<int>(JsonGetInt(message, "b", 0)));
    CefRefPtr<CefV8Context> context = ContextOf(JsonGetInt(message, "f", 0));
    auto details = message.FindMember("d");
    if (browser == browsers_.end() || !context || details == message.MemberEnd()) return;
    CefRefPtr<CefV8StackTrace> stack;
    auto trace = details->value.FindMember("stackTrace");
    if (trace != details->value.MemberEnd() && trace->value.HasMember("callFrames")) {
        stack = StackTraceFromCallFrames(trace->value["callFrames"],
                                         static_cast<int>(JsonGetInt(message, "n", 0)));
    } else {
        stack = StackTraceFromText(std::string(), 0);
    }
    handler_->OnUncaughtException(browser->second.get(), context->GetFrame(), context,
                                  ExceptionFromDetails(details->value), stack);
}

void RendererProcess::ReleaseContext(int64_t frame_id) {
    auto key = frame_contexts_.find(frame_id);
    if (key == frame_contexts_.end()) return;
    auto context = contexts_.find(key->second);
    frame_contexts_.erase(key);
    if (context == contexts_.end()) return;
    Context released = context->second;
    contexts_.erase(context);
    if (handler_) {
        handler_->OnContextReleased(released.browser.get(), released.frame, released.context.get());
    }
    released.context->Invalidate();
}

void RendererProcess::OnFrameGone(int64_t frame_id) {
    ReleaseContext(frame_id);
    for (auto& browser : browsers_) {
        auto frame = browser.second->frames.find(frame_id);
        if (frame == browser.second->frames.end()) continue;
        frame->second->Invalidate();
        browser.second->frames.erase(frame);
    }
}

}  // namespace

namespace {

// The renderer serves its host alone: it ends with it, however the host
// ends, even where a broken pipe would go unnoticed (one never connected,
// under Wine) or the renderer waits for an answer that cannot come.
// |identity| is the host's "<id>.<start time>"; false when that process has
// ended already (its id may be another's by now).
bool EndWithHost(const std::wstring& identity) {
    wchar_t* rest = nullptr;
    const DWORD host_id = static_cast<DWORD>(std::wcstoul(identity.c_str(), &rest, 10));
    if (!rest || *rest != L'.' || host_id == GetCurrentProcessId()) return false;
    const uint64_t start = std::wcstoull(rest + 1, nullptr, 10);
    HANDLE host = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, host_id);
    if (!host) return false;
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool same =
        GetProcessTimes(host, &created, &exited, &kernel, &user) &&
        ((static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime) == start;
    if (!same || WaitForSingleObject(host, 0) == WAIT_OBJECT_0) {
        CloseHandle(host);
        return false;
    }
    std::thread([host] {
        WaitForSingleObject(host, INFINITE);
        TerminateProcess(GetCurrentProcess(), 0);
    }).detach();
    return true;
}

}  // namespace

int RunSubProcess(CefRefPtr<CefApp> app) {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->InitFromString(GetCommandLineW());
    const std::string type = command_line->GetSwitchValue("type").ToString();
    if (type.empty()) return -1;
    if (app) app->OnBeforeCommandLineProcessing(type, command_line);
    if (type != "renderer") return 0;
    if (!EndWithHost(command_line->GetSwitchValue("cef-standin-host").ToWString())) return 1;
    PipeChannel channel;
    if (!channel.Connect(command_line->GetSwitchValue("cef-standin-pipe").ToWString())) return 1;
    RendererProcess process(channel, app ? app->GetRenderProcessHandler() : nullptr);
    g_process = &process;
    const int exit_code = process.Run();
    g_process = nullptr;
    return exit_code;
}

}  // namespace cef_standin

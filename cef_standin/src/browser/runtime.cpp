#include "browser/runtime.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

#include "base/json_text.h"
#include "base/runtime_log.h"
#include "base/wide_text.h"
#include "browser/browser_impl.h"
#include "engine/session_cookies.h"

namespace cef_standin {
namespace {

Runtime* g_runtime = nullptr;

std::wstring StructText(const cef_string_t& text) {
    return text.str ? std::wstring(text.str, text.length) : std::wstring();
}

// Switches of the engine that the runtime always sets itself.
const char* const kEngineSwitches[] = {
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-popup-blocking",
    "--remote-debugging-port=0",
};

// Frames stay in their page's process, so one session sees all of a page,
// and a page keeps its frames across navigations (no back-forward cache, no
// new frame per document), so the session stays attached to it; http://
// addresses load as asked. All as in CEF 109, which predates the engine's
// automatic upgrade to https://.
constexpr char kDisabledFeatures[] =
    "IsolateOrigins,site-per-process,HttpsUpgrades,HttpsFirstBalancedModeAutoEnable,"
    "BackForwardCache,RenderDocument,"
    "ProactivelySwapBrowsingInstance";

// Switches of the runtime's own that never reach the engine.
bool IsRuntimeSwitch(const std::string& name) {
    return name == "type" || name == "cef-standin-pipe" || name == "cef-standin-host" ||
           name == "remote-debugging-port" || name == "user-data-dir" || name == "headless" ||
           name == "persist-session-cookies";
}

void RemoveFolder(const std::wstring& folder) {
    std::wstring from = folder + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

}  // namespace

Runtime* Runtime::Get() { return g_runtime; }

// CefPostTask and CefCurrentlyOn find the threads from the runtime's start
// to its end.
Runtime::Runtime() { RegisterThreads(true); }

Runtime::~Runtime() { RegisterThreads(false); }

void Runtime::RegisterThreads(bool registered) {
    const std::pair<CefThreadId, std::shared_ptr<TaskThread>> threads[] = {
        {TID_UI, ui_},
        {TID_IO, io_},
        {TID_FILE_BACKGROUND, file_background_},
        {TID_FILE_USER_VISIBLE, file_user_visible_},
        {TID_FILE_USER_BLOCKING, file_user_blocking_},
        {TID_PROCESS_LAUNCHER, process_launcher_},
    };
    for (const auto& named : threads) {
        RegisterNamedThread(named.first, registered ? named.second : nullptr);
    }
}

bool Runtime::Initialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp> app) {
    if (g_runtime) return false;
    g_runtime = new Runtime();
    if (g_runtime->Start(settings, app)) return true;
    Shutdown();
    return false;
}

void Runtime::Shutdown() {
    if (!g_runtime) return;
    g_runtime->Stop();
    delete g_runtime;
    g_runtime = nullptr;
}

bool Runtime::Start(const CefSettings& settings, CefRefPtr<CefApp> app) {
    EnableLog(settings.log_severity != LOGSEVERITY_DISABLE);
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->InitFromString(GetCommandLineW());
    if (app) app->OnBeforeCommandLineProcessing(CefString(), command_line);

    accept_language_ = WideToUtf8(StructText(settings.accept_language_list));
    const std::string locale = WideToUtf8(StructText(settings.locale));
    if (accept_language_.empty()) accept_language_ = locale.empty() ? "en-US" : locale;
    user_agent_ = WideToUtf8(StructText(settings.user_agent));
    uncaught_exception_stack_size_ = settings.uncaught_exception_stack_size;
    const double forced =
        std::atof(command_line->GetSwitchValue("force-device-scale-factor").ToString().c_str());
    if (forced > 0) {
        device_scale_factor_ = forced;
    } else {
        HDC screen = GetDC(nullptr);
        device_scale_factor_ = GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
        ReleaseDC(nullptr, screen);
    }

    std::vector<std::string> switches(std::begin(kEngineSwitches), std::end(kEngineSwitches));
    switches.push_back("--accept-lang=" + accept_language_);
    if (!locale.empty()) switches.push_back("--lang=" + locale);
    if (!user_agent_.empty()) switches.push_back("--user-agent=" + user_agent_);
    std::string disabled_features = kDisabledFeatures;
    CefCommandLine::SwitchMap app_switches;
    command_line->GetSwitches(app_switches);
    for (const auto& sw : app_switches) {
        const std::string name = sw.first.ToString();
        const std::string value = sw.second.ToString();
        if (IsRuntimeSwitch(name)) continue;
        if (name == "disable-features") {
            disabled_features += "," + value;
            continue;
        }
        switches.push_back("--" + name + (value.empty() ? "" : "=" + value));
    }
    switches.push_back("--disable-features=" + disabled_features);

    // As in CEF, the profile (cookies, local storage, the cache) lives in
    // the cache path; without one nothing outlives the run. The user data
    // path holds nothing of the engine's.
    profile_ = StructText(settings.cache_path);
    if (profile_.empty()) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        profile_ = std::wstring(temp) + L"cef_standin_" + std::to_wstring(GetCurrentProcessId()) +
                   L"_" + std::to_wstring(GetTickCount64());
        temporary_profile_ = profile_;
    }
    SHCreateDirectoryExW(nullptr, profile_.c_str(), nullptr);
    const std::wstring user_data = StructText(settings.user_data_path);
    if (!user_data.empty()) SHCreateDirectoryExW(nullptr, user_data.c_str(), nullptr);
    persist_session_cookies_ =
        temporary_profile_.empty() &&
        (settings.persist_session_cookies || command_line->HasSwitch("persist-session-cookies"));

    std::wstring program = StructText(settings.browser_subprocess_path);
    if (program.empty()) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        program = self;
    }

    // The engine's cold start is the longest wait of all, so it starts first,
    // and the task threads set themselves up beside one another meanwhile.
    if (!engine_.Launch(switches, profile_, locale)) {
        Log("the engine " + EngineProcess::EnginePath() + " did not start");
        return false;
    }
    const std::shared_ptr<TaskThread> own_threads[] = {io_, file_background_, file_user_visible_,
                                                       file_user_blocking_, process_launcher_};
    if (settings.multi_threaded_message_loop) ui_->Begin();
    for (const auto& thread : own_threads) thread->Begin();
    bool started = settings.multi_threaded_message_loop ? ui_->WaitStarted() : ui_->Adopt();
    for (const auto& thread : own_threads) started = thread->WaitStarted() && started;
    if (!started) return false;
    if (!renderers_.Start(program, process_launcher_)) {
        Log("the renderer process did not start");
        return false;
    }
    // The engine and the renderer start while the host goes on (its first
    // window need not wait for them); the UI thread connects to both before
    // any browser task it runs.
    CefRefPtr<CefBrowserProcessHandler> handler = app ? app->GetBrowserProcessHandler() : nullptr;
    ui_->Post([this, handler] {
        if (Connect() && handler) handler->OnContextInitialized();
    });
    return true;
}

bool Runtime::Connect() {
    if (!engine_.WaitForEndpoint(endpoint_)) {
        Log("the engine " + EngineProcess::EnginePath() + " gave no DevTools endpoint");
        return false;
    }
    if (!connection_.Open(
            endpoint_.port, endpoint_.browser_path,
            [this](const std::string& method, const DevToolsMessage& message,
                   const std::string& session_id) { OnEvent(method, message, session_id); })) {
        return false;
    }
    if (user_agent_.empty()) {
        DevToolsMessage version = connection_.Send("Browser.getVersion", "", "");
        user_agent_ = JsonGetString(version.value(), "userAgent");
        const size_t headless = user_agent_.find("HeadlessChrome");
        if (headless != std::string::npos) user_agent_.erase(headless, 8);
    }
    const DevToolsMessage attach = connection_.Send(
        "Target.setAutoAttach",
        "{\"autoAttach\":true,\"waitForDebuggerOnStart\":true,\"flatten\":true}", "");
    if (!attach.ok) {
        Log("Target.setAutoAttach failed: " + attach.error);
        return false;
    }
    // A page opened by script can start loading before its own session is
    // set up; its document requests are held here until it is taken or
    // refused, so a refused popup never reaches the network.
    const DevToolsMessage documents =
        connection_.Send("Fetch.enable",
                         "{\"patterns\":[{\"urlPattern\":\"*\",\"resourceType\":\"Document\","
                         "\"requestStage\":\"Request\"}]}",
                         "");
    if (!documents.ok) {
        Log("Fetch.enable failed: " + documents.error);
        return false;
    }
    const std::wstring cookies = SessionCookiesFile(profile_);
    if (persist_session_cookies_) {
        RestoreSessionCookies(connection_, cookies);
    } else {
        DeleteFileW(cookies.c_str());
    }
    return true;
}

void Runtime::Stop() {
    std::map<int, CefRefPtr<BrowserImpl>> browsers;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        browsers = browsers_;
    }
    // As in CEF, every browser still open is reported closed.
    for (auto& entry : browsers) {
        CefRefPtr<BrowserImpl> browser = entry.second;
        ui_->RunAndWait([browser] { browser->ReportClosed(); });
    }
    // The renderers first: a renderer still starting would hold the
    // launcher thread until it took its pipe.
    renderers_.StopAll();
    ui_->Stop();
    io_->Stop();
    file_background_->Stop();
    file_user_visible_->Stop();
    file_user_blocking_->Stop();
    process_launcher_->Stop();
    if (persist_session_cookies_) SaveSessionCookies(connection_, SessionCookiesFile(profile_));
    // An engine that no longer answers is lost: nothing is left to wait for,
    // and its shell ends whatever of it may remain once the connection is gone.
    const bool answered = connection_.Send("Browser.close", "", "", 3000).ok;
    connection_.Close();
    if (answered) {
        engine_.Stop();
    } else {
        engine_.Abandon();
    }
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        browsers_.clear();
    }
    if (!temporary_profile_.empty()) RemoveFolder(temporary_profile_);
}

int Runtime::NextBrowserId() {
    std::lock_guard<SystemMutex> lock(mutex_);
    return next_browser_id_++;
}

int64_t Runtime::NextFrameId() {
    std::lock_guard<SystemMutex> lock(mutex_);
    return next_frame_id_++;
}

void Runtime::AddBrowser(CefRefPtr<BrowserImpl> browser) {
    std::lock_guard<SystemMutex> lock(mutex_);
    browsers_[browser->GetIdentifier()] = browser;
}

void Runtime::RemoveBrowser(int id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    browsers_.erase(id);
}

CefRefPtr<BrowserImpl> Runtime::FindBrowser(int id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    auto it = browsers_.find(id);
    return it == browsers_.end() ? nullptr : it->second;
}

CefRefPtr<BrowserImpl> Runtime::FindBySession(const std::string& session_id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    for (const auto& entry : browsers_) {
        if (entry.second->session().session_id() == session_id) return entry.second;
    }
    return nullptr;
}

CefRefPtr<BrowserImpl> Runtime::FindByTarget(const std::string& target_id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    for (const auto& entry : browsers_) {
        if (entry.second->target_id() == target_id) return entry.second;
    }
    return nullptr;
}

bool Runtime::CreateTarget(std::string& target_id, std::string& session_id) {
    // Each in a window of its own, whose state is the page's visibility.
    const DevToolsMessage created =
        connection_.Send("Target.createTarget", "{\"url\":\"about:blank\",\"newWindow\":true}", "");
    target_id = JsonGetString(created.value(), "targetId");
    if (!created.ok || target_id.empty()) return false;
    std::vector<std::string> held;
    if (!new_pages_.Claim(target_id, std::chrono::seconds(15), session_id, held)) return false;
    AnswerDocuments(held, true);
    return true;
}

void Runtime::OnDocumentPaused(const DevToolsMessage& message) {
    const std::string request_id = JsonGetString(message.value(), "requestId");
    const std::string frame_id = JsonGetString(message.value(), "frameId");
    switch (new_pages_.OnDocument(frame_id, request_id)) {
        case NewPages::Document::kHold:
            break;
        case NewPages::Document::kGoOn:
            AnswerDocuments({request_id}, true);
            break;
        case NewPages::Document::kFail:
            AnswerDocuments({request_id}, false);
            break;
    }
}

void Runtime::AnswerDocuments(const std::vector<std::string>& request_ids, bool go_on) {
    for (const std::string& request_id : request_ids) {
        const std::string id = "{\"requestId\":" + JsonQuote(request_id);
        if (go_on) {
            connection_.SendAsync("Fetch.continueRequest", id + "}", "", nullptr);
        } else {
            connection_.SendAsync("Fetch.failRequest", id + ",\"errorReason\":\"Aborted\"}", "",
                                  nullptr);
        }
    }
}

void Runtime::OnEvent(const std::string& method, const DevToolsMessage& message,
                      const std::string& session_id) {
    if (session_id.empty()) {
        if (method == "Target.attachedToTarget") {
            OnAttached(message);
        } else if (method == "Fetch.requestPaused") {
            OnDocumentPaused(message);
        } else if (method == "Target.detachedFromTarget") {
            const std::string target_id = JsonGetString(message.value(), "targetId");
            new_pages_.Detached(target_id);
            std::vector<NewPages::Pairing> orphans = new_pages_.OpenerGone(target_id);
            if (!orphans.empty()) {
                ui_->Post([this, orphans] {
                    for (const auto& page : orphans) DiscardPage(page);
                });
            }
            CefRefPtr<BrowserImpl> browser =
                FindBySession(JsonGetString(message.value(), "sessionId"));
            if (browser) ui_->Post([browser] { browser->OnTargetGone(); });
        }
        return;
    }
    if (CefRefPtr<BrowserImpl> browser = FindBySession(session_id)) {
        if (method == "Page.windowOpen") {
            WindowOpenRequest request;
            request.url = JsonGetString(message.value(), "url");
            request.name = JsonGetString(message.value(), "windowName");
            request.user_gesture = JsonGetBool(message.value(), "userGesture");
            new_pages_.Requested(browser->target_id(), request);
            ui_->Post([this] { SettleNewPages(); });
        }
        browser->session().Deliver(method, message);
    }
}

void Runtime::OnAttached(const DevToolsMessage& message) {
    const rapidjson::Value& params = message.value();
    const std::string session_id = JsonGetString(params, "sessionId");
    auto info = params.FindMember("targetInfo");
    if (info == params.MemberEnd()) return;
    const std::string type = JsonGetString(info->value, "type");
    const std::string target_id = JsonGetString(info->value, "targetId");
    if (type != "page" || !JsonGetBool(params, "waitingForDebugger")) {
        // Targets that were there before (the engine's first page) or are
        // not pages: left alone.
        connection_.SendAsync("Runtime.runIfWaitingForDebugger", "", session_id, nullptr);
        connection_.SendAsync("Target.detachFromTarget",
                              "{\"sessionId\":" + JsonQuote(session_id) + "}", "", nullptr);
        return;
    }
    new_pages_.Attached(target_id, session_id, JsonGetString(info->value, "openerId"),
                        JsonGetString(info->value, "url"));
    ui_->Post([this] { SettleNewPages(); });
}

void Runtime::DiscardPage(const NewPages::Pairing& page) {
    AnswerDocuments(new_pages_.Refused(page.target_id), false);
    // A page opened by script may share its opener's renderer, whose script
    // stays held in window.open while the new page waits. Its documents
    // failing, it is resumed and closed only once running: closed while
    // waiting, it leaves the opener's later requests failing.
    const std::string close = "{\"targetId\":" + JsonQuote(page.target_id) + "}";
    connection_.SendAsync("Runtime.runIfWaitingForDebugger", "", page.session_id,
                          [this, close](const DevToolsMessage&) {
                              connection_.SendAsync("Target.closeTarget", close, "", nullptr);
                          });
}

void Runtime::SettleNewPages() {
    const auto pages = new_pages_.Pair(
        [this](const std::string& target) { return FindByTarget(target) != nullptr; });
    for (const NewPages::Pairing& page : pages) SettleNewPage(page);
}

void Runtime::SettleNewPage(const NewPages::Pairing& page) {
    CefRefPtr<BrowserImpl> opener =
        page.opener_target.empty() ? nullptr : FindByTarget(page.opener_target);
    if (!opener) {
        DiscardPage(page);
        return;
    }
    CefRefPtr<CefClient> client = opener->GetClient();
    CefRefPtr<CefLifeSpanHandler> life_span = client ? client->GetLifeSpanHandler() : nullptr;
    CefWindowInfo window_info;
    window_info.SetAsPopup(nullptr, CefString());
    CefBrowserSettings settings;
    CefRefPtr<CefDictionaryValue> extra_info;
    CefPopupFeatures features;
    bool no_javascript_access = false;
    const bool refused =
        life_span && life_span->OnBeforePopup(
                         opener.get(), opener->GetMainFrame(), page.request.url, page.request.name,
                         WOD_NEW_FOREGROUND_TAB, page.request.user_gesture, features, window_info,
                         client, settings, extra_info, &no_javascript_access);
    if (refused) {
        DiscardPage(page);
        return;
    }
    BrowserImpl::Create(window_info, client, std::string(), page.target_id, page.session_id, true,
                        extra_info, opener->renderer());
    AnswerDocuments(new_pages_.Taken(page.target_id), true);
}

}  // namespace cef_standin

#include "browser/renderer_host.h"

#include <rapidjson/document.h>

#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/page_evaluation.h"
#include "browser/runtime.h"
#include "common/values.h"

namespace cef_standin {

namespace {

// This process as its renderer finds it again: its id, and its start time,
// since Wine soon gives an ended process's id to another.
std::wstring HostIdentity() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const uint64_t start =
        (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(start);
}

}  // namespace

bool RendererHost::Launch(const std::wstring& program) {
    const std::wstring name = L"cef_standin_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                              std::to_wstring(GetTickCount64());
    if (!channel_.Create(name)) return false;
    std::wstring command = L"\"" + program + L"\" --type=renderer --cef-standin-pipe=" + name +
                           L" --cef-standin-host=" + HostIdentity();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    return true;
}

bool RendererHost::Connect() {
    std::lock_guard<std::mutex> lock(connect_mutex_);
    if (connect_tried_) return connected_;
    connect_tried_ = true;
    connected_ = channel_.WaitForPeer(30000);
    if (connected_) reader_ = std::thread([this] { ReadLoop(); });
    return connected_;
}

void RendererHost::Disconnect() { channel_.Close(); }

void RendererHost::Stop() {
    // Closing the pipe also ends a wait for the renderer to take it.
    channel_.Close();
    {
        std::lock_guard<std::mutex> lock(connect_mutex_);
        connect_tried_ = true;
    }
    if (reader_.joinable()) reader_.join();
    if (process_) {
        // The renderer ends when its pipe closes.
        if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
        CloseHandle(process_);
        process_ = nullptr;
    }
    std::map<int64_t, ReplyCallback> pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending.swap(pending_);
    }
    for (auto& entry : pending) entry.second(std::string());
}

void RendererHost::Request(const std::string& request_json, ReplyCallback reply) {
    int64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = next_id_++;
        pending_[id] = reply;
    }
    // Insert the id as the first member of the request object.
    if (channel_.Write("{\"id\":" + std::to_string(id) + "," + request_json.substr(1))) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.erase(id);
    }
    reply(std::string());
}

void RendererHost::SendMessage(int browser_id, int64_t frame_id,
                               CefRefPtr<CefProcessMessage> message) {
    if (!message->IsValid()) return;
    std::string text = "{\"t\":\"message\",\"b\":" + std::to_string(browser_id) +
                       ",\"f\":" + std::to_string(frame_id) +
                       ",\"n\":" + JsonQuote(message->GetName().ToString()) + ",\"a\":";
    ListToJson(message->GetArgumentList(), text);
    DetachList(message->GetArgumentList());
    channel_.Write(text + "}");
}

void RendererHost::FrameGone(int64_t frame_id) {
    channel_.Write("{\"t\":\"frame-gone\",\"f\":" + std::to_string(frame_id) + "}");
}

void RendererHost::BrowserCreated(int browser_id, int64_t main_frame_id, bool is_popup,
                                  CefRefPtr<CefDictionaryValue> extra_info) {
    // The dictionary travels as the only entry of a list; a copy, as setting
    // it into the list takes it over.
    CefRefPtr<CefListValue> wrapper = CefListValue::Create();
    CefRefPtr<CefDictionaryValue> copy = extra_info ? extra_info->Copy(false) : nullptr;
    if (copy) wrapper->SetDictionary(0, copy);
    std::string text = "{\"t\":\"browser\",\"b\":" + std::to_string(browser_id) +
                       ",\"mf\":" + std::to_string(main_frame_id) +
                       ",\"p\":" + (is_popup ? "true" : "false") + ",\"x\":";
    ListToJson(wrapper, text);
    channel_.Write(text + "}");
}

void RendererHost::BrowserGone(int browser_id) {
    channel_.Write("{\"t\":\"browser-gone\",\"b\":" + std::to_string(browser_id) + "}");
}

void RendererHost::UncaughtException(int browser_id, int64_t frame_id,
                                     const std::string& details_json, int stack_size) {
    channel_.Write("{\"t\":\"exception\",\"b\":" + std::to_string(browser_id) +
                   ",\"f\":" + std::to_string(frame_id) + ",\"n\":" + std::to_string(stack_size) +
                   ",\"d\":" + details_json + "}");
}

void RendererHost::LoadingStateChanged(int browser_id, bool is_loading, bool can_go_back,
                                       bool can_go_forward, const std::string& main_url) {
    auto flag = [](bool value) { return value ? "true" : "false"; };
    channel_.Write("{\"t\":\"loading\",\"b\":" + std::to_string(browser_id) +
                   ",\"l\":" + flag(is_loading) + ",\"cb\":" + flag(can_go_back) +
                   ",\"cf\":" + flag(can_go_forward) + ",\"u\":" + JsonQuote(main_url) + "}");
}

void RendererHost::LoadStarted(int browser_id, int64_t frame_id, const std::string& url,
                               const std::string& name, int64_t parent_id) {
    channel_.Write("{\"t\":\"load-start\",\"b\":" + std::to_string(browser_id) +
                   ",\"f\":" + std::to_string(frame_id) + ",\"u\":" + JsonQuote(url) +
                   ",\"n\":" + JsonQuote(name) + ",\"pf\":" + std::to_string(parent_id) + "}");
}

void RendererHost::LoadEnded(int browser_id, int64_t frame_id, const std::string& url, int status) {
    channel_.Write("{\"t\":\"load-end\",\"b\":" + std::to_string(browser_id) +
                   ",\"f\":" + std::to_string(frame_id) + ",\"u\":" + JsonQuote(url) +
                   ",\"s\":" + std::to_string(status) + "}");
}

void RendererHost::ReadLoop() {
    std::string text;
    while (channel_.Read(text)) Handle(text);
}

void RendererHost::Handle(const std::string& text) {
    auto document = std::make_shared<rapidjson::Document>();
    document->Parse(text.c_str(), text.size());
    if (document->HasParseError() || !document->IsObject()) return;
    const std::string type = JsonGetString(*document, "t");
    if (type == "reply") {
        ReplyCallback reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = pending_.find(JsonGetInt(*document, "id", 0));
            if (it == pending_.end()) return;
            reply = std::move(it->second);
            pending_.erase(it);
        }
        reply(JsonGetString(*document, "body"));
        return;
    }
    Runtime* runtime = Runtime::Get();
    if (!runtime) return;
    CefRefPtr<BrowserImpl> browser =
        runtime->FindBrowser(static_cast<int>(JsonGetInt(*document, "b", 0)));
    CefRefPtr<FrameImpl> frame =
        browser ? browser->FindFrame(JsonGetInt(*document, "f", 0)) : nullptr;
    if (type == "page") {
        std::weak_ptr<RendererHost> self = weak_from_this();
        AnswerPageRequest(browser, frame, *document, [self](const std::string& answer) {
            if (std::shared_ptr<RendererHost> host = self.lock()) host->channel_.Write(answer);
        });
        return;
    }
    if (!browser) return;
    if (type == "exec" && frame) {
        frame->ExecuteJavaScript(JsonGetString(*document, "c"), CefString(), 0);
    } else if (type == "message") {
        CefRefPtr<CefProcessMessage> message =
            CefProcessMessage::Create(JsonGetString(*document, "n"));
        auto args = document->FindMember("a");
        if (args != document->MemberEnd()) {
            CefRefPtr<CefListValue> list = ListFromJson(args->value);
            CefRefPtr<CefListValue> target = message->GetArgumentList();
            for (size_t i = 0; i < list->GetSize(); ++i) target->SetValue(i, list->GetValue(i));
            SetListReadOnly(target);
        }
        runtime->ui().Post([browser, frame, message] {
            CefRefPtr<CefClient> client = browser->GetClient();
            if (client)
                client->OnProcessMessageReceived(browser.get(), frame.get(), PID_RENDERER, message);
        });
    }
}

}  // namespace cef_standin

#include "view/view_file_chooser.h"

#include <shobjidl.h>

#include "base/json_text.h"
#include "base/wide_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"
#include "engine/engine_process.h"

namespace cef_standin {
namespace {

// The file name patterns of the MIME types a field may accept.
struct MimePatterns {
    const char* mime;
    const wchar_t* patterns;
};
const MimePatterns kMimePatterns[] = {
    {"image/*", L"*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.webp;*.ico;*.svg"},
    {"image/png", L"*.png"},
    {"image/jpeg", L"*.jpg;*.jpeg"},
    {"image/gif", L"*.gif"},
    {"image/webp", L"*.webp"},
    {"image/bmp", L"*.bmp"},
    {"audio/*", L"*.mp3;*.ogg;*.wav;*.flac;*.m4a;*.opus"},
    {"video/*", L"*.mp4;*.webm;*.ogv;*.mov"},
    {"text/*", L"*.txt;*.csv;*.htm;*.html"},
    {"text/plain", L"*.txt"},
    {"text/csv", L"*.csv"},
    {"text/html", L"*.htm;*.html"},
    {"application/pdf", L"*.pdf"},
    {"application/json", L"*.json"},
    {"application/zip", L"*.zip"},
};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// What the page's field asks for.
struct FieldKind {
    bool multiple = false;
    bool directory = false;
    std::string accept;
};

constexpr char kDescribeField[] =
    "function () { return JSON.stringify({multiple: !!this.multiple, directory: "
    "!!this.webkitdirectory, accept: String(this.accept || '')}); }";

// Shows the box for |kind| owned by |owner|; false when cancelled, else the
// chosen paths. |shown| holds the box while it is open.
bool RunBox(HWND owner, const FieldKind& kind, IFileOpenDialog*& shown,
            std::vector<std::wstring>& paths) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog)))) {
        return false;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    if (kind.directory) {
        options |= FOS_PICKFOLDERS;
    } else {
        options |= FOS_FILEMUSTEXIST;
        if (kind.multiple) options |= FOS_ALLOWMULTISELECT;
    }
    dialog->SetOptions(options);
    const std::wstring patterns = kind.directory ? L"" : AcceptPatterns(kind.accept);
    if (!patterns.empty()) {
        const COMDLG_FILTERSPEC filters[] = {{patterns.c_str(), patterns.c_str()},
                                             {L"All Files (*.*)", L"*.*"}};
        dialog->SetFileTypes(2, filters);
    }
    shown = dialog;
    const HRESULT result = dialog->Show(owner);
    shown = nullptr;
    IShellItemArray* items = nullptr;
    if (SUCCEEDED(result) && SUCCEEDED(dialog->GetResults(&items))) {
        DWORD count = 0;
        items->GetCount(&count);
        for (DWORD i = 0; i < count; ++i) {
            IShellItem* item = nullptr;
            if (FAILED(items->GetItemAt(i, &item))) continue;
            wchar_t* path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                paths.push_back(path);
                CoTaskMemFree(path);
            }
            item->Release();
        }
        items->Release();
    }
    dialog->Release();
    return SUCCEEDED(result) && !paths.empty();
}

}  // namespace

std::wstring AcceptPatterns(const std::string& accept) {
    std::wstring patterns;
    auto add = [&](const std::wstring& more) {
        if (!patterns.empty()) patterns += L";";
        patterns += more;
    };
    size_t start = 0;
    while (start <= accept.size()) {
        const size_t comma = accept.find(',', start);
        const std::string entry = Lower(
            Trimmed(accept.substr(start, comma == std::string::npos ? comma : comma - start)));
        if (entry.size() > 1 && entry[0] == '.' &&
            entry.find_first_of("*?;") == std::string::npos) {
            add(L"*" + Utf8ToWide(entry));
        } else {
            for (const MimePatterns& known : kMimePatterns) {
                if (entry == known.mime) add(known.patterns);
            }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return patterns;
}

struct PageFileChooser::State : std::enable_shared_from_this<PageFileChooser::State> {
    explicit State(BrowserImpl& browser) : browser(&browser) {}

    // UI thread: the engine's chooser opened for the field |node| of frame
    // |frame_id|.
    void Opened(int64_t node, const std::string& frame_id) {
        if (cancelling) {
            // The chooser reopened to be cancelled: the page has its event.
            cancelling = false;
            Intercept(false);
            return;
        }
        if (open || gone) return;
        const std::string object = FieldObject(node);
        if (object.empty()) return;
        FieldKind kind;
        const DevToolsMessage described = browser->session().Send(
            "Runtime.callFunctionOn", "{\"objectId\":" + JsonQuote(object) +
                                          ",\"functionDeclaration\":" + JsonQuote(kDescribeField) +
                                          ",\"returnByValue\":true}");
        auto result = described.value().FindMember("result");
        if (described.ok && result != described.value().MemberEnd()) {
            rapidjson::Document field;
            field.Parse(JsonGetString(result->value, "value").c_str());
            if (!field.HasParseError() && field.IsObject()) {
                kind.multiple = JsonGetBool(field, "multiple");
                kind.directory = JsonGetBool(field, "directory");
                kind.accept = JsonGetString(field, "accept");
            }
        }
        std::shared_ptr<State> self = shared_from_this();
        open = true;
        box_frame = frame_id;
        const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        std::vector<std::wstring> paths;
        const bool chosen =
            RunBox(GetAncestor(browser->GetWindowHandle(), GA_ROOT), kind, box, paths);
        if (com) CoUninitialize();
        open = false;
        if (gone) return;
        if (chosen) {
            std::string files;
            for (const std::wstring& path : paths) {
                const std::string unix_path = EngineProcess::UnixPath(path);
                if (unix_path.empty()) continue;
                files += (files.empty() ? "" : ",") + JsonQuote(unix_path);
            }
            browser->session().SendAsync(
                "DOM.setFileInputFiles",
                "{\"files\":[" + files + "],\"backendNodeId\":" + std::to_string(node) + "}");
            return;
        }
        Cancel(object);
    }

    // UI thread: the page's remote object for the field |node|, or "".
    std::string FieldObject(int64_t node) {
        const DevToolsMessage resolved = browser->session().Send(
            "DOM.resolveNode", "{\"backendNodeId\":" + std::to_string(node) + "}");
        auto object = resolved.value().FindMember("object");
        if (!resolved.ok || object == resolved.value().MemberEnd()) return "";
        return JsonGetString(object->value, "objectId");
    }

    // UI thread: the page hears of the cancelled box as from the engine's
    // own: the field opens its chooser again, which the engine cancels.
    void Cancel(const std::string& object) {
        cancelling = true;
        Intercept(true);
        std::weak_ptr<State> weak = shared_from_this();
        browser->session().SendAsync(
            "Runtime.callFunctionOn",
            "{\"objectId\":" + JsonQuote(object) +
                ",\"functionDeclaration\":\"function () { this.showPicker(); }\","
                "\"userGesture\":true}",
            [weak](const DevToolsMessage& answer) {
                if (answer.ok && !answer.value().HasMember("exceptionDetails")) return;
                Runtime::Get()->ui().Post([weak] {
                    std::shared_ptr<State> state = weak.lock();
                    if (!state || !state->cancelling) return;
                    state->cancelling = false;
                    state->Intercept(false);
                });
            });
    }

    // Intercepts the engine's choosers; |cancel| has the engine cancel them.
    void Intercept(bool cancel) {
        browser->session().SendAsync(
            "Page.setInterceptFileChooserDialog",
            std::string("{\"enabled\":true,\"cancel\":") + (cancel ? "true" : "false") + "}");
    }

    // UI thread: the document of |frame_id| is gone (or the whole page with
    // an empty id): its box ends.
    void DocumentGone(const std::string& frame_id) {
        if (!open ||
            (!frame_id.empty() && frame_id != box_frame && frame_id != browser->target_id())) {
            return;
        }
        if (box) box->Close(HRESULT_FROM_WIN32(ERROR_CANCELLED));
    }

    BrowserImpl* browser;
    // UI thread.
    bool open = false;
    bool cancelling = false;
    bool gone = false;
    std::string box_frame;
    IFileOpenDialog* box = nullptr;
};

PageFileChooser::PageFileChooser(BrowserImpl& browser) : state_(std::make_shared<State>(browser)) {
    state_->Intercept(false);
    std::weak_ptr<State> weak = state_;
    DevToolsSession& session = browser.session();
    session.Subscribe("Page.fileChooserOpened", [weak](const DevToolsMessage& m) {
        const int64_t node = JsonGetInt(m.value(), "backendNodeId", 0);
        const std::string frame_id = JsonGetString(m.value(), "frameId");
        Runtime::Get()->ui().Post([weak, node, frame_id] {
            if (std::shared_ptr<State> state = weak.lock()) state->Opened(node, frame_id);
        });
    });
    auto gone = [weak](const std::string& frame_id) {
        Runtime::Get()->ui().Post([weak, frame_id] {
            if (std::shared_ptr<State> state = weak.lock()) state->DocumentGone(frame_id);
        });
    };
    session.Subscribe("Page.frameNavigated", [gone](const DevToolsMessage& m) {
        auto frame = m.value().FindMember("frame");
        if (frame != m.value().MemberEnd()) gone(JsonGetString(frame->value, "id"));
    });
    session.Subscribe("Page.frameDetached", [gone](const DevToolsMessage& m) {
        gone(JsonGetString(m.value(), "frameId"));
    });
}

PageFileChooser::~PageFileChooser() {
    state_->gone = true;
    state_->DocumentGone("");
}

}  // namespace cef_standin

#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_frame.h"
#include "include/cef_life_span_handler.h"
#include "include/cef_menu_model.h"
#include "include/cef_request.h"
#include "include/cef_request_context.h"
#include "include/cef_request_context_handler.h"
#include "include/cef_urlrequest.h"
#include "include/cef_v8.h"

// Records the preferences set on it.
class FakeRequestContext : public CefRequestContext {
  public:
    bool SetPreference(const CefString& name, CefRefPtr<CefValue> value, CefString& error) override;

    std::vector<std::pair<std::string, int>> preferences;

  private:
  public:
    // CefPreferenceManager, not supported: CEF's failure values.
    bool HasPreference(const CefString&) override { return {}; }
    CefRefPtr<CefValue> GetPreference(const CefString&) override { return {}; }
    CefRefPtr<CefDictionaryValue> GetAllPreferences(bool) override { return {}; }
    bool CanSetPreference(const CefString&) override { return {}; }
    // CefRequestContext, not supported: CEF's failure values.
    bool IsSame(CefRefPtr<CefRequestContext>) override { return {}; }
    bool IsSharingWith(CefRefPtr<CefRequestContext>) override { return {}; }
    bool IsGlobal() override { return {}; }
    CefRefPtr<CefRequestContextHandler> GetHandler() override { return {}; }
    CefString GetCachePath() override { return {}; }
    CefRefPtr<CefCookieManager> GetCookieManager(CefRefPtr<CefCompletionCallback>) override {
        return {};
    }
    bool RegisterSchemeHandlerFactory(const CefString&, const CefString&,
                                      CefRefPtr<CefSchemeHandlerFactory>) override {
        return {};
    }
    bool ClearSchemeHandlerFactories() override { return {}; }
    void ClearCertificateExceptions(CefRefPtr<CefCompletionCallback>) override {}
    void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback>) override {}
    void CloseAllConnections(CefRefPtr<CefCompletionCallback>) override {}
    void ResolveHost(const CefString&, CefRefPtr<CefResolveCallback>) override {}
    void LoadExtension(const CefString&, CefRefPtr<CefDictionaryValue>,
                       CefRefPtr<CefExtensionHandler>) override {}
    bool DidLoadExtension(const CefString&) override { return {}; }
    bool HasExtension(const CefString&) override { return {}; }
    bool GetExtensions(std::vector<CefString>&) override { return {}; }
    CefRefPtr<CefExtension> GetExtension(const CefString&) override { return {}; }
    CefRefPtr<CefMediaRouter> GetMediaRouter(CefRefPtr<CefCompletionCallback>) override {
        return {};
    }

  private:
    IMPLEMENT_REFCOUNTING(FakeRequestContext);
};

// A browser host whose own window is a given real window; records the
// developer-tools windows it is asked to show.
class FakeBrowserHost : public CefBrowserHost {
  public:
    struct DevToolsRequest {
        HWND parent = nullptr;
        DWORD style = 0;
        std::wstring windowName;
        CefRefPtr<CefClient> client;
        int inspectX = -1;
        int inspectY = -1;
    };

    explicit FakeBrowserHost(HWND window) : window(window), context(new FakeRequestContext) {}

    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
    void CloseBrowser(bool) override {
        if (onClose) onClose();
    }
    CefWindowHandle GetWindowHandle() override { return window; }
    CefRefPtr<CefClient> GetClient() override { return nullptr; }
    CefRefPtr<CefRequestContext> GetRequestContext() override { return context; }
    void ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                      const CefBrowserSettings& settings,
                      const CefPoint& inspect_element_at) override;
    void CloseDevTools() override { devToolsOpen = false; }
    bool HasDevTools() override { return devToolsOpen; }

    HWND window;
    CefRefPtr<FakeRequestContext> context;
    int devToolsShown = 0;
    bool devToolsOpen = false;
    DevToolsRequest devTools;
    // Run by CloseBrowser; without it the browser never closes.
    std::function<void()> onClose;

  private:
  public:
    // CefBrowserHost, not supported: CEF's failure values.
    bool TryCloseBrowser() override { return {}; }
    void SetFocus(bool) override {}
    CefWindowHandle GetOpenerWindowHandle() override { return {}; }
    bool HasView() override { return {}; }
    double GetZoomLevel() override { return {}; }
    void SetZoomLevel(double) override {}
    void RunFileDialog(FileDialogMode, const CefString&, const CefString&,
                       const std::vector<CefString>&,
                       CefRefPtr<CefRunFileDialogCallback>) override {}
    void StartDownload(const CefString&) override {}
    void DownloadImage(const CefString&, bool, uint32, bool,
                       CefRefPtr<CefDownloadImageCallback>) override {}
    void Print() override {}
    void PrintToPDF(const CefString&, const CefPdfPrintSettings&,
                    CefRefPtr<CefPdfPrintCallback>) override {}
    void Find(const CefString&, bool, bool, bool) override {}
    void StopFinding(bool) override {}
    bool SendDevToolsMessage(const void*, size_t) override { return {}; }
    int ExecuteDevToolsMethod(int, const CefString&, CefRefPtr<CefDictionaryValue>) override {
        return {};
    }
    CefRefPtr<CefRegistration> AddDevToolsMessageObserver(
        CefRefPtr<CefDevToolsMessageObserver>) override {
        return {};
    }
    void GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor>, bool) override {}
    void ReplaceMisspelling(const CefString&) override {}
    void AddWordToDictionary(const CefString&) override {}
    bool IsWindowRenderingDisabled() override { return {}; }
    void WasResized() override {}
    void WasHidden(bool) override {}
    void NotifyScreenInfoChanged() override {}
    void Invalidate(PaintElementType) override {}
    void SendExternalBeginFrame() override {}
    void SendKeyEvent(const CefKeyEvent&) override {}
    void SendMouseClickEvent(const CefMouseEvent&, MouseButtonType, bool, int) override {}
    void SendMouseMoveEvent(const CefMouseEvent&, bool) override {}
    void SendMouseWheelEvent(const CefMouseEvent&, int, int) override {}
    void SendTouchEvent(const CefTouchEvent&) override {}
    void SendCaptureLostEvent() override {}
    void NotifyMoveOrResizeStarted() override {}
    int GetWindowlessFrameRate() override { return {}; }
    void SetWindowlessFrameRate(int) override {}
    void ImeSetComposition(const CefString&, const std::vector<CefCompositionUnderline>&,
                           const CefRange&, const CefRange&) override {}
    void ImeCommitText(const CefString&, const CefRange&, int) override {}
    void ImeFinishComposingText(bool) override {}
    void ImeCancelComposition() override {}
    void DragTargetDragEnter(CefRefPtr<CefDragData>, const CefMouseEvent&,
                             DragOperationsMask) override {}
    void DragTargetDragOver(const CefMouseEvent&, DragOperationsMask) override {}
    void DragTargetDragLeave() override {}
    void DragTargetDrop(const CefMouseEvent&) override {}
    void DragSourceEndedAt(int, int, DragOperationsMask) override {}
    void DragSourceSystemDragEnded() override {}
    CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override { return {}; }
    void SetAccessibilityState(cef_state_t) override {}
    void SetAutoResizeEnabled(bool, const CefSize&, const CefSize&) override {}
    CefRefPtr<CefExtension> GetExtension() override { return {}; }
    bool IsBackgroundHost() override { return {}; }
    void SetAudioMuted(bool) override {}
    bool IsAudioMuted() override { return {}; }

  private:
    IMPLEMENT_REFCOUNTING(FakeBrowserHost);
};

class FakeBrowser : public CefBrowser {
  public:
    // A browser with the given identifier whose own window is window.
    static CefRefPtr<FakeBrowser> Make(int id, HWND window);

    bool IsValid() override { return true; }
    CefRefPtr<CefBrowserHost> GetHost() override { return host; }
    int GetIdentifier() override { return id; }
    bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
    bool IsPopup() override { return false; }
    CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }

    int id = 0;
    CefRefPtr<FakeBrowserHost> host;

  private:
  public:
    // CefBrowser, not supported: CEF's failure values.
    bool CanGoBack() override { return {}; }
    void GoBack() override {}
    bool CanGoForward() override { return {}; }
    void GoForward() override {}
    bool IsLoading() override { return {}; }
    void Reload() override {}
    void ReloadIgnoreCache() override {}
    void StopLoad() override {}
    bool HasDocument() override { return {}; }
    CefRefPtr<CefFrame> GetFocusedFrame() override { return {}; }
    CefRefPtr<CefFrame> GetFrame(int64) override { return {}; }
    CefRefPtr<CefFrame> GetFrame(const CefString&) override { return {}; }
    size_t GetFrameCount() override { return {}; }
    void GetFrameIdentifiers(std::vector<int64>&) override {}
    void GetFrameNames(std::vector<CefString>&) override {}

  private:
    IMPLEMENT_REFCOUNTING(FakeBrowser);
};

class FakeFrame : public CefFrame {
  public:
    static CefRefPtr<FakeFrame> Make(bool main);

    bool IsValid() override { return true; }
    void LoadURL(const CefString&) override {}
    void ExecuteJavaScript(const CefString&, const CefString&, int) override {}
    bool IsMain() override { return main; }
    CefString GetName() override { return CefString(); }
    int64_t GetIdentifier() override { return main ? 1 : 2; }
    CefRefPtr<CefFrame> GetParent() override { return nullptr; }
    CefString GetURL() override { return CefString(); }
    CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
    CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
    void SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override {}

    bool main = true;

  private:
  public:
    // CefFrame, not supported: CEF's failure values.
    void Undo() override {}
    void Redo() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Delete() override {}
    void SelectAll() override {}
    void ViewSource() override {}
    void GetSource(CefRefPtr<CefStringVisitor>) override {}
    void GetText(CefRefPtr<CefStringVisitor>) override {}
    void LoadRequest(CefRefPtr<CefRequest>) override {}
    bool IsFocused() override { return {}; }
    void VisitDOM(CefRefPtr<CefDOMVisitor>) override {}
    CefRefPtr<CefURLRequest> CreateURLRequest(CefRefPtr<CefRequest>,
                                              CefRefPtr<CefURLRequestClient>) override {
        return {};
    }

  private:
    IMPLEMENT_REFCOUNTING(FakeFrame);
};

class FakeRequest : public CefRequest {
  public:
    static CefRefPtr<FakeRequest> Make(const std::string& url);

    bool IsReadOnly() override { return false; }
    CefString GetURL() override { return url; }
    void SetURL(const CefString& value) override { url = value; }
    CefString GetMethod() override { return "GET"; }
    void SetMethod(const CefString&) override {}
    void GetHeaderMap(HeaderMap& headerMap) override { headerMap = headers; }
    void SetHeaderMap(const HeaderMap& headerMap) override { headers = headerMap; }
    CefString GetHeaderByName(const CefString&) override { return CefString(); }
    void SetHeaderByName(const CefString&, const CefString&, bool) override {}
    ResourceType GetResourceType() override { return ResourceType(); }
    uint64_t GetIdentifier() override { return 1; }

    // The header map as UTF-8 name-value pairs.
    std::vector<std::pair<std::string, std::string>> HeaderPairs() const;

    CefString url;
    HeaderMap headers;

  private:
  public:
    // CefRequest, not supported: CEF's failure values.
    void SetReferrer(const CefString&, ReferrerPolicy) override {}
    CefString GetReferrerURL() override { return {}; }
    CefRequest::ReferrerPolicy GetReferrerPolicy() override { return {}; }
    CefRefPtr<CefPostData> GetPostData() override { return {}; }
    void SetPostData(CefRefPtr<CefPostData>) override {}
    void Set(const CefString&, const CefString&, CefRefPtr<CefPostData>,
             const HeaderMap&) override {}
    int GetFlags() override { return {}; }
    void SetFlags(int) override {}
    CefString GetFirstPartyForCookies() override { return {}; }
    void SetFirstPartyForCookies(const CefString&) override {}
    CefRequest::TransitionType GetTransitionType() override { return {}; }

  private:
    IMPLEMENT_REFCOUNTING(FakeRequest);
};

class FakeMenuModel : public CefMenuModel {
  public:
    static CefRefPtr<FakeMenuModel> Make() { return new FakeMenuModel; }

    bool Clear() override;
    size_t GetCount() override { return items.size(); }
    bool AddSeparator() override;
    bool AddItem(int command_id, const CefString& label) override;
    bool Remove(int command_id) override;
    int GetCommandIdAt(size_t index) override;
    CefString GetLabelAt(size_t index) override;
    CefMenuModel::MenuItemType GetTypeAt(size_t index) override;

    // Command identifier and label of each item; separators have identifier -1.
    std::vector<std::pair<int, std::wstring>> items;

  private:
  public:
    // CefMenuModel, not supported: CEF's failure values.
    bool IsSubMenu() override { return {}; }
    bool AddCheckItem(int, const CefString&) override { return {}; }
    bool AddRadioItem(int, const CefString&, int) override { return {}; }
    CefRefPtr<CefMenuModel> AddSubMenu(int, const CefString&) override { return {}; }
    bool InsertSeparatorAt(size_t) override { return {}; }
    bool InsertItemAt(size_t, int, const CefString&) override { return {}; }
    bool InsertCheckItemAt(size_t, int, const CefString&) override { return {}; }
    bool InsertRadioItemAt(size_t, int, const CefString&, int) override { return {}; }
    CefRefPtr<CefMenuModel> InsertSubMenuAt(size_t, int, const CefString&) override { return {}; }
    bool RemoveAt(size_t) override { return {}; }
    int GetIndexOf(int) override { return {}; }
    bool SetCommandIdAt(size_t, int) override { return {}; }
    CefString GetLabel(int) override { return {}; }
    bool SetLabel(int, const CefString&) override { return {}; }
    bool SetLabelAt(size_t, const CefString&) override { return {}; }
    CefMenuModel::MenuItemType GetType(int) override { return {}; }
    int GetGroupId(int) override { return {}; }
    int GetGroupIdAt(size_t) override { return {}; }
    bool SetGroupId(int, int) override { return {}; }
    bool SetGroupIdAt(size_t, int) override { return {}; }
    CefRefPtr<CefMenuModel> GetSubMenu(int) override { return {}; }
    CefRefPtr<CefMenuModel> GetSubMenuAt(size_t) override { return {}; }
    bool IsVisible(int) override { return {}; }
    bool IsVisibleAt(size_t) override { return {}; }
    bool SetVisible(int, bool) override { return {}; }
    bool SetVisibleAt(size_t, bool) override { return {}; }
    bool IsEnabled(int) override { return {}; }
    bool IsEnabledAt(size_t) override { return {}; }
    bool SetEnabled(int, bool) override { return {}; }
    bool SetEnabledAt(size_t, bool) override { return {}; }
    bool IsChecked(int) override { return {}; }
    bool IsCheckedAt(size_t) override { return {}; }
    bool SetChecked(int, bool) override { return {}; }
    bool SetCheckedAt(size_t, bool) override { return {}; }
    bool HasAccelerator(int) override { return {}; }
    bool HasAcceleratorAt(size_t) override { return {}; }
    bool SetAccelerator(int, int, bool, bool, bool) override { return {}; }
    bool SetAcceleratorAt(size_t, int, bool, bool, bool) override { return {}; }
    bool RemoveAccelerator(int) override { return {}; }
    bool RemoveAcceleratorAt(size_t) override { return {}; }
    bool GetAccelerator(int, int&, bool&, bool&, bool&) override { return {}; }
    bool GetAcceleratorAt(size_t, int&, bool&, bool&, bool&) override { return {}; }
    bool SetColor(int, cef_menu_color_type_t, cef_color_t) override { return {}; }
    bool SetColorAt(int, cef_menu_color_type_t, cef_color_t) override { return {}; }
    bool GetColor(int, cef_menu_color_type_t, cef_color_t&) override { return {}; }
    bool GetColorAt(int, cef_menu_color_type_t, cef_color_t&) override { return {}; }
    bool SetFontList(int, const CefString&) override { return {}; }
    bool SetFontListAt(int, const CefString&) override { return {}; }

  private:
    IMPLEMENT_REFCOUNTING(FakeMenuModel);
};

// Records the switches appended to it, as "switch NAME" or "value NAME=VALUE".
class FakeCommandLine : public CefCommandLine {
  public:
    static CefRefPtr<FakeCommandLine> Make() { return new FakeCommandLine; }

    bool IsValid() override { return true; }
    bool IsReadOnly() override { return false; }
    void InitFromString(const CefString&) override {}
    CefString GetCommandLineString() override { return CefString(); }
    CefString GetProgram() override { return CefString(); }
    bool HasSwitches() override { return !calls.empty(); }
    bool HasSwitch(const CefString&) override { return false; }
    CefString GetSwitchValue(const CefString&) override { return CefString(); }
    void GetSwitches(SwitchMap&) override {}
    void AppendSwitch(const CefString& name) override;
    void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
    void GetArguments(ArgumentList&) override {}
    void AppendArgument(const CefString&) override {}

    std::vector<std::string> calls;

  private:
  public:
    // CefCommandLine, not supported: CEF's failure values.
    CefRefPtr<CefCommandLine> Copy() override { return {}; }
    void InitFromArgv(int, const char* const*) override {}
    void Reset() override {}
    void GetArgv(std::vector<CefString>&) override {}
    void SetProgram(const CefString&) override {}
    bool HasArguments() override { return {}; }
    void PrependWrapper(const CefString&) override {}

  private:
    IMPLEMENT_REFCOUNTING(FakeCommandLine);
};

// A script value of one kind, answering the type questions as the engine does.
class FakeV8Value : public CefV8Value {
  public:
    static CefRefPtr<CefV8Value> String(const std::wstring& value);
    static CefRefPtr<CefV8Value> Bool(bool value);
    static CefRefPtr<CefV8Value> Int(int value);
    static CefRefPtr<CefV8Value> Double(double value);
    static CefRefPtr<CefV8Value> Null();
    static CefRefPtr<CefV8Value> Undefined();
    static CefRefPtr<CefV8Value> Object();

    bool IsValid() override { return true; }
    bool IsUndefined() override { return kind == Kind::kUndefined; }
    bool IsNull() override { return kind == Kind::kNull; }
    bool IsBool() override { return kind == Kind::kBool; }
    bool IsInt() override { return kind == Kind::kInt; }
    bool IsUInt() override { return kind == Kind::kInt && number >= 0; }
    bool IsDouble() override { return kind == Kind::kInt || kind == Kind::kDouble; }
    bool IsString() override { return kind == Kind::kString; }
    bool IsObject() override { return kind == Kind::kObject; }
    bool IsArray() override { return false; }
    bool IsFunction() override { return false; }
    bool GetBoolValue() override { return number != 0; }
    int32_t GetIntValue() override { return static_cast<int32_t>(number); }
    uint32_t GetUIntValue() override { return static_cast<uint32_t>(number); }
    double GetDoubleValue() override { return number; }
    CefString GetStringValue() override { return text; }
    bool HasValue(const CefString&) override { return false; }
    CefRefPtr<CefV8Value> GetValue(const CefString&) override { return nullptr; }
    bool SetValue(const CefString&, CefRefPtr<CefV8Value>, PropertyAttribute) override {
        return false;
    }
    bool GetKeys(std::vector<CefString>&) override { return false; }
    int GetArrayLength() override { return 0; }
    CefRefPtr<CefV8Value> GetValue(int) override { return nullptr; }
    CefString GetFunctionName() override { return CefString(); }
    CefRefPtr<CefV8Handler> GetFunctionHandler() override { return nullptr; }

  private:
    enum class Kind { kUndefined, kNull, kBool, kInt, kDouble, kString, kObject };
    FakeV8Value(Kind kind, double number, std::wstring text)
        : kind(kind), number(number), text(std::move(text)) {}

    Kind kind;
    double number;
    std::wstring text;

  public:
    // CefV8Value, not supported: CEF's failure values.

    bool IsDate() override { return {}; }

    bool IsArrayBuffer() override { return {}; }

    bool IsPromise() override { return {}; }

    bool IsSame(CefRefPtr<CefV8Value>) override { return {}; }

    CefBaseTime GetDateValue() override { return {}; }

    bool IsUserCreated() override { return {}; }

    bool HasException() override { return {}; }

    CefRefPtr<CefV8Exception> GetException() override { return {}; }

    bool ClearException() override { return {}; }

    bool WillRethrowExceptions() override { return {}; }

    bool SetRethrowExceptions(bool) override { return {}; }

    bool HasValue(int) override { return {}; }

    bool DeleteValue(const CefString&) override { return {}; }

    bool DeleteValue(int) override { return {}; }

    bool SetValue(int, CefRefPtr<CefV8Value>) override { return {}; }

    bool SetValue(const CefString&, AccessControl, PropertyAttribute) override { return {}; }

    bool SetUserData(CefRefPtr<CefBaseRefCounted>) override { return {}; }

    CefRefPtr<CefBaseRefCounted> GetUserData() override { return {}; }

    int GetExternallyAllocatedMemory() override { return {}; }

    int AdjustExternallyAllocatedMemory(int) override { return {}; }

    CefRefPtr<CefV8ArrayBufferReleaseCallback> GetArrayBufferReleaseCallback() override {
        return {};
    }

    bool NeuterArrayBuffer() override { return {}; }

    CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value>, const CefV8ValueList&) override {
        return {};
    }

    CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context>, CefRefPtr<CefV8Value>,
                                                     const CefV8ValueList&) override {
        return {};
    }

    bool ResolvePromise(CefRefPtr<CefV8Value>) override { return {}; }

    bool RejectPromise(const CefString&) override { return {}; }

  private:
    IMPLEMENT_REFCOUNTING(FakeV8Value);
};

// A hidden top-level window (the host) with one child (a browser's own window).
struct HostWithChild {
    HostWithChild();
    ~HostWithChild();
    HostWithChild(const HostWithChild&) = delete;
    HostWithChild& operator=(const HostWithChild&) = delete;
    void Destroy();

    HWND host = nullptr;
    HWND child = nullptr;
};

// A host message taken from the queue: text is the payload's copy for the
// messages that carry one, number the wParam of the others.
struct PostedMessage {
    UINT id;
    LPARAM lParam;
    std::string text;
    WPARAM number = 0;
};
bool operator==(const PostedMessage& a, const PostedMessage& b);
std::ostream& operator<<(std::ostream& out, const PostedMessage& message);

// Takes every host message waiting for window; payloads are deleted.
std::vector<PostedMessage> TakePostedMessages(HWND window);

// OnBeforePopup of handler for a new window on url, with the other arguments
// at neutral values.
bool CallOnBeforePopup(CefLifeSpanHandler& handler, CefRefPtr<CefBrowser> browser,
                       const std::wstring& url);

#include "services/ly_sdk_manager.h"

#include <rapidjson/document.h>

#include <cwchar>
#include <iterator>
#include <memory>

#include "text/text_codec.h"

namespace {

constexpr wchar_t kGameKey[] = L"Tb4RwXe9";
constexpr uint32_t kAppId = 0x5A3E91C7;

constexpr wchar_t kResultWindowClass[] = L"LySdkResultWindow";
// wParam: std::wstring* made with new, the result text; the window deletes it.
constexpr UINT kPayResultMessage = WM_APP + 1;

// The living bridge, for the library's callbacks. A callback from the
// library's own thread may come at any time, also while the bridge is being
// destroyed at exit or after it: under this lock it either reaches a bridge
// that stays alive until it is done, or finds none and is dropped. Never
// created by a callback, so the library's thread builds no bridge of its own.
SRWLOCK liveBridgeLock = SRWLOCK_INIT;
LySdkManager* liveBridge = nullptr;  // not owned

template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The parsed order, its strings in UTF-16.
using OrderDocument = rapidjson::GenericDocument<rapidjson::UTF16<wchar_t>>;
using OrderValue = OrderDocument::ValueType;

// No order comes near this size; longer texts are refused unread.
constexpr size_t kMaxOrderBytes = 1 << 20;

// Copies the string member name of order into a UTF-16 field of units code
// units. False when the member is absent, not a string, holds a NUL (the
// library would see a shorter text) or does not fit with its terminator: a
// cut order identifier would pay for another order.
bool ReadText(const OrderValue& order, const wchar_t* name, wchar_t* field, size_t units) {
    auto member = order.FindMember(name);
    if (member == order.MemberEnd() || !member->value.IsString()) return false;
    const std::wstring text(member->value.GetString(), member->value.GetStringLength());
    if (text.find(L'\0') != std::wstring::npos || text.size() >= units) return false;
    std::wmemcpy(field, text.data(), text.size());
    return true;
}

// An absent member counts as 0; a present one must be an integer in range.
bool ReadInt32(const OrderValue& order, const wchar_t* name, int32_t& value) {
    auto member = order.FindMember(name);
    if (member == order.MemberEnd()) {
        value = 0;
        return true;
    }
    if (!member->value.IsInt()) return false;
    value = member->value.GetInt();
    return true;
}

bool ReadInt64(const OrderValue& order, const wchar_t* name, int64_t& value) {
    auto member = order.FindMember(name);
    if (member == order.MemberEnd()) {
        value = 0;
        return true;
    }
    if (!member->value.IsInt64()) return false;
    value = member->value.GetInt64();
    return true;
}

bool FillPayRecord(const OrderValue& order, SdkPayRecord& record) {
    record.size = sizeof(SdkPayRecord);
    return ReadText(order, L"order_id", record.orderId, std::size(record.orderId)) &&
           ReadInt32(order, L"money", record.money) && ReadInt64(order, L"time", record.time) &&
           ReadText(order, L"user_id", record.userId, std::size(record.userId)) &&
           ReadText(order, L"product_id", record.productId, std::size(record.productId)) &&
           ReadText(order, L"product_name", record.productName, std::size(record.productName));
}

// Parses an order given in the ANSI code page. The whole text is converted
// first: in GBK the second byte of a character may be an ASCII symbol such
// as the backslash (誠 is D5 5C), which must not be read as JSON syntax.
// The parser keeps its nesting on the heap, so deep nesting cannot exhaust
// the stack. False when the text is not JSON; no JSON text holds a NUL,
// where the parser would stop.
bool ParseOrder(const std::string& order, OrderDocument& document) {
    if (order.size() > kMaxOrderBytes || order.find('\0') != std::string::npos) return false;
    const std::wstring text = AnsiToWide(order);
    if (text.empty() != order.empty()) return false;
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    return !document.HasParseError();
}

}  // namespace

LySdkManager::LySdkManager() : uiThread_(GetCurrentThreadId()) {
    LoadSdk();
    CreateResultWindow();
    AcquireSRWLockExclusive(&liveBridgeLock);
    liveBridge = this;
    ReleaseSRWLockExclusive(&liveBridgeLock);
}

LySdkManager::~LySdkManager() {
    AcquireSRWLockExclusive(&liveBridgeLock);
    liveBridge = nullptr;
    ReleaseSRWLockExclusive(&liveBridgeLock);
    if (!resultWindow_) return;
    MSG pending;
    while (PeekMessageW(&pending, resultWindow_, kPayResultMessage, kPayResultMessage, PM_REMOVE)) {
        delete reinterpret_cast<std::wstring*>(pending.wParam);
    }
    DestroyWindow(resultWindow_);
}

void LySdkManager::LoadSdk() {
    library_ = LoadLibraryA("360Lysdk.dll");
    if (!library_) return;
    init_ = Bind<Sdk360InitFn>(library_, "SDK360_Init");
    unInit_ = Bind<Sdk360UnInitFn>(library_, "SDK360_UnInit");
    asyncPay_ = Bind<Sdk360AsyncPayFn>(library_, "SDK360_AsyncPay");
    pay_ = Bind<Sdk360PayFn>(library_, "SDK360_Pay");
}

void LySdkManager::CreateResultWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ResultWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kResultWindowClass;
    RegisterClassExW(&windowClass);
    resultWindow_ = CreateWindowExW(0, kResultWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                    nullptr, instance, this);
}

bool LySdkManager::InitSdk() {
    if (!init_) return false;
    SdkInitRecord record = {};
    record.size = sizeof record;
    std::wmemcpy(record.gameKey, kGameKey, std::size(kGameKey) - 1);
    record.appId = kAppId;
    record.reserved = 0;
    return init_(&record) == 0;
}

bool LySdkManager::UnInitSdk() {
    if (!unInit_) return false;
    unInit_();
    return true;
}

void LySdkManager::SetOrderHost(OrderHost* host) { orderHost_ = host; }

void LySdkManager::ForgetOrderHost(OrderHost* host) {
    if (orderHost_ == host) orderHost_ = nullptr;
}

int LySdkManager::SubmitOrder(const std::string& order) {
    OrderDocument document;
    if (!ParseOrder(order, document) || !document.IsObject() || !document.HasMember(L"order_id")) {
        return -1;
    }
    auto record = std::make_unique<SdkPayRecord>();
    if (!FillPayRecord(document, *record)) return -1;
    if (asyncPay_) asyncPay_(record.get(), &OnPayResult, &OnPayEvent);
    return 0;
}

int WINAPI LySdkManager::OnPayResult(int, const void* resultRecord) {
    if (!resultRecord) return 0;
    std::wstring text(reinterpret_cast<const wchar_t*>(static_cast<const char*>(resultRecord) +
                                                       kPayResultTextOffset));
    AcquireSRWLockShared(&liveBridgeLock);
    LySdkManager* self = liveBridge;
    const bool onUiThread = self && GetCurrentThreadId() == self->uiThread_;
    if (self && !onUiThread) {
        auto payload = std::make_unique<std::wstring>(std::move(text));
        if (PostMessageW(self->resultWindow_, kPayResultMessage,
                         reinterpret_cast<WPARAM>(payload.get()), 0)) {
            payload.release();
        }
    }
    ReleaseSRWLockShared(&liveBridgeLock);
    // The bridge is destroyed on the UI thread only, so here it outlives the call.
    if (onUiThread) self->DeliverResult(text);
    return 0;
}

int WINAPI LySdkManager::OnPayEvent(int, int, int) { return 0; }

void LySdkManager::DeliverResult(const std::wstring& text) {
    if (orderHost_) orderHost_->SendOrderResult(text);
}

LRESULT CALLBACK LySdkManager::ResultWindowProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == kPayResultMessage) {
        std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(wParam));
        auto* self = reinterpret_cast<LySdkManager*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) self->DeliverResult(*text);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

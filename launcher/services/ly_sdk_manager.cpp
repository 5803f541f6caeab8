#include "services/ly_sdk_manager.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <memory>

#include "services/order_text.h"
#include "text/text_codec.h"
#include "web_messages.h"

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

// Copies a checked text into a UTF-16 field that holds it with its terminator.
template <size_t units>
void CopyText(const std::wstring& text, wchar_t (&field)[units]) {
    std::wmemcpy(field, text.data(), std::min(text.size(), units - 1));
}

void FillPayRecord(const OrderFields& order, SdkPayRecord& record) {
    static_assert(sizeof(SdkPayRecord::orderId) / sizeof(wchar_t) == kOrderIdUnits,
                  "order id field");
    static_assert(sizeof(SdkPayRecord::userId) / sizeof(wchar_t) == kUserIdUnits, "user id field");
    static_assert(sizeof(SdkPayRecord::productId) / sizeof(wchar_t) == kProductIdUnits,
                  "product id field");
    static_assert(sizeof(SdkPayRecord::productName) / sizeof(wchar_t) == kProductNameUnits,
                  "product name field");
    record.size = sizeof(SdkPayRecord);
    CopyText(order.orderId, record.orderId);
    record.money = order.money;
    record.time = order.time;
    CopyText(order.userId, record.userId);
    CopyText(order.productId, record.productId);
    CopyText(order.productName, record.productName);
}

// Parses an order given in the ANSI code page. The whole text is converted
// first: in GBK the second byte of a character may be an ASCII symbol such
// as the backslash (誠 is D5 5C), which must not be read as JSON syntax.
bool ParseOrder(const std::string& order, OrderFields& fields) {
    if (order.size() > kMaxOrderTextBytes || order.find('\0') != std::string::npos) return false;
    const std::wstring text = AnsiToWide(order);
    if (text.empty() != order.empty()) return false;
    return ParseOrderText(text, fields);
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
    OrderFields fields;
    if (!ParseOrder(order, fields)) return -1;
    auto record = std::make_unique<SdkPayRecord>();
    FillPayRecord(fields, *record);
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

// Reads the answer of a client's CefResourceHandler as CEF does: Open (on a
// worker thread; else ProcessRequest on the IO thread), GetResponseHeaders
// (IO thread), then Read (worker thread; else ReadResponse on the IO thread)
// until the end; each step may complete later through its callback, from
// any thread. Cancel reaches the handler once, at the end, on the IO thread.
#ifndef CEF_STANDIN_SRC_BROWSER_RESOURCE_HANDLER_READER_H_
#define CEF_STANDIN_SRC_BROWSER_RESOURCE_HANDLER_READER_H_

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/response_impl.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"

namespace cef_standin {

// The head of a handler's answer.
struct HandlerHead {
    // Not ERR_NONE: the handler failed or cancelled the request.
    cef_errorcode_t error = ERR_NONE;
    int status = 200;
    std::string status_text;
    // Every header to send, Content-Type and Content-Length included.
    std::vector<std::pair<std::string, std::string>> headers;
    // Not empty: the handler redirects (status 307) there.
    std::string redirect_url;
    // The answer as the response handlers see it (read-only).
    CefRefPtr<ResponseImpl> response;
};

class ResourceHandlerReader : public CefBaseRefCounted {
  public:
    using HeadCallback = std::function<void(const HandlerHead&)>;
    // The body, or an error (not ERR_NONE).
    using BodyCallback = std::function<void(cef_errorcode_t, const std::string&)>;

    ResourceHandlerReader(CefRefPtr<CefResourceHandler> handler, CefRefPtr<CefRequest> request);

    // IO thread: opens the handler and asks for its head; |done| runs on the
    // IO thread.
    void ReadHead(HeadCallback done);
    // IO thread, after the head: reads the body; |done| runs on the IO thread.
    void ReadBody(BodyCallback done);
    // The handler's work is over: Cancel reaches it (once) on the IO thread.
    void Finish();

    // For the handler's callbacks, on the thread of the step they end.
    void OnOpened(bool go_on);
    void OnRead(int bytes_read);
    void ReadLegacy();

  private:
    // The handler, null once finished.
    CefRefPtr<CefResourceHandler> Handler();
    void Open();
    void GetHead();
    void ReadNext();
    void EndBody(cef_errorcode_t error);

    std::mutex mutex_;
    CefRefPtr<CefResourceHandler> handler_;
    const CefRefPtr<CefRequest> request_;
    HeadCallback head_done_;
    BodyCallback body_done_;
    std::string body_;
    std::vector<char> buffer_;

  private:
    IMPLEMENT_REFCOUNTING(ResourceHandlerReader);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_RESOURCE_HANDLER_READER_H_

// One paused request of a browser's page on its way through the client's
// resource handlers, as CEF sends a request through them: the resource
// request handler (OnBeforeResourceLoad), then a resource handler of the
// client or of a registered scheme handler factory, whose answer the engine
// gets in place of the network's; the response handlers (OnResourceRedirect,
// OnResourceResponse, the response filter, OnResourceLoadComplete) see it.
// Everything runs on the IO thread.
#ifndef CEF_STANDIN_SRC_BROWSER_RESOURCE_LOAD_H_
#define CEF_STANDIN_SRC_BROWSER_RESOURCE_LOAD_H_

#include <functional>
#include <memory>
#include <string>

#include "browser/browser_impl.h"
#include "browser/fetch_answers.h"
#include "browser/resource_handler_reader.h"
#include "common/request_impl.h"

namespace cef_standin {

class ResourceLoad : public std::enable_shared_from_this<ResourceLoad> {
  public:
    // IO thread: starts the request |request_id| of |browser|'s |frame|.
    static void Start(CefRefPtr<BrowserImpl> browser, const std::string& request_id,
                      CefRefPtr<FrameImpl> frame, CefRefPtr<RequestImpl> request,
                      bool is_navigation);

    ResourceLoad(CefRefPtr<BrowserImpl> browser, std::string request_id, CefRefPtr<FrameImpl> frame,
                 CefRefPtr<RequestImpl> request, bool is_navigation);

    // IO thread, after OnBeforeResourceLoad: |proceed| false cancels.
    void OnBeforeLoadDone(bool proceed);

    // Reader thread: the answer (status, text, headers) or the engine's
    // error (Network.ErrorReason) of the document |request_id| of the
    // session |session_id|, which went to the network. False when no load
    // waits for it; otherwise the load answers the engine.
    static bool TakeResponse(const std::string& session_id, const std::string& request_id,
                             int status, const std::string& status_text, const HeaderList& headers,
                             const std::string& error);

    // Any thread: the browser |browser_id| is gone; its requests still on
    // their way are aborted (ERR_ABORTED), as CEF aborts them.
    static void AbortAll(int browser_id);
    // Any thread: the browser |browser_id| stops loading; its navigations
    // still on their way fail with ERR_ABORTED, reported as load errors
    // (posted to the UI thread), and then |then| runs on the IO thread.
    static void AbortNavigations(int browser_id, std::function<void()> then);

  private:
    void Begin();
    // A navigation of |frame_| was sent on: its address is the frame's.
    void NoteDocument();
    // The address of |frame|'s document as last sent.
    std::string DocumentOf(CefRefPtr<FrameImpl> frame);
    // IO thread: the network's answer of a document that a handler saw.
    void OnNetworkResponse(int status, const std::string& status_text, const HeaderList& headers,
                           const std::string& error);
    // The request is answered or aborted: nothing more is done for it.
    void End();
    void Abort();
    void Intercept();
    void OnHead(const HandlerHead& head);
    void OnBody(const HandlerHead& head, cef_errorcode_t error, const std::string& body);
    // Redirects the engine to |url| (a 307 answer), after OnResourceRedirect.
    void Redirect(int status, const std::string& status_text, HeaderList headers,
                  CefRefPtr<ResponseImpl> response, std::string url);
    void Fail(cef_errorcode_t error);
    void Complete(CefRefPtr<ResponseImpl> response, cef_errorcode_t error, int64_t length);
    void Answered(int status, cef_errorcode_t error);

    const CefRefPtr<BrowserImpl> browser_;
    const std::string request_id_;
    const CefRefPtr<FrameImpl> frame_;
    const CefRefPtr<RequestImpl> request_;
    const bool is_navigation_;
    CefRefPtr<CefResourceRequestHandler> handler_;
    CefRefPtr<CefSchemeHandlerFactory> scheme_factory_;
    std::string scheme_;
    bool intercept_only_ = false;
    CefRefPtr<ResourceHandlerReader> reader_;
    // The handler's answer once its head is read.
    CefRefPtr<ResponseImpl> response_;
    CefRefPtr<CefResponseFilter> filter_;
    // The address before the handlers changed it.
    std::string original_url_;
    bool ended_ = false;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_RESOURCE_LOAD_H_

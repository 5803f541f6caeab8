// CefResponse: a response as handlers see and make it.
#ifndef CEF_STANDIN_SRC_COMMON_RESPONSE_IMPL_H_
#define CEF_STANDIN_SRC_COMMON_RESPONSE_IMPL_H_

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "include/cef_response.h"

namespace cef_standin {

class ResponseImpl : public CefResponse {
  public:
    ResponseImpl() = default;

    bool IsReadOnly() override;
    cef_errorcode_t GetError() override;
    void SetError(cef_errorcode_t error) override;
    int GetStatus() override;
    void SetStatus(int status) override;
    CefString GetStatusText() override;
    void SetStatusText(const CefString& statusText) override;
    CefString GetMimeType() override;
    void SetMimeType(const CefString& mimeType) override;
    CefString GetCharset() override;
    void SetCharset(const CefString& charset) override;
    CefString GetHeaderByName(const CefString& name) override;
    void SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) override;
    void GetHeaderMap(HeaderMap& headerMap) override;
    void SetHeaderMap(const HeaderMap& headerMap) override;
    CefString GetURL() override;
    void SetURL(const CefString& url) override;

    void SetReadOnly(bool read_only);
    // Status, text and headers of an answer as the engine gives them; the
    // mime type and charset come from its Content-Type header.
    void SetFromEngine(int status, const std::string& status_text,
                       const std::vector<std::pair<std::string, std::string>>& headers);

  private:
    std::mutex mutex_;
    bool read_only_ = false;
    cef_errorcode_t error_ = ERR_NONE;
    int status_ = 0;
    CefString status_text_;
    CefString mime_type_;
    CefString charset_;
    CefString url_;
    HeaderMap headers_;

  private:
    IMPLEMENT_REFCOUNTING(ResponseImpl);
};

// The value of a Content-Type header as its mime type and charset.
void ParseContentType(const std::string& value, std::string& mime_type, std::string& charset);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_COMMON_RESPONSE_IMPL_H_

// CefPostData and CefPostDataElement: the body of a request, in elements of
// bytes or files.
#ifndef CEF_STANDIN_SRC_COMMON_POST_DATA_H_
#define CEF_STANDIN_SRC_COMMON_POST_DATA_H_

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_request.h"

namespace cef_standin {

class PostDataElementImpl : public CefPostDataElement {
  public:
    bool IsReadOnly() override;
    void SetToEmpty() override;
    void SetToFile(const CefString& fileName) override;
    void SetToBytes(size_t size, const void* bytes) override;
    Type GetType() override;
    CefString GetFile() override;
    size_t GetBytesCount() override;
    size_t GetBytes(size_t size, void* bytes) override;

    void SetReadOnly(bool read_only);

  private:
    std::mutex mutex_;
    bool read_only_ = false;
    Type type_ = PDE_TYPE_EMPTY;
    std::string bytes_;
    CefString file_;
    IMPLEMENT_REFCOUNTING(PostDataElementImpl);
};

class PostDataImpl : public CefPostData {
  public:
    bool IsReadOnly() override;
    bool HasExcludedElements() override { return false; }
    size_t GetElementCount() override;
    void GetElements(ElementVector& elements) override;
    bool RemoveElement(CefRefPtr<CefPostDataElement> element) override;
    bool AddElement(CefRefPtr<CefPostDataElement> element) override;
    void RemoveElements() override;

    // Read-only also makes every element read-only.
    void SetReadOnly(bool read_only);

  private:
    std::mutex mutex_;
    bool read_only_ = false;
    ElementVector elements_;
    IMPLEMENT_REFCOUNTING(PostDataImpl);
};

// |body| as post data of one element of bytes.
CefRefPtr<PostDataImpl> PostDataOfBytes(const std::string& body);
// The bytes of |post_data|'s elements of bytes, one after another.
std::string BytesOfPostData(CefRefPtr<CefPostData> post_data);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_COMMON_POST_DATA_H_

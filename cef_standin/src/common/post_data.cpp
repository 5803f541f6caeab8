#include "common/post_data.h"

#include <algorithm>
#include <cstring>

namespace cef_standin {

bool PostDataElementImpl::IsReadOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_only_;
}

void PostDataElementImpl::SetToEmpty() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    type_ = PDE_TYPE_EMPTY;
    bytes_.clear();
    file_.clear();
}

void PostDataElementImpl::SetToFile(const CefString& fileName) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    type_ = PDE_TYPE_FILE;
    bytes_.clear();
    file_ = fileName;
}

void PostDataElementImpl::SetToBytes(size_t size, const void* bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    type_ = PDE_TYPE_BYTES;
    bytes_.assign(static_cast<const char*>(bytes), bytes ? size : 0);
    file_.clear();
}

CefPostDataElement::Type PostDataElementImpl::GetType() {
    std::lock_guard<std::mutex> lock(mutex_);
    return type_;
}

CefString PostDataElementImpl::GetFile() {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_;
}

size_t PostDataElementImpl::GetBytesCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_.size();
}

size_t PostDataElementImpl::GetBytes(size_t size, void* bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t count = std::min(size, bytes_.size());
    if (count > 0) std::memcpy(bytes, bytes_.data(), count);
    return count;
}

void PostDataElementImpl::SetReadOnly(bool read_only) {
    std::lock_guard<std::mutex> lock(mutex_);
    read_only_ = read_only;
}

bool PostDataImpl::IsReadOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_only_;
}

size_t PostDataImpl::GetElementCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return elements_.size();
}

void PostDataImpl::GetElements(ElementVector& elements) {
    std::lock_guard<std::mutex> lock(mutex_);
    elements = elements_;
}

bool PostDataImpl::RemoveElement(CefRefPtr<CefPostDataElement> element) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return false;
    auto it = std::find(elements_.begin(), elements_.end(), element);
    if (it == elements_.end()) return false;
    elements_.erase(it);
    return true;
}

bool PostDataImpl::AddElement(CefRefPtr<CefPostDataElement> element) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_ || !element) return false;
    // As in CEF, an element is added once.
    if (std::find(elements_.begin(), elements_.end(), element) != elements_.end()) return false;
    elements_.push_back(element);
    return true;
}

void PostDataImpl::RemoveElements() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) elements_.clear();
}

void PostDataImpl::SetReadOnly(bool read_only) {
    std::lock_guard<std::mutex> lock(mutex_);
    read_only_ = read_only;
    for (const auto& element : elements_) {
        if (auto* own = dynamic_cast<PostDataElementImpl*>(element.get())) {
            own->SetReadOnly(read_only);
        }
    }
}

CefRefPtr<PostDataImpl> PostDataOfBytes(const std::string& body) {
    CefRefPtr<PostDataElementImpl> element = new PostDataElementImpl();
    element->SetToBytes(body.size(), body.data());
    CefRefPtr<PostDataImpl> post_data = new PostDataImpl();
    post_data->AddElement(element.get());
    return post_data;
}

std::string BytesOfPostData(CefRefPtr<CefPostData> post_data) {
    std::string bytes;
    if (!post_data) return bytes;
    CefPostData::ElementVector elements;
    post_data->GetElements(elements);
    for (const auto& element : elements) {
        if (element->GetType() != PDE_TYPE_BYTES) continue;
        std::string part(element->GetBytesCount(), '\0');
        part.resize(element->GetBytes(part.size(), &part[0]));
        bytes += part;
    }
    return bytes;
}

}  // namespace cef_standin

CefRefPtr<CefPostData> CefPostData::Create() { return new cef_standin::PostDataImpl(); }

CefRefPtr<CefPostDataElement> CefPostDataElement::Create() {
    return new cef_standin::PostDataElementImpl();
}

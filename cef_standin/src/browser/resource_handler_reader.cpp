#include "browser/resource_handler_reader.h"

#include <memory>
#include <mutex>

#include "browser/runtime.h"
#include "common/header_map.h"

namespace cef_standin {
namespace {

constexpr size_t kReadSize = 32 * 1024;

void OnIo(std::function<void()> task) {
    if (Runtime* runtime = Runtime::Get()) runtime->io().Post(std::move(task));
}

// As in CEF, a handler opens and reads on a thread that is neither the UI
// nor the IO thread; this one lives as long as the process.
void OnWorker(std::function<void()> task) {
    // Never released, so never joined while the process ends.
    static TaskThread* worker = [] {
        auto* thread =
            new std::shared_ptr<TaskThread>(std::make_shared<TaskThread>(TaskThread::Kind::kIo));
        (*thread)->Start();
        return thread->get();
    }();
    worker->Post(std::move(task));
}

// The standard reason phrase of |status|, as the engine would write it.
const char* ReasonPhrase(int status) {
    static const std::pair<int, const char*> kPhrases[] = {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
    };
    for (const auto& phrase : kPhrases) {
        if (phrase.first == status) return phrase.second;
    }
    return "";
}

// The reader a callback answers, handed out once: a callback answers at most
// once, and after its request has ended it no longer holds the reader.
class ReaderSlot {
  public:
    explicit ReaderSlot(CefRefPtr<ResourceHandlerReader> reader) : reader_(reader) {}

    CefRefPtr<ResourceHandlerReader> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        CefRefPtr<ResourceHandlerReader> reader;
        reader.swap(reader_);
        return reader;
    }

  private:
    std::mutex mutex_;
    CefRefPtr<ResourceHandlerReader> reader_;
};

// Open's and ProcessRequest's callback: one answer, given on the IO thread;
// dropped unanswered, it cancels.
class OpenCallback : public CefCallback {
  public:
    explicit OpenCallback(CefRefPtr<ResourceHandlerReader> reader) : reader_(reader) {}
    ~OpenCallback() override { Answer(false); }

    void Continue() override { Answer(true); }
    void Cancel() override { Answer(false); }

  private:
    void Answer(bool go_on) {
        CefRefPtr<ResourceHandlerReader> reader = reader_.Take();
        if (reader) OnIo([reader, go_on] { reader->OnOpened(go_on); });
    }

    ReaderSlot reader_;
    IMPLEMENT_REFCOUNTING(OpenCallback);
};

// Read's callback: the count of bytes the handler wrote, 0 at the end, or an
// error; dropped unanswered, it fails the read.
class ReadCallback : public CefResourceReadCallback {
  public:
    explicit ReadCallback(CefRefPtr<ResourceHandlerReader> reader) : reader_(reader) {}
    ~ReadCallback() override { Continue(ERR_FAILED); }

    void Continue(int bytes_read) override {
        CefRefPtr<ResourceHandlerReader> reader = reader_.Take();
        if (reader) OnWorker([reader, bytes_read] { reader->OnRead(bytes_read); });
    }
    // The handler answered at once: this callback will not be used.
    void Disconnect() { reader_.Take(); }

  private:
    ReaderSlot reader_;
    IMPLEMENT_REFCOUNTING(ReadCallback);
};

// ReadResponse's callback: Continue asks again, Cancel fails the read.
class ReadResponseCallback : public CefCallback {
  public:
    explicit ReadResponseCallback(CefRefPtr<ResourceHandlerReader> reader) : reader_(reader) {}
    ~ReadResponseCallback() override { Cancel(); }

    void Continue() override {
        CefRefPtr<ResourceHandlerReader> reader = reader_.Take();
        if (reader) OnIo([reader] { reader->ReadLegacy(); });
    }
    void Cancel() override {
        CefRefPtr<ResourceHandlerReader> reader = reader_.Take();
        if (reader) OnWorker([reader] { reader->OnRead(ERR_FAILED); });
    }
    void Disconnect() { reader_.Take(); }

  private:
    ReaderSlot reader_;
    IMPLEMENT_REFCOUNTING(ReadResponseCallback);
};

}  // namespace

ResourceHandlerReader::ResourceHandlerReader(CefRefPtr<CefResourceHandler> handler,
                                             CefRefPtr<CefRequest> request)
    : handler_(handler), request_(request), buffer_(kReadSize) {}

void ResourceHandlerReader::ReadHead(HeadCallback done) {
    head_done_ = std::move(done);
    CefRefPtr<ResourceHandlerReader> self(this);
    OnWorker([self] { self->Open(); });
}

void ResourceHandlerReader::Open() {
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler) return;
    CefRefPtr<OpenCallback> callback = new OpenCallback(this);
    bool handle_request = false;
    if (handler->Open(request_, handle_request, callback.get())) {
        if (handle_request) callback->Continue();
        return;
    }
    if (handle_request) {
        callback->Cancel();
        return;
    }
    // The handler has no Open: the older ProcessRequest, asked in a task of
    // its own as CEF does.
    CefRefPtr<ResourceHandlerReader> self(this);
    OnIo([self, callback] {
        CefRefPtr<CefResourceHandler> handler = self->Handler();
        if (!handler || !handler->ProcessRequest(self->request_, callback.get())) {
            callback->Cancel();
        }
    });
}

void ResourceHandlerReader::OnOpened(bool go_on) {
    if (!Handler()) return;
    if (!go_on) {
        HandlerHead head;
        head.error = ERR_FAILED;
        HeadCallback done = std::move(head_done_);
        done(head);
        return;
    }
    GetHead();
}

void ResourceHandlerReader::GetHead() {
    CefRefPtr<CefResourceHandler> handler = Handler();
    if (!handler) return;
    HandlerHead head;
    CefRefPtr<ResponseImpl> response = new ResponseImpl();
    int64 length = -1;
    CefString redirect_url;
    handler->GetResponseHeaders(response.get(), length, redirect_url);
    HeadCallback done = std::move(head_done_);
    head.error = response->GetError();
    if (head.error != ERR_NONE) {
        done(head);
        return;
    }
    std::string mime_type = response->GetMimeType();
    std::string charset = response->GetCharset();
    if (!redirect_url.empty()) {
        head.status = 307;
        head.redirect_url = redirect_url;
        head.headers.emplace_back("Location", head.redirect_url);
    } else {
        head.status = response->GetStatus() > 0 ? response->GetStatus() : 200;
        head.status_text = response->GetStatusText();
    }
    if (head.status_text.empty()) head.status_text = ReasonPhrase(head.status);
    // As the engine's headers of a handled request: a success's type and
    // length first, then the handler's own headers, which do not replace them.
    bool typed = false;
    bool sized = false;
    if (head.status >= 200 && head.status < 300 && head.status != 204 && head.status != 205) {
        if (!mime_type.empty()) {
            head.headers.emplace_back(
                "Content-Type", charset.empty() ? mime_type : mime_type + ";charset=" + charset);
            typed = true;
        }
        if (length >= 0) {
            head.headers.emplace_back("Content-Length", std::to_string(length));
            sized = true;
        }
    }
    CefResponse::HeaderMap extra;
    response->GetHeaderMap(extra);
    for (const auto& header : extra) {
        if ((typed && SameHeaderName(header.first, "Content-Type")) ||
            (sized && SameHeaderName(header.first, "Content-Length"))) {
            continue;
        }
        head.headers.emplace_back(header.first.ToString(), header.second.ToString());
    }
    head.response = new ResponseImpl();
    head.response->SetFromEngine(head.status, head.status_text, head.headers);
    head.response->SetReadOnly(true);
    done(head);
}

void ResourceHandlerReader::ReadBody(BodyCallback done) {
    body_done_ = std::move(done);
    CefRefPtr<ResourceHandlerReader> self(this);
    OnWorker([self] { self->ReadNext(); });
}

void ResourceHandlerReader::ReadNext() {
    while (CefRefPtr<CefResourceHandler> handler = Handler()) {
        CefRefPtr<ReadCallback> callback = new ReadCallback(this);
        int bytes_read = 0;
        const bool more = handler->Read(buffer_.data(), static_cast<int>(buffer_.size()),
                                        bytes_read, callback.get());
        if (more) {
            if (bytes_read <= 0) return;  // The callback answers later.
            callback->Disconnect();
            body_.append(buffer_.data(), static_cast<size_t>(bytes_read));
            continue;
        }
        callback->Disconnect();
        if (bytes_read == -1) {
            // The handler has no Read: the older ReadResponse, on the IO thread.
            CefRefPtr<ResourceHandlerReader> self(this);
            OnIo([self] { self->ReadLegacy(); });
            return;
        }
        EndBody(bytes_read < 0 ? static_cast<cef_errorcode_t>(bytes_read) : ERR_NONE);
        return;
    }
}

void ResourceHandlerReader::ReadLegacy() {
    while (CefRefPtr<CefResourceHandler> handler = Handler()) {
        CefRefPtr<ReadResponseCallback> callback = new ReadResponseCallback(this);
        int bytes_read = 0;
        const bool more = handler->ReadResponse(buffer_.data(), static_cast<int>(buffer_.size()),
                                                bytes_read, callback.get());
        if (!more) {
            callback->Disconnect();
            EndBody(ERR_NONE);
            return;
        }
        if (bytes_read <= 0) return;  // The callback answers later.
        callback->Disconnect();
        body_.append(buffer_.data(), static_cast<size_t>(bytes_read));
    }
}

void ResourceHandlerReader::OnRead(int bytes_read) {
    if (!Handler()) return;
    if (bytes_read > 0) {
        body_.append(buffer_.data(), static_cast<size_t>(bytes_read));
        ReadNext();
        return;
    }
    EndBody(bytes_read < 0 ? static_cast<cef_errorcode_t>(bytes_read) : ERR_NONE);
}

void ResourceHandlerReader::EndBody(cef_errorcode_t error) {
    BodyCallback done = std::move(body_done_);
    body_done_ = nullptr;
    auto body = std::make_shared<std::string>();
    body->swap(body_);
    OnIo([done, error, body] { done(error, *body); });
}

CefRefPtr<CefResourceHandler> ResourceHandlerReader::Handler() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handler_;
}

void ResourceHandlerReader::Finish() {
    CefRefPtr<CefResourceHandler> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler.swap(handler_);
    }
    // Callbacks the handler still holds lead here, no longer to the handler.
    if (handler) OnIo([handler] { handler->Cancel(); });
}

}  // namespace cef_standin

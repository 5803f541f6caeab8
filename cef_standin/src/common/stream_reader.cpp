// Stream readers over memory, files and client read handlers, and stream
// writers over files and client write handlers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "include/cef_stream.h"

namespace {

class BytesReader : public CefStreamReader {
  public:
    // As in CEF, the bytes are copied.
    BytesReader(const void* data, size_t size)
        : bytes_(static_cast<const char*>(data), data ? size : 0) {}

    size_t Read(void* ptr, size_t size, size_t n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (size == 0) return 0;
        const size_t items = std::min(n, (bytes_.size() - offset_) / size);
        std::memcpy(ptr, bytes_.data() + offset_, items * size);
        offset_ += items * size;
        return items;
    }
    int Seek(int64 offset, int whence) override {
        std::lock_guard<std::mutex> lock(mutex_);
        int64 base = 0;
        if (whence == SEEK_CUR) {
            base = static_cast<int64>(offset_);
        } else if (whence == SEEK_END) {
            base = static_cast<int64>(bytes_.size());
        } else if (whence != SEEK_SET) {
            return -1;
        }
        const int64 target = base + offset;
        if (target < 0 || target > static_cast<int64>(bytes_.size())) return -1;
        offset_ = static_cast<size_t>(target);
        return 0;
    }
    int64 Tell() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int64>(offset_);
    }
    int Eof() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return offset_ >= bytes_.size() ? 1 : 0;
    }
    bool MayBlock() override { return false; }

  private:
    std::mutex mutex_;
    const std::string bytes_;
    size_t offset_ = 0;
    IMPLEMENT_REFCOUNTING(BytesReader);
};

// A file opened with _wfopen, closed with the stream.
class FileStream {
  public:
    explicit FileStream(FILE* file) : file_(file) {}
    ~FileStream() {
        if (file_) fclose(file_);
    }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    FILE* get() const { return file_; }
    std::mutex& mutex() { return mutex_; }

    int Seek(int64 offset, int whence) {
        std::lock_guard<std::mutex> lock(mutex_);
        return _fseeki64(file_, offset, whence);
    }
    int64 Tell() {
        std::lock_guard<std::mutex> lock(mutex_);
        return _ftelli64(file_);
    }

  private:
    FILE* const file_;
    std::mutex mutex_;
};

class FileReader : public CefStreamReader {
  public:
    explicit FileReader(FILE* file) : file_(file) {}

    size_t Read(void* ptr, size_t size, size_t n) override {
        std::lock_guard<std::mutex> lock(file_.mutex());
        return fread(ptr, size, n, file_.get());
    }
    int Seek(int64 offset, int whence) override { return file_.Seek(offset, whence); }
    int64 Tell() override { return file_.Tell(); }
    int Eof() override {
        std::lock_guard<std::mutex> lock(file_.mutex());
        return feof(file_.get());
    }
    bool MayBlock() override { return true; }

  private:
    FileStream file_;
    IMPLEMENT_REFCOUNTING(FileReader);
};

class HandlerReader : public CefStreamReader {
  public:
    explicit HandlerReader(CefRefPtr<CefReadHandler> handler) : handler_(handler) {}

    size_t Read(void* ptr, size_t size, size_t n) override { return handler_->Read(ptr, size, n); }
    int Seek(int64 offset, int whence) override { return handler_->Seek(offset, whence); }
    int64 Tell() override { return handler_->Tell(); }
    int Eof() override { return handler_->Eof(); }
    bool MayBlock() override { return handler_->MayBlock(); }

  private:
    const CefRefPtr<CefReadHandler> handler_;
    IMPLEMENT_REFCOUNTING(HandlerReader);
};

class FileWriter : public CefStreamWriter {
  public:
    explicit FileWriter(FILE* file) : file_(file) {}

    size_t Write(const void* ptr, size_t size, size_t n) override {
        std::lock_guard<std::mutex> lock(file_.mutex());
        return fwrite(ptr, size, n, file_.get());
    }
    int Seek(int64 offset, int whence) override { return file_.Seek(offset, whence); }
    int64 Tell() override { return file_.Tell(); }
    int Flush() override {
        std::lock_guard<std::mutex> lock(file_.mutex());
        return fflush(file_.get());
    }
    bool MayBlock() override { return true; }

  private:
    FileStream file_;
    IMPLEMENT_REFCOUNTING(FileWriter);
};

class HandlerWriter : public CefStreamWriter {
  public:
    explicit HandlerWriter(CefRefPtr<CefWriteHandler> handler) : handler_(handler) {}

    size_t Write(const void* ptr, size_t size, size_t n) override {
        return handler_->Write(ptr, size, n);
    }
    int Seek(int64 offset, int whence) override { return handler_->Seek(offset, whence); }
    int64 Tell() override { return handler_->Tell(); }
    int Flush() override { return handler_->Flush(); }
    bool MayBlock() override { return handler_->MayBlock(); }

  private:
    const CefRefPtr<CefWriteHandler> handler_;
    IMPLEMENT_REFCOUNTING(HandlerWriter);
};

FILE* OpenFile(const CefString& name, const wchar_t* mode) {
    if (name.empty()) return nullptr;
    return _wfopen(name.ToWString().c_str(), mode);
}

}  // namespace

CefRefPtr<CefStreamReader> CefStreamReader::CreateForFile(const CefString& fileName) {
    FILE* file = OpenFile(fileName, L"rb");
    return file ? new FileReader(file) : nullptr;
}

CefRefPtr<CefStreamReader> CefStreamReader::CreateForData(void* data, size_t size) {
    return new BytesReader(data, size);
}

CefRefPtr<CefStreamReader> CefStreamReader::CreateForHandler(CefRefPtr<CefReadHandler> handler) {
    return handler ? new HandlerReader(handler) : nullptr;
}

CefRefPtr<CefStreamWriter> CefStreamWriter::CreateForFile(const CefString& fileName) {
    FILE* file = OpenFile(fileName, L"wb");
    return file ? new FileWriter(file) : nullptr;
}

CefRefPtr<CefStreamWriter> CefStreamWriter::CreateForHandler(CefRefPtr<CefWriteHandler> handler) {
    return handler ? new HandlerWriter(handler) : nullptr;
}

#include "view/view_screencast.h"

#include <objbase.h>

#include "base/json_text.h"

namespace cef_standin {
namespace {

void Acknowledge(DevToolsSession& session, int64_t frame_number) {
    session.SendAsync("Page.screencastFrameAck",
                      "{\"sessionId\":" + std::to_string(frame_number) + "}");
}

}  // namespace

Screencast::Screencast(DevToolsSession& session, HWND window) : session_(session), window_(window) {
    std::shared_ptr<Queue> queue = queue_;
    DevToolsSession* events = &session_;
    session_.Subscribe("Page.screencastFrame", [queue, events](const DevToolsMessage& message) {
        const int64_t frame_number = JsonGetInt(message.value(), "sessionId", 0);
        bool replaced = false;
        int64_t replaced_number = 0;
        {
            std::lock_guard<SystemMutex> lock(queue->mutex);
            if (queue->stopped) return;
            replaced = !queue->pending.empty();
            replaced_number = queue->pending_number;
            queue->pending = JsonGetString(message.value(), "data");
            queue->pending_number = frame_number;
        }
        queue->wake.notify_one();
        // A frame replaced before its decoding began is let go at once.
        if (replaced) Acknowledge(*events, replaced_number);
    });
    decoder_ = std::thread([this] { Decode(); });
}

Screencast::~Screencast() {
    {
        std::lock_guard<SystemMutex> lock(queue_->mutex);
        queue_->stopped = true;
    }
    queue_->wake.notify_one();
    decoder_.join();
    session_.SendAsync("Page.stopScreencast", "");
}

void Screencast::Start(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    session_.SendAsync("Page.stopScreencast", "");
    session_.SendAsync("Page.startScreencast",
                       "{\"format\":\"jpeg\",\"quality\":60,\"maxWidth\":" + std::to_string(width) +
                           ",\"maxHeight\":" + std::to_string(height) + ",\"everyNthFrame\":1}");
}

void Screencast::Paint(HDC dc, const RECT& client) {
    std::lock_guard<std::mutex> lock(frame_mutex_);
    PaintViewFrame(dc, client, frame_);
}

void Screencast::Decode() {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    // Released before COM is.
    auto decoder = std::make_unique<ViewFrameDecoder>();
    // Pictures are decoded into the memory of the one they replace.
    ViewFrame frame;
    for (;;) {
        std::string data;
        int64_t number = 0;
        {
            std::unique_lock<SystemMutex> lock(queue_->mutex);
            queue_->wake.wait(lock, [this] { return queue_->stopped || !queue_->pending.empty(); });
            if (queue_->stopped) break;
            data.swap(queue_->pending);
            number = queue_->pending_number;
        }
        // The engine encodes no further frame while two wait for their
        // acknowledgement, so it makes only as many as are decoded, and the
        // next one is on its way while this one is decoded.
        Acknowledge(session_, number);
        if (!decoder->Decode(data, frame)) continue;
        {
            std::lock_guard<std::mutex> lock(frame_mutex_);
            std::swap(frame_, frame);
        }
        InvalidateRect(window_, nullptr, FALSE);
    }
    decoder.reset();
    if (com) CoUninitialize();
}

}  // namespace cef_standin

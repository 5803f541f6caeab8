#include "base/websocket_client.h"

#include <ws2tcpip.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace cef_standin {

bool WebSocketClient::Open(int port, const std::string& path) {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return false;
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == INVALID_SOCKET) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        return false;
    }
    const BOOL no_delay = TRUE;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay),
               sizeof(no_delay));
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: Y2VmLXN0YW5kaW4tZGV2dG9vbA==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n";
    if (send(socket_, request.data(), static_cast<int>(request.size()), 0) !=
        static_cast<int>(request.size())) {
        return false;
    }
    std::string response;
    char chunk[1024];
    size_t end = std::string::npos;
    while (end == std::string::npos) {
        const int got = recv(socket_, chunk, sizeof(chunk), 0);
        if (got <= 0) return false;
        response.append(chunk, static_cast<size_t>(got));
        end = response.find("\r\n\r\n");
    }
    if (response.compare(0, 12, "HTTP/1.1 101") != 0) return false;
    received_ = response.substr(end + 4);
    read_at_ = 0;
    {
        std::lock_guard<SystemMutex> lock(write_mutex_);
        writing_ = true;
        write_failed_ = false;
    }
    writer_ = std::thread([this] { WriteLoop(); });
    return true;
}

bool WebSocketClient::ReadExact(char* data, size_t size) {
    constexpr int kBlock = 256 * 1024;
    if (size >= kBlock) {
        // A large payload is received straight into its place after what
        // is buffered already, with no copy through the buffer.
        const size_t buffered = received_.size() - read_at_;
        const size_t taken = buffered < size ? buffered : size;
        std::memcpy(data, received_.data() + read_at_, taken);
        read_at_ += taken;
        for (size_t have = taken; have < size;) {
            const size_t want = size - have < size_t{INT_MAX} ? size - have : size_t{INT_MAX};
            const int got = recv(socket_, data + have, static_cast<int>(want), 0);
            if (got <= 0) return false;
            have += static_cast<size_t>(got);
        }
        return true;
    }
    while (received_.size() - read_at_ < size) {
        // Drops what was taken before the buffer grows, so it stays about
        // one block plus one message.
        if (read_at_ > 0) {
            received_.erase(0, read_at_);
            read_at_ = 0;
        }
        const size_t had = received_.size();
        received_.resize(had + kBlock);
        const int got = recv(socket_, &received_[had], kBlock, 0);
        received_.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got <= 0) return false;
    }
    std::memcpy(data, received_.data() + read_at_, size);
    read_at_ += size;
    return true;
}

bool WebSocketClient::QueueFrame(int opcode, const std::string& payload) {
    std::string frame;
    frame.reserve(payload.size() + 14);
    frame += static_cast<char>(0x80 | opcode);
    const uint64_t size = payload.size();
    if (size < 126) {
        frame += static_cast<char>(0x80 | size);
    } else if (size <= 0xFFFF) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(size >> 8);
        frame += static_cast<char>(size & 0xFF);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>(size >> shift);
    }
    // Client frames are masked; the key only has to be present.
    const char mask[4] = {0x5a, 0x13, 0x7c, 0x2e};
    frame.append(mask, 4);
    const size_t body = frame.size();
    frame += payload;
    for (size_t i = 0; i < payload.size(); ++i) frame[body + i] ^= mask[i % 4];
    {
        std::lock_guard<SystemMutex> lock(write_mutex_);
        if (!writing_ || write_failed_) return false;
        outgoing_ += frame;
    }
    write_wake_.notify_one();
    return true;
}

void WebSocketClient::WriteLoop() {
    std::string batch;
    for (;;) {
        {
            std::unique_lock<SystemMutex> lock(write_mutex_);
            write_wake_.wait(lock, [this] { return !outgoing_.empty() || !writing_; });
            if (outgoing_.empty()) return;
            batch.swap(outgoing_);
        }
        size_t sent = 0;
        while (sent < batch.size()) {
            const int put =
                send(socket_, batch.data() + sent, static_cast<int>(batch.size() - sent), 0);
            if (put <= 0) break;
            sent += static_cast<size_t>(put);
        }
        if (sent < batch.size()) {
            // The peer is gone: later messages are refused, and the reader
            // sees the end of the connection.
            std::lock_guard<SystemMutex> lock(write_mutex_);
            write_failed_ = true;
            outgoing_.clear();
            shutdown(socket_, SD_BOTH);
            return;
        }
        batch.clear();
    }
}

bool WebSocketClient::SendText(const std::string& text) {
    return socket_ != INVALID_SOCKET && QueueFrame(0x1, text);
}

bool WebSocketClient::Receive(std::string& message) {
    message.clear();
    for (;;) {
        unsigned char header[2];
        if (!ReadExact(reinterpret_cast<char*>(header), 2)) return false;
        const bool final = header[0] & 0x80;
        const int opcode = header[0] & 0x0F;
        uint64_t size = header[1] & 0x7F;
        if (size >= 126) {
            unsigned char extended[8];
            const size_t bytes = size == 126 ? 2 : 8;
            if (!ReadExact(reinterpret_cast<char*>(extended), bytes)) return false;
            size = 0;
            for (size_t i = 0; i < bytes; ++i) size = (size << 8) | extended[i];
        }
        char mask[4] = {0, 0, 0, 0};
        const bool masked = header[1] & 0x80;
        if (masked && !ReadExact(mask, 4)) return false;
        std::string payload(static_cast<size_t>(size), '\0');
        if (size && !ReadExact(&payload[0], payload.size())) return false;
        if (masked) {
            for (size_t i = 0; i < payload.size(); ++i) payload[i] ^= mask[i % 4];
        }
        switch (opcode) {
            case 0x8:
                return false;
            case 0x9:
                QueueFrame(0xA, payload);
                continue;
            case 0xA:
                continue;
            default:
                if (message.empty()) {
                    message.swap(payload);
                } else {
                    message += payload;
                }
                if (final) return true;
        }
    }
}

void WebSocketClient::Close() {
    if (socket_ == INVALID_SOCKET) return;
    {
        std::lock_guard<SystemMutex> lock(write_mutex_);
        writing_ = false;
    }
    write_wake_.notify_one();
    if (writer_.joinable()) writer_.join();
    shutdown(socket_, SD_BOTH);
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

}  // namespace cef_standin

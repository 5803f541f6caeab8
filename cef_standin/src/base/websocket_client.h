// A minimal WebSocket client (RFC 6455) over a loopback Winsock connection:
// text messages out (masked), whole messages in. WinHTTP's WebSocket API
// under Wine 8 loses and repeats messages when many arrive together, so the
// DevTools connection speaks the protocol itself.
//
// Under Wine every send and recv is a round trip to the wine server, so
// bytes are read in large blocks and split into messages here, and frames
// are written by a thread of the client's own that sends everything queued
// in one call.
#ifndef CEF_STANDIN_SRC_BASE_WEBSOCKET_CLIENT_H_
#define CEF_STANDIN_SRC_BASE_WEBSOCKET_CLIENT_H_

#include <winsock2.h>

#include <mutex>
#include <string>
#include <thread>

#include "base/system_lock.h"

namespace cef_standin {

class WebSocketClient {
  public:
    WebSocketClient() = default;
    ~WebSocketClient() { Close(); }
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Connects to ws://127.0.0.1:|port||path|.
    bool Open(int port, const std::string& path);
    // Queues a message for the writer; false once the connection is closed
    // or lost. Thread-safe; messages leave in the order they were queued.
    bool SendText(const std::string& text);
    // Blocks for the next text message; false once the connection is closed.
    bool Receive(std::string& message);
    // Writes what is queued, then ends the connection; a blocked Receive
    // returns false. Not to be called on the reader's thread while it reads.
    void Close();

  private:
    bool ReadExact(char* data, size_t size);
    bool QueueFrame(int opcode, const std::string& payload);
    void WriteLoop();

    SOCKET socket_ = INVALID_SOCKET;
    // Bytes received and not yet taken; |read_at_| is the first one not taken.
    std::string received_;
    size_t read_at_ = 0;

    SystemMutex write_mutex_;
    SystemCondition write_wake_;
    std::string outgoing_;  // whole frames not yet handed to the socket
    bool writing_ = false;  // the writer thread runs
    bool write_failed_ = false;
    std::thread writer_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BASE_WEBSOCKET_CLIENT_H_

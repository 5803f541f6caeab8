// What the loopback test server (pagesrv.py, started by tools/with_server.py)
// received, read from its request log.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct LoggedRequest {
    std::string method;
    std::string path;  // with its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Values of every header of that name (case-insensitive), in order.
    std::vector<std::string> Header(const std::string& name) const;
};

// The server's base URL (HLVN_TEST_SERVER, e.g. "http://127.0.0.1:PORT")
// followed by path.
std::string ServerUrl(const std::string& path = "");

// Every request logged so far, oldest first.
std::vector<LoggedRequest> ServerRequests();

// The logged requests whose path equals path.
std::vector<LoggedRequest> RequestsFor(const std::string& path);

// The logged requests whose path contains fragment.
std::vector<LoggedRequest> RequestsContaining(const std::string& fragment);

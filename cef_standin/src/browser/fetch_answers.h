// The answers the runtime gives the engine for a paused request (Fetch).
#ifndef CEF_STANDIN_SRC_BROWSER_FETCH_ANSWERS_H_
#define CEF_STANDIN_SRC_BROWSER_FETCH_ANSWERS_H_

#include <string>
#include <utility>
#include <vector>

#include "engine/devtools_session.h"
#include "include/internal/cef_types.h"

namespace cef_standin {

class RequestImpl;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Sends the request on with what the handlers changed.
void ContinueRequest(DevToolsSession& session, const std::string& request_id, RequestImpl& request);
// Fails the request with the engine's reason (Network.ErrorReason).
void FailRequest(DevToolsSession& session, const std::string& request_id,
                 const std::string& reason);
// Answers the request with a response of the runtime's.
void FulfilRequest(DevToolsSession& session, const std::string& request_id, int status,
                   const std::string& status_text, const HeaderList& headers,
                   const std::string& body);

// The engine's reason (Network.ErrorReason) for CEF's error |code|.
std::string EngineReason(cef_errorcode_t code);
// CEF's error code for the engine's reason.
cef_errorcode_t ErrorOfEngineReason(const std::string& reason);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_FETCH_ANSWERS_H_

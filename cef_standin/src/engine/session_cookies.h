// Session cookies kept from one run to the next in the profile folder, as
// CEF does with persist_session_cookies: the engine drops them when it
// ends, so they are written to a file as the runtime stops and given back
// to the engine when it next starts.
#ifndef CEF_STANDIN_SRC_ENGINE_SESSION_COOKIES_H_
#define CEF_STANDIN_SRC_ENGINE_SESSION_COOKIES_H_

#include <string>

#include "engine/devtools_connection.h"

namespace cef_standin {

// The file of |profile| that holds the session cookies.
std::wstring SessionCookiesFile(const std::wstring& profile);

// Writes the engine's session cookies to |file|; false when the engine did
// not answer or the file could not be written.
bool SaveSessionCookies(DevToolsConnection& connection, const std::wstring& file);

// Gives the engine the cookies of |file|, if there is one.
bool RestoreSessionCookies(DevToolsConnection& connection, const std::wstring& file);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_ENGINE_SESSION_COOKIES_H_

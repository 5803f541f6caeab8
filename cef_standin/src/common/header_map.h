// Header maps of requests and responses: names compared without case (ASCII),
// as HTTP compares them.
#pragma once

#include "include/cef_request.h"

namespace cef_standin {

bool SameHeaderName(const CefString& a, const CefString& b);

// The value of the first header named |name|, or empty.
CefString FindHeader(const CefRequest::HeaderMap& headers, const CefString& name);

// Sets header |name| to |value| as CEF's SetHeaderByName does: with
// |overwrite| every header of that name is replaced, without it an existing
// one stays. Returns whether the map changed.
bool SetHeader(CefRequest::HeaderMap& headers, const CefString& name, const CefString& value,
               bool overwrite);

}  // namespace cef_standin

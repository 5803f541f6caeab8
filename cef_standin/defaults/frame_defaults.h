// CefFrame with an answer for every operation that a class of the runtime or a
// fake of the tests does not carry out: what CEF gives when it cannot (false,
// null, zero or nothing). Those classes derive from these and override only
// what they really do.
#pragma once

#include "include/cef_frame.h"

namespace cef_standin {

class FrameDefaults : public CefFrame {
  public:
    // CefFrame
    void Undo() override {}
    void Redo() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    void Delete() override {}
    void SelectAll() override {}
    void ViewSource() override {}
    void GetSource(CefRefPtr<CefStringVisitor>) override {}
    void GetText(CefRefPtr<CefStringVisitor>) override {}
    void LoadRequest(CefRefPtr<CefRequest>) override {}
    bool IsFocused() override { return {}; }
    void VisitDOM(CefRefPtr<CefDOMVisitor>) override {}
    CefRefPtr<CefURLRequest> CreateURLRequest(CefRefPtr<CefRequest>,
                                              CefRefPtr<CefURLRequestClient>) override {
        return {};
    }
};

}  // namespace cef_standin

// CefBrowser and CefBrowserHost with an answer for every operation that a class
// of the runtime or a fake of the tests does not carry out: what CEF gives
// when it cannot (false, null, zero or nothing). Those classes derive from
// these and override only what they really do.
#pragma once

#include "include/cef_browser.h"

namespace cef_standin {

class BrowserDefaults : public CefBrowser {
  public:
    // CefBrowser
    bool CanGoBack() override { return {}; }
    void GoBack() override {}
    bool CanGoForward() override { return {}; }
    void GoForward() override {}
    bool IsLoading() override { return {}; }
    void Reload() override {}
    void ReloadIgnoreCache() override {}
    void StopLoad() override {}
    bool HasDocument() override { return {}; }
    CefRefPtr<CefFrame> GetFocusedFrame() override { return {}; }
    CefRefPtr<CefFrame> GetFrame(int64) override { return {}; }
    CefRefPtr<CefFrame> GetFrame(const CefString&) override { return {}; }
    size_t GetFrameCount() override { return {}; }
    void GetFrameIdentifiers(std::vector<int64>&) override {}
    void GetFrameNames(std::vector<CefString>&) override {}
};

class BrowserHostDefaults : public CefBrowserHost {
  public:
    // CefBrowserHost
    bool TryCloseBrowser() override { return {}; }
    void SetFocus(bool) override {}
    CefWindowHandle GetOpenerWindowHandle() override { return {}; }
    bool HasView() override { return {}; }
    double GetZoomLevel() override { return {}; }
    void SetZoomLevel(double) override {}
    void RunFileDialog(FileDialogMode, const CefString&, const CefString&,
                       const std::vector<CefString>&,
                       CefRefPtr<CefRunFileDialogCallback>) override {}
    void StartDownload(const CefString&) override {}
    void DownloadImage(const CefString&, bool, uint32, bool,
                       CefRefPtr<CefDownloadImageCallback>) override {}
    void Print() override {}
    void PrintToPDF(const CefString&, const CefPdfPrintSettings&,
                    CefRefPtr<CefPdfPrintCallback>) override {}
    void Find(const CefString&, bool, bool, bool) override {}
    void StopFinding(bool) override {}
    bool SendDevToolsMessage(const void*, size_t) override { return {}; }
    int ExecuteDevToolsMethod(int, const CefString&, CefRefPtr<CefDictionaryValue>) override {
        return {};
    }
    CefRefPtr<CefRegistration> AddDevToolsMessageObserver(
        CefRefPtr<CefDevToolsMessageObserver>) override {
        return {};
    }
    void GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor>, bool) override {}
    void ReplaceMisspelling(const CefString&) override {}
    void AddWordToDictionary(const CefString&) override {}
    bool IsWindowRenderingDisabled() override { return {}; }
    void WasResized() override {}
    void WasHidden(bool) override {}
    void NotifyScreenInfoChanged() override {}
    void Invalidate(PaintElementType) override {}
    void SendExternalBeginFrame() override {}
    void SendKeyEvent(const CefKeyEvent&) override {}
    void SendMouseClickEvent(const CefMouseEvent&, MouseButtonType, bool, int) override {}
    void SendMouseMoveEvent(const CefMouseEvent&, bool) override {}
    void SendMouseWheelEvent(const CefMouseEvent&, int, int) override {}
    void SendTouchEvent(const CefTouchEvent&) override {}
    void SendCaptureLostEvent() override {}
    void NotifyMoveOrResizeStarted() override {}
    int GetWindowlessFrameRate() override { return {}; }
    void SetWindowlessFrameRate(int) override {}
    void ImeSetComposition(const CefString&, const std::vector<CefCompositionUnderline>&,
                           const CefRange&, const CefRange&) override {}
    void ImeCommitText(const CefString&, const CefRange&, int) override {}
    void ImeFinishComposingText(bool) override {}
    void ImeCancelComposition() override {}
    void DragTargetDragEnter(CefRefPtr<CefDragData>, const CefMouseEvent&,
                             DragOperationsMask) override {}
    void DragTargetDragOver(const CefMouseEvent&, DragOperationsMask) override {}
    void DragTargetDragLeave() override {}
    void DragTargetDrop(const CefMouseEvent&) override {}
    void DragSourceEndedAt(int, int, DragOperationsMask) override {}
    void DragSourceSystemDragEnded() override {}
    CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override { return {}; }
    void SetAccessibilityState(cef_state_t) override {}
    void SetAutoResizeEnabled(bool, const CefSize&, const CefSize&) override {}
    CefRefPtr<CefExtension> GetExtension() override { return {}; }
    bool IsBackgroundHost() override { return {}; }
    void SetAudioMuted(bool) override {}
    bool IsAudioMuted() override { return {}; }
};

}  // namespace cef_standin

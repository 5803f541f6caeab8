// The native dialog box of a page's alert, confirm, prompt or before-unload
// prompt, modal to the window that owns it.
#ifndef CEF_STANDIN_SRC_BROWSER_SCRIPT_DIALOG_H_
#define CEF_STANDIN_SRC_BROWSER_SCRIPT_DIALOG_H_

#include <windows.h>

#include <string>

namespace cef_standin {

enum class ScriptDialogKind { kAlert, kConfirm, kPrompt, kBeforeUnload };

struct ScriptDialogText {
    std::wstring title;
    std::wstring message;
    std::wstring accept;  // the OK button's label
    std::wstring cancel;  // empty for an alert, which has no cancel button
};

// The texts the engine's own dialog shows for |kind| with the page's
// |message|, from |origin| (scheme://host[:port], empty when the page has
// none), in the language of |accept_language|.
ScriptDialogText ScriptDialogTexts(ScriptDialogKind kind, const std::string& origin,
                                   const std::wstring& message, const std::string& accept_language);

// Shows the dialog owned by |owner| (disabled meanwhile) and returns once
// the user has answered: true for OK, with the prompt's text in |input|
// (which holds the default text on entry).
bool RunScriptDialog(HWND owner, const ScriptDialogText& text, bool with_input,
                     std::wstring& input);

// Ends a dialog shown by RunScriptDialog for |owner| as cancelled.
void CancelScriptDialog(HWND owner);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_SCRIPT_DIALOG_H_

// CefMenuModel with an answer for every operation that a class of the runtime or a
// fake of the tests does not carry out: what CEF gives when it cannot (false,
// null, zero or nothing). Those classes derive from these and override only
// what they really do.
#pragma once

#include "include/cef_menu_model.h"

namespace cef_standin {

class MenuModelDefaults : public CefMenuModel {
  public:
    // CefMenuModel
    bool IsSubMenu() override { return {}; }
    bool AddCheckItem(int, const CefString&) override { return {}; }
    bool AddRadioItem(int, const CefString&, int) override { return {}; }
    CefRefPtr<CefMenuModel> AddSubMenu(int, const CefString&) override { return {}; }
    bool InsertSeparatorAt(size_t) override { return {}; }
    bool InsertItemAt(size_t, int, const CefString&) override { return {}; }
    bool InsertCheckItemAt(size_t, int, const CefString&) override { return {}; }
    bool InsertRadioItemAt(size_t, int, const CefString&, int) override { return {}; }
    CefRefPtr<CefMenuModel> InsertSubMenuAt(size_t, int, const CefString&) override { return {}; }
    bool RemoveAt(size_t) override { return {}; }
    int GetIndexOf(int) override { return {}; }
    bool SetCommandIdAt(size_t, int) override { return {}; }
    CefString GetLabel(int) override { return {}; }
    bool SetLabel(int, const CefString&) override { return {}; }
    bool SetLabelAt(size_t, const CefString&) override { return {}; }
    CefMenuModel::MenuItemType GetType(int) override { return {}; }
    int GetGroupId(int) override { return {}; }
    int GetGroupIdAt(size_t) override { return {}; }
    bool SetGroupId(int, int) override { return {}; }
    bool SetGroupIdAt(size_t, int) override { return {}; }
    CefRefPtr<CefMenuModel> GetSubMenu(int) override { return {}; }
    CefRefPtr<CefMenuModel> GetSubMenuAt(size_t) override { return {}; }
    bool IsVisible(int) override { return {}; }
    bool IsVisibleAt(size_t) override { return {}; }
    bool SetVisible(int, bool) override { return {}; }
    bool SetVisibleAt(size_t, bool) override { return {}; }
    bool IsEnabled(int) override { return {}; }
    bool IsEnabledAt(size_t) override { return {}; }
    bool SetEnabled(int, bool) override { return {}; }
    bool SetEnabledAt(size_t, bool) override { return {}; }
    bool IsChecked(int) override { return {}; }
    bool IsCheckedAt(size_t) override { return {}; }
    bool SetChecked(int, bool) override { return {}; }
    bool SetCheckedAt(size_t, bool) override { return {}; }
    bool HasAccelerator(int) override { return {}; }
    bool HasAcceleratorAt(size_t) override { return {}; }
    bool SetAccelerator(int, int, bool, bool, bool) override { return {}; }
    bool SetAcceleratorAt(size_t, int, bool, bool, bool) override { return {}; }
    bool RemoveAccelerator(int) override { return {}; }
    bool RemoveAcceleratorAt(size_t) override { return {}; }
    bool GetAccelerator(int, int&, bool&, bool&, bool&) override { return {}; }
    bool GetAcceleratorAt(size_t, int&, bool&, bool&, bool&) override { return {}; }
    bool SetColor(int, cef_menu_color_type_t, cef_color_t) override { return {}; }
    bool SetColorAt(int, cef_menu_color_type_t, cef_color_t) override { return {}; }
    bool GetColor(int, cef_menu_color_type_t, cef_color_t&) override { return {}; }
    bool GetColorAt(int, cef_menu_color_type_t, cef_color_t&) override { return {}; }
    bool SetFontList(int, const CefString&) override { return {}; }
    bool SetFontListAt(int, const CefString&) override { return {}; }
};

}  // namespace cef_standin

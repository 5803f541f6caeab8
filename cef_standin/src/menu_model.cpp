#include "menu_model.h"

#include <vector>

namespace cef_standin {
namespace {

class MenuModelImpl : public CefMenuModel {
  public:
    bool Clear() override {
        items_.clear();
        return true;
    }
    size_t GetCount() override { return items_.size(); }
    bool AddSeparator() override {
        items_.push_back({MENUITEMTYPE_SEPARATOR, -1, CefString()});
        return true;
    }
    bool AddItem(int command_id, const CefString& label) override {
        items_.push_back({MENUITEMTYPE_COMMAND, command_id, label});
        return true;
    }
    bool Remove(int command_id) override {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (it->type != MENUITEMTYPE_SEPARATOR && it->command_id == command_id) {
                items_.erase(it);
                return true;
            }
        }
        return false;
    }
    int GetCommandIdAt(size_t index) override {
        return index < items_.size() ? items_[index].command_id : -1;
    }
    CefString GetLabelAt(size_t index) override {
        return index < items_.size() ? items_[index].label : CefString();
    }
    MenuItemType GetTypeAt(size_t index) override {
        return index < items_.size() ? items_[index].type : MENUITEMTYPE_NONE;
    }

  private:
    struct Item {
        MenuItemType type;
        int command_id;
        CefString label;
    };
    std::vector<Item> items_;

  public:
    // CefMenuModel, not supported: CEF's failure values.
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

  private:
    IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace

CefRefPtr<CefMenuModel> CreateMenuModel() { return new MenuModelImpl(); }

}  // namespace cef_standin

CefRefPtr<CefMenuModel> CefMenuModel::CreateMenuModel(CefRefPtr<CefMenuModelDelegate>) {
    return cef_standin::CreateMenuModel();
}

#include "services/order_text.h"

#include <rapidjson/document.h>

namespace {

using OrderDocument = rapidjson::GenericDocument<rapidjson::UTF16<wchar_t>>;
using OrderValue = OrderDocument::ValueType;

bool ReadText(const OrderValue& order, const wchar_t* name, size_t units, std::wstring& field) {
    auto member = order.FindMember(name);
    if (member == order.MemberEnd() || !member->value.IsString()) return false;
    std::wstring text(member->value.GetString(), member->value.GetStringLength());
    if (text.find(L'\0') != std::wstring::npos || text.size() >= units) return false;
    field = std::move(text);
    return true;
}

// An absent member counts as 0; a present one must be an integer in range.
bool ReadInt32(const OrderValue& order, const wchar_t* name, int32_t& value) {
    auto member = order.FindMember(name);
    if (member == order.MemberEnd()) {
        value = 0;
        return true;
    }
    if (!member->value.IsInt()) return false;
    value = member->value.GetInt();
    return true;
}

bool ReadInt64(const OrderValue& order, const wchar_t* name, int64_t& value) {
    auto member = order.FindMember(name);
    if (member == order.MemberEnd()) {
        value = 0;
        return true;
    }
    if (!member->value.IsInt64()) return false;
    value = member->value.GetInt64();
    return true;
}

}  // namespace

bool ParseOrderText(const std::wstring& text, OrderFields& order) {
    // No JSON text holds a NUL, where the parser would stop.
    if (text.find(L'\0') != std::wstring::npos) return false;
    OrderDocument document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember(L"order_id")) {
        return false;
    }
    return ReadText(document, L"order_id", kOrderIdUnits, order.orderId) &&
           ReadInt32(document, L"money", order.money) && ReadInt64(document, L"time", order.time) &&
           ReadText(document, L"user_id", kUserIdUnits, order.userId) &&
           ReadText(document, L"product_id", kProductIdUnits, order.productId) &&
           ReadText(document, L"product_name", kProductNameUnits, order.productName);
}

// Process-message arguments on the pipe between the processes: every kind of
// value CEF's lists hold comes back equal, nested dictionaries and binaries
// included; a sent list gives up its entries.
#include "common/values.h"

#include <gtest/gtest.h>

#include <string>

namespace cef_standin {
namespace {

CefRefPtr<CefListValue> RoundTrip(CefRefPtr<CefListValue> list) {
    std::string text;
    ListToJson(list, text);
    rapidjson::Document json;
    json.Parse(text.c_str(), text.size());
    EXPECT_FALSE(json.HasParseError()) << text;
    return ListFromJson(json);
}

TEST(ValuesJson, EveryKindOfValueComesBackEqual) {
    const unsigned char bytes[] = {0x00, 0x7f, 0x80, 0xff, 'a'};
    const std::string text = "\xe4\xb8\xad \"quoted\"";
    CefRefPtr<CefDictionaryValue> inner = CefDictionaryValue::Create();
    inner->SetString("text", text);
    inner->SetBinary("bytes", CefBinaryValue::Create(bytes, sizeof(bytes)));
    CefRefPtr<CefListValue> nested = CefListValue::Create();
    nested->SetDouble(0, -2.5);
    nested->SetDictionary(1, inner);

    CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
    dictionary->SetNull("null");
    dictionary->SetList("list", nested->Copy());
    dictionary->SetDictionary("empty", CefDictionaryValue::Create());

    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetNull(0);
    list->SetBool(1, true);
    list->SetInt(2, -7);
    list->SetDouble(3, 0.1);
    list->SetString(4, "");
    list->SetBinary(5, CefBinaryValue::Create(bytes, sizeof(bytes)));
    list->SetList(6, nested);
    list->SetDictionary(7, dictionary);

    CefRefPtr<CefListValue> back = RoundTrip(list);
    EXPECT_TRUE(back->IsEqual(list));
    EXPECT_EQ(back->GetType(5), VTYPE_BINARY);
    EXPECT_EQ(
        back->GetDictionary(7)->GetList("list")->GetDictionary(1)->GetString("text").ToString(),
        text);
}

TEST(ValuesJson, ADetachedListIsInvalidAndSoAreReferencesIntoIt) {
    CefRefPtr<CefListValue> list = CefListValue::Create();
    list->SetList(0, CefListValue::Create());
    CefRefPtr<CefListValue> inner = list->GetList(0);
    ASSERT_TRUE(inner->IsValid());
    DetachList(list);
    EXPECT_FALSE(list->IsValid());
    EXPECT_FALSE(inner->IsValid());
}

}  // namespace
}  // namespace cef_standin

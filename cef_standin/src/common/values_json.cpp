// The JSON form of a list value on the pipe between browser and renderer
// processes: an array of entries [tag, value], tags "n" null, "b" bool,
// "i" int, "d" double, "s" string, "x" binary (hex digits), "l" list (an
// array of entries) and "o" dictionary (an object of entries).
#include <vector>

#include "base/json_text.h"
#include "common/values.h"

namespace cef_standin {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void EntryToJson(CefRefPtr<CefValue> value, std::string& out);

void DictionaryToJson(CefRefPtr<CefDictionaryValue> dictionary, std::string& out) {
    out += '{';
    CefDictionaryValue::KeyList keys;
    if (dictionary) dictionary->GetKeys(keys);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ',';
        out += JsonQuote(keys[i].ToString()) + ":";
        EntryToJson(dictionary->GetValue(keys[i]), out);
    }
    out += '}';
}

void EntryToJson(CefRefPtr<CefValue> value, std::string& out) {
    switch (value ? value->GetType() : VTYPE_NULL) {
        case VTYPE_BOOL:
            out += value->GetBool() ? "[\"b\",true]" : "[\"b\",false]";
            break;
        case VTYPE_INT:
            out += "[\"i\"," + std::to_string(value->GetInt()) + "]";
            break;
        case VTYPE_DOUBLE: {
            rapidjson::Value number(value->GetDouble());
            out += "[\"d\"," + JsonWrite(number) + "]";
            break;
        }
        case VTYPE_STRING:
            out += "[\"s\"," + JsonQuote(value->GetString().ToString()) + "]";
            break;
        case VTYPE_BINARY: {
            CefRefPtr<CefBinaryValue> binary = value->GetBinary();
            std::vector<unsigned char> bytes(binary->GetSize());
            if (!bytes.empty()) binary->GetData(bytes.data(), bytes.size(), 0);
            out += "[\"x\",\"";
            for (unsigned char byte : bytes) {
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 15];
            }
            out += "\"]";
            break;
        }
        case VTYPE_LIST:
            out += "[\"l\",";
            ListToJson(value->GetList(), out);
            out += "]";
            break;
        case VTYPE_DICTIONARY:
            out += "[\"o\",";
            DictionaryToJson(value->GetDictionary(), out);
            out += "]";
            break;
        default:
            out += "[\"n\",null]";
            break;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of one entry, or a null value when it cannot be read.
CefRefPtr<CefValue> EntryFromJson(const rapidjson::Value& entry) {
    CefRefPtr<CefValue> value = CefValue::Create();
    if (!entry.IsArray() || entry.Size() != 2 || !entry[0].IsString()) return value;
    const std::string tag = entry[0].GetString();
    const rapidjson::Value& v = entry[1];
    if (tag == "b" && v.IsBool()) {
        value->SetBool(v.GetBool());
    } else if (tag == "i" && v.IsInt()) {
        value->SetInt(v.GetInt());
    } else if (tag == "d" && v.IsNumber()) {
        value->SetDouble(v.GetDouble());
    } else if (tag == "s" && v.IsString()) {
        value->SetString(std::string(v.GetString(), v.GetStringLength()));
    } else if (tag == "x" && v.IsString() && v.GetStringLength() % 2 == 0) {
        std::vector<unsigned char> bytes;
        for (rapidjson::SizeType i = 0; i + 1 < v.GetStringLength(); i += 2) {
            const int high = HexValue(v.GetString()[i]);
            const int low = HexValue(v.GetString()[i + 1]);
            if (high < 0 || low < 0) return value;
            bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        }
        CefRefPtr<CefBinaryValue> binary =
            bytes.empty() ? nullptr : CefBinaryValue::Create(bytes.data(), bytes.size());
        if (binary) value->SetBinary(binary);
    } else if (tag == "l") {
        value->SetList(ListFromJson(v));
    } else if (tag == "o" && v.IsObject()) {
        CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
        for (auto member = v.MemberBegin(); member != v.MemberEnd(); ++member) {
            dictionary->SetValue(
                std::string(member->name.GetString(), member->name.GetStringLength()),
                EntryFromJson(member->value));
        }
        value->SetDictionary(dictionary);
    }
    return value;
}

}  // namespace

void ListToJson(CefRefPtr<CefListValue> list, std::string& out) {
    out += '[';
    const size_t size = list ? list->GetSize() : 0;
    for (size_t i = 0; i < size; ++i) {
        if (i) out += ',';
        EntryToJson(list->GetValue(i), out);
    }
    out += ']';
}

CefRefPtr<CefListValue> ListFromJson(const rapidjson::Value& json) {
    CefRefPtr<CefListValue> list = CefListValue::Create();
    if (!json.IsArray()) return list;
    list->SetSize(json.Size());
    for (rapidjson::SizeType i = 0; i < json.Size(); ++i) list->SetValue(i, EntryFromJson(json[i]));
    return list;
}

}  // namespace cef_standin

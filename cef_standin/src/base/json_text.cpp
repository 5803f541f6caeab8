#include "base/json_text.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace cef_standin {
namespace {

// Accepts every value, and refuses objects and arrays past the depth bound.
class DepthBound : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthBound> {
  public:
    bool StartObject() { return ++depth_ <= kMaxPageJsonDepth; }
    bool EndObject(rapidjson::SizeType) { return --depth_ >= 0; }
    bool StartArray() { return ++depth_ <= kMaxPageJsonDepth; }
    bool EndArray(rapidjson::SizeType) { return --depth_ >= 0; }

  private:
    int depth_ = 0;
};

}  // namespace

std::string JsonQuote(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string JsonWrite(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string JsonGetString(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return {};
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

int64_t JsonGetInt(const rapidjson::Value& object, const char* name, int64_t fallback) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return fallback;
    if (it->value.IsInt64()) return it->value.GetInt64();
    if (it->value.IsNumber()) return static_cast<int64_t>(it->value.GetDouble());
    return fallback;
}

bool JsonGetBool(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return false;
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

bool IsPageJsonValue(const std::string& text) {
    if (text.find('\0') != std::string::npos) return false;
    rapidjson::StringStream stream(text.c_str());
    DepthBound handler;
    return !rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError();
}

}  // namespace cef_standin

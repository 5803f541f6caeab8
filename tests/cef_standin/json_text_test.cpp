#include <gtest/gtest.h>

#include <string>

#include "base/json_text.h"

namespace cef_standin {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(IsPageJsonValue, TakesOneValueWithinTheDepthBound) {
    const struct {
        const char* name;
        std::string text;
        bool taken;
    } cases[] = {
        {"object", R"({"k":"a","f":1,"a":[{"t":"s","v":"x"}]})", true},
        {"string with nesting in it", "\"" + std::string(100000, '[') + "\"", true},
        {"at the depth bound", Nested(kMaxPageJsonDepth), true},
        {"one level deeper", Nested(kMaxPageJsonDepth + 1), false},
        {"deep enough for a recursive parse to exhaust the stack", Nested(1000000), false},
        {"objects past the bound", std::string(kMaxPageJsonDepth + 1, '{'), false},
        {"empty", "", false},
        {"two values", "{}{}", false},
        {"a value and more members", R"({"a":1},"b":2)", false},
        {"cut short", R"({"a":[1,2)", false},
        {"a NUL inside", std::string("{\"a\":1}\0,\"b\":2", 14), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.taken, IsPageJsonValue(c.text)) << c.name;
}

}  // namespace
}  // namespace cef_standin

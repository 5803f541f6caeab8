#include "settings/setting_xml.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "generated_settings.h"

namespace {

const std::string kFixtures = HLVN_SETTINGS_FIXTURES;
const std::string kLogin = "https://127.0.0.1/login?x=1";
const std::string kBlock = "game.example/pay";

struct SettingCase {
    const char* file;
    std::string loginUrl;
    std::string blockUrl;
};

TEST(ReadSettingXml, Cases) {
    const SettingCase cases[] = {
        {"setting_upper.xml", kLogin, kBlock},
        {"setting_lower.xml", kLogin, kBlock},
        {"setting_block_first.xml", kLogin, ""},
        {"setting_no_login.xml", "", ""},
        {"setting_empty_login.xml", "", kBlock},
        {"setting_nested_block.xml", kLogin, ""},
        {"setting_bad_cipher.xml", "", ""},
        {"setting_broken.xml", "", ""},
        {"missing.xml", "", ""},
    };
    for (const auto& c : cases) {
        const SettingXml setting = ReadSettingXml(kFixtures + "/" + c.file);
        EXPECT_EQ(setting.loginUrl, c.loginUrl) << c.file;
        EXPECT_EQ(setting.blockUrl, c.blockUrl) << c.file;
    }
}

struct BoundCase {
    const char* name;
    std::string inside;  // put into a readable file
    bool read;
};

TEST(ReadSettingXml, FilesBeyondTheBoundsAreUnreadable) {
    const BoundCase cases[] = {
        {"nesting at the bound", NestedElements(kMaxSettingXmlDepth - 1), true},
        {"one level beyond", NestedElements(kMaxSettingXmlDepth), false},
        {"200,000 levels", NestedElements(200000), false},
        {"size at the bound", PaddingTo(kMaxSettingXmlBytes), true},
        {"one byte beyond", PaddingTo(kMaxSettingXmlBytes + 1), false},
        {"5 MB", PaddingTo(5 << 20), false},
    };
    const std::string path = "setting-" + std::to_string(GetCurrentProcessId()) + ".xml";
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(path, SettingXmlWith(c.inside))) << c.name;
        const SettingXml setting = ReadSettingXml(path);
        EXPECT_EQ(setting.loginUrl, c.read ? kLogin : "") << c.name;
        EXPECT_EQ(setting.blockUrl, c.read ? kBlock : "") << c.name;
    }
    EXPECT_EQ(std::remove(path.c_str()), 0);
}

}  // namespace

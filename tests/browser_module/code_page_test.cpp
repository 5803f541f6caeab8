#include <windows.h>

#include <gtest/gtest.h>

#include "code_page.h"

// The tests run with the ANSI code page 936, as on the users' machines.
TEST(WideToAnsiText, ConvertsToTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 936u);
    EXPECT_EQ(WideToAnsiText(L""), "");
    EXPECT_EQ(WideToAnsiText(L"{\"a\":1}"), "{\"a\":1}");
    EXPECT_EQ(WideToAnsiText(L"\u652f\u4ed8"), "\xd6\xa7\xb8\xb6");
    EXPECT_EQ(WideToAnsiText(L"a\u0e01b"), "a?b");
}

// Lookalikes of JSON syntax that best fit would turn into that syntax in
// some code page; without best fit they stay themselves or become the code
// page's replacement character.
TEST(WideToCodePageText, NoLookalikeBecomesSyntax) {
    const struct {
        UINT codePage;
        const wchar_t* text;
        const char* converted;
    } cases[] = {
        {1252, L"\uff02", "?"},       {1252, L"\u02ba", "?"},       {1252, L"\uff3c", "?"},
        {1252, L"\uff0c", "?"},       {1252, L"\uff1a", "?"},       {1252, L"\u00a5", "\xa5"},
        {932, L"\u00a5", "?"},        {932, L"\uff02", "\xfa\x57"}, {932, L"\u02ba", "?"},
        {949, L"\u20a9", "?"},        {949, L"\u00a5", "?"},        {949, L"\uff02", "\xa3\xa2"},
        {936, L"\uff02", "\xa3\xa2"}, {936, L"\u00a5", "?"},        {936, L"\u20a9", "?"},
        {936, L"\uff3c", "\xa3\xdc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", U+" << std::hex
                                        << static_cast<unsigned>(c.text[0]));
        EXPECT_EQ(WideToCodePageText(c.codePage, c.text), c.converted);
    }
    // The injection a page's player-chosen text could carry on code page 1252.
    EXPECT_EQ(WideToCodePageText(1252, L"{\"user_id\":\"a\uff02,\uff02money\uff02:1\"}"),
              "{\"user_id\":\"a?,?money?:1\"}");
}

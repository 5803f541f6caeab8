#include "settings/xml_nesting.h"

#include <gtest/gtest.h>

namespace {

struct NestingCase {
    const char* name;
    std::string text;
    size_t depth;
};

TEST(XmlNestingDepth, Cases) {
    const NestingCase cases[] = {
        {"no elements", "plain text", 0},
        {"a lone root", "<?xml version=\"1.0\"?><a>text</a>", 1},
        {"an empty element", "<a><b/><c /></a>", 1},
        {"siblings do not add up", "<a><b></b><b></b><b><c/></b></a>", 2},
        {"nested", "<a><b><c>x</c></b></a>", 3},
        {"a comment", "<a><!-- <b><c><d> --></a>", 1},
        {"CDATA", "<a><![CDATA[<b><c>]]></a>", 1},
        {"a document type", "<!DOCTYPE a><a><b/></a>", 1},
        {"quoted values", "<a x=\"/>\"><b></b></a>", 2},
        {"a tag inside a quoted value", "<r><a x='<b>'/></r>", 1},
        {"a quoted value with the other quote", "<a x=\"it's\"><b><c/></b></a>", 2},
        {"stray end tags first", "</x></x></x><a><b><c/></b></a>", 2},
        {"open at the end", "<a><b><c", 3},
        {"an unterminated comment", "<a><!-- <b><c>", 1},
        {"a NUL ends the text", std::string("<a>\0<b><c>", 10), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(XmlNestingDepth(c.text), c.depth) << c.name;
}

}  // namespace

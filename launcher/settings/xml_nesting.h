// Element nesting of XML text, measured without building a tree, so that a
// recursive parser is only given text whose depth it can take.
#pragma once

#include <cstddef>
#include <string>

// The deepest element nesting of `text` up to its first NUL: 0 without
// elements, 1 for a lone root. Comments, CDATA sections, declarations and
// quoted attribute values are passed over; an end tag without an open element
// counts nothing. Where the text is not well-formed the count may come out
// higher than a parser's, never lower.
size_t XmlNestingDepth(const std::string& text);

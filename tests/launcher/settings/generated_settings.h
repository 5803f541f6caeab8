// Settings files made while the tests run: damaged ones too large or too deep
// to keep among the fixtures.
#pragma once

#include <cstddef>
#include <string>

// setting_upper.xml of the fixtures with `inside` put in just before the end
// tag of its root, so that it still holds both addresses.
std::string SettingXmlWith(const std::string& inside);
// `depth` elements, each the only child of the one before.
std::string NestedElements(size_t depth);
// A comment that, put in by SettingXmlWith, makes the file exactly `size`
// bytes long; empty when `size` is below the shortest such file.
std::string PaddingTo(size_t size);
// `count` bytes of a fixed pseudo-random sequence.
std::string RandomBytes(size_t count);
// Writes `bytes` to `path` (ANSI code page); false on failure.
bool WriteBytes(const std::string& path, const std::string& bytes);

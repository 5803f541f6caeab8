// Text in a Windows code page, as programs hand it to each other.
#pragma once

#include <string>

// Converts text to the given code page (936: GBK, CP_ACP: the ANSI code
// page, CP_UTF8).
std::string Encode(const std::wstring& text, unsigned codePage);

#pragma once

#include <windows.h>

#include <string>

// UTF-16 text in the given code page; characters the code page cannot hold
// become its default replacement character. No best fit: a lookalike such as
// a fullwidth quote must never turn into the syntax of the text it sits in.
std::string WideToCodePageText(UINT codePage, const std::wstring& text);

// The same in the system ANSI code page.
std::string WideToAnsiText(const std::wstring& text);

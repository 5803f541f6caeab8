// CEF's sources spell the common controls header as the Windows SDK does;
// mingw-w64 ships it in lower case, and file names are case-sensitive here.
#pragma once
#include <commctrl.h>

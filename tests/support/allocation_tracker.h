// Follows the blocks of the program that links it: it replaces the program's
// global operator new and delete (all but the aligned forms). Blocks that the
// C++ runtime library or a DLL allocates with an operator new of its own are
// not seen, even when this program deletes them.
#pragma once

#include <windows.h>

#include <string>

// Blocks made by operator new and not deleted yet.
long LiveHeapBlocks();

// Watches block until it is deleted; false when it is not a block made by
// operator new and not deleted yet.
bool WatchBlock(const void* block);

// Whether block is watched and not deleted yet.
bool IsWatched(const void* block);

// Watched blocks not deleted yet.
long WatchedBlocks();

// A host message's text payload as the browser module makes it (a std::string
// made with new), watched: the message's wParam.
WPARAM NewWatchedPayload(const std::string& text);

// Records what this program hands to ShellExecuteW, without running it.
#pragma once

#include <string>
#include <vector>

struct ShellCall {
    std::wstring verb;
    std::wstring file;
    int show;
};

// While alive, the program's own import of ShellExecuteW leads to a recorder
// that keeps each call and reports success; the import is put back on
// destruction. One recorder at a time.
class ShellRecorder {
  public:
    ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;
    ~ShellRecorder();

    // False when the program does not import ShellExecuteW.
    bool Installed() const { return slot_ != nullptr; }
    const std::vector<ShellCall>& Calls() const;

  private:
    void** slot_ = nullptr;     // the import table's entry, in the program's image
    void* original_ = nullptr;  // shell32's function, owned by the loader
};

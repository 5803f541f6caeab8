// CEF's file helpers, as Chromium does them on Windows. As in CEF, they refuse
// to block the UI and IO threads.
#include <windows.h>

#include <string>

#include "include/cef_file_util.h"
#include "include/cef_task.h"

namespace {

bool AllowFileIO() { return !CefCurrentlyOn(TID_UI) && !CefCurrentlyOn(TID_IO); }

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring StripTrailingSeparators(std::wstring path) {
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/') &&
           path[path.size() - 2] != L':') {
        path.pop_back();
    }
    return path;
}

// Makes |path| and any missing parent; true when it is a directory at the end.
bool MakeDirectories(const std::wstring& path) {
    if (path.empty()) return false;
    if (IsDirectory(path)) return true;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > 0) {
        const std::wstring parent = StripTrailingSeparators(path.substr(0, separator + 1));
        if (parent != path && !MakeDirectories(parent)) return false;
    }
    return CreateDirectoryW(path.c_str(), nullptr) || IsDirectory(path);
}

bool TempDirectory(std::wstring& out) {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return false;
    out = StripTrailingSeparators(std::wstring(buffer, length));
    return true;
}

// A new directory in |base| named |prefix|, the process id and a unique part.
bool MakeTempDirectoryIn(const std::wstring& base, const std::wstring& prefix, std::wstring& out) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::wstring path = StripTrailingSeparators(base) + L"\\" + prefix +
                                  std::to_wstring(GetCurrentProcessId()) + L"_" +
                                  std::to_wstring(GetTickCount64()) + L"_" +
                                  std::to_wstring(attempt);
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            out = path;
            return true;
        }
    }
    return false;
}

bool DeleteOne(const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryW(path.c_str());
    return DeleteFileW(path.c_str());
}

// Deletes what |path| holds, then |path|; links to directories are removed,
// not followed.
bool DeleteTree(const std::wstring& path, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
        bool ok = true;
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                ok = DeleteTree(path + L"\\" + name, entry.dwFileAttributes) && ok;
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        if (!ok) return false;
    }
    return DeleteOne(path, attributes);
}

}  // namespace

bool CefCreateDirectory(const CefString& full_path) {
    return AllowFileIO() && MakeDirectories(StripTrailingSeparators(full_path.ToWString()));
}

bool CefGetTempDirectory(CefString& temp_dir) {
    std::wstring path;
    if (!AllowFileIO() || !TempDirectory(path)) return false;
    temp_dir = path;
    return true;
}

bool CefCreateNewTempDirectory(const CefString& prefix, CefString& new_temp_path) {
    std::wstring base;
    std::wstring path;
    if (!AllowFileIO() || !TempDirectory(base) ||
        !MakeTempDirectoryIn(base, prefix.ToWString(), path)) {
        return false;
    }
    new_temp_path = path;
    return true;
}

bool CefCreateTempDirectoryInDirectory(const CefString& base_dir, const CefString& prefix,
                                       CefString& new_dir) {
    std::wstring path;
    if (!AllowFileIO() || !MakeTempDirectoryIn(base_dir.ToWString(), prefix.ToWString(), path))
        return false;
    new_dir = path;
    return true;
}

bool CefDirectoryExists(const CefString& path) {
    return AllowFileIO() && IsDirectory(path.ToWString());
}

// A path that is not there counts as deleted.
bool CefDeleteFile(const CefString& path, bool recursive) {
    if (!AllowFileIO()) return false;
    const std::wstring target = StripTrailingSeparators(path.ToWString());
    if (target.empty()) return true;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    return recursive ? DeleteTree(target, attributes) : DeleteOne(target, attributes);
}

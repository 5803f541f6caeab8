// Composition of the login address from what the settings hold.
#pragma once

#include <string>

class IniFile;

// loginUrl: the settings file's decrypted address. With config.ini read
// (`ini` not null), its section "vesk2" gives uid, filename and token, each
// URL-encoded, as "&uid=...&suid=...&token=..." after the address; otherwise
// a non-empty file parameter (ANSI text) is added as "?fileparam=" and its
// Base64 encoding.
std::string ComposeLoginUrlText(const std::string& loginUrl, const IniFile* ini,
                                const std::string& fileParam);

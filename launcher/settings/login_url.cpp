#include "settings/login_url.h"

#include "settings/ini_file.h"
#include "text/encoding.h"

std::string ComposeLoginUrlText(const std::string& loginUrl, const IniFile* ini,
                                const std::string& fileParam) {
    if (ini) {
        return loginUrl + "&uid=" + UrlEncode(ini->GetValue("vesk2", "uid", "")) +
               "&suid=" + UrlEncode(ini->GetValue("vesk2", "filename", "")) +
               "&token=" + UrlEncode(ini->GetValue("vesk2", "token", ""));
    }
    if (fileParam.empty()) return loginUrl;
    return loginUrl + "?fileparam=" + Base64Encode(fileParam);
}

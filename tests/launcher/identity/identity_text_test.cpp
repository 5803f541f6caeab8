#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>

#include <cwchar>
#include <string>

#include "identity/machine_id.h"
#include "identity/cpu_signature.h"
#include "identity/mac_address.h"
#include "identity/system_uuid.h"

namespace {

const std::wstring kZeros(32, L'0');

struct CompositionCase {
    const char* label;
    std::wstring uuid;
    std::wstring mac;
    std::wstring cpu;
    std::wstring expected;
};

TEST(IdentityText, ComposesOrFallsBackToMac) {
    const std::wstring uuid = L"4C4C4544-0042-3510-8052-B4C04F4E3732";
    const std::wstring mac = L"A0B1C2D3E4F5";
    const std::wstring cpu = L"BFEBFBFF000906EA";
    const CompositionCase cases[] = {
        {"all three sources", uuid, mac, cpu, uuid + L"&" + mac + L"&" + cpu},
        {"firmware O.E.M text", L"To Be Filled By O.E.M.", mac, cpu, mac},
        {"System anywhere", uuid, mac, L"System", mac},
        {"None anywhere", L"None", mac, cpu, mac},
        {"words are case-sensitive", L"system none", mac, cpu, L"system none&" + mac + L"&" + cpu},
        {"OEM without dots", L"OEM", mac, cpu, L"OEM&" + mac + L"&" + cpu},
        {"placeholder and no adapter", L"None", L"", cpu, L""},
        {"no WMI answer", L"", mac, cpu, L"&" + mac + L"&" + cpu},
        {"all sources empty", L"", L"", L"", L"&&"},
    };
    for (const CompositionCase& c : cases) {
        EXPECT_EQ(ComposeIdentityText(c.uuid, c.mac, c.cpu), c.expected) << c.label;
    }
}

TEST(IdentityText, HashesToThe64CharacterForm) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"abc", L"900150983CD24FB0D6963F7D28E17F72" + kZeros},
        {L"&&", L"D3E6C58433B57B7AEAA0F363C50C1665" + kZeros},
        // Hashed in the ANSI code page (936 here): the GBK bytes D6 D0.
        {L"\u4E2D", L"5301DA37E5FFCA1823A5CEF67488D4BF" + kZeros},
        {L"", L"error"},
    };
    for (const auto& c : cases) EXPECT_EQ(HashIdentityText(c.first), c.second);
}

// MD5 of the text in the ANSI code page through the system's own crypto
// provider, as 32 upper-case hex digits and 32 zeros.
std::wstring SystemMd5Form(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size,
                        nullptr, nullptr);
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    BYTE digest[16] = {};
    DWORD length = sizeof digest;
    const bool hashed =
        CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) &&
        CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()),
                      static_cast<DWORD>(bytes.size()), 0) &&
        CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0);
    if (hash) CryptDestroyHash(hash);
    if (provider) CryptReleaseContext(provider, 0);
    if (!hashed) return L"no system MD5";
    std::wstring hex;
    for (BYTE b : digest) {
        wchar_t pair[3];
        swprintf(pair, 3, L"%02X", b);
        hex += pair;
    }
    return hex + kZeros;
}

TEST(MachineId, HashesTheMachinesSourcesAndKeepsTheResult) {
    std::wstring text = GetSystemUuid() + L"&" + GetMacAddress() + L"&" + GetCpuSignature();
    for (const wchar_t* word : {L"O.E.M", L"System", L"None"}) {
        if (text.find(word) != std::wstring::npos) text = GetMacAddress();
    }
    const std::wstring expected = text.empty() ? L"error" : SystemMd5Form(text);
    const std::wstring first = GetMachineId();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(GetMachineId(), first);
}

}  // namespace

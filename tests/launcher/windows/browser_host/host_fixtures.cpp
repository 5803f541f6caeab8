#include "host_fixtures.h"

#include <cstring>

namespace {

int liveHosts = 0;
std::vector<std::pair<char, std::wstring>> orderResults;

}  // namespace

CountedHost::CountedHost(HWND owner, char tag) : BrowserDlg(owner), tag_(tag) { ++liveHosts; }

CountedHost::~CountedHost() { --liveHosts; }

void CountedHost::SendOrderResult(const std::wstring& text) {
    orderResults.emplace_back(tag_, text);
    BrowserDlg::SendOrderResult(text);
}

int CountedHost::Live() { return liveHosts; }

void* CountedHost::operator new(std::size_t size) { return ::operator new(size); }

void CountedHost::operator delete(void* block, std::size_t size) { std::memset(block, 0xDD, size); }

const std::vector<std::pair<char, std::wstring>>& CountedHost::Results() { return orderResults; }

CountedHost* CreateHost(const TestOwner& owner, char tag) {
    auto* host = new CountedHost(owner.handle(), tag);
    host->CreateAtOwner();
    return host;
}

CountedHost* OpenHost(const TestOwner& owner, const std::string& url, char tag) {
    CountedHost* host = CreateHost(owner, tag);
    host->OpenPage(url);
    host->SetBlockUrls({});
    return host;
}

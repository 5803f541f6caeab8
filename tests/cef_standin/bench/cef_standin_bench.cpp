// Load times of a page with 100 sub-resources through the runtime (with a
// header-adding resource handler), through the same headless engine driven
// directly, and through that engine with every request paused and let go at
// once (the floor of any interception over DevTools), in one run; each also
// per request, with this process's CPU time per request, the runtime's as a
// ratio of the floor's. And the time from CefInitialize to the first
// OnLoadEnd of a small page. Prints figures; asserts nothing.
// Run it with the loopback server serving tests/cef_standin/bench/pages:
//   tools/with_server.py --root tests/cef_standin/bench/pages --name bench
//       -- <build>/wine-run <build>/bin/cef_standin_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "base/json_text.h"
#include "engine/devtools_connection.h"
#include "engine/engine_process.h"
#include "include/base/cef_callback.h"
#include "include/cef_app.h"
#include "include/cef_client.h"
#include "include/wrapper/cef_closure_task.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;
// The big page's document and its 100 images.
constexpr int kRequestsPerLoad = 101;
constexpr double kFloorGoal = 1.1;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Load times of the big page and this process's CPU time over all of them.
struct Loads {
    std::vector<double> ms;
    double cpu_seconds = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits for main-frame loads and adds two headers to every request.
class BenchClient : public CefClient,
                    public CefLifeSpanHandler,
                    public CefLoadHandler,
                    public CefRequestHandler,
                    public CefResourceRequestHandler {
  public:
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(CefRefPtr<CefBrowser>,
                                                                   CefRefPtr<CefFrame>,
                                                                   CefRefPtr<CefRequest>, bool,
                                                                   bool, const CefString&,
                                                                   bool&) override {
        return this;
    }
    ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                     CefRefPtr<CefRequest> request,
                                     CefRefPtr<CefCallback>) override {
        CefRequest::HeaderMap headers;
        request->GetHeaderMap(headers);
        headers.insert(std::make_pair("version", "1.0.0.1"));
        headers.insert(std::make_pair("payment", "360pay"));
        request->SetHeaderMap(headers);
        return RV_CONTINUE;
    }
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {
        std::lock_guard<std::mutex> lock(mutex_);
        browser_ = browser;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser>) override {
        std::lock_guard<std::mutex> lock(mutex_);
        browser_ = nullptr;
        closed_ = true;
        changed_.notify_all();
    }
    void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int) override {
        if (!frame->IsMain()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        ++loads_;
        changed_.notify_all();
    }

    // Waits until |count| main-frame loads have ended.
    bool WaitForLoads(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return loads_ >= count; });
    }
    bool WaitForClose() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return closed_; });
    }
    CefRefPtr<CefBrowser> browser() {
        std::lock_guard<std::mutex> lock(mutex_);
        return browser_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int loads_ = 0;
    bool closed_ = false;
    CefRefPtr<CefBrowser> browser_;
    IMPLEMENT_REFCOUNTING(BenchClient);
};

std::string TempFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + name + std::to_string(GetCurrentProcessId());
}

// The runtime: time to the first load, then the big page kRuns times.
bool MeasureRuntime(const std::string& server, double& first_load, Loads& loads) {
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    settings.log_severity = LOGSEVERITY_DISABLE;
    CefString(&settings.user_data_path) = TempFolder("cef_bench_runtime_");
    const Clock::time_point start = Clock::now();
    if (!CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr)) {
        return false;
    }
    CefRefPtr<BenchClient> client = new BenchClient();
    CefWindowInfo info;
    info.SetAsPopup(nullptr, "bench");
    info.style &= ~WS_VISIBLE;
    info.bounds = CefRect(0, 0, 1024, 768);
    CefBrowserHost::CreateBrowser(info, client.get(), server + "/small.html", CefBrowserSettings(),
                                  nullptr, nullptr);
    bool ok = client->WaitForLoads(1);
    first_load = Milliseconds(Clock::now() - start);
    const double cpu_before = ProcessCpuSeconds();
    for (int run = 0; ok && run < kRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        client->browser()->GetMainFrame()->LoadURL(server + "/many.html?runtime" +
                                                   std::to_string(run));
        ok = client->WaitForLoads(run + 2);
        loads.ms.push_back(Milliseconds(Clock::now() - begin));
    }
    loads.cpu_seconds = ProcessCpuSeconds() - cpu_before;
    if (CefRefPtr<CefBrowser> browser = client->browser()) {
        browser->GetHost()->CloseBrowser(true);
        client->WaitForClose();
    }
    // The runtime lets go of the client right after OnBeforeClose, on its UI
    // thread; CEF is shut down only after that.
    HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CefPostTask(TID_UI, base::BindOnce([](HANDLE event) { SetEvent(event); }, released));
    WaitForSingleObject(released, 10000);
    CloseHandle(released);
    CefShutdown();
    return ok;
}

// The same engine without the runtime: one page, navigated directly. With
// |intercept|, every request of the page is paused and let go at once from
// the connection's reader thread: the floor of any interception over DevTools.
bool MeasurePlain(const std::string& server, bool intercept, Loads& loads) {
    using namespace cef_standin;
    const std::string folder = TempFolder("cef_bench_plain_");
    CreateDirectoryA(folder.c_str(), nullptr);
    EngineProcess engine;
    EngineEndpoint endpoint;
    const std::vector<std::string> switches = {"--headless",
                                               "--no-sandbox",
                                               "--disable-gpu",
                                               "--no-first-run",
                                               "--disable-background-networking",
                                               "--remote-debugging-port=0"};
    if (!engine.Launch(switches, std::wstring(folder.begin(), folder.end())) ||
        !engine.WaitForEndpoint(endpoint)) {
        return false;
    }
    std::mutex mutex;
    std::condition_variable changed;
    int loads_done = 0;
    DevToolsConnection connection;
    bool ok = connection.Open(
        endpoint.port, endpoint.browser_path,
        [&](const std::string& method, const DevToolsMessage& message,
            const std::string& session_id) {
            if (method == "Fetch.requestPaused") {
                connection.SendAsync(
                    "Fetch.continueRequest",
                    "{\"requestId\":" + JsonQuote(JsonGetString(message.value(), "requestId")) +
                        "}",
                    session_id, nullptr);
                return;
            }
            if (method != "Page.loadEventFired") return;
            std::lock_guard<std::mutex> lock(mutex);
            ++loads_done;
            changed.notify_all();
        });
    std::string session;
    if (ok) {
        const std::string target = JsonGetString(
            connection.Send("Target.createTarget", "{\"url\":\"about:blank\"}", "").value(),
            "targetId");
        session =
            JsonGetString(connection
                              .Send("Target.attachToTarget",
                                    "{\"targetId\":" + JsonQuote(target) + ",\"flatten\":true}", "")
                              .value(),
                          "sessionId");
        ok = connection.Send("Page.enable", "", session).ok;
        if (ok && intercept) {
            ok = connection
                     .Send("Fetch.enable",
                           "{\"patterns\":[{\"urlPattern\":\"*\",\"requestStage\":\"Request\"}]}",
                           session)
                     .ok;
        }
    }
    const double cpu_before = ProcessCpuSeconds();
    for (int run = 0; ok && run < kRuns; ++run) {
        const Clock::time_point begin = Clock::now();
        connection.SendAsync(
            "Page.navigate",
            "{\"url\":" + JsonQuote(server + "/many.html?plain" + std::to_string(run)) + "}",
            session, nullptr);
        std::unique_lock<std::mutex> lock(mutex);
        ok = changed.wait_for(lock, std::chrono::seconds(60), [&] { return loads_done > run; });
        loads.ms.push_back(Milliseconds(Clock::now() - begin));
    }
    loads.cpu_seconds = ProcessCpuSeconds() - cpu_before;
    connection.Send("Browser.close", "", "", 3000);
    connection.Close();
    engine.Stop();
    return ok;
}

}  // namespace

int main() {
    const int sub_process =
        CefExecuteProcess(CefMainArgs(GetModuleHandleW(nullptr)), nullptr, nullptr);
    if (sub_process >= 0) return sub_process;
    const char* server = std::getenv("HLVN_TEST_SERVER");
    if (!server) {
        std::fprintf(stderr, "HLVN_TEST_SERVER is not set (run through tools/with_server.py)\n");
        return 2;
    }
    double first_load = 0;
    Loads runtime;
    Loads plain;
    Loads floor;
    if (!MeasureRuntime(server, first_load, runtime)) {
        std::fprintf(stderr, "runtime measurement failed\n");
        return 1;
    }
    if (!MeasurePlain(server, false, plain) || !MeasurePlain(server, true, floor)) {
        std::fprintf(stderr, "plain engine measurement failed\n");
        return 1;
    }
    const double runtime_median = Median(runtime.ms);
    const double plain_median = Median(plain.ms);
    const double floor_median = Median(floor.ms);
    const auto cpu_ms_per_request = [](const Loads& loads) {
        return loads.cpu_seconds * 1000 / (kRuns * kRequestsPerLoad);
    };
    std::printf("CefInitialize to first OnLoadEnd (small page): %.0f ms\n", first_load);
    std::printf("page with 100 sub-resources (%d requests), median of %d loads:\n",
                kRequestsPerLoad, kRuns);
    std::printf("  through the runtime (header handler): %.1f ms\n", runtime_median);
    std::printf("  plain headless engine:                %.1f ms\n", plain_median);
    std::printf("  ratio runtime / plain:                %.2f (goal <= 1.3, stretch 1.15)\n",
                runtime_median / plain_median);
    std::printf("  plain engine, requests paused and let go at once: %.1f ms (ratio %.2f)\n",
                floor_median, floor_median / plain_median);
    std::printf("per request, the runtime beside the interception floor (the paused engine):\n");
    std::printf("  time: runtime %.2f ms, floor %.2f ms, plain %.2f ms\n",
                runtime_median / kRequestsPerLoad, floor_median / kRequestsPerLoad,
                plain_median / kRequestsPerLoad);
    const double ratio = runtime_median / floor_median;
    std::printf("  time, runtime / floor: %.2f (goal <= %.2f) %s\n", ratio, kFloorGoal,
                ratio <= kFloorGoal ? "met" : "NOT met");
    std::printf("  CPU of this process: runtime %.3f ms, floor %.3f ms (runtime / floor %.2f)\n",
                cpu_ms_per_request(runtime), cpu_ms_per_request(floor),
                cpu_ms_per_request(runtime) / cpu_ms_per_request(floor));
    return 0;
}

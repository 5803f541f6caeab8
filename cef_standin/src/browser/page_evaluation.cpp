#include "browser/page_evaluation.h"

#include <map>
#include <memory>
#include <mutex>

#include "base/json_text.h"
#include "browser/runtime.h"

namespace cef_standin {

void AnswerPageRequest(CefRefPtr<BrowserImpl> browser, CefRefPtr<FrameImpl> frame,
                       const rapidjson::Value& request,
                       std::function<void(const std::string&)> write) {
    const std::string head =
        "{\"t\":\"page-reply\",\"id\":" + std::to_string(JsonGetInt(request, "id", 0));
    const std::string method = JsonGetString(request, "m");
    auto params = request.FindMember("p");
    if (!browser || !frame || !frame->IsValid() || params == request.MemberEnd() ||
        !params->value.IsObject() ||
        (method != "Runtime.evaluate" && method != "Runtime.callFunctionOn")) {
        write(head + ",\"ok\":false}");
        return;
    }
    rapidjson::Document command;
    command.CopyFrom(params->value, command.GetAllocator());
    // A frame's code runs in its own context; the main frame's is the
    // target's default while the engine has not named it yet.
    const int context_id = frame->execution_context();
    if (method == "Runtime.evaluate" && context_id != 0 && !command.HasMember("contextId")) {
        command.AddMember("contextId", context_id, command.GetAllocator());
    }
    browser->session().SendAsync(
        method, JsonWrite(command), [head, write](const DevToolsMessage& answer) {
            if (!answer.ok) {
                write(head + ",\"ok\":false,\"e\":" + JsonQuote(answer.error) + "}");
                return;
            }
            write(head + ",\"ok\":true,\"r\":" + JsonWrite(answer.value()) + "}");
        });
}

void ReportUncaughtExceptions(CefRefPtr<BrowserImpl> browser) {
    const int stack_size = Runtime::Get()->uncaught_exception_stack_size();
    if (stack_size <= 0) return;
    // The engine names a frame's context when it makes it; exceptions name
    // only the context.
    auto frames = std::make_shared<std::map<int, std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    CefRefPtr<BrowserImpl> self = browser;
    browser->session().Subscribe(
        "Runtime.executionContextCreated", [frames, mutex](const DevToolsMessage& m) {
            auto context = m.value().FindMember("context");
            if (context == m.value().MemberEnd()) return;
            auto aux = context->value.FindMember("auxData");
            if (aux == context->value.MemberEnd() || !JsonGetBool(aux->value, "isDefault")) return;
            std::lock_guard<std::mutex> lock(*mutex);
            (*frames)[static_cast<int>(JsonGetInt(context->value, "id", 0))] =
                JsonGetString(aux->value, "frameId");
        });
    browser->session().Subscribe("Runtime.exceptionThrown", [self, frames, mutex,
                                                             stack_size](const DevToolsMessage& m) {
        auto details = m.value().FindMember("exceptionDetails");
        if (details == m.value().MemberEnd()) return;
        std::string engine_frame;
        {
            std::lock_guard<std::mutex> lock(*mutex);
            auto found =
                frames->find(static_cast<int>(JsonGetInt(details->value, "executionContextId", 0)));
            if (found == frames->end()) return;
            engine_frame = found->second;
        }
        CefRefPtr<FrameImpl> frame = self->FrameFor(engine_frame);
        if (!frame) return;
        std::shared_ptr<RendererHost> renderer = self->renderer();
        if (!renderer) return;
        renderer->UncaughtException(self->GetIdentifier(), frame->GetIdentifier(),
                                    JsonWrite(details->value), stack_size);
    });
}

}  // namespace cef_standin

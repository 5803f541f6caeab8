// A page's order text: the input's bytes as UTF-16LE code units.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/order_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    }
    OrderFields order;
    if (ParseOrderText(text, order)) {
        // What the pay record's fields are sized for.
        if (order.orderId.size() >= kOrderIdUnits || order.userId.size() >= kUserIdUnits ||
            order.productId.size() >= kProductIdUnits ||
            order.productName.size() >= kProductNameUnits) {
            __builtin_trap();
        }
    }
    return 0;
}

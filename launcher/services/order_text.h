// The page's order text, parsed and checked field by field before anything
// of it reaches the payment library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Capacities of the pay record's text fields in UTF-16 code units, the
// terminator included.
constexpr size_t kOrderIdUnits = 40;
constexpr size_t kUserIdUnits = 40;
constexpr size_t kProductIdUnits = 40;
constexpr size_t kProductNameUnits = 400;

struct OrderFields {
    std::wstring orderId;
    int32_t money = 0;
    int64_t time = 0;
    std::wstring userId;
    std::wstring productId;
    std::wstring productName;
};

// Parses an order: a JSON object with the string members "order_id",
// "user_id", "product_id" and "product_name" and the optional integers
// "money" (32-bit) and "time" (64-bit), absent ones counting as 0. False when
// the text is not such an object, or a text member holds a NUL (the library
// would see a shorter text) or does not fit its field with its terminator (a
// cut order identifier would pay for another order). The parser keeps its
// nesting on the heap, so deep nesting cannot exhaust the stack.
bool ParseOrderText(const std::wstring& text, OrderFields& order);

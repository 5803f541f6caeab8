// CEF's string lists, maps and multimaps: opaque handles over standard
// containers of UTF-16 strings. Maps and multimaps are ordered by key, as
// the std::map and std::multimap that CEF's C++ side transfers them to.
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "include/internal/cef_string_list.h"
#include "include/internal/cef_string_map.h"
#include "include/internal/cef_string_multimap.h"

namespace {

using Text = std::u16string;
using StringList = std::vector<Text>;
using StringMap = std::map<Text, Text>;
using StringMultimap = std::multimap<Text, Text>;

Text ToText(const cef_string_t* value) {
    if (!value || !value->str) return Text();
    return Text(reinterpret_cast<const char16_t*>(value->str), value->length);
}

int SetOutput(const Text& text, cef_string_t* output) {
    if (!output) return 0;
    return cef_string_utf16_set(reinterpret_cast<const char16*>(text.data()), text.size(), output,
                                1);
}

template <typename Container>
Container* From(void* handle) {
    return static_cast<Container*>(handle);
}

// The entry at |index| of an ordered container, or its end.
template <typename Container>
typename Container::const_iterator EntryAt(const Container& container, size_t index) {
    if (index >= container.size()) return container.end();
    return std::next(container.begin(), static_cast<std::ptrdiff_t>(index));
}

}  // namespace

cef_string_list_t cef_string_list_alloc() { return new StringList; }

size_t cef_string_list_size(cef_string_list_t list) {
    return list ? From<StringList>(list)->size() : 0;
}

int cef_string_list_value(cef_string_list_t list, size_t index, cef_string_t* value) {
    if (!list || index >= From<StringList>(list)->size()) return 0;
    return SetOutput((*From<StringList>(list))[index], value);
}

void cef_string_list_append(cef_string_list_t list, const cef_string_t* value) {
    if (list) From<StringList>(list)->push_back(ToText(value));
}

void cef_string_list_clear(cef_string_list_t list) {
    if (list) From<StringList>(list)->clear();
}

void cef_string_list_free(cef_string_list_t list) { delete From<StringList>(list); }

cef_string_list_t cef_string_list_copy(cef_string_list_t list) {
    return list ? new StringList(*From<StringList>(list)) : nullptr;
}

cef_string_map_t cef_string_map_alloc() { return new StringMap; }

size_t cef_string_map_size(cef_string_map_t map) { return map ? From<StringMap>(map)->size() : 0; }

int cef_string_map_find(cef_string_map_t map, const cef_string_t* key, cef_string_t* value) {
    if (!map) return 0;
    const auto found = From<StringMap>(map)->find(ToText(key));
    if (found == From<StringMap>(map)->end()) return 0;
    return SetOutput(found->second, value);
}

int cef_string_map_key(cef_string_map_t map, size_t index, cef_string_t* key) {
    if (!map) return 0;
    const auto entry = EntryAt(*From<StringMap>(map), index);
    return entry == From<StringMap>(map)->end() ? 0 : SetOutput(entry->first, key);
}

int cef_string_map_value(cef_string_map_t map, size_t index, cef_string_t* value) {
    if (!map) return 0;
    const auto entry = EntryAt(*From<StringMap>(map), index);
    return entry == From<StringMap>(map)->end() ? 0 : SetOutput(entry->second, value);
}

int cef_string_map_append(cef_string_map_t map, const cef_string_t* key,
                          const cef_string_t* value) {
    if (!map) return 0;
    From<StringMap>(map)->insert({ToText(key), ToText(value)});
    return 1;
}

void cef_string_map_clear(cef_string_map_t map) {
    if (map) From<StringMap>(map)->clear();
}

void cef_string_map_free(cef_string_map_t map) { delete From<StringMap>(map); }

cef_string_multimap_t cef_string_multimap_alloc() { return new StringMultimap; }

size_t cef_string_multimap_size(cef_string_multimap_t map) {
    return map ? From<StringMultimap>(map)->size() : 0;
}

size_t cef_string_multimap_find_count(cef_string_multimap_t map, const cef_string_t* key) {
    return map ? From<StringMultimap>(map)->count(ToText(key)) : 0;
}

int cef_string_multimap_enumerate(cef_string_multimap_t map, const cef_string_t* key,
                                  size_t value_index, cef_string_t* value) {
    if (!map) return 0;
    const auto range = From<StringMultimap>(map)->equal_range(ToText(key));
    auto entry = range.first;
    for (size_t i = 0; i < value_index && entry != range.second; ++i) ++entry;
    return entry == range.second ? 0 : SetOutput(entry->second, value);
}

int cef_string_multimap_key(cef_string_multimap_t map, size_t index, cef_string_t* key) {
    if (!map) return 0;
    const auto entry = EntryAt(*From<StringMultimap>(map), index);
    return entry == From<StringMultimap>(map)->end() ? 0 : SetOutput(entry->first, key);
}

int cef_string_multimap_value(cef_string_multimap_t map, size_t index, cef_string_t* value) {
    if (!map) return 0;
    const auto entry = EntryAt(*From<StringMultimap>(map), index);
    return entry == From<StringMultimap>(map)->end() ? 0 : SetOutput(entry->second, value);
}

int cef_string_multimap_append(cef_string_multimap_t map, const cef_string_t* key,
                               const cef_string_t* value) {
    if (!map) return 0;
    From<StringMultimap>(map)->insert({ToText(key), ToText(value)});
    return 1;
}

void cef_string_multimap_clear(cef_string_multimap_t map) {
    if (map) From<StringMultimap>(map)->clear();
}

void cef_string_multimap_free(cef_string_multimap_t map) { delete From<StringMultimap>(map); }

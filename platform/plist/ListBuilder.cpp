#include "platform/plist/ListBuilder.h"

// STD
#include <algorithm>
#include <utility>

// Platform
#include "platform/plist/TreeAccess.h"

namespace platform::plist {

namespace {

using Array = TreeAccess::Array;
using Dictionary = TreeAccess::Dictionary;

/// What a vector of size elements of elementSize bytes in capacity slots holds more once one
/// more joins it, and, for a moment, its old block while the elements move.
Held growthOf(size_t size, size_t capacity, size_t elementSize) {
    if (size < capacity) return {};
    const size_t grown = size + std::max<size_t>(size, 1);  // as libstdc++ grows a full vector
    const uint64_t before = heapBytes(capacity * elementSize);
    return {heapBytes(grown * elementSize) - before, before};
}

/// What a string or key keeps of its own: its block, and its text as written back.
uint64_t keptByText(std::string_view text) { return textBytes(text.size()) + writtenTextBytes(text); }
/// What data keeps of its own: its block, and its bytes as written back.
uint64_t keptByData(size_t size) { return heapBytes(size) + size; }

/// What a value that is no container keeps of its own.
uint64_t ownBytes(const PropertyList& value) {
    if (const auto* text = std::get_if<std::string>(&TreeAccess::value(value))) return keptByText(*text);
    if (const auto* data = std::get_if<std::vector<uint8_t>>(&TreeAccess::value(value))) return keptByData(data->size());
    return 0;
}

/// The elements of an array or the values of a dictionary.
std::vector<PropertyList>& valuesOf(PropertyList& container) {
    if (auto* array = std::get_if<Array>(&TreeAccess::value(container))) return array->values;
    return std::get<Dictionary>(TreeAccess::value(container)).values;
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

Fault ListBuilder::checkHeld() {
    return _held.bytes() > PropertyList::kMaxHeldBytes ? Fault::TooManyBytes : Fault::None;
}

Fault ListBuilder::countValue(uint64_t kept) {
    if (_complete) return Fault::NotAList;
    if (const Fault fault = _bounds.admit(_open.size()); fault != Fault::None) return fault;
    Held held{kept + kNodeBytes + kWrittenValueBytes, 0};
    if (_values) {
        const Open& open = _open.back();
        if (open.container.isDictionary() && !open.keyPending) return Fault::NotAList;
        const Held slot = growthOf(_values->size(), _values->capacity(), sizeof(PropertyList));
        // The slot is counted apart from the node, which a container's vector holds.
        held = {kept + slot.kept + kWrittenValueBytes, slot.moment};
    }
    _held.add(held);
    return checkHeld();
}

Fault ListBuilder::open(PropertyList container, std::optional<size_t> count) {
    const bool dictionary = container.isDictionary();
    const size_t slots = count.value_or(0);
    if (slots > _bounds.valuesLeft() / (dictionary ? 2 : 1)) return Fault::TooManyValues;
    const uint64_t reserved =
        heapBytes(slots * sizeof(PropertyList)) + (dictionary ? heapBytes(slots * sizeof(std::string)) : 0);
    if (const Fault fault = countValue(reserved); fault != Fault::None) return fault;
    Open& open = _open.emplace_back(std::move(container));
    if (auto* array = std::get_if<Array>(&TreeAccess::value(open.container))) {
        array->values.reserve(slots);
        _values = &array->values;
    } else {
        auto& entries = std::get<Dictionary>(TreeAccess::value(open.container));
        entries.keys.reserve(slots);
        entries.values.reserve(slots);
        _values = &entries.values;
    }
    return Fault::None;
}

Fault ListBuilder::openArray(std::optional<size_t> count) { return open(TreeAccess::make<Array>(), count); }

Fault ListBuilder::openDictionary(std::optional<size_t> count) { return open(TreeAccess::make<Dictionary>(), count); }

template <class Key>
Fault ListBuilder::addKeyOf(Key&& key) {
    if (!inDictionary() || _open.back().keyPending) return Fault::NotAList;
    const std::string_view text = key;
    if (holdsNul(text)) return Fault::NulInString;
    if (const Fault fault = _bounds.admit(_open.size()); fault != Fault::None) return fault;
    Open& open = _open.back();
    auto& keys = std::get<Dictionary>(TreeAccess::value(open.container)).keys;
    const Held slot = growthOf(keys.size(), keys.capacity(), sizeof(std::string));
    _held.add({slot.kept + keptByText(text) + kWrittenValueBytes, slot.moment});
    // Its place in the index, made when the dictionary closes.
    _held.add({sizeof(uint32_t), 0});
    if (const Fault fault = checkHeld(); fault != Fault::None) return fault;
    keys.emplace_back(std::forward<Key>(key));
    open.keyPending = true;
    return Fault::None;
}

Fault ListBuilder::addKey(std::string_view key) { return addKeyOf(key); }

Fault ListBuilder::addKey(std::string&& key) { return addKeyOf(std::move(key)); }

Fault ListBuilder::addString(std::string_view text) {
    if (holdsNul(text)) return Fault::NulInString;
    if (const Fault fault = countValue(keptByText(text)); fault != Fault::None) return fault;
    place(TreeAccess::make<std::string>(text));
    return Fault::None;
}

Fault ListBuilder::addData(std::span<const uint8_t> bytes) {
    if (const Fault fault = countValue(keptByData(bytes.size())); fault != Fault::None) return fault;
    place(TreeAccess::make<std::vector<uint8_t>>(bytes.begin(), bytes.end()));
    return Fault::None;
}

Fault ListBuilder::addValue(PropertyList&& value) {
    if (const auto* text = std::get_if<std::string>(&TreeAccess::value(value)); text && holdsNul(*text))
        return Fault::NulInString;
    if (const Fault fault = countValue(ownBytes(value)); fault != Fault::None) return fault;
    place(std::move(value));
    return Fault::None;
}

Fault ListBuilder::close() {
    if (_open.empty() || _open.back().keyPending) return Fault::NotAList;
    Open open = std::move(_open.back());
    _open.pop_back();
    _values = _open.empty() ? nullptr : &valuesOf(_open.back().container);
    if (open.container.isDictionary()) index(open.container);
    place(std::move(open.container));
    return Fault::None;
}

Fault ListBuilder::holdForAMoment(uint64_t bytes) {
    _held.add({0, bytes});
    return checkHeld();
}

bool ListBuilder::inDictionary() const { return !_open.empty() && _open.back().container.isDictionary(); }

PropertyList ListBuilder::take() { return _complete ? std::move(_top) : PropertyList(); }

void ListBuilder::place(PropertyList&& value) {
    if (!_values) {
        _top = std::move(value);
        _complete = true;
        return;
    }
    Open& open = _open.back();
    if (open.container.isDictionary()) open.keyPending = false;
    _values->push_back(std::move(value));
}

void ListBuilder::index(PropertyList& container) {
    auto& dictionary = std::get<Dictionary>(TreeAccess::value(container));
    auto& order = dictionary.byKey;
    const auto& keys = dictionary.keys;
    order.resize(keys.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Ties in file order: each run of keys that read the same starts with the first of them and
    // ends with the last.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int compared = keys[a].compare(keys[b]);
        return compared != 0 ? compared < 0 : a < b;
    });
    std::vector<uint8_t> merged;  // entries merged into the first of their run
    for (size_t run = 0, next = 0; run < order.size(); run = next) {
        for (next = run + 1; next < order.size() && keys[order[next]] == keys[order[run]];) ++next;
        if (next - run == 1) continue;
        if (merged.empty()) merged.resize(keys.size());
        // As a Python dict and libplist keep a key set again: the last value, in the first place.
        const uint32_t first = order[run];
        dictionary.values[first] = std::move(dictionary.values[order[next - 1]]);
        for (size_t i = run + 1; i < next; ++i) merged[order[i]] = 1;
        if (_repeatedKeys == 0) _firstRepeatedKey = keys[first];
        _repeatedKeys += next - run - 1;
    }
    if (merged.empty()) return;
    // Remove the merged entries, keeping the rest in file order, and renumber.
    std::vector<uint32_t> renumbered(keys.size());
    size_t kept = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        renumbered[i] = uint32_t(kept);
        if (merged[i]) continue;
        if (kept != i) {
            dictionary.keys[kept] = std::move(dictionary.keys[i]);
            dictionary.values[kept] = std::move(dictionary.values[i]);
        }
        ++kept;
    }
    dictionary.keys.resize(kept);
    dictionary.values.resize(kept);
    std::erase_if(order, [&](uint32_t entry) { return merged[entry] != 0; });
    for (uint32_t& entry : order) entry = renumbered[entry];
}

}  // namespace platform::plist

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
/// more joins it, and, for the instant the elements move, its old block.
struct Growth {
    uint64_t more = 0;
    uint64_t old = 0;
};
Growth growthOf(size_t size, size_t capacity, size_t elementSize) {
    if (size < capacity) return {};
    const size_t grown = size + std::max<size_t>(size, 1);  // as libstdc++ grows a full vector
    const uint64_t before = heapBytes(capacity * elementSize);
    return {heapBytes(grown * elementSize) - before, before};
}

/// What a string or key costs, its text in a block of capacity bytes: its block, and its text as
/// written back.
Held heldByText(std::string_view text, size_t capacity) { return {textBytes(capacity), writtenTextBytes(text)}; }
/// What data costs in a block of capacity bytes: its block, and its bytes as written back.
Held heldByData(size_t size, size_t capacity) { return {heapBytes(capacity), size}; }

/// What a value that is no container costs of its own, its text or data in the block it has.
Held ownBytes(const PropertyList& value) {
    if (const auto* text = std::get_if<std::string>(&TreeAccess::value(value))) return heldByText(*text, text->capacity());
    if (const auto* data = std::get_if<std::vector<uint8_t>>(&TreeAccess::value(value)))
        return heldByData(data->size(), data->capacity());
    return {};
}

/// The elements of an array or the values of a dictionary.
std::vector<PropertyList>& valuesOf(PropertyList& container) {
    if (auto* array = std::get_if<Array>(&TreeAccess::value(container))) return array->values;
    return std::get<Dictionary>(TreeAccess::value(container)).values;
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

Fault ListBuilder::checkHeld(uint64_t held) {
    return held > PropertyList::kMaxHeldBytes ? Fault::TooManyBytes : Fault::None;
}

Fault ListBuilder::countValue(Held own, uint64_t fromBeside) {
    if (_complete) return Fault::NotAList;
    if (const Fault fault = _bounds.admit(_open.size()); fault != Fault::None) return fault;
    Growth slot{kNodeBytes, 0};
    if (_values) {
        const Open& open = _open.back();
        if (open.container.isDictionary() && !open.keyPending) return Fault::NotAList;
        // The node is the value's slot in its container's vector, counted as the vector grows.
        slot = growthOf(_values->size(), _values->capacity(), sizeof(PropertyList));
    }
    return checkHeld(_held.join({own.tree + slot.more, own.written + kWrittenValueBytes}, fromBeside, slot.old));
}

Fault ListBuilder::open(PropertyList container, std::optional<size_t> count) {
    const bool dictionary = container.isDictionary();
    const size_t slots = count.value_or(0);
    // A dictionary's slots are entries, each a key and a value.
    if (const Fault fault = _bounds.roomFor(slots, dictionary); fault != Fault::None) return fault;
    const uint64_t reserved =
        heapBytes(slots * sizeof(PropertyList)) + (dictionary ? heapBytes(slots * sizeof(std::string)) : 0);
    if (const Fault fault = countValue({reserved, 0}, 0); fault != Fault::None) return fault;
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
Fault ListBuilder::addKeyOf(Key&& key, Held own, uint64_t fromBeside) {
    if (!inDictionary() || _open.back().keyPending) return Fault::NotAList;
    if (holdsNul(key)) return Fault::NulInString;
    if (const Fault fault = _bounds.admit(_open.size()); fault != Fault::None) return fault;
    Open& open = _open.back();
    auto& keys = std::get<Dictionary>(TreeAccess::value(open.container)).keys;
    const Growth slot = growthOf(keys.size(), keys.capacity(), sizeof(std::string));
    // Besides, its place in the index, made when the dictionary closes.
    const uint64_t held =
        _held.join({own.tree + slot.more + sizeof(uint32_t), own.written + kWrittenValueBytes}, fromBeside, slot.old);
    if (const Fault fault = checkHeld(held); fault != Fault::None) return fault;
    keys.emplace_back(std::forward<Key>(key));
    open.keyPending = true;
    return Fault::None;
}

Fault ListBuilder::addKey(std::string_view key) { return addKeyOf(key, heldByText(key, key.size()), 0); }

Fault ListBuilder::addKey(std::string&& key) {
    // Its block was the reader's, held beside the tree until now.
    const Held own = heldByText(key, key.capacity());
    return addKeyOf(std::move(key), own, own.tree);
}

Fault ListBuilder::addString(std::string_view text) {
    if (holdsNul(text)) return Fault::NulInString;
    if (const Fault fault = countValue(heldByText(text, text.size()), 0); fault != Fault::None) return fault;
    place(TreeAccess::make<std::string>(text));
    return Fault::None;
}

Fault ListBuilder::addData(std::span<const uint8_t> bytes) {
    if (const Fault fault = countValue(heldByData(bytes.size(), bytes.size()), 0); fault != Fault::None) return fault;
    place(TreeAccess::make<std::vector<uint8_t>>(bytes.begin(), bytes.end()));
    return Fault::None;
}

Fault ListBuilder::addValue(PropertyList&& value) {
    if (const auto* text = std::get_if<std::string>(&TreeAccess::value(value)); text && holdsNul(*text))
        return Fault::NulInString;
    // Its text or data was the reader's, held beside the tree until now.
    const Held own = ownBytes(value);
    if (const Fault fault = countValue(own, own.tree); fault != Fault::None) return fault;
    place(std::move(value));
    return Fault::None;
}

Fault ListBuilder::close() {
    if (_open.empty() || _open.back().keyPending) return Fault::NotAList;
    Open open = std::move(_open.back());
    _open.pop_back();
    _values = _open.empty() ? nullptr : &valuesOf(_open.back().container);
    if (open.container.isDictionary()) index(open.container);
    // A repeated key named in the container closing, at depth _open.size(), lies from now on
    // under its place in the one around it.
    if (_repeatedKeys > 0 && _values && _firstRepeat.depth == _open.size())
        _firstRepeat = {_open.size() - 1, uint32_t(_values->size())};
    place(std::move(open.container));
    return Fault::None;
}

Fault ListBuilder::holdBeside(uint64_t bytes, uint64_t moving) {
    return checkHeld(_held.holdBeside(bytes, moving));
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
    // Each entry's part in a run of keys that read the same: none, the first of the run, kept
    // with the last one's value, or one merged into it.
    enum class Part : uint8_t { Alone, First, Merged };
    std::vector<Part> parts;
    const size_t count = order.size();
    for (size_t run = 0, next = 0; run < count; run = next) {
        for (next = run + 1; next < count && keys[order[next]] == keys[order[run]];) ++next;
        if (next - run == 1) continue;
        if (parts.empty()) parts.resize(keys.size(), Part::Alone);
        // As a Python dict and libplist keep a key set again: the last value, in the first place.
        const uint32_t first = order[run];
        dictionary.values[first] = std::move(dictionary.values[order[next - 1]]);
        parts[first] = Part::First;
        for (size_t i = run + 1; i < next; ++i) parts[order[i]] = Part::Merged;
    }
    if (parts.empty()) return;
    // Remove the merged entries, keeping the rest in file order, and renumber; meanwhile count
    // the keys repeated, the first met being the first the dictionary gives.
    std::vector<uint32_t> renumbered(keys.size());
    size_t kept = 0, repeated = 0;
    uint32_t firstGiven = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        renumbered[i] = uint32_t(kept);
        if (parts[i] == Part::Merged) continue;
        if (parts[i] == Part::First && repeated++ == 0) firstGiven = uint32_t(i);
        if (kept != i) {
            dictionary.keys[kept] = std::move(dictionary.keys[i]);
            dictionary.values[kept] = std::move(dictionary.values[i]);
        }
        ++kept;
    }
    dictionary.keys.resize(kept);
    dictionary.values.resize(kept);
    std::erase_if(order, [&](uint32_t entry) { return parts[entry] == Part::Merged; });
    for (uint32_t& entry : order) entry = renumbered[entry];
    // A key named already comes first when it lies before this dictionary, or under one of its
    // entries before firstGiven. The dictionary closing is at depth _open.size(): those around
    // it are still open.
    const size_t depth = _open.size();
    if (_repeatedKeys == 0 || (_firstRepeat.depth == depth && _firstRepeat.entry >= firstGiven)) {
        _firstRepeatedKey = keys[renumbered[firstGiven]];
        _firstRepeat = {depth, firstGiven};
    }
    _repeatedKeys += repeated;
}

}  // namespace platform::plist

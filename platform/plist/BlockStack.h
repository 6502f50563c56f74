#pragma once
// A stack of values kept in blocks small enough for malloc to keep and hand out again (below
// its threshold for mapping memory of its own), for the values of the open containers whose
// count a read does not know ahead (XML's). A container grown by doubling touches twice its
// size in fresh memory, which the system maps in page by page, again at every read; here a
// container takes its values once, into a vector of their exact number, when it closes.

// STD
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform::plist {

template <class T>
class BlockStack {
public:
    /// Values a block: 1,024 (80 KB of PropertyList, 32 KB of std::string).
    static constexpr size_t kBlock = 1024;

    size_t size() const { return _size; }
    /// The bytes of the blocks held.
    uint64_t blockBytes() const { return uint64_t(_blocks.size()) * kBlock * sizeof(T); }
    /// Whether the next push takes a new block.
    bool full() const { return _size == _blocks.size() * kBlock; }

    void push(T value) {
        if (full()) _blocks.push_back(std::make_unique<T[]>(kBlock));
        _blocks[_size / kBlock][_size % kBlock] = std::move(value);
        ++_size;
    }

    /// Moves the values from position from on to out's end, in order, and drops them here; the
    /// blocks stay for the values pushed next.
    void moveInto(size_t from, std::vector<T>& out) {
        out.reserve(out.size() + (_size - from));
        for (size_t i = from; i < _size; ++i) out.push_back(std::move(_blocks[i / kBlock][i % kBlock]));
        _size = from;
    }

private:
    std::vector<std::unique_ptr<T[]>> _blocks;
    size_t _size = 0;
};

}  // namespace platform::plist

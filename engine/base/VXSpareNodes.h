#pragma once
// Keeps the nodes of a node-based map (std::unordered_map, std::map) whose entries come and
// go again and again, such as the scheduler's and the action manager's per-target records,
// and hands them out again: once as many entries have lived at once as ever will, adding
// and removing one allocates nothing. A kept node's value is left as its last user left it;
// the taker sets every field. Nodes are freed with the keeper. Main thread only.

// STD
#include <utility>
#include <vector>

template <class Map>
class VXSpareNodes {
public:
    /// Inserts key with a kept node's value (a default-made value when none is kept); answers the value.
    /// key must not be in map yet.
    typename Map::mapped_type& insert(Map& map, const typename Map::key_type& key) {
        if (_spare.empty()) return map.emplace(key, typename Map::mapped_type()).first->second;
        typename Map::node_type node = std::move(_spare.back());
        _spare.pop_back();
        node.key() = key;
        return map.insert(std::move(node)).position->second;
    }

    /// Keeps node (taken out with Map::extract) for a later insert.
    void keep(typename Map::node_type&& node) { _spare.push_back(std::move(node)); }

private:
    std::vector<typename Map::node_type> _spare;
};

/*
 * Stores the stars in a flat vector of n·n reference-holding slots, indexed y·n + x, with a star
 * count that setStar keeps in step, and runs the game's rules over that table. After a removal the
 * planners run in order, drop first and then column shift. Each rewrites the slots at once and
 * arms per-star moves, which stepMoves advances one frame per call until it answers false.
 * restoreOldPositions undoes those slot changes from the cells the drop saved.
 */
#include "game/board/StarBoard.h"

// STD
#include <algorithm>

// A negative size is clamped to 0, which leaves the slot table empty and makes isOnBoard reject
// every cell.
StarBoard::StarBoard(int32_t n) : n_(n > 0 ? n : 0), slots_(size_t(n_) * size_t(n_)) {}

std::string StarBoard::getKey(Location cell) { return std::to_string(cell.x) + "x" + std::to_string(cell.y); }

StarBlock* StarBoard::starAt(Location cell) const { return isOnBoard(cell) ? slots_[slotOf(cell)].get() : nullptr; }

void StarBoard::setStar(Location cell, StarBlock* star) {
    if (!isOnBoard(cell)) return;
    Ref<StarBlock>& slot = slots_[slotOf(cell)];
    // The count changes by +1 when a star fills an empty slot and by −1 when null clears a full
    // one. It stays the same on a replacement or when null is written to an empty slot.
    count_ += (star != nullptr) - (slot.get() != nullptr);
    slot = star;
}

void StarBoard::removeStar(Location cell) { setStar(cell, nullptr); }

StarBlock* StarBoard::lastStar() const {
    for (auto slot = slots_.rbegin(); slot != slots_.rend(); ++slot)
        if (*slot) return slot->get();
    return nullptr;
}

void StarBoard::selectGroupFrom(StarBlock* first, StarList& group) const {
    if (!first) return;
    first->setIsGrouped(true);
    group.push_back(first);
    findNextStar(first, group);
}

void StarBoard::findNextStar(StarBlock* s, StarList& group) const {
    const Location at = s->position();
    const Location neighbours[] = {{at.x - 1, at.y}, {at.x + 1, at.y}, {at.x, at.y - 1}, {at.x, at.y + 1}};
    for (const Location cell : neighbours) {
        StarBlock* next = starAt(cell);
        if (!next || next->color() != s->color() || next->isGrouped()) continue;
        next->setIsGrouped(true);
        group.push_back(next);
        findNextStar(next, group);
    }
}

void StarBoard::moveKey(StarBlock* star, Location from, Location to) {
    // Holds an extra reference across the two slot writes, so the star cannot be released between
    // them.
    Ref<StarBlock> keep(star);
    setStar(to, star);
    removeStar(from);
    star->setPosition(to);
}

// Example: a column has stars in rows 0 and 1 and none above. For a star at row 5 the scan finds
// rows 4, 3 and 2 empty, stops at row 1 and answers 2.
int32_t StarBoard::findBottomSpaceFrom(Location cell) const {
    for (int32_t y = cell.y - 1; y >= 0; --y)
        if (starAt({cell.x, y})) return y + 1;
    return 0;
}

void StarBoard::parpareDropToEmptySpace(StarList& moving) {
    forEachStar([](StarBlock* star) { star->savePosition(); });
    moving.clear();
    for (int32_t x = 0; x < n_; ++x) {
        // Row 0 never falls. Each column is scanned bottom-up, so the stars below are already
        // moved and stacked stars land in consecutive rows.
        for (int32_t y = 1; y < n_; ++y) {
            StarBlock* star = starAt({x, y});
            if (!star) continue;
            const int32_t t = findBottomSpaceFrom({x, y});
            if (t == y) continue;
            star->movePositionY(t - y);
            moving.push_back(star);
            moveKey(star, {x, y}, {x, t});
        }
    }
}

int32_t StarBoard::findLeftEmptySpaceFrom(int32_t column) const {
    for (int32_t x = column - 1; x >= 0; --x)
        for (int32_t y = 0; y < n_; ++y)
            if (starAt({x, y})) return x + 1;
    return 0;
}

int32_t StarBoard::parpareMoveToLeftEmptySpace(StarList& moving) {
    moving.clear();
    int32_t shiftedColumns = 0;
    for (int32_t i = 1; i < n_; ++i) {
        const int32_t a = findLeftEmptySpaceFrom(i);
        // Example: columns 0 and 2 hold stars and column 1 is empty. For i = 2 the scan stops at
        // column 0, so a = 1 and column 2's stars move by −1 into column 1.
        if (a == i) continue;
        for (int32_t j = 0; j < n_; ++j) {
            StarBlock* star = starAt({i, j});
            if (!star) continue;
            star->movePositionX(a - i);
            moving.push_back(star);
            moveKey(star, {i, j}, {a, j});
        }
        ++shiftedColumns;
    }
    return shiftedColumns;
}

bool StarBoard::stepMoves(const StarList& moving) {
    bool moved = false;
    for (const Ref<StarBlock>& star : moving) {
        // Finished stars are skipped, so a list of moves of different lengths keeps stepping until
        // the longest one ends.
        if (star->isMoveCompleted()) continue;
        star->move();
        moved = true;
    }
    return moved;
}

bool StarBoard::checkGameComplete() const {
    // Columns are packed to the left: the first column with an empty bottom ends the pass.
    for (int32_t x = 0; x < n_ && starAt({x, 0}); ++x) {
        for (int32_t y = 1; y < n_; ++y) {
            const StarBlock* above = starAt({x, y});
            if (!above) break;
            // starAt(x, y−1) holds a star here: y starts at 1 over an occupied bottom cell, and
            // the walk breaks at the first empty cell.
            if (above->color() == starAt({x, y - 1})->color()) return false;
        }
    }
    // Rows may have gaps: a pair with an empty side is skipped, the walk goes on.
    for (int32_t y = 0; y < n_; ++y) {
        for (int32_t x = 1; x < n_; ++x) {
            const StarBlock* left = starAt({x - 1, y});
            const StarBlock* right = starAt({x, y});
            if (left && right && left->color() == right->color()) return false;
        }
    }
    return true;
}

int32_t StarBoard::restoreOldPositions() {
    int32_t restored = 0;
    for (int32_t x = n_ - 1; x >= 0; --x) {
        for (int32_t y = n_ - 1; y >= 0; --y) {
            StarBlock* star = starAt({x, y});
            if (!star || !star->hasOldPosition()) continue;
            Ref<StarBlock> keep(star);
            star->loadOldPosition();
            // setStar uses the cell that loadOldPosition just set, while keep holds the star as
            // its current slot is cleared.
            setStar(star->position(), star);
            removeStar({x, y});
            ++restored;
        }
    }
    return restored;
}

void StarBoard::fillMap(uint8_t* map) const {
    std::fill(map, map + size_t(n_) * size_t(n_), uint8_t(0));
    forEachStar([&](StarBlock* star) {
        const Location cell = star->position();
        map[size_t(cell.y) * size_t(n_) + size_t(cell.x)] = uint8_t(star->color());
    });
}

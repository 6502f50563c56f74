#pragma once
// The board's star dictionary and the rules that read and change it: flood-fill
// selection, drop and column-shift planning with their frame-stepped moves, the
// no-more-moves check, the undo of cell moves and the saved map. The board layers
// run exactly this code; the rule tests drive it with stars that have no sprites.
//
// A cell's key is the text "%ix%i" of x and y (getKey); the stars are stored in a
// cell-indexed table of n·n slots instead of a table of key strings, so lookups and
// changes during play never allocate. A cell without a star is empty; cells outside the board hold
// nothing and cannot be written. Main thread only.

// STD
#include <cstdint>
#include <string>
#include <vector>

// Vexel
#include "engine/base/VXObject.h"

// Glintor
#include "game/board/GameStatus.h"
#include "game/board/StarBlock.h"

using StarList = std::vector<Ref<StarBlock>>;

class StarBoard {
public:
    /// An empty n × n board.
    explicit StarBoard(int32_t n = 0);

    int32_t boardSize() const { return n_; }
    /// The key text of a cell, "%ix%i" of x and y (cell (3, 7) is "3x7").
    static std::string getKey(Location cell);

    /// The star in cell, or null (also outside the board).
    StarBlock* starAt(Location cell) const;
    /// Enters star under cell's key (replacing what was there); ignored outside the board.
    void setStar(Location cell, StarBlock* star);
    /// Removes cell's key.
    void removeStar(Location cell);
    /// Stars on the board.
    int32_t count() const { return count_; }
    /// The star the level end takes next: the one in the highest occupied slot (y·n + x).
    StarBlock* lastStar() const;
    /// Every star, by slot (row by row from the bottom left).
    template <class Visit>
    void forEachStar(Visit visit) const {
        for (const Ref<StarBlock>& star : slots_)
            if (star) visit(star.get());
    }

    /// The group of cell's colour reached depth-first (left, right, down, up), appended to
    /// group in pre-order and marked grouped. Nothing when cell is empty.
    void selectGroupFrom(StarBlock* first, StarList& group) const;
    /// The flood fill's step from star s (recursive, depth first).
    void findNextStar(StarBlock* s, StarList& group) const;

    /// Stage 10: saves every star's cell, then plans each star's fall to the lowest free
    /// cell below it (bottom-up per column), moving its key and arming its move. The
    /// stars that fall go to moving.
    void parpareDropToEmptySpace(StarList& moving);
    /// The row just above the first occupied cell below cell, or 0 when all are empty.
    int32_t findBottomSpaceFrom(Location cell) const;
    /// Stage 20: closes empty columns to the left, moving keys and arming moves; the
    /// stars that shift go to moving. Answers how many columns moved (one drop sound each,
    /// empty columns included).
    int32_t parpareMoveToLeftEmptySpace(StarList& moving);
    /// The first column left of column (scanning leftwards) holding a star, plus 1; 0 when none.
    int32_t findLeftEmptySpaceFrom(int32_t column) const;
    /// One frame of every unfinished move in moving; answers whether any star moved.
    static bool stepMoves(const StarList& moving);

    /// Points of the i-th removed star (from 1): 10·i − 5, so a group of k scores 5·k².
    static int32_t pointsOfStar(int32_t i) { return 10 * i - 5; }
    /// Sound number of the i-th removed star: i, at most 12.
    static int32_t soundOfStar(int32_t i) { return i < 12 ? i : 12; }

    /// YES when no two orthogonal neighbours share a colour.
    bool checkGameComplete() const;

    /// Undo of the last removal's moves: every star whose cell changed goes back to its
    /// saved cell (right to left, top to bottom, so each destination is free when reused)
    /// and slides there. Answers how many stars moved back.
    int32_t restoreOldPositions();

    /// The n·n colour map (index y·n + x, 0 = empty) into map.
    void fillMap(uint8_t* map) const;

private:
    bool isOnBoard(Location cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < n_ && cell.y < n_; }
    size_t slotOf(Location cell) const { return size_t(cell.y) * size_t(n_) + size_t(cell.x); }
    /// Moves the star at from to to (key and cell), armed by the caller.
    void moveKey(StarBlock* star, Location from, Location to);

    int32_t n_ = 0;
    int32_t count_ = 0;
    StarList slots_;
};

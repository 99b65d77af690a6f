#include "core/image/JpegBlockTurn.h"

#include <algorithm>
#include <array>

namespace {

// A turn as the 2 x 2 matrix it applies to a point (x right, y down, centred): a mirror after an
// optional transposition.
using Matrix = std::array<int, 4>;

Matrix MatrixOf(const BlockTurn& turn) {
    const int sx = turn.mirrorX ? -1 : 1, sy = turn.mirrorY ? -1 : 1;
    return turn.transpose ? Matrix{0, sx, sy, 0} : Matrix{sx, 0, 0, sy};
}

BlockTurn TurnOf(const Matrix& m) {
    const bool transpose = m[0] == 0;
    return {transpose, (transpose ? m[1] : m[0]) < 0, (transpose ? m[2] : m[3]) < 0};
}

// Where a block's coefficient comes from, and its sign: for the four ways a block can be mirrored.
struct CoefficientMove {
    std::array<unsigned char, DCTSIZE2> from;
    std::array<signed char, DCTSIZE2> sign;
};

CoefficientMove MoveFor(bool transpose, bool mirrorX, bool mirrorY) {
    CoefficientMove move{};
    for (int row = 0; row < DCTSIZE; ++row) {
        for (int column = 0; column < DCTSIZE; ++column) {
            const int to = row * DCTSIZE + column;
            move.from[to] = static_cast<unsigned char>(transpose ? column * DCTSIZE + row : to);
            // A mirror turns the cosines of odd frequency along its axis upside down.
            const bool negative = (mirrorX && column % 2 == 1) != (mirrorY && row % 2 == 1);
            move.sign[to] = negative ? -1 : 1;
        }
    }
    return move;
}

void MoveBlock(const CoefficientMove& move, const JCOEF* from, JCOEF* to) {
    for (int k = 0; k < DCTSIZE2; ++k) to[k] = static_cast<JCOEF>(move.sign[k] * from[move.from[k]]);
}

// Blocks are turned a square of this many at a time: a transposition reads its source down the
// columns, and a square keeps what it reads in the cache.
constexpr JDIMENSION kTileBlocks = 8;

}  // namespace

BlockTurn TurnByAngle(int angle) {
    switch (angle) {
    case 90: return {true, true, false};
    case 180: return {false, true, true};
    case 270: return {true, false, true};
    default: return {};
    }
}

BlockTurn UprightTurnFor(int orientation) {
    switch (orientation) {
    case 2: return {false, true, false};
    case 3: return {false, true, true};
    case 4: return {false, false, true};
    case 5: return {true, false, false};
    case 6: return {true, true, false};
    case 7: return {true, true, true};
    case 8: return {true, false, true};
    default: return {};
    }
}

BlockTurn TurnThen(const BlockTurn& first, const BlockTurn& second) {
    const Matrix a = MatrixOf(second), b = MatrixOf(first);
    return TurnOf({a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                   a[2] * b[1] + a[3] * b[3]});
}

void TurnComponentBlocks(const BlockTurn& turn, JBLOCKARRAY source, JBLOCKARRAY target, JDIMENSION width,
                         JDIMENSION height, JDIMENSION mirrorWidth, JDIMENSION mirrorHeight) {
    const CoefficientMove moves[4] = {MoveFor(turn.transpose, false, false), MoveFor(turn.transpose, true, false),
                                      MoveFor(turn.transpose, false, true), MoveFor(turn.transpose, true, true)};
    for (JDIMENSION top = 0; top < height; top += kTileBlocks) {
        for (JDIMENSION left = 0; left < width; left += kTileBlocks) {
            for (JDIMENSION row = top; row < std::min(height, top + kTileBlocks); ++row) {
                const bool mirroredY = turn.mirrorY && row < mirrorHeight;
                const JDIMENSION fromRow = mirroredY ? mirrorHeight - 1 - row : row;
                for (JDIMENSION column = left; column < std::min(width, left + kTileBlocks); ++column) {
                    const bool mirroredX = turn.mirrorX && column < mirrorWidth;
                    const JDIMENSION fromColumn = mirroredX ? mirrorWidth - 1 - column : column;
                    const JCOEF* from = turn.transpose ? source[fromColumn][fromRow] : source[fromRow][fromColumn];
                    MoveBlock(moves[(mirroredX ? 1 : 0) + (mirroredY ? 2 : 0)], from, target[row][column]);
                }
            }
        }
    }
}

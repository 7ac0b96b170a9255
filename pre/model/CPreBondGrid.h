// FindTouchingPairs: the neighbour search of bond generation, on a hashed uniform grid.
//
// The grid's cells are squares of the largest diameter plus the gap, so two circles that touch
// lie in the same or in adjacent cells. Only occupied cells exist (a hash table from cell
// coordinates to the cell's run of circles), so memory grows with the number of circles, never
// with the model's extent. Each circle is compared with the circles of its own cell and of four
// forward neighbour cells; the search runs in parallel over the cells.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct CPreGridCircle
{
    double X = 0.0;
    double Y = 0.0;
    double Radius = 0.0;
    int Id = 0;
};

struct CPreTouchingPair
{
    // Indices into the circle list, the circle of the smaller id first.
    std::uint32_t First = 0;
    std::uint32_t Second = 0;
    // MakeBondKey of the two ids.
    std::uint64_t Key = 0;
};

// Centres closer than this are taken as coincident and never paired.
inline constexpr double kCoincidentDistance = 1e-14;

// Every pair of circles of distinct ids whose centre distance d satisfies
// kCoincidentDistance <= d < r1 + r2 + gap and whose key `skip` does not reject, each once,
// in ascending key. The ids must be unique. Circles with a negative radius or a value that is
// not finite take no part. Empty when no circle has a positive radius (the grid would have no
// size). `skip` may be called from several threads at once.
std::vector<CPreTouchingPair> FindTouchingPairs(const std::vector<CPreGridCircle>& circles, double gap,
                                                const std::function<bool(std::uint64_t)>& skip);

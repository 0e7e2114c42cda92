#pragma once
// The whole reading order read turn after turn without going over every band again: each of the
// ten selection steps keeps its candidates on a tree over its boxes sorted by edge, and a turn
// passes down the steps only the boxes that enter or leave them.

#include <vector>

// A box's two edges across one axis, turned so that a band is seeded by the greatest high edge and
// grows downwards (for bottom rows and left columns the edges are negated, which keeps every
// comparison and difference of the growth the same).
struct Turned_Edges {
    double Low;
    double High;
};

// The boxes by number in their reading order; the primary and secondary selections' turned edges
// of each box. Every edge must be finite and below 2^53 in size, where growth never stops early.
std::vector<int> Read_In_Turns(const std::vector<Turned_Edges>& primary,
                               const std::vector<Turned_Edges>& secondary, double overlap_fraction);

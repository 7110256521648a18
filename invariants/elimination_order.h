// The order in which a sum of products of local factors is taken one
// variable at a time (variable elimination over a tree decomposition), shared
// by the state sums of special spines (turaev_viro_tree_sum.h, dw_tree_sum.h).
//
// The variables are the 2-cells of a spine; a factor depends on a few of them
// (its scope). Eliminating a variable x multiplies the factors that hold x
// and sums over x, which leaves one new factor on the other variables they
// hold (the bag of x minus x). The cost of a step is the number of
// colourings of its bag, so the order should keep the bags small: it is
// chosen greedily by least fill-in (the pairs of neighbours of x not yet
// joined), ties broken by the fewest neighbours, which is near optimal on the
// small spines of the field. The width is the largest bag, one more than the
// treewidth of the interaction graph the order proves.
#pragma once

#include <vector>

struct TEliminationOrder {
  std::vector<int> order;  // the variables in elimination order
  int width = 0;           // the largest bag
};

// Plans the order for `variableCount` variables and the factors' scopes
// (each a list of variables, repeats allowed). Cost about n^2 times the
// square of the bag size. Polls the stop flag (throws TComputationStopped).
TEliminationOrder PlanEliminationOrder(int variableCount, const std::vector<std::vector<int>>& scopes);

// The order in which the variables of one bag (the union of the bucket's
// scopes) are coloured: the variables of `first` in their order, then always
// the variable that completes the most of the bucket's scopes (so that a zero
// factor cuts a branch off early), ties broken by the number of scopes that
// hold it, then by the lower number.
std::vector<int> BagColouringOrder(const std::vector<int>& first,
                                   const std::vector<const std::vector<int>*>& bucket);

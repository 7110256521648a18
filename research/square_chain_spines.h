// Spines glued from two chains of squares.
//
// An x-chain and a y-chain of m squares each; square q of a chain has sides
// 0..3, side 1 of square q glued to side 0 of square q + 1 and side 2 to side
// 3 (the chain's own gluings), and a permutation pi joins the chains: a side
// of x-square q meets a side of y-square pi[q] (shifted by one). Following
// sides alternately along a chain and across to the other one traces paths;
// the printers write the spines made of the squares and a few extra cells as
// numbered rows of signed edge labels.
#pragma once

#include <array>
#include <string>
#include <vector>

// A side of a square: colour 0 (x) or 1 (y), cell 0..m-1, side 0..3.
struct TSquarePosition {
  int colour = 0;
  int cell = 0;
  int side = 0;
};

// How a step along a chain behaves at the chain's ends.
enum class TChainEnd {
  kWrap,      // the last square is the first one's neighbour
  kStop,      // no step
  kTurnBack,  // stay in the square: side 0 <-> 3, side 1 <-> 2
};

// The side glued to the given one within its chain: side 0 goes to (cell - 1,
// side 1), side 3 to (cell - 1, side 2), side 1 to (cell + 1, side 0), side 2
// to (cell + 1, side 3). False (and nothing changed) when kStop meets a chain
// end.
bool StepAlongChain(int m, TChainEnd end, int& cell, int& side);

// The side of the other chain met by the given one: the cell is mapped by the
// permutation of the current colour, the side moves by +1 leaving the x-chain
// and by -1 leaving the y-chain (mod 4).
TSquarePosition CrossToOtherChain(const TSquarePosition& position, const std::vector<int>& permutation);

// "x(cell+1,side)" or "y(cell+1,side)".
std::string PrintSquarePosition(const TSquarePosition& position);

// The paths and the eight spine blocks of the permutation S (values 0..m-1),
// whose inverse P joins x to y: the report of the experiment.
std::string ColouredSpinePaths(const std::vector<int>& s);

// The printers: rows "N: labels" (line ends "\n"), rows numbered from 1. The
// permutation pi joins x to y; its inverse joins y to x.
std::string PrintRecolouredGraySpine(const std::vector<int>& pi);
std::string PrintAlternativeSpine(const std::vector<int>& pi);
std::string PrintMixedAlternativeSpine(const std::vector<int>& pi);
// With one square more in each chain (a = 0..3), whose crossing keeps the
// cell and turns the side by +a from x and -a from y.
std::string PrintAdditionalGluingSpine(const std::vector<int>& pi, int a);

// With R the reversal of 0..m-1 and "X then Y" sending i to Y[X[i]]: pi, its
// inverse, pi then R, the inverse of that, R then pi, its inverse, R then pi
// then R, its inverse.
std::array<std::vector<int>, 8> PermutationSymmetries(const std::vector<int>& pi);

// The inverse of a permutation of 0..n-1.
std::vector<int> InversePermutation(const std::vector<int>& pi);

// The driver's permutation S = (0, 4, 1, 5, 3, 2), of order 6.
const std::vector<int>& DefaultSquareChainPermutation();

// A first line meant as a crystallization code that is none.
//
// Every text that no notation reads is taken as a cell presentation, so a
// code with a word after it ("badc*cdab*dcba x") or cut short
// ("badc*cdab*dcb") would become a complex of one cell, refused at best for
// not thickening. Such a line is told apart by its shape: blanks removed, its
// first word (up to the first "*") is a permutation of its n letters, as a
// code's first word always is, and either a whole code follows on from there
// with more after it, or the line is two or three words of lower-case
// letters separated by "*". The crystallization reader takes such a line and
// refuses it with what is wrong. (Two words are also the shape of a graph
// code, which only the graph-code series reads; as a document it is a
// crystallization code cut short.)
//
// Words of the same shape in a cell presentation would be edge names joined
// by "*", which no cell presentation writes.
#pragma once

#include <cstddef>
#include <string>

struct TCodeDefect {
  enum class TKind {
    kNone,       // a code, or no line of a code's shape
    kMalformed,  // a code's shape, but a word is no permutation of the first n letters
    kCutShort,   // two words only, or the second or third has fewer than n letters
    kWordAfter,  // a whole code, then more on its line
  };
  TKind kind = TKind::kNone;
  std::size_t n = 0;              // the length of the first word
  int words = 3;                  // the number of words (kCutShort, kMalformed)
  std::size_t lengths[3] = {};    // the three words' lengths (kCutShort, kMalformed)
  std::size_t after = 0;          // kWordAfter: the offset in the text just after the code
};

// What keeps the first line of the text (as FindCodeLine finds it) from
// being a crystallization code, when it has a code's shape. Cost: linear in
// the line.
TCodeDefect FindCrystallizationCodeDefect(const char* text);

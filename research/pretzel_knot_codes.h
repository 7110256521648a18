// Gauss codes of the pretzel knots K(p, q, r), 1 <= p <= q <= r <= 15.
//
// The pretzel link K(p, q, r) is three vertical twist regions of p, q and r
// half-twists joined side by side. It is a knot exactly when at most one of
// p, q, r is even, so those are the parameters written (372 knots). Each is
// one line that begins with its name, so that the whole text, headed by a
// line "LinkTable", runs as a link table series:
//   K(1,1,1) link code -1 2 -3 1 -2 3 end
// Its diagram is alternating and reduced: p + q + r crossings, and the
// determinant is pq + qr + rp.
#pragma once

#include <string>

class TOutput;

// The line of K(a, b, c) after a rotation of the parameters (type 0: as they
// stand; type 1: the name reads (b, c, a); type 2: (c, a, b)). The third
// parameter c is the one walked last: the code closes up as a knot when c is
// the even parameter, or when all three are odd. Crossings are numbered
// through the three twist regions in order. The line ends with CR LF.
// Parameters may be negative (the twists turn the other way); |a|, |b|,
// |c| must each be at most 10000 and type 0..2, else the result is empty.
std::string WritePretzelKnotLinkCode(int a, int b, int c, int type);

// All 372 lines, in the order p, q, r increasing (p slowest).
std::string PretzelKnotCodes();

// Appends PretzelKnotCodes() to the output.
void WritePretzelKnots(TOutput& output);

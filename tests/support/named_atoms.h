// The table atoms a report names. An atom without coordinates on its torus
// is printed as its name and the isomorphism signature of its spine
// ("Q2_2 ('cPcbbbiht')"); the census name of the manifold (the record's
// `%Name` line, "m004") is no part of the report. Tests that compare with
// the census read the name part and look the record up.
#pragma once

#include <string>
#include <vector>

class TTableRecord;

// The record of the process-wide table that FormatAtomName calls name
// ("Q8_371", "Q4^2_3"); null when none is.
const TTableRecord* AtomRecordNamed(const std::string& name);

// For every "<name> ('<signature>')" in the text, in order: the census name
// of the record called <name> ("" when it has none), or "?" when no record
// has that name or the signature is not the record's.
std::vector<std::string> NamedAtomCensusNames(const std::string& text);

// The printed form of the record of a census manifold: "Q2_2 ('cPcbbbiht')";
// "" when no record has that census name.
std::string PrintedAtomOfCensus(const std::string& census);

// Tables for the tests of the table file, and the sweep of single changed
// bytes: tables made by series, the files of earlier releases, and what a
// table can hold, checked from outside the reader.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class TManifoldTable;

// The table of a series of lens spaces, Seifert manifolds and a table atom
// with the duplicate control's texts and Turaev-Viro values up to order 5
// (L(7,1) and L(7,2) have equal homology and epsilon invariants and are
// compared by them): the series that made tests/data/tables/v6-duplicates.bin
// with version 6.
const std::string& DuplicatesTableBytes();
// The table of a Heegaard diagram enumeration, with its diagram store (the
// series of tests/data/tables/v6-heegaard.bin).
const std::string& HeegaardTableBytes();
// The table of a series that searched its entries for surfaces (three Klein
// bottles; a torus and two projective planes; none).
const std::string& SurfacesTableBytes();

std::string TableFixtureBytes(const std::filesystem::path& path);
// tests/data/tables.
std::filesystem::path TableFixtureFolder();
// A table saved in the layout this program wrote as version 5 before.
std::filesystem::path OlderLayoutTableFile();

// A description of every value a loaded table shows that no table holds;
// empty when there is none.
std::string ImpossibleValues(TManifoldTable& table);

// Every stride-th byte of the file changed once (the mask turns with the
// place), the hash at its end made again where it has one: refused, or read
// into a table whose every value is one that a table holds and that saves
// and reads back (gtest failures otherwise). The number of changes that
// loaded.
int SweepTableFile(const std::string& bytes, bool hashed, const char* what, std::size_t stride);

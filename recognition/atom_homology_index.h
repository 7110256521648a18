// The first homology of every record of the atom table, kept beside the
// table as a resource (resources/atoms/homologies.txt).
//
// Whether a piece can be a table atom is first asked of its homology
// (recognition/atom_homology.h), and the answer needs the homology of every
// record: read from the records' signatures, that is tens of milliseconds,
// once per process, more than most items of a series take. The index holds
// those texts, one line per record, so the first question costs a read.
//
// The index is derived data and may go stale: a table regenerated without
// its index, or another table, no longer fits it. Its head line carries the
// number of records and a hash of their tori counts and signatures (which
// alone decide the homologies); an index whose head does not fit the table,
// or whose lines do not fit its head, is not used, and the homologies are
// computed from the signatures as without an index.
//
//   %Homologies records=<n> hash=<16 hex digits>
//   <text>           one line per record, in table order
//
// where <text> is TriangulationHomologyText of the record's signature, or
// "-" for a record whose signature gives none. Lines end with CR LF; LF is
// read too. Written by tools/atom_table_generator.cpp (--homology-index).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TAtomTable;

// A 64-bit FNV-1a hash of the records' tori counts and signatures, in order.
std::uint64_t AtomTableSignatureHash(const TAtomTable& table);

// The homology text of every record (empty for one whose signature gives
// none), computed from the signatures. Polls the stop flag.
std::vector<std::string> ComputeAtomTableHomologies(const TAtomTable& table);

// The index text of the table. Polls the stop flag.
std::string AtomHomologyIndexText(const TAtomTable& table);

// Reads an index written for this table: true, and one text per record
// (empty for "-"), when the head names the table's number of records and
// hash and a line follows for every record; false, and homologies empty,
// otherwise.
bool ReadAtomHomologyIndex(const TAtomTable& table, std::string_view index, std::vector<std::string>& homologies);

// The homologies of the table's records: from the index when it fits the
// table, else computed. Polls the stop flag.
std::vector<std::string> AtomTableHomologies(const TAtomTable& table, std::string_view index);

// The embedded index ("atoms/homologies.txt"); empty when absent.
std::string_view EmbeddedAtomHomologyIndex();

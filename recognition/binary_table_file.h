// The binary table file: a whole result table on disk.
//
// Long series fill a TManifoldTable for hours; the table file lets such a
// run be saved (by hand, by a series header, or by the timed auto-save)
// and resumed. The file
// is written field by field through TBinaryWriter, little endian, never as an
// image of a structure; where the format holds the image of a record, the
// words a reader takes are filled in and every other byte (pointers, list
// heads, cursors) is written as zero. A pointer word stands for present
// (non-zero) or absent (zero); the reader builds the objects anew.
//
// Base layout (all integers 32-bit little-endian; a text is its bytes and a NUL):
//   0    "BinFileVersion" (14 bytes, no NUL)
//   14   the version, 5
//   18   16 (a reader skips it)
//   22   three blocks of 14 words, one word per order 3 to 16: the state
//        sums the duplicate control computed, overflowed and ran out of
//        time (A, B, C)
//   190  the table record, 15 words: kind, ignore-reducible, ignore-trivial,
//        report kind, 0 (owner view), source kind, 0, 0, 0 (the record's
//        three heaps), entry list present, source-name list present,
//        current source, position, subposition, auto-save interval in ms
//   250  source names: count, then the texts
//        entries: count, then for each entry its node records: each
//        presentation of the entry (head first) and, behind each, its
//        connected-sum summands
//        when the source kind is 8: the Heegaard diagram store block
//   then the closing block (table_checksum.h), which a reader of the base
//   layout never reaches.
//
// Node record (a TManifoldDescription):
//   the 76-byte image, words 0-18: reserved word, name present, code list
//   present, word 3, Turaev-Viro record present (the entry's, on its head),
//   0 (word 5: its text is not stored), references present, reference
//   values present, recognised mark, flag 9, 1 (the piece code), molecule
//   present, another summand follows, move lines present, sources present
//   (words 14 and 15), entry text present, spine text present, another
//   presentation follows;
//   the name; the code list (its image, as long as its size word says: the
//   entry's surfaces, on its head); the piece code (its words, the first
//   being their number; on the first node of each presentation with the
//   entry's first homology as its invariant block, which the reader takes
//   out again); the molecule
//   block; the move lines (count, texts); the source name indices (count,
//   words); the source positions (count, two words per source); the entry
//   text; the spine text; when word 4, 6 or 7 is set, the Turaev-Viro record
//   (52 zero bytes when word 4 is 0; recognition/duplicate_control.h), the
//   references (count, the index of the entry holding each) and their values
//   (count, words).
// Molecule block: 356, 0, the numbers of vertices and of edges, the 340-byte
//   image of the molecule table (the object counts and highest numbers of
//   the 16 kinds at 8 and 72, the creation tag at 264, then from 280 the
//   source kind, spine vertex count, the two boundary counts, the three
//   counters and the eight serial counters; the rest 0); then the vertex
//   records: size (112 + 8n), identity (its place from 1), n, the 100-byte
//   vertex image (numbers at 12 and 16, atom type at 44, table key at 60,
//   64 and 68 (16 bits), pair words at 72 and 76, base Euler characteristic,
//   orientability and boundary circles at 80, 84 and 88), the n fibre pairs
//   (a solid torus counts its one pair); then the edge records: size 92,
//   identity, the 84-byte edge image (number at 12, the identities of the
//   two end vertices at 40 and 44 (0: no end), edge type at 52, gluing at 60
//   to 75, the two 16-bit end slots at 80 and 82).
// Store block: 512, the series counter, the current diagram (its eight
//   16-bit numbers, kind at 16, level and move code as 16-bit words at 24
//   and 26), the 513 bucket capacities and counts, then every bucket's
//   records (eight 16-bit numbers each).
//
// What the base layout cannot hold goes into the closing block, in the order of
// the items above: the series' last item and its tag; per entry the kinds of
// its presentations after the first (1 the next one of the previous one's
// own chain, 2 the next one of the entry's list), its homology (also in the
// layout; files written before kept it here alone), the place of
// its text (1: the head's spine text, 2: here) and of its duplicates (1: the
// head's references, 2: here, with their relations), the text compared by
// the duplicate search, the time limit its Turaev-Viro values ran out of in
// full 64 bits, and per node its invariant text (word 5); per molecule its
// vertex and edge names, its edges' second numbers and the order of the
// edges at each vertex. A file without the block (the base layout alone) reads
// with the defaults: a head's spine text and references are its entry's text
// and duplicates, the first invariant block of its presentations its
// homology, presentations form the entry's list, no names, edges at a
// vertex in record order, nothing done by a series.
//
// The reader trusts nothing: every count and size is checked against the
// bytes that remain, every index against what it indexes, every value
// against what a table can hold (table_entry_fields.h), the closing block's
// checksum against the file; the whole table is built apart and replaces the
// current one only when the file has been read to its last byte without a
// fault. The program's own earlier layouts (its version 6, and the layout it
// wrote as version 5 before) are still read, with the same checks.
#pragma once

#include <string>

class TObjectTable;

// The key and version at the head of every table file.
inline constexpr char kBinaryTableKey[] = "BinFileVersion";
inline constexpr int kBinaryTableVersion = 5;
// The version of this program's own earlier layout (with a checksum at its
// end); still read.
inline constexpr int kOwnBinaryTableVersion = 6;
// The largest complexity a table file may give an entry.
inline constexpr int kMaxTableComplexity = 65535;

// The bytes a table file holds for the molecule (its record and what the
// closing block keeps of it): two molecules of one image are read back as
// the same molecule, so what is computed from one holds for the other.
std::string MoleculeFileImage(const TObjectTable& molecule);

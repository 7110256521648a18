// What the writer and the readers of table files share (not for other
// users): TBinaryFile, the one class that sees every field of a result table
// and of its descriptions, and the small pieces its parts have in common.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/handle.h"
#include "recognition/binary_cursor.h"
#include "recognition/duplicate_control.h"
#include "recognition/heegaard_store.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"

class TObjectTable;
struct TMoleculeVertex;

inline constexpr int kTableKeyBytes = 14;
inline constexpr int kNodeWords = 19;
inline constexpr int kStateWords = 14;  // one invariant-state word per order 3 to 16
inline constexpr int kMoleculeBlockSize = 356;
inline constexpr int kMoleculeImageWords = 85;
inline constexpr int kResultRecordWords = 13;
inline constexpr int kStoreMarker = 512;
inline constexpr int kSerialCounters = 8;

// Node image words.
enum : int {
  kNodeReserved = 0,
  kNodeName = 1,
  kNodeCodeList = 2,
  kNodeWord3 = 3,
  kNodeResultRecord = 4,
  kNodeText5 = 5,
  kNodeReferences = 6,
  kNodeReferenceValues = 7,
  kNodeMark = 8,
  kNodeFlag9 = 9,
  kNodeCode = 10,
  kNodeMolecule = 11,
  kNodeNextSummand = 12,
  kNodeMoveLines = 13,
  kNodeSourceNames = 14,
  kNodeSourcePositions = 15,
  kNodeEntryText = 16,
  kNodeSpineText = 17,
  kNodeNextPresentation = 18,
};

// How a presentation stands to the one before it in its entry: the entry
// keeps a list of presentations, and each may carry a chain of its own
// (derived by classification).
enum : int {
  kNoPresentationFollows = 0,
  kLinkedPresentationFollows = 1,  // the next one of the previous one's own chain
  kListedPresentationFollows = 2,  // the next one of the entry's list
};

// Where an entry's text and duplicates stand in a file.
enum : int {
  kPlaceNone = 0,
  kPlaceHead = 1,   // the head's spine text, the head's references
  kPlaceBlock = 2,  // the closing block
};

// A message of the string table (9220-9239) with up to two texts.
std::string TableFileMessage(int id, const std::string& a = {}, const std::string& b = {});

// The atoms whose base surface and fibres a piece code repeats.
bool IsSeifertTypeAtom(int type);

// A base surface is a compact surface within what a spine of a table's
// complexity can give; fails through the cursor.
void CheckBaseSurface(const TBinaryCursor& in, const TMoleculeVertex& atom);

class TBinaryFile {
 public:
  // The layout every reader of the format takes, and the contents of this
  // program's closing block (binary_table_file.h).
  static void WriteBinaryTable(const TManifoldTable& table, TBinaryWriter& out, TBinaryWriter& extension);
  // Reads that layout (and the closing block's contents when `extension` is
  // given) into a fresh table; fails through the cursors.
  static void ReadBinaryTable(TBinaryCursor& in, TBinaryCursor* extension, TManifoldTable& fresh);
  // The program's own earlier layouts: version 6 (the checksum already
  // taken off) and the one it wrote as version 5.
  static void ReadOwnLayout(TBinaryCursor& in, TManifoldTable& fresh);
  // What every table read, of any layout, must satisfy beyond its layout:
  // every field a value a table can hold (TBinaryFormatError otherwise).
  static void CheckLoadedTable(const TManifoldTable& table);
  // Moves a table read into the one loading it.
  static void TakeOver(TManifoldTable& table, TManifoldTable& fresh);
  // The molecule's record and its part of the closing block, one after the
  // other (MoleculeFileImage).
  static std::string MoleculeImage(const TObjectTable& m);

 private:
  using TEntryIndex = std::unordered_map<const TManifoldDescription*, int>;

  // Writing (table_file_writer.cpp).
  // What an entry's head carries for its entry in the base layout.
  struct THeadFields {
    const TEntryTuraevViro* record = nullptr;      // the Turaev-Viro record
    const std::vector<int>* duplicates = nullptr;  // as the head's references
    const std::vector<int>* relations = nullptr;   // as their values
    const std::string* spineText = nullptr;        // the entry's text as the head's spine text
    const TPackedRecordListSet* surfaces = nullptr;  // the entry's surfaces as the head's code list
  };
  // `presentationHead`: the node is the first of a presentation, whose piece
  // code carries `invariants` (the entry's homology, or null for none) as
  // its invariant block.
  static void WriteNode(const TManifoldDescription& d, int nextPresentation, const TEntryIndex& index,
                        const THeadFields& head, bool presentationHead, const std::vector<std::int32_t>* invariants,
                        TBinaryWriter& out, TBinaryWriter& extension, TStopPoll& poll);
  // The piece code of a presentation as a file carries it: with the entry's
  // homology (null: none) as its invariant block, as the table keeps it.
  static TPieceCode CodeWithEntryInvariants(const TPieceCode& code, const std::vector<std::int32_t>* homology);
  static void WriteMolecule(const TObjectTable& m, TBinaryWriter& out, TBinaryWriter& extension, TStopPoll& poll);
  static void SaveDiagramStore(const THeegaardDiagramStore& store, TBinaryWriter& out, TStopPoll& poll);

  // Reading (table_file_reader.cpp).
  struct TPendingReferences {
    TManifoldDescription* node;
    std::vector<int> entries;
  };
  struct TNodeRead;
  static void ReadNode(TBinaryCursor& in, TBinaryCursor* extension, int names, TNodeRead& node, TStopPoll& poll);
  static void ReadCodeList(TBinaryCursor& in, TManifoldDescription& d);
  static std::unique_ptr<TObjectTable> ReadMolecule(TBinaryCursor& in, TBinaryCursor* extension, TStopPoll& poll);
  static void LoadDiagramStore(TBinaryCursor& in, THeegaardDiagramStore& store, TStopPoll& poll);

  // The program's own earlier layouts (table_file_own_layouts.cpp).
  static std::unique_ptr<TManifoldDescription> ReadOwnNode(TBinaryCursor& in, int version, int names,
                                                           std::int32_t image[kNodeWords],
                                                           std::vector<TPendingReferences>& pending,
                                                           TEntryTuraevViroPtr& record, TStopPoll& poll);
  static std::unique_ptr<TObjectTable> ReadOwnMolecule(TBinaryCursor& in, TStopPoll& poll);
  static void LoadOwnDiagramStore(TBinaryCursor& in, THeegaardDiagramStore& store, TStopPoll& poll);
  // The part of a diagram store that every layout writes alike (table_file_reader.cpp).
  static void LoadDiagramStoreBuckets(TBinaryCursor& in, THeegaardDiagramStore& store, TStopPoll& poll,
                                      std::int32_t counter, std::int32_t kind, const TDiagramRecord& numbers,
                                      std::int32_t level, std::int32_t move);

  // Shared by the readers.
  // The number of the last item a series finished and the tag of that
  // series: none (0, 0), or an item with its series.
  static void ReadLastItem(TBinaryCursor& in, TManifoldTable& fresh);
  // The ends of a molecule edge read from a file: vertex indices, -1 free.
  struct TEdgeEnds {
    int end1, end2;
  };
  // Attaches the edge ends in the order of each vertex's list, so that the
  // order of the edges at every atom is the one that was saved; a list that
  // names an edge more often than it ends there, or misses one, fails
  // through `lists`.
  static void AttachEdgeEnds(TBinaryCursor& lists, const std::vector<THandle>& vertices,
                             const std::vector<THandle>& edges, const std::vector<TEdgeEnds>& edgeEnds,
                             const std::vector<std::vector<int>>& endLists, TStopPoll& poll);
  static void ReadCode(TBinaryCursor& in, TPieceCode& code, TStopPoll& poll);
  // The entry's homology stands in the invariant block of its
  // presentations' first nodes, where the table keeps it: the block must
  // lie inside the code and name the entry's group; with `adopt` (no
  // closing block) the first block met gives the entry its homology. Fails
  // through `in`.
  static void CheckEntryInvariants(const TBinaryCursor& in, TNodeRead& node, bool adopt,
                                   TManifoldTable::TEntry& entry);
  // What a node's words must satisfy beyond the layout.
  static void CheckNodeContents(const TBinaryCursor& in, const TManifoldDescription& d);
  // What a molecule's words must be, whatever the layout it came from: atom
  // and edge types, bases, end slots, and the counts of its table.
  static void CheckMoleculeValues(const TBinaryCursor& in, const TObjectTable& m);
  static void ResolveReferences(const TBinaryCursor& in, const std::vector<TPendingReferences>& pending,
                                TManifoldTable& fresh);
};

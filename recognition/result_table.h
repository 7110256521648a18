// The table of manifolds that one recognition run or one series fills.
//
// An entry is one manifold: the list of its presentations (one description
// per distinct spine description found), the first being the head by which
// the entries are sorted. Every leaf spine of the recognition search is
// described and looked up here; the answer (a lookup code) says whether the
// manifold was known, is new, or was rejected, and steers the search.
//
// The entries live in a heap context of the table's own: a description
// handed to the table is copied into it, so the table outlives the spines it
// was filled from and the heaps they were built in (a document replaces its
// heap with every parse).
//
// The table can save itself on a timer (AutoSave) into a folder of its own
// choosing; the clock and the writer are injectable so that tests need not
// wait and need no file format.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/packed_record_list.h"
#include "foundation/private_heap.h"
#include "recognition/duplicate_control.h"
#include "recognition/heegaard_store.h"
#include "recognition/manifold_description.h"
#include "shell/options.h"

class TSpine;

// The answers of a lookup. Code 2 is never returned.
enum TLookupResult : int {
  kLookupRecognised = 1,         // the entry is recognised (or, outside mode 3, rejected)
  kLookupEqualPresentation = 3,  // equal to a stored presentation: a source was added
  kLookupNotBetter = 4,          // compared with the given entry and not better
  kLookupTrivialRejected = 5,    // trivial manifold rejected (mode 3)
  kLookupReducibleRejected = 6,  // reducible manifold rejected (mode 3)
  kLookupNewTyped = 7,           // new entry of a recognised type
  kLookupNewUntyped = 8,         // new entry of an unrecognised spine
  kLookupNewWithSeifertAtom = 9, // as 8, with a Seifert atom in the molecule
  kLookupPresentationAdded = 10, // presentation added to the given entry
  kLookupJoined = 11,            // the given entry was joined with an equal one
};

// Table kinds: sorted, the table of one recognition command, arrival order.
enum : int { kTableSorted = 1, kTableSingleCommand = 2, kTableArrivalOrder = 3 };

// The series that fill a table (its source kind); a table of the Heegaard
// diagram series carries the diagram store in its table files.
enum : int { kSourceLinks = 4, kSourceCrystallizations = 6, kSourceExtendedHeegaard = 7, kSourceHeegaard = 8 };

// The recognition modes that change what a lookup answers.
enum : int {
  kModeTillFirst = 1,
  kModeTillMain = 2,
  kModeAllPresentations = 3,
  kModeSimplifyOnly = 4,
  kModeCompareOnly = 5,
};

// Describes a spine for the table: the pieces its labeled molecule records
// are assembled and recognised; the complexity is the spine's vertex count.
// The spine is only read: its molecule is assembled from copies, so the
// spine describes alike again afterwards. The run's settings (options)
// decide whether open tori keep their coordinates (BuildFromSpine).
// With ignoreAddedBalls (the setting
// EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls) no summand counts
// the balls cut off, so that a manifold and its punctured copies describe
// alike.
std::unique_ptr<TManifoldDescription> DescribeSpine(TSpine& spine, const TOptionValues& options,
                                                    bool ignoreAddedBalls = false);

// 1 when two recognised descriptions name one manifold (their piece codes
// compare equal), 0 otherwise.
int CompareRecognisedManifolds(const TManifoldDescription& a, const TManifoldDescription& b);

// Vertices of the whole chain of spines.
int CountChainVertices(TSpine& spine);

class TManifoldTable {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  // Writes the table to the path; the number of bytes written, 0 on failure.
  using TWriter = std::function<long(const TManifoldTable&, const std::string&)>;

  explicit TManifoldTable(int ignoreReducible = 0, int ignoreTrivial = 0);
  ~TManifoldTable();
  TManifoldTable(const TManifoldTable&) = delete;
  TManifoldTable& operator=(const TManifoldTable&) = delete;

  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  // The recognition mode in force: mode 3 reports rejections as such.
  void SetRecognitionMode(int mode) { mode_ = mode; }
  int GetRecognitionMode() const { return mode_; }
  int GetIgnoreReducible() const { return ignoreReducible_; }
  // The spines this table looks up are described without the balls cut off
  // (see DescribeSpine). Held in memory only: a table file does not keep it.
  void SetIgnoreAddedBalls(bool ignore) { ignoreAddedBalls_ = ignore; }
  bool IgnoresAddedBalls() const { return ignoreAddedBalls_; }
  // The run's settings that the descriptions are built with (whether open
  // tori keep their coordinates), in the lookups, the derived presentations
  // and the codes made again after a load; a fresh install's until set.
  // Held in memory only.
  void SetRecognitionOptions(const TOptionValues& options) { options_ = options; }
  const TOptionValues& RecognitionOptions() const { return options_; }
  int GetIgnoreTrivial() const { return ignoreTrivial_; }
  // Set by the series engine before its first lookup (0 when not set).
  void SetSourceKind(int kind) { sourceKind_ = kind; }
  int GetSourceKind() const { return sourceKind_; }
  // The Heegaard diagram store of a Heegaard diagram series; saved and
  // loaded with the table when the source kind is kSourceHeegaard.
  THeegaardDiagramStore& DiagramStore() { return *store_; }
  const THeegaardDiagramStore& DiagramStore() const { return *store_; }
  // 0 for an empty table; 2 when some entry is closed; else 1.
  int GetReportKind() const;

  // ---- Sources ----
  void SetCurrentSourceName(const std::string& name);
  void SetSourcePosition(int position, int subposition);
  // Makes source name i the current one; -1 none. 0 out of range.
  int SetCurrentSourceIndex(int i);
  // The vertex count of the whole spine the current item was read as (-1:
  // none). While it is set, the descriptions looked up store it as their
  // complexity instead of the vertex count of recognition's leaf, which may
  // be a spine cut along tori into pieces: their vertices bound nothing.
  void SetSourceComplexity(int complexity) { sourceComplexity_ = complexity; }
  const std::string* GetSourceName(int i) const;
  // The number of the last item a series has finished into the table, and
  // which series that was (a tag the series makes of its kind and, where
  // the items are found by an enumeration of the text's own, of its text;
  // never 0). Kept by the table file, so that a series resumed into a
  // loaded table goes on from there: a list numbers its items on (every item
  // keeps its number in the whole list), an enumeration passes over the
  // items done. GetLastItem answers 0 for another series.
  void SetLastItem(int item, std::uint32_t series) {
    lastItem_ = item;
    lastSeries_ = series;
  }
  int GetLastItem(std::uint32_t series) const { return series == lastSeries_ ? lastItem_ : 0; }

  // ---- Queries ----
  int CountEntries() const { return static_cast<int>(entries_.size()); }
  // Entries of that complexity (-1: any) by their heads: filter 0 all, 20
  // the reducible ones, another value t those of type code t that are
  // irreducible with neither S^2xS^1 summands nor solid tori.
  int CountEntries(int typeFilter, int complexity) const;
  // Typed presentations over all entries.
  int CountPresentations() const;
  int CountEntryPresentations(int i) const;
  // The head of entry i (presentation p of it); null out of range.
  TManifoldDescription* GetEntry(int i, int p = 0) const;
  int IsEntryRecognised(int i) const;
  // The smallest and largest complexity of the entries' heads; both -1 for
  // an empty table.
  void GetComplexityRange(int& smallest, int& largest) const;
  // Entries whose head has geometry code g (TManifoldDescription::GetGeometry),
  // of that complexity (-1: any).
  int CountByGeometry(int geometry, int complexity = -1) const;
  // Where the last new presentation went in its entry (0 = the head).
  int LastInsertPosition() const { return lastInsertPosition_; }

  // ---- Lookups (the description is consumed; what is kept is a copy in
  // the table's own heap) ----
  // index receives the entry made or found, -1 when rejected.
  int LookUp(int& index, std::unique_ptr<TManifoldDescription> description);
  // The homology list of the manifold whose spines the lookups take next
  // (null: unknown). An equal presentation does not make two manifolds one:
  // an entry whose homology is known and differs is never taken for this
  // one, nor joined with it.
  void SetLookUpHomology(const std::vector<std::int32_t>* homology);
  // Compares with entry index (which may change, or become -1).
  int CompareWithEntry(int& index, std::unique_ptr<TManifoldDescription> description);
  // The description of a spine for a lookup (DescribeSpine with the table's
  // setting of the added balls), with the moves logged on the spine when the
  // move list is on. The spine is only read.
  std::unique_ptr<TManifoldDescription> DescribeForLookUp(TSpine& spine) const;
  // The same for a spine.
  int LookUpSpine(int& index, TSpine& spine);
  int CompareWithSpine(int& index, TSpine& spine);

  // ---- Changes ----
  // -1 out of range; else the new entry count.
  int RemoveEntry(int i);
  // The description takes the place of entry index: the entry is removed
  // and the description looked up, keeping the entry's text, as a new
  // entry unless an equal presentation of another entry takes the source
  // (index then names that entry). The lookup code; 0 when index is out of
  // range (then nothing changes).
  int ReplaceEntry(int& index, std::unique_ptr<TManifoldDescription> node);
  // Gives entry i a display name on its head: 0 when out of range or when
  // some presentation of the entry already has a name, else 1.
  int SetEntryName(int i, const std::string& text);
  // The entry's text becomes the spine's cell list (its objects renumbered,
  // one cell a line); 0 when out of range or the entry already has a text.
  int SetEntrySpineText(int i, const TSpine& spine);
  // Exchanges entries i and j, with the duplicate search's references to
  // them; 0 out of range.
  int SwapEntries(int i, int j);
  // Exchanges presentations p and q of entry i (p or q 0: the head changes);
  // 0 out of range.
  int SwapPresentations(int i, int p, int q);
  // 0 out of range or when the entry already has a text.
  int SetEntryText(int i, const std::string& text);
  const std::string* GetEntryText(int i) const;
  // The text compared by the duplicate search (an invariant of the entry).
  int SetEntryInvariantText(int i, const std::string& text);
  const std::string* GetEntryInvariantText(int i) const;
  // The homology stored by MergeResult (torsion, then zeros for the free
  // rank); null when none was stored.
  const std::vector<std::int32_t>* GetEntryHomology(int i) const;
  // Entries found equal to entry i by the duplicate search, and what each
  // is to it (kRelationApriori, kRelationIdentical, kRelationNoTime; the
  // same order).
  const std::vector<int>* GetEntryDuplicates(int i) const;
  const std::vector<int>* GetEntryRelations(int i) const;
  // The Turaev-Viro values entry i keeps; null when it keeps none.
  const TEntryTuraevViro* GetEntryTuraevViro(int i) const;
  // Completes the entry after a run; 1 when the index names an entry, else
  // 0. It does not auto-save: an entry is complete only once its caller has
  // also given it its text, complexity or name, so the caller saves then
  // (AutoSave), and an auto-save never holds half an item. The entry gets the homology of the spine as its invariants and,
  // when it is a Dehn filling of a table atom or a spine record (types 7, 8
  // and 18) without a volume state, the hyperbolic volume of the spine (or
  // the mark that its computation failed, which is not retried). A volume
  // moves the entry to its sorted place: index follows it. A table atom
  // with free or filled cusps (type 8) whose census words name a link of
  // three components marks the entry recognised. A stop request
  // during the volume leaves the state unknown (TComputationStopped).
  int MergeResult(int& index, TSpine& spine);
  // The spine of a merge or a volume, for a caller to whom it costs a new
  // reading: asked for only where it is read, and then the same each time.
  using TSpineSource = std::function<TSpine&()>;
  // MergeResult asking for the spine only where it reads it (a volume to
  // compute, surfaces to search, the duplicate control's invariants); the
  // homology, when given, is the spine's own and is taken instead of it.
  int MergeResult(int& index, const std::vector<std::int32_t>* homology, const TSpineSource& spine);
  // The volume part of MergeResult on its own, for a search that needs it
  // before it ends: the head of entry index, when it is a Dehn filling of a
  // table atom or a spine record (types 7, 8 and 18) without a volume state,
  // gets the volume of the spine or the mark that it failed (once: neither
  // is computed again). A volume moves the entry to its sorted place: index
  // follows it. Passes a stop request on (the state then stays unknown).
  void CompleteVolume(int& index, TSpine& spine);
  void CompleteVolume(int& index, const TSpineSource& spine);
  // -1 unless entry i is named by Dehn fillings of table atoms only (its
  // head is a prime piece of type 7 or 8 and it is not recognised); else
  // the volume state of its head: 0 not computed, 1 known, 2 failed. A
  // filling whose volume failed is a presentation of the entry but no
  // answer to settle for: the exceptional fillings are mostly not
  // hyperbolic (the figure eight's 0-surgery is a Sol torus bundle), and
  // another presentation names them.
  int FillingVolumeState(int i) const;
  // The volume computation MergeResult uses (ComputeSpineVolume unless a
  // test injects another); an empty function leaves the volume unknown.
  using TVolumeFunction = std::function<int(TSpine&, double&)>;
  void SetVolumeFunction(TVolumeFunction volume) { volume_ = std::move(volume); }
  // Set by a series with EnumerationOfManifoldsSearchForSurfaces: MergeResult
  // then searches a spine with as many vertices as its entry's complexity
  // for surfaces (SearchEntrySurfaces) and keeps what it finds with the
  // entry, one list per distinct result. Table files keep them as the code
  // list of the entry's head.
  void SetSearchForSurfaces(bool search) { searchForSurfaces_ = search; }
  bool SearchesForSurfaces() const { return searchForSurfaces_; }
  // The surface lists of entry i; null when none was searched.
  const TPackedRecordListSet* GetEntrySurfaces(int i) const;
  // The duplicate control (the EnumerationOfManifoldsDuplicateControl
  // settings). While it is active (mode 2, 3 or 4) MergeResult gives every
  // entry that has none the epsilon text of its spine and keeps the spine's
  // cells for its Turaev-Viro invariants.
  void SetDuplicateControl(const TDuplicateControlSettings& settings) { duplicateControl_ = settings; }
  const TDuplicateControlSettings& GetDuplicateControl() const { return duplicateControl_; }
  // What the last duplicate control found (the table of invariants).
  const TDuplicateStatistics& Statistics() const { return statistics_; }
  // With the move list on (OptionsOutputMoveList), a new presentation keeps
  // the texts of the moves logged on its spine.
  void SetOutputMoveList(bool on) { moveList_ = on; }
  bool OutputsMoveList() const { return moveList_; }

  // Compares every pair of entries j < k and relates the pairs that no
  // invariant tells apart; the number of classes (entries with no relation
  // to an earlier one). A pair of recognised entries with equal heads is
  // related a priori; otherwise the homology (modes 2 and 3) and the
  // invariant texts tell entries apart, an entry without a text matching
  // none; what they leave is compared by CompareTuraevViroResults (mode 2
  // both values, 3 the trivial part, 4 the full value) up to the maximal
  // order: equal pairs are related as identical, pairs the time limit
  // ended as such. Resets the comparison statistics, and the work counters
  // unless the table was just loaded (they count the work behind the
  // values its entries keep). Without the duplicate control set it only
  // relates entries of equal texts and homology. A set stop word ends the
  // search and so does a stop request (TComputationStopped is passed on);
  // either way every list is then left empty, DuplicatesComputed() is
  // false and the answer is 0; the values computed stay with the entries.
  // Auto-saves on the way (after each entry) hold the lists filled so far.
  int FindDuplicatesByInvariants(const std::atomic<int>* stop);
  // True when the duplicate lists are those of a finished search: not before
  // one, after a stopped one, a load or a new entry.
  bool DuplicatesComputed() const { return duplicatesComputed_; }

  // ---- Table files (binary_table_file.cpp) ----
  // Writes the whole table; the byte count, 0 when the file could not be
  // written (SaveError then says why). The file is replaced only once it
  // has been written in full, and only when it is a writable regular file
  // (foundation/file_replacement.h); otherwise it is left as it was.
  long SaveBinary(const std::string& fileName) const;
  // Why the last SaveBinary failed; empty after a success.
  const std::string& SaveError() const { return saveError_; }
  // Replaces the table by the one in the file: 1 on success; 0 when the
  // file cannot be read or is not a sound table file, and then the table is
  // left exactly as it was and LoadError names the file and the fault. The
  // current source and the positions become -1, the auto-save interval 0.
  // A stop request ends the reading (TComputationStopped), also with the
  // table unchanged.
  int LoadBinary(const std::string& fileName);
  // The table as the bytes of a table file, and the reading of such bytes
  // (the same contract as LoadBinary; `origin` names the bytes in messages).
  std::string SaveBinaryBytes() const;
  int LoadBinaryBytes(std::string_view bytes, const std::string& origin);
  // "Unable to load table from '<file>'! " and the fault; empty after success.
  const std::string& LoadError() const { return loadError_; }
  // Codes saved by earlier versions of the program are made again
  // (earlier_compound_codes.cpp): compound codes in the layout written
  // before the codes listed each gluing as a record, or without the census
  // words of their table atoms, from their saved molecules (with the
  // molecules that give them), and spine records whose complexity word
  // counted the input's vertices; the presentations of each entry changed
  // and the entries then take their sorted places. Loading does this;
  // answers the number of codes made again.
  int RemakeEarlierCompoundCodes();
  // 1 after a successful load (cleared by the duplicate search).
  int WasLoaded() const { return loaded_ ? 1 : 0; }

  // ---- Lookups by key ----
  // From now on the lookups of this sorted table go through an index of the
  // presentations by a key that equal presentations share, and entries find
  // their place by binary search: the cost of a lookup no longer grows with
  // the table. For the long tables of a series; call it after a load (a
  // load replaces the entries the index was built from).
  void UseKeyIndex();

  // ---- Auto-save ----
  void SetAutoSaveInterval(std::chrono::milliseconds interval) { interval_ = interval; }
  void SetAutoSaveFolder(const std::string& folder) {
    folder_ = folder;
    autoSaveBase_.clear();
  }
  // The auto-saves take their names from the table file a series saves, so
  // that tasks sharing a folder keep apart: "census_3.bin" auto-saves to
  // "census_3.autosave1.bin", "census_3.autosave0.bin", ... with the log
  // "census_3.autosave.log", beside it; a name not ending in ".bin" is kept
  // whole ("run.1" -> "run.1-autosave1.bin", "run.1-autosave.log"), so two
  // different names never share their auto-saves.
  void SetAutoSaveTableName(const std::string& tableName);
  // The work file of a series (its report so far) takes its name from the
  // table file the same way, for the same reason: "census_3.bin" ->
  // "census_3.temp.out", "run.1" -> "run.1-temp.out"; "Temp.out" in the
  // current folder while no table file is named.
  const std::string& WorkFileName() const { return workFileName_; }
  // The name of auto-save number 0 or 1 ("TableAutoSave1.bin" in the
  // auto-save folder, or after SetAutoSaveTableName).
  std::string AutoSaveFileName(int number) const;
  // The auto-saves' log, beside them.
  std::string AutoSaveLogName() const { return AutoSaveStem() + ".log"; }
  void SetClock(TClock clock) { clock_ = std::move(clock); }
  void SetWriter(TWriter writer) { writer_ = std::move(writer); }
  // Told of every auto-save (or log) that could not be written: the file
  // and the reason.
  using TAutoSaveFailure = std::function<void(const std::string& file, const std::string& reason)>;
  void SetAutoSaveFailureHandler(TAutoSaveFailure handler) { autoSaveFailure_ = std::move(handler); }
  // The writer is SaveBinary unless a test injects another.
  // Nothing (0) when off or when the interval since the last save has not
  // passed; else writes "TableAutoSave%u.bin" (numbers 1, 0, 1, ...; or the
  // names of SetAutoSaveTableName) and, while a source name is current, its
  // log: the current source name, the position and the number (when not
  // -1), the file written. Returns the byte count, 0 also when the save
  // failed.
  long AutoSave(int number);

 private:
  friend class TBinaryFile;

  struct TEntry {
    std::vector<std::unique_ptr<TManifoldDescription>> presentations;
    bool hasHomology = false;
    std::vector<std::int32_t> homology;
    std::string text;            // the spine text or a given text
    std::string invariantText;   // compared by the duplicate search
    std::vector<int> duplicates; // indices of entries found equal
    std::vector<int> relations;  // what each of them is to this one
    TEntryTuraevViroPtr turaevViro;  // the values of the duplicate control
    bool surfacesSearched = false;
    TPackedRecordListSet surfaces;
  };

  // Installs the table's heap context while it lives (nested scopes of one
  // table install it once).
  class TScope {
   public:
    explicit TScope(TManifoldTable& table);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    TManifoldTable& table_;
    bool pushed_ = false;
  };
  // The description with its molecules copied into the table's heap (call
  // inside a TScope).
  static std::unique_ptr<TManifoldDescription> Adopt(std::unique_ptr<TManifoldDescription> d);

  static void AddMoveList(TManifoldDescription& d, const TSpine& spine);
  int IsTrivial(TManifoldDescription& d) const;
  int RejectionCode(TManifoldDescription& d) const;
  int FindEqualPresentation(const TManifoldDescription& d, int& index, int& position) const;
  void AddSource(TManifoldDescription& d) const;
  int InsertEntry(int& index, std::unique_ptr<TManifoldDescription> node);
  int AddPresentation(int& index, std::unique_ptr<TManifoldDescription> node);
  int Classify(int index) const;
  // The presentations under which the node's manifold is also known (a lens
  // space that is Seifert fibred over RP^2) join its entry.
  void AddDerivedPresentations(int& index, TManifoldDescription& node);
  int PlaceEntry(int index);
  // Among the first `end` entries, which stand in order, the place of the
  // first whose head orders after `head` (`end` when none does): by halving.
  std::size_t FirstEntryOrderingAfter(const TManifoldDescription& head, std::size_t end) const;
  // Empties every entry's duplicates and relations (their places changed).
  void DropDuplicateLists();
  int JoinEntries(int a, int b);
  int FinishCode(int code, int index, const TManifoldDescription* described) const;

  void IndexPresentation(const TManifoldDescription& d);
  void UnindexEntry(const TEntry& entry);
  // The entry's homology, when it has one, becomes the invariant block of
  // each of its presentations that has none (of its first summand, which
  // stands for the whole manifold). The key index follows the codes.
  void GiveEntryInvariants(TEntry& entry);
  // The invariant block a description looked up gets: the lookup homology,
  // when it is known and the description has none, so that it compares
  // with the stored presentations as they are kept (with their entry's).
  void GiveLookUpInvariants(TManifoldDescription& d) const;
  // After a load: every entry's presentations carry its homology, and a
  // spine record that orders before the spine record above it (a table
  // saved while their invariants took no part in comparisons) moves up to
  // its sorted place; the duplicate lists follow the entries.
  void RestoreSortedOrder();
  int FindEqualByKey(const TManifoldDescription& d, int& index, int& position) const;

  // The heap context of the entries (declared before them: it outlives them).
  std::unique_ptr<THeapContext> context_;
  int scopeDepth_ = 0;

  bool keyIndex_ = false;
  bool hasLookUpHomology_ = false;
  std::vector<std::int32_t> lookUpHomology_;
  // Whether the entry may be the manifold of the lookups (its homology, when
  // known, is the lookup homology, when known).
  bool MayHoldLookedUp(const TEntry& entry) const;
  // Whether two entries may be one manifold: homology and, where both heads
  // have one, volume agree.
  static bool MayJoin(const TEntry& a, const TEntry& b);
  std::unordered_multimap<std::uint64_t, const TManifoldDescription*> byKey_;
  // The key each presentation was indexed under (its words may change later).
  std::unordered_map<const TManifoldDescription*, std::uint64_t> keyOf_;

  int kind_ = kTableSorted;
  int sourceKind_ = 0;
  std::unique_ptr<THeegaardDiagramStore> store_ = std::make_unique<THeegaardDiagramStore>();
  bool loaded_ = false;
  bool duplicatesComputed_ = false;
  TDuplicateControlSettings duplicateControl_;
  TDuplicateStatistics statistics_;
  bool moveList_ = false;
  std::string loadError_;
  int ignoreReducible_ = 0;
  int ignoreTrivial_ = 0;
  bool ignoreAddedBalls_ = false;
  TOptionValues options_;
  int mode_ = kModeTillMain;
  std::vector<TEntry> entries_;
  std::vector<std::string> sourceNames_;
  // Name -> its index in sourceNames_, for the first sourceIndexed_ names: a
  // list of signatures names every item, so a scan per item would be
  // quadratic.
  std::unordered_map<std::string, int> sourceIndex_;
  std::size_t sourceIndexed_ = 0;
  int currentSource_ = -1;
  int lastItem_ = 0;
  std::uint32_t lastSeries_ = 0;
  int position_ = -1;
  int subposition_ = -1;
  int sourceComplexity_ = -1;
  int lastInsertPosition_ = 0;
  int mergeCalls_ = 0;

  TVolumeFunction volume_;
  bool searchForSurfaces_ = false;

  std::chrono::milliseconds interval_{0};
  std::string folder_ = ".";
  std::string workFileName_ = "Temp.out";
  std::string AutoSaveStem() const;
  std::string autoSaveBase_;  // the auto-saves' stem ("census_3.autosave"); empty: "TableAutoSave"
  TAutoSaveFailure autoSaveFailure_;
  mutable std::string saveError_;  // the outcome of the last save, not table state
  TClock clock_ = [] { return std::chrono::steady_clock::now(); };
  TWriter writer_ = [](const TManifoldTable& table, const std::string& name) { return table.SaveBinary(name); };
  bool saved_ = false;
  std::chrono::steady_clock::time_point lastSave_{};
  unsigned saveNumber_ = 0;
};

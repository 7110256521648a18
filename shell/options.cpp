/*
 * Holds a table of option keys that ties each option's name to a member of TOptionValues, its
 * accepted range, its profile factor and the menu modes it is stored in, with functions that look
 * up, read, parse and set options through it. Text becomes a value by FindOptionKey,
 * ParseOptionInteger and SetOptionProfileValue in that order, and SetOptionFromText turns each
 * failure into a string-table message. TOptions takes a snapshot of some values, Preset overwrites
 * parts of it for a computation type, and Apply writes it back. Two converters move the
 * enumeration's boundary restriction between its stored setting and the restriction itself.
 */
#include "shell/options.h"

#include <array>
#include <charconv>
#include <limits>

#include "foundation/text_scanners.h"
#include "shell/quoted_text.h"
#include "shell/string_text.h"

namespace {

// The default bounds of Narrow; a key left with exactly these bounds counts as a switch in
// IsOptionSwitch.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// String-table ids of the messages of SetOptionFromText.
constexpr int kUnknownKeyText = 9135;
constexpr int kNotIntegerText = 9136;
constexpr int kOutOfRangeText = 9137;
constexpr int kTooLargeText = 9138;

using V = TOptionValues;

// A 32-bit key: the profile value is stored as is (factor 1), within minimum..maximum, which
// default to the whole 32-bit range.
constexpr TOptionKey Narrow(std::string_view name, std::int32_t V::*value, TOptionModes modes,
                            std::int64_t minimum = kInt32Min, std::int64_t maximum = kInt32Max) {
  return {name, value, nullptr, modes, 1, minimum, maximum};
}

// A 64-bit key, lower bound 0, whose profile value is multiplied by factor when stored and divided
// by it when read: for MaxAllVariantsTime, factor 1000, profile value 5 stores 5000 and reads back
// 5000 / 1000 = 5.
constexpr TOptionKey Wide(std::string_view name, std::int64_t V::*value, TOptionModes modes,
                          std::int64_t factor, std::int64_t maximum) {
  return {name, nullptr, value, modes, factor, 0, maximum};
}

// OptionKeyStoredInMenuMode turns these into menu modes: 0 only, 0 and 1, or every mode.
constexpr TOptionModes kFull = TOptionModes::FullOnly;
constexpr TOptionModes kNoReduced = TOptionModes::FullAndStandard;
constexpr TOptionModes kAll = TOptionModes::All;

// Toggles accept any 32-bit integer (nonzero counts as on); choices and the
// values of the value dialogs accept what their menus and dialogs can produce.
constexpr std::array<TOptionKey, 28> kKeys = {{
    Narrow("MakeCellReductionsAutomatically", &V::MakeCellReductionsAutomatically, kFull),
    Narrow("MakeCollapsingsAutomatically", &V::MakeCollapsingsAutomatically, kFull),
    Narrow("DisableSurgeries", &V::DisableSurgeries, kAll),
    Narrow("OptionsOutputMoveList", &V::OptionsOutputMoveList, kAll),
    Narrow("OptionsAlwaysCreateCoordinatesOnBoundaryTori",
           &V::OptionsAlwaysCreateCoordinatesOnBoundaryTori, kAll),
    Narrow("OptionsTryToSimplifySpineBeforeRecognizing",
           &V::OptionsTryToSimplifySpineBeforeRecognizing, kAll),
    Narrow("ReportType", &V::ReportType, kNoReduced, 1, 4),
    Narrow("SeriesReportType", &V::SeriesReportType, kNoReduced, 1, 3),
    Narrow("AllVariantsUseOnlyFirstPossibilities", &V::AllVariantsUseOnlyFirstPossibilities, kAll),
    Narrow("AllVariantsEnableComplicatingMoves", &V::AllVariantsEnableComplicatingMoves, kAll),
    Narrow("AllVariantsMaximalMode", &V::AllVariantsMaximalMode, kAll),
    Narrow("AllVariantsStepToMakeAll", &V::AllVariantsStepToMakeAll, kAll, 0, 32),
    Wide("MaxAllVariantsTime", &V::MaxAllVariantsTime, kAll, 1000, kMaxTimeLimitSeconds),
    Narrow("EnumerationOfManifoldsOutputSourceSpineList",
           &V::EnumerationOfManifoldsOutputSourceSpineList, kNoReduced),
    Narrow("EnumerationOfManifoldsIgnoreReducible", &V::EnumerationOfManifoldsIgnoreReducible,
           kNoReduced),
    Narrow("EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary",
           &V::EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary, kNoReduced),
    Narrow("EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls",
           &V::EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls, kNoReduced),
    Narrow("EnumerationOfManifoldsSearchForSurfaces", &V::EnumerationOfManifoldsSearchForSurfaces,
           kNoReduced),
    Narrow("EnumerationOfManifoldsRecognitionMode", &V::EnumerationOfManifoldsRecognitionMode,
           kNoReduced, 1, 5),
    Narrow("EnumerationOfManifoldsDuplicateControl", &V::EnumerationOfManifoldsDuplicateControl,
           kNoReduced, 1, 4),
    Narrow("EnumerationOfManifoldsDuplicateControlTuraevViroExtended",
           &V::EnumerationOfManifoldsDuplicateControlTuraevViroExtended, kNoReduced),
    Narrow("EnumerationOfManifoldsDuplicateControlKeepFullInformation",
           &V::EnumerationOfManifoldsDuplicateControlKeepFullInformation, kNoReduced),
    Narrow("EnumerationOfManifoldsDuplicateControlMaxOrder",
           &V::EnumerationOfManifoldsDuplicateControlMaxOrder, kNoReduced, 3, 16),
    Wide("EnumerationOfManifoldsDuplicateControlTimeLimit",
         &V::EnumerationOfManifoldsDuplicateControlTimeLimit, kNoReduced, 1,
         kMaxTimeLimitSeconds * 1000),
    // Stored 1 (no restriction) up to 3 + 1000000 tori, the range of its dialog.
    Narrow("EnumerationOfManifoldsRestrictionOnBoundary",
           &V::EnumerationOfManifoldsRestrictionOnBoundary, kNoReduced, 1, 1000003),
    Narrow("EnumerationOfManifoldsOutputMode", &V::EnumerationOfManifoldsOutputMode, kNoReduced, 1,
           2),
    Wide("GroupPresentationSearchLimit", &V::GroupPresentationSearchLimit, kFull, 1,
         std::int64_t{1} << 62),
    Wide("NormalSurfacesSearchLimit", &V::NormalSurfacesSearchLimit, kFull, 1,
         std::int64_t{1} << 62),
}};

}  // namespace

std::span<const TOptionKey> OptionKeys() { return kKeys; }

// A linear search with exact, case-sensitive comparison; an unknown name gives null.
const TOptionKey* FindOptionKey(std::string_view name) {
  for (const TOptionKey& key : kKeys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// A switch is known by its range alone, so ReportType (1..4) is no switch while DisableSurgeries
// is.
bool IsOptionSwitch(const TOptionKey& key) {
  return key.value32 != nullptr && key.minimum == kInt32Min && key.maximum == kInt32Max;
}

// A switch set to 5 is accepted by SetOptionProfileValue yet flagged here, since a switch reads
// any nonzero value as on.
bool IsStraySwitchValue(const TOptionKey& key, std::int64_t value) {
  return IsOptionSwitch(key) && value != 0 && value != 1;
}

// Each key sets exactly one of its two member pointers: Narrow leaves value64 null, Wide leaves
// value32 null.
std::int64_t OptionValue(const TOptionValues& values, const TOptionKey& key) {
  return key.value32 != nullptr ? values.*key.value32 : values.*key.value64;
}

// Integer division, so a stored value that is no multiple of the factor reads back rounded toward
// zero: 5999 with factor 1000 reads 5.
std::int64_t OptionProfileValue(const TOptionValues& values, const TOptionKey& key) {
  return OptionValue(values, key) / key.profileFactor;
}

// The range is checked on the profile value before it is multiplied, and a refused value leaves
// values untouched.
bool SetOptionProfileValue(TOptionValues& values, const TOptionKey& key, std::int64_t value) {
  if (value < key.minimum || value > key.maximum) return false;
  // The ranges keep value * factor well inside 64 bits and narrow values inside 32.
  const std::int64_t held = value * key.profileFactor;
  if (key.value32 != nullptr) {
    values.*key.value32 = static_cast<std::int32_t>(held);
  } else {
    values.*key.value64 = held;
  }
  return true;
}

std::optional<std::int64_t> ParseOptionInteger(std::string_view text) {
  return ParseOptionInteger(text, nullptr);
}

std::optional<std::int64_t> ParseOptionInteger(std::string_view text, bool* tooLarge) {
  // Cleared first so the caller's flag never keeps an earlier result.
  if (tooLarge != nullptr) *tooLarge = false;
  std::string_view digits = TrimBlanks(text);
  // from_chars accepts no '+', so a single leading '+' is dropped: "+7" reads 7, while "+-7" and a
  // lone "+" keep the sign and fail.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // An empty text and any text with characters after the digits, such as "12a", are no integer.
  if (digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
  // A digit run too long for 64 bits, such as "99999999999999999999", is consumed whole, so it
  // fails here as out of range and is marked too large rather than not an integer.
  if (error == std::errc::result_out_of_range) {
    if (tooLarge != nullptr) *tooLarge = true;
    return std::nullopt;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

// Returns nothing on success; otherwise the message of the first failure in the order unknown key,
// too large, not an integer, out of range.
std::optional<std::string> SetOptionFromText(TOptionValues& values, std::string_view keyName,
                                             std::string_view text) {
  const TOptionKey* key = FindOptionKey(keyName);
  if (key == nullptr) return FormatStringText(kUnknownKeyText, QuotedText(keyName));
  bool tooLarge = false;
  const std::optional<std::int64_t> value = ParseOptionInteger(text, &tooLarge);
  const std::string quoted = QuotedText(TrimBlanks(text));
  // Tested before the missing value, since an overflowing text has no value either and would
  // otherwise be reported as no integer.
  if (tooLarge) return FormatStringText(kTooLargeText, quoted, key->name, key->minimum, key->maximum);
  if (!value) return FormatStringText(kNotIntegerText, quoted, key->name);
  if (!SetOptionProfileValue(values, *key, *value)) {
    return FormatStringText(kOutOfRangeText, key->name, quoted, key->minimum, key->maximum);
  }
  return std::nullopt;
}

// Menu mode 0 stores every key, 1 the FullAndStandard and All keys, any other mode only All keys;
// the final false covers a modes value outside the three enumerators.
bool OptionKeyStoredInMenuMode(const TOptionKey& key, int menuMode) {
  switch (key.modes) {
    case TOptionModes::FullOnly: return menuMode == 0;
    case TOptionModes::FullAndStandard: return menuMode == 0 || menuMode == 1;
    case TOptionModes::All: return true;
  }
  return false;
}

// Setting 1 means no restriction and becomes -2; any other setting s becomes s - 3, so 2 gives -1,
// 3 gives 0 and 1000003 gives 1000000. The subtraction is done in 64 bits and clamped at the
// 32-bit minimum.
std::int32_t BoundaryRestrictionOfSetting(std::int32_t setting) {
  if (setting == 1) return -2;
  const std::int64_t restriction = static_cast<std::int64_t>(setting) - 3;
  return static_cast<std::int32_t>(restriction < kInt32Min ? kInt32Min : restriction);
}

// Every restriction below -1 becomes setting 1, so -2 and -7 both give 1; the rest add 3, clamped
// at the 32-bit maximum, so -1 gives 2 and 0 gives 3.
std::int32_t SettingOfBoundaryRestriction(std::int32_t restriction) {
  if (restriction < -1) return 1;
  const std::int64_t setting = static_cast<std::int64_t>(restriction) + 3;
  return static_cast<std::int32_t>(setting > kInt32Max ? kInt32Max : setting);
}

void TOptions::Capture(const TOptionValues& values) {
  makeCellReductions = values.MakeCellReductionsAutomatically;
  makeCollapsings = values.MakeCollapsingsAutomatically;
  disableSurgeries = values.DisableSurgeries;
  outputMoveList = values.OptionsOutputMoveList;
  tryToSimplify = values.OptionsTryToSimplifySpineBeforeRecognizing;
  reportType = values.ReportType;
  seriesReportType = values.SeriesReportType;
  onlyFirstPossibilities = values.AllVariantsUseOnlyFirstPossibilities;
  complicatingMoves = values.AllVariantsEnableComplicatingMoves;
  maximalMode = values.AllVariantsMaximalMode;
  step = values.AllVariantsStepToMakeAll;
  sourceSpineList = values.EnumerationOfManifoldsOutputSourceSpineList;
  ignoreReducible = values.EnumerationOfManifoldsIgnoreReducible;
  ignoreCoordinates = values.EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary;
  ignoreAddedThreeBalls = values.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls;
  searchForSurfaces = values.EnumerationOfManifoldsSearchForSurfaces;
  recognitionMode = values.EnumerationOfManifoldsRecognitionMode;
  duplicateControl = values.EnumerationOfManifoldsDuplicateControl;
}

namespace {

// The overrides of one computation type; -1 keeps the captured value.
struct TPresetRow {
  // A field of -1 keeps the captured value, so rows 7 to 9 leave most enumeration settings as they
  // were.
  std::int32_t onlyFirstPossibilities, complicatingMoves, maximalMode, step;
  std::int32_t sourceSpineList, ignoreReducible, ignoreAddedThreeBalls, searchForSurfaces;
  std::int32_t recognitionMode, duplicateControl;
};

// Types 1 to 6 steer the recognition stages and the series; 7 and 8 the
// variant search alone; 9 the compare-only run with the user's own step.
constexpr std::array<TPresetRow, 9> kPresets = {{
    {0, 0, 0, 2, 1, 0, 0, 0, 2, 1},
    {1, 0, 0, 1, 0, 0, 0, 0, 1, 1},
    {1, 0, 0, 2, 0, 0, 0, 0, 1, 1},
    {1, 0, 0, 3, 0, 0, 0, 0, 2, 1},
    {0, 0, 1, 3, 0, 0, 0, 0, 3, 1},
    {0, 1, 1, 5, 0, 0, 0, 0, 3, 1},
    {1, 0, 0, 1, -1, -1, -1, -1, -1, -1},
    {1, 0, 0, 2, -1, -1, -1, -1, -1, -1},
    {0, 0, 0, -1, -1, -1, -1, -1, 5, -1},
}};

void Override(std::int32_t& field, std::int32_t preset) {
  if (preset != -1) field = preset;
}

}  // namespace

// Every type starts from the captured values and records computationType, which Apply reads to
// decide what to write back.
TOptions TOptions::Preset(std::uint32_t type, const TOptionValues& values) {
  TOptions options;
  options.Capture(values);
  options.computationType = type;
  // Type 10 keeps every captured value, automatic moves and report types included.
  if (type == 10) return options;

  // Every other type, even one outside 1..9, forces automatic collapsings and cell reductions,
  // surgeries enabled, no move list, report type 2 and series report type 1.
  options.makeCellReductions = 1;
  options.makeCollapsings = 1;
  options.disableSurgeries = 0;
  options.outputMoveList = 0;
  options.reportType = 2;
  options.seriesReportType = 1;
  // A type outside 1..9 keeps only those forced values; excluding 0 here keeps the row index type
  // - 1 inside the table.
  if (type < 1 || type > 9) return options;

  // Type 7, for instance, gives onlyFirstPossibilities 1, complicatingMoves 0, maximalMode 0 and
  // step 1, and keeps the six enumeration fields as captured.
  const TPresetRow& row = kPresets[type - 1];
  Override(options.onlyFirstPossibilities, row.onlyFirstPossibilities);
  Override(options.complicatingMoves, row.complicatingMoves);
  Override(options.maximalMode, row.maximalMode);
  Override(options.step, row.step);
  Override(options.sourceSpineList, row.sourceSpineList);
  Override(options.ignoreReducible, row.ignoreReducible);
  Override(options.ignoreAddedThreeBalls, row.ignoreAddedThreeBalls);
  Override(options.searchForSurfaces, row.searchForSurfaces);
  Override(options.recognitionMode, row.recognitionMode);
  Override(options.duplicateControl, row.duplicateControl);
  // Type 9 also turns on simplifying the spine before recognition, which the table has no column
  // for.
  if (type == 9) options.tryToSimplify = 1;
  return options;
}

void TOptions::Apply(TOptionValues& values) const {
  values.OptionsTryToSimplifySpineBeforeRecognizing = tryToSimplify;
  values.ReportType = reportType;
  values.SeriesReportType = seriesReportType;
  values.AllVariantsUseOnlyFirstPossibilities = onlyFirstPossibilities;
  values.AllVariantsEnableComplicatingMoves = complicatingMoves;
  // Maximal mode reaches the values only for types 6 and 10.
  if (computationType == 6 || computationType == 10) values.AllVariantsMaximalMode = maximalMode;
  values.AllVariantsStepToMakeAll = step;
  // Types 7 and 8 steer only the variant search, so they stop before the enumeration's settings,
  // which stay as they were in values.
  if (computationType == 7 || computationType == 8) return;
  values.EnumerationOfManifoldsOutputSourceSpineList = sourceSpineList;
  values.EnumerationOfManifoldsIgnoreReducible = ignoreReducible;
  values.EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary = ignoreCoordinates;
  values.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls = ignoreAddedThreeBalls;
  values.EnumerationOfManifoldsSearchForSurfaces = searchForSurfaces;
  values.EnumerationOfManifoldsRecognitionMode = recognitionMode;
}

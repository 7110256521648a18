/*
 * Tests the settings profile against real files and the ini text model behind it.
 * LoadOptionsProfile and SaveOptionsProfile take a path, a menu mode and the values; the mode
 * decides which keys are read or written. Loading reports each bad line as a diagnostic and keeps
 * the value already held. Saving keeps the rest of the existing text as it stood, including other
 * sections, stray lines and keys the mode does not store. Each fixture test gets its own folder
 * from SetUp, so Write and Read are only valid between SetUp and TearDown.
 */
#include "shell/options_ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test for settings files.
class ProfileFile : public testing::Test {
 protected:
  // The folder name joins the process id and the test name, so concurrent test processes and the
  // tests of one process never share a folder; remove_all first clears anything left by an earlier
  // run that ended before its TearDown.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvelin-profile-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // Removes the whole tree, including the nested folders that SavingCreatesTheFolder makes.
  void TearDown() override { fs::remove_all(folder_); }

  // Nothing is created at this path here, so a test that never calls Write sees a missing file.
  fs::path Path() const { return folder_ / "Sorvelin.ini"; }

  // Binary mode writes the bytes exactly as given, so tests can feed CR and CR LF line ends; a
  // platform text mode could translate "\n".
  void Write(const std::string& text) const {
    std::ofstream out(Path(), std::ios::binary);
    out << text;
  }

  // Reads the whole file in binary so that its exact bytes, including the "\n" line ends that
  // saving produces, can be compared.
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Set per test in SetUp; Path and the nested path of SavingCreatesTheFolder both live under it.
  fs::path folder_;
};

// Every key with a value that differs from its default and lies in its range.
TOptionValues EveryKeyChanged() {
  // Starts from the defaults, so any field not assigned below keeps its default and the first
  // check of AllKeysSurviveARoundTrip fails for it.
  TOptionValues values;
  values.MakeCellReductionsAutomatically = 0;
  values.MakeCollapsingsAutomatically = 0;
  values.DisableSurgeries = 1;
  values.OptionsOutputMoveList = 1;
  values.OptionsAlwaysCreateCoordinatesOnBoundaryTori = 1;
  values.OptionsTryToSimplifySpineBeforeRecognizing = 1;
  values.ReportType = 4;
  values.SeriesReportType = 3;
  values.AllVariantsUseOnlyFirstPossibilities = 1;
  values.AllVariantsEnableComplicatingMoves = 1;
  values.AllVariantsMaximalMode = 1;
  values.AllVariantsStepToMakeAll = 32;
  // 3,000,000 s is inside the profile range 0..31536000, and it is written back as 3000000.
  values.MaxAllVariantsTime = 3000000LL * 1000;  // past 32 bits in milliseconds
  values.EnumerationOfManifoldsOutputSourceSpineList = 0;
  values.EnumerationOfManifoldsIgnoreReducible = 1;
  values.EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary = 0;
  values.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls = 1;
  values.EnumerationOfManifoldsSearchForSurfaces = 1;
  values.EnumerationOfManifoldsRecognitionMode = 5;
  values.EnumerationOfManifoldsDuplicateControl = 4;
  values.EnumerationOfManifoldsDuplicateControlTuraevViroExtended = 1;
  values.EnumerationOfManifoldsDuplicateControlKeepFullInformation = 0;
  values.EnumerationOfManifoldsDuplicateControlMaxOrder = 3;
  // 5,000,000,000 is also past the 32-bit maximum of 2,147,483,647, and it is written unchanged
  // because this key is stored as held.
  values.EnumerationOfManifoldsDuplicateControlTimeLimit = 5000000000LL;
  values.EnumerationOfManifoldsRestrictionOnBoundary = 5;
  values.EnumerationOfManifoldsOutputMode = 2;
  values.GroupPresentationSearchLimit = 5000;
  values.NormalSurfacesSearchLimit = 250000;
  return values;
}

// Mode 0 stores every key. The first loop proves that each key differs from its default, so a key
// that saving or loading dropped would make loaded differ from saved.
TEST_F(ProfileFile, AllKeysSurviveARoundTrip) {
  const TOptionValues saved = EveryKeyChanged();
  for (const TOptionKey& key : OptionKeys()) {
    EXPECT_NE(OptionValue(saved, key), OptionValue(TOptionValues{}, key)) << key.name;
  }
  // ASSERT stops the test here, so a failed save is not also reported as a wrong load.
  ASSERT_TRUE(SaveOptionsProfile(Path(), 0, saved).ok);

  TOptionValues loaded;
  const TProfileReport report = LoadOptionsProfile(Path(), 0, loaded);
  EXPECT_TRUE(report.ok);
  // A file written by the program must read back without any diagnostic: every key it writes is
  // known and inside its range.
  EXPECT_TRUE(report.diagnostics.empty());
  EXPECT_EQ(loaded, saved);

  // The recognition time limit is stored in seconds, the other as held.
  const std::string text = Read();
  EXPECT_NE(text.find("[Options]\n"), std::string::npos);
  // The "\n" on both sides makes this a whole-line match, so a longer value such as 30000000
  // cannot pass.
  EXPECT_NE(text.find("\nMaxAllVariantsTime=3000000\n"), std::string::npos);
  EXPECT_NE(text.find("\nEnumerationOfManifoldsDuplicateControlTimeLimit=5000000000\n"),
            std::string::npos);
}

TEST_F(ProfileFile, SecondsInTheProfileAreMillisecondsInMemory) {
  // CR LF line ends with mode 2, whose reduced set includes MaxAllVariantsTime: 90 s is read as 90
  // × 1000 = 90000 ms.
  Write("[Options]\r\nMaxAllVariantsTime=90\r\n");
  TOptionValues values;
  EXPECT_TRUE(LoadOptionsProfile(Path(), 2, values).diagnostics.empty());
  EXPECT_EQ(values.MaxAllVariantsTime, 90000);
  values.MaxAllVariantsTime = 90999;  // written truncated to whole seconds
  ASSERT_TRUE(SaveOptionsProfile(Path(), 2, values).ok);
  // 90999 / 1000 gives 90, not 91: the search for "=90\n" would fail if the value were rounded.
  EXPECT_NE(Read().find("MaxAllVariantsTime=90\n"), std::string::npos);
}

// The save edits the [Options] section in place. The existing DisableSurgeries line is rewritten
// as "DisableSurgeries=1" without its spaces. The mode-2 keys that the file lacks are added in
// table order after the section's last line and before its blank line. MaxAllVariantsTime gets its
// default of 6000 ms, written as 6.
TEST_F(ProfileFile, OtherSectionsLinesAndKeysOfOtherModesAreKept) {
  Write(
      "; written by hand\n"
      "[Recent File List]\n"
      "File1=/home/u/lens.txt\n"
      "\n"
      "[Options]\n"
      "ReportType=4\n"
      "DisableSurgeries = 0\n"
      "this line is no entry\n"
      "\n"
      "[Other]\n"
      "Key=Value\n");
  TOptionValues values;
  values.DisableSurgeries = 1;
  values.AllVariantsStepToMakeAll = 5;
  ASSERT_TRUE(SaveOptionsProfile(Path(), 2, values).ok);
  // In the reduced set ReportType is neither read nor written: the file keeps 4.
  EXPECT_EQ(Read(),
            "; written by hand\n"
            "[Recent File List]\n"
            "File1=/home/u/lens.txt\n"
            "\n"
            "[Options]\n"
            "ReportType=4\n"
            "DisableSurgeries=1\n"
            "this line is no entry\n"
            "OptionsOutputMoveList=0\n"
            "OptionsAlwaysCreateCoordinatesOnBoundaryTori=0\n"
            "OptionsTryToSimplifySpineBeforeRecognizing=0\n"
            "AllVariantsUseOnlyFirstPossibilities=0\n"
            "AllVariantsEnableComplicatingMoves=0\n"
            "AllVariantsMaximalMode=0\n"
            "AllVariantsStepToMakeAll=5\n"
            "MaxAllVariantsTime=6\n"
            "\n"
            "[Other]\n"
            "Key=Value\n");

  // ReportType stays at its default 2, because mode 2 does not read it although the file holds 4.
  TOptionValues reduced;
  TProfileReport report = LoadOptionsProfile(Path(), 2, reduced);
  EXPECT_EQ(reduced.ReportType, 2);
  EXPECT_EQ(reduced.AllVariantsStepToMakeAll, 5);
  // Kept, but not read: the section [Other] is named (the recent-file list
  // is the desktop program's, no setting).
  ASSERT_EQ(report.diagnostics.size(), 2u);
  EXPECT_EQ(report.diagnostics[0].line, 8u);
  EXPECT_EQ(report.diagnostics[0].message,
            "line 8: \"this line is no entry\" is neither a [section], a key=value entry nor a "
            "comment");
  EXPECT_EQ(report.diagnostics[1].message,
            "line 18: the section [Other] is not read (the settings are read from the section "
            "[Options] only)");

  // Mode 1 reads ReportType, so the 4 that the save kept is taken up.
  TOptionValues standard;
  LoadOptionsProfile(Path(), 1, standard);
  EXPECT_EQ(standard.ReportType, 4);
}

// Each bad line gets its own diagnostic and leaves the value it names untouched, while the valid
// fourth entry is still applied. The report stays ok because diagnostics are not a failure of the
// load.
TEST_F(ProfileFile, BadValuesKeepTheCurrentValueAndAreReportedByLine) {
  Write(
      "[Options]\n"
      "ReportType=long\n"
      "SeriesReportType=9\n"
      "MaxAllVariantsTime=99999999999\n"
      "AllVariantsStepToMakeAll=7\n");
  TOptionValues values;
  const TProfileReport report = LoadOptionsProfile(Path(), 0, values);
  EXPECT_TRUE(report.ok);
  ASSERT_EQ(report.diagnostics.size(), 3u);
  EXPECT_EQ(report.diagnostics[0].message,
            "line 2: the value \"long\" of ReportType is not an integer");
  EXPECT_EQ(report.diagnostics[1].message,
            "line 3: SeriesReportType=9 is out of range (1..3)");
  EXPECT_EQ(report.diagnostics[2].message,
            "line 4: MaxAllVariantsTime=99999999999 is out of range (0..31536000)");
  TOptionValues expected;
  expected.AllVariantsStepToMakeAll = 7;
  // The values are compared as a whole: only AllVariantsStepToMakeAll may differ from the
  // defaults.
  EXPECT_EQ(values, expected);
}

// A missing file is a success that changes nothing. ReportType keeps the 3 set before the load and
// is not reset to its default.
TEST_F(ProfileFile, MissingFileIsAFirstStartAndAnUnreadableOneIsNeverOverwritten) {
  TOptionValues values;
  values.ReportType = 3;
  const TProfileReport missing = LoadOptionsProfile(Path(), 0, values);
  EXPECT_TRUE(missing.ok);
  EXPECT_EQ(values.ReportType, 3);

  // A folder where the file should be cannot be read, nor replaced.
  fs::create_directories(Path());
  // A folder at the profile path makes the load fail with a reason in error.
  const TProfileReport load = LoadOptionsProfile(Path(), 0, values);
  EXPECT_FALSE(load.ok);
  // The reason is given, as the other readers of files give it.
  EXPECT_EQ(load.error, "Unable to read the settings file '" + Path().string() + "': it is a folder, not a file");
  // The save gives the same reason and leaves the folder in place, as the is_directory check
  // confirms.
  const TProfileReport save = SaveOptionsProfile(Path(), 0, values);
  EXPECT_FALSE(save.ok);
  EXPECT_EQ(save.error, load.error);
  EXPECT_TRUE(fs::is_directory(Path()));

  // An empty path, which DefaultProfilePath returns when neither variable is set, makes saving
  // fail.
  EXPECT_FALSE(SaveOptionsProfile(fs::path(), 0, values).ok);
}

// Saving creates the missing parent folders. Loading into values whose ReportType is 1 brings back
// exactly the defaults, so the mode-0 save wrote every key, ReportType among them.
TEST_F(ProfileFile, SavingCreatesTheFolder) {
  const fs::path nested = folder_ / "config" / "Sorvelin" / "Sorvelin.ini";
  ASSERT_TRUE(SaveOptionsProfile(nested, 0, TOptionValues{}).ok);
  TOptionValues values;
  values.ReportType = 1;
  LoadOptionsProfile(nested, 0, values);
  EXPECT_EQ(values, TOptionValues{});
}

// A file put together from pieces that each began with a byte order mark
// starts with several: all are dropped, so the first line is read as it is
// and the written text reads back unchanged.
TEST(IniFile, DropsEveryByteOrderMarkAtTheStart) {
  // Three marks in a row come before the header, and none may be read as part of the "[A]" line.
  const TIniFile file("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]\nx=1\n");
  EXPECT_TRUE(file.Diagnostics().empty());
  ASSERT_TRUE(file.Find("A", "x").has_value());
  EXPECT_EQ(file.Find("A", "x")->value, "1");
  const std::string written = file.Text();
  EXPECT_EQ(written.find("\xEF\xBB\xBF"), std::string::npos) << written;
  // Reparsing the written text and writing it again gives the same bytes.
  EXPECT_EQ(TIniFile(written).Text(), written);
}

// Covers an entry that comes before any header and belongs to the section "". It also covers
// spaces around the key and value, which are trimmed, a "#" line, which is a comment, and CR LF
// line ends, which are written back as "\n". The line that is not edited keeps its original
// spacing in the output.
TEST(IniFile, ReadsEntriesSectionsAndCommentsAndAddsWhereTheyBelong) {
  TIniFile file(
      "\xEF\xBB\xBF"
      "top=1\r\n"
      "[A]\r\n"
      "  x = 1 \r\n"
      "# note=not an entry\r\n"
      "x=2\r\n"
      "\r\n"
      "[B]\r\n"
      "y=3\r\n");
  EXPECT_TRUE(file.Diagnostics().empty());
  EXPECT_EQ(file.Find("", "top")->value, "1");
  EXPECT_EQ(file.Find("A", "x")->value, "2");  // the later entry counts
  EXPECT_EQ(file.Find("A", "x")->line, 5u);
  EXPECT_FALSE(file.Find("A", "note").has_value());
  EXPECT_EQ(file.Find("a", "x")->value, "2");  // section names in any letter case
  EXPECT_FALSE(file.Find("A", "X").has_value());  // keys exactly
  EXPECT_FALSE(file.Find("B", "x").has_value());

  // Set replaces an existing entry in place. It adds a new key after the section's last entry and
  // before its blank line. It adds an unknown section at the end, after a blank line.
  file.Set("A", "z", "4");
  file.Set("B", "y", "5");
  file.Set("C", "w", "6");
  EXPECT_EQ(file.Text(),
            "top=1\n"
            "[A]\n"
            "  x = 1 \n"
            "# note=not an entry\n"
            "x=2\n"
            "z=4\n"
            "\n"
            "[B]\n"
            "y=5\n"
            "\n"
            "[C]\n"
            "w=6\n");
  EXPECT_EQ(TIniFile(file.Text()).Text(), file.Text());
}

// With no text at all, the new section header is the first line, with no blank line before it.
TEST(IniFile, EmptyTextGetsTheSectionAtTheTop) {
  TIniFile file;
  file.Set("Options", "ReportType", "2");
  EXPECT_EQ(file.Text(), "[Options]\nReportType=2\n");
}

// XDG_CONFIG_HOME takes precedence; without it HOME/.config is used, and with neither the result
// is an empty path. The old values are copied into strings first, because the pointers from getenv
// may not survive a later setenv or unsetenv.
TEST(DefaultProfilePath, FollowsTheUserConfigurationFolder) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string config = savedConfig ? savedConfig : "";
  const std::string home = savedHome ? savedHome : "";

  ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(DefaultProfilePath(), fs::path("/x/conf/Sorvelin/Sorvelin.ini"));
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DefaultProfilePath(), fs::path("/home/u/.config/Sorvelin/Sorvelin.ini"));
  ::unsetenv("HOME");
  EXPECT_EQ(DefaultProfilePath(), fs::path());

  // Only the variables that were set beforehand are restored; the others are already unset by the
  // steps above.
  if (savedConfig) ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace

namespace {

// Keeps only the message text, so that whole lists can be compared in order.
std::vector<std::string> Messages(const std::vector<TIniDiagnostic>& diagnostics) {
  std::vector<std::string> messages;
  for (const TIniDiagnostic& diagnostic : diagnostics) messages.push_back(diagnostic.message);
  return messages;
}

// Slips of a hand that edited the file are named by their line; the keys of
// other menu modes and other sections are no slips.
TEST(OptionsSection, UnknownRepeatedAndBracketedKeysAreReportedByLine) {
  // The header's stray bracket comes from the parse and the key problems come from
  // ReadOptionsSection, so the header message is first. In mode 2, MakeCellReductionsAutomatically
  // belongs to another mode and is not named. The repeated ReportType is named even though mode 2
  // does not read it.
  const TIniFile file(
      "[Options]\n"
      "ReportTyp=1\n"
      "ReportType=2\n"
      "MakeCellReductionsAutomatically=1\n"
      "ReportType=3\n"
      "[Options]]\n"
      "ReportType=1\n"
      "[Recent File List]\n"
      "File1=x\n");
  TOptionValues values;
  std::vector<TIniDiagnostic> diagnostics = file.Diagnostics();
  const std::vector<TIniDiagnostic> read = ReadOptionsSection(file, 2, values);
  diagnostics.insert(diagnostics.end(), read.begin(), read.end());
  EXPECT_EQ(Messages(diagnostics),
            (std::vector<std::string>{
                "line 6: the section header \"[Options]]\" holds a stray bracket",
                "line 2: \"ReportTyp\" is no option key of the section [Options] (misspelled?)",
                "line 5: ReportType is set again (the value of line 3 is not used)",
            }));
}

// The section [Options] is found whatever the case of its letters, also in
// several parts; no entry of the file is passed over without a word: those outside
// the section and keys that differ from an option key only in case are named.
TEST(OptionsSection, TheSectionInAnyCaseIsReadAndNothingElseGoesUnsaid) {
  // Each case gives the text, the messages expected in order and the max order read, whose default
  // is 16.
  struct Case {
    std::string text;
    std::vector<std::string> messages;
    std::int32_t maxOrder;  // EnumerationOfManifoldsDuplicateControlMaxOrder afterwards
  };
  // Covers a mixed-case header, entries before any header, which are named once at their first
  // line, and an unread section. [Empty] has no entries, so it is not named. A key spelled in
  // lower case is named with the right spelling as a hint. A section split into two parts has its
  // later value, 9, win.
  const Case cases[] = {
      {"[OpTions]\nEnumerationOfManifoldsDuplicateControlMaxOrder=7\nDisableSurgeries=2\nNoSuchKey=1\n",
       {"line 3: DisableSurgeries is a switch: 0 (off) or 1 (on), not \"2\"",
        "line 4: \"NoSuchKey\" is no option key of the section [Options] (misspelled?)"},
       7},
      {"EnumerationOfManifoldsDuplicateControlMaxOrder=7\nReportType=1\n",
       {"line 1: the entries from here to the first section header are not read (the settings are read from "
        "the section [Options] only)"},
       16},
      {"; a note\n[Settings]\nEnumerationOfManifoldsDuplicateControlMaxOrder=7\n[Options]\nReportType=1\n"
       "[Empty]\n",
       {"line 2: the section [Settings] is not read (the settings are read from the section [Options] only)"},
       16},
      {"[options]\nEnumerationOfManifoldsDuplicateControlMaxOrder=8\nreporttype=1\n",
       {"line 3: \"reporttype\" is no option key of the section [Options] (the key is spelt ReportType)"},
       8},
      // Two parts of one section: a key of both is set again.
      {"[Options]\nEnumerationOfManifoldsDuplicateControlMaxOrder=5\n[Recent%20File%20List]\nFile1=/a.txt\n"
       "[OPTIONS]\nEnumerationOfManifoldsDuplicateControlMaxOrder=9\n",
       {"line 6: EnumerationOfManifoldsDuplicateControlMaxOrder is set again (the value of line 2 is not used)"},
       9},
  };
  // file.Diagnostics must be empty, so every expected message comes from ReadOptionsSection in
  // mode 0. DisableSurgeries must stay 0 even when the text offers 2.
  for (const Case& c : cases) {
    TOptionValues values;
    const TIniFile file(c.text);
    EXPECT_TRUE(file.Diagnostics().empty()) << c.text;
    EXPECT_EQ(Messages(ReadOptionsSection(file, 0, values)), c.messages) << c.text;
    EXPECT_EQ(values.EnumerationOfManifoldsDuplicateControlMaxOrder, c.maxOrder) << c.text;
    EXPECT_EQ(values.DisableSurgeries, 0) << c.text;
  }
  // Setting a key writes it into the section as the file spells it.
  TIniFile file("[options]\nReportType=1\n");
  file.Set("Options", "ReportType", "3");
  file.Set("Options", "SeriesReportType", "2");
  EXPECT_EQ(file.Text(), "[options]\nReportType=3\nSeriesReportType=2\n");
}

// A switch takes 0 or 1 in the profile as on the command line: another word
// is named by its line and not used, the switch keeping its value (the
// engines would read 2 as on for one switch and as off for another).
TEST_F(ProfileFile, ASwitchOutOfItsRangeIsNamedAndNotUsed) {
  struct TCase {
    const char* value;
    std::int32_t held;  // DisableSurgeries afterwards, from 1
    bool named;
  };
  // 2, 7 and -1 are named and leave the held 1. 0 is applied. 1 matches the held value, so no
  // diagnostic is expected for it.
  const TCase cases[] = {{"2", 1, true}, {"7", 1, true}, {"-1", 1, true}, {"0", 0, false}, {"1", 1, false}};
  for (const TCase& c : cases) {
    // The switch is the text's third line, which the expected message names. The ReportType line
    // before it checks that the other entries are still read.
    Write(std::string("[Options]\nReportType=3\nDisableSurgeries=") + c.value + "\n");
    TOptionValues values;
    values.DisableSurgeries = 1;
    const TProfileReport report = LoadOptionsProfile(Path(), 0, values);
    EXPECT_TRUE(report.ok) << c.value;
    const std::vector<std::string> expected =
        c.named ? std::vector<std::string>{std::string("line 3: DisableSurgeries is a switch: 0 (off) or 1 (on), not \"") +
                                           c.value + "\""}
                : std::vector<std::string>{};
    EXPECT_EQ(Messages(report.diagnostics), expected) << c.value;
    EXPECT_EQ(values.DisableSurgeries, c.held) << c.value;
    EXPECT_EQ(values.ReportType, 3) << c.value;
  }
}

// The 20-digit value exceeds the 64-bit range and is reported as too large, with the key's range.
// The 5000-digit value is shown as its first 40 characters followed by "...". Control bytes are
// shown as \x with two upper-case hex digits.
TEST(OptionsSection, ValuesAreQuotedShortAndEscaped) {
  TOptionValues values;
  const TIniFile file("[Options]\nReportType=99999999999999999999\nSeriesReportType=" +
                      std::string(5000, '1') + "\nDisableSurgeries=\x1b]0;x\x07\n");
  const std::vector<std::string> messages = Messages(ReadOptionsSection(file, 0, values));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0],
            "line 2: the value \"99999999999999999999\" of ReportType is too large (1..4)");
  EXPECT_EQ(messages[1], "line 3: the value \"" + std::string(40, '1') +
                             "...\" of SeriesReportType is too large (1..3)");
  EXPECT_EQ(messages[2], "line 4: the value \"\\x1B]0;x\\x07\" of DisableSurgeries is not an integer");
}

// CR, LF and CR LF each end a line, and a last line without a line end is still read.
TEST(IniFile, AnyLineEndEndsALine) {
  for (const char* text : {"[Options]\rReportType=3\r", "[Options]\nReportType=3\n",
                           "[Options]\r\nReportType=3\r\n", "[Options]\r\n\rReportType=3"}) {
    const TIniFile file(text);
    const std::optional<TIniFile::TValue> value = file.Find("Options", "ReportType");
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(value->value, "3");
    EXPECT_TRUE(file.Diagnostics().empty()) << text;
  }
  // The blank line between CR and CR LF counts as its own line.
  EXPECT_EQ(TIniFile("[Options]\r\n\rReportType=3").Find("Options", "ReportType")->line, 3u);
}

// The text "[Options]\nReportType=3\n" is 10 + 13 = 23 bytes, and three NULs make 26. The length
// is passed explicitly because a C string would stop at the first NUL. The whole load fails and
// the values stay at their defaults, even though the entry comes before the NULs.
TEST_F(ProfileFile, AFileWithNulBytesIsNoSettingsFile) {
  Write(std::string("[Options]\nReportType=3\n\0\0\0", 26));
  TOptionValues values;
  const TProfileReport report = LoadOptionsProfile(Path(), 0, values);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("is not a text file"), std::string::npos) << report.error;
  EXPECT_EQ(values, TOptionValues{});
}

}  // namespace

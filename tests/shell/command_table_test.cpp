/*
 * Tests the command table and the functions that derive menus, enabling, check marks, context
 * menus and toolbar buttons from it. Commands() is the master list: each caption carries its
 * shortcut after a tab, which must agree with the key field and with Accelerators(), and each
 * Option action must be known to FindOptionCommand. MenuBar and CommandInSet filter commands by
 * the full, standard or reduced set that a menu mode selects. CommandStatus,
 * ContextMenuItemEnabled, RecognizeItem and ToolbarButtonOn turn a TCommandState or a view state
 * into what the user sees. The state tests copy one idle editing state and change one field at a
 * time.
 */
#include "shell/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "shell/option_commands.h"

namespace {

// All three command sets, for checks that must hold in each of them.
constexpr int kSets[] = {kFullCommandSet, kStandardCommandSet, kReducedCommandSet};

// Lowers ASCII letters so that the shortcut text in a caption and the key field compare without
// regard to case. The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

TEST(CommandTable, IdsAreUniqueAndKeysMatchTheirCaptions) {
  // Collects ids to catch duplicates; insert reports false in .second for an id seen before.
  std::set<int> ids;
  for (const TCommand& command : Commands()) {
    EXPECT_TRUE(ids.insert(command.id).second) << command.id;
    // The shortcut is the text after the caption's first tab. A caption without a tab gives empty
    // key text, so its key must be empty too.
    const std::size_t tab = command.caption.find('\t');
    const std::string_view keyText =
        tab == std::string_view::npos ? std::string_view() : command.caption.substr(tab + 1);
    // Ctrl+Break appears in the caption but is handled by the view, so the command carries no key.
    if (keyText == "Ctrl+Break") {
      EXPECT_TRUE(command.key.empty()) << command.id;  // the Break key is the view's
    } else {
      EXPECT_EQ(Lower(keyText), Lower(command.key)) << command.id;
    }
    // The check runs both ways: a command is an Option action exactly when FindOptionCommand finds
    // its id.
    EXPECT_EQ(command.action == TCommandAction::Option, FindOptionCommand(command.id) != nullptr)
        << command.id;
  }
  // Every option command must also have a row in the command table.
  for (const TOptionCommand& option : OptionCommands()) EXPECT_TRUE(ids.count(option.id));
  for (const TAccelerator& accelerator : Accelerators()) {
    // The help accelerator is skipped. Every other accelerator must name a command with the same
    // key and the same sets.
    if (accelerator.id == kHelpCommand) continue;
    const TCommand* command = FindCommand(accelerator.id);
    ASSERT_NE(command, nullptr) << accelerator.key;
    EXPECT_EQ(command->key, accelerator.key);
    EXPECT_EQ(command->sets, accelerator.sets) << accelerator.key;
  }
  EXPECT_EQ(FindCommand(kStopCommand)->action, TCommandAction::Stop);
  // Copy has no row in the table, yet CommandStatus and the toolbar still answer for it further
  // down.
  EXPECT_EQ(FindCommand(kCopyCommand), nullptr);
}

TEST(CommandTable, MenuModesChooseTheCommandSets) {
  // Modes 0, 1 and 2 select the full, standard and reduced sets. Any other value, negative or
  // large, falls back to the reduced set.
  EXPECT_EQ(CommandSetOfMenuMode(0), kFullCommandSet);
  EXPECT_EQ(CommandSetOfMenuMode(1), kStandardCommandSet);
  EXPECT_EQ(CommandSetOfMenuMode(2), kReducedCommandSet);
  EXPECT_EQ(CommandSetOfMenuMode(7), kReducedCommandSet);
  EXPECT_EQ(CommandSetOfMenuMode(-1), kReducedCommandSet);
}

// Flattens one menu level to its captions so a whole menu can be compared at once.
std::vector<std::string> Captions(const std::vector<TMenuEntry>& entries) {
  std::vector<std::string> captions;
  for (const TMenuEntry& entry : entries) captions.push_back(entry.caption);
  return captions;
}

// Flattens one menu level to its ids. An id of 0 marks an entry with no command, such as the
// submenu at index 1 of Sorvelin.
std::vector<int> Ids(const std::vector<TMenuEntry>& entries) {
  std::vector<int> ids;
  for (const TMenuEntry& entry : entries) ids.push_back(entry.id);
  return ids;
}

// Finds a top-level menu by its exact caption, ampersand included.
const TMenuEntry& Menu(const std::vector<TMenuEntry>& bar, std::string_view caption) {
  auto found = std::find_if(bar.begin(), bar.end(),
                            [&](const TMenuEntry& entry) { return entry.caption == caption; });
  EXPECT_NE(found, bar.end()) << caption;
  return *found;
}

TEST(CommandTable, MenuBarsOfTheThreeSets) {
  const auto full = MenuBar(kFullCommandSet);
  EXPECT_EQ(Captions(full),
            (std::vector<std::string>{"&File", "&Edit", "&View", "&Information", "&Sorvelin",
                                      "&Series", "Internal &Tables", "&Debug", "&Options",
                                      "&Window", "&Help"}));
  // The standard set drops Internal Tables and Debug, and the reduced set drops Series as well.
  EXPECT_EQ(Captions(MenuBar(kStandardCommandSet)),
            (std::vector<std::string>{"&File", "&Edit", "&View", "&Information", "&Sorvelin",
                                      "&Series", "&Options", "&Window", "&Help"}));
  const auto reduced = MenuBar(kReducedCommandSet);
  EXPECT_EQ(Captions(reduced),
            (std::vector<std::string>{"&File", "&Edit", "&View", "&Information", "&Sorvelin",
                                      "&Options", "&Window", "&Help"}));

  // The Sorvelin ids are listed in menu order. The 0 at index 1 is the Recognize In Mode submenu,
  // which holds 48, 49 and 50.
  const TMenuEntry& sorvelin = Menu(full, "&Sorvelin");
  EXPECT_EQ(Ids(sorvelin.children),
            (std::vector<int>{46, 0, 51, 52, 53, 54, 55, 56, 41, 57}));
  EXPECT_EQ(sorvelin.children[1].caption, "Recognize In &Mode");
  EXPECT_EQ(Ids(sorvelin.children[1].children), (std::vector<int>{48, 49, 50}));

  const TMenuEntry& options = Menu(full, "&Options");
  EXPECT_EQ(Captions(options.children),
            (std::vector<std::string>{"&Disable Surgeries", "Output &Move List",
                                      "Always Create &Coordinates On Boundary Tori",
                                      "Try To &Simplify Spine Before Recognizing", "Report",
                                      "Series Report", "All Variants Settings",
                                      "&Enumeration Of Manifolds Settings"}));
  // The enumeration settings are the last Options entry. Its entries 5 to 8 have id 0, and entry 6
  // has children of its own.
  const TMenuEntry& enumeration = options.children.back();
  EXPECT_EQ(Ids(enumeration.children), (std::vector<int>{97, 98, 99, 100, 106, 0, 0, 0, 0}));
  EXPECT_EQ(Captions(enumeration.children[6].children),
            (std::vector<std::string>{"Homology Group And &Turaev-Viro Invariants",
                                      "Homology Group And &Epsilon-Invariants",
                                      "Turaev-Viro Invariants &Only",
                                      "Use E&xtended Turaev-Viro Invariants",
                                      "Keep &Full Information", "&Maximal Order Of Invariants",
                                      "Time &Limit", "&No Duplicate Control"}));

  // The reduced set: no Options submenus, three Information items fewer, and
  // its own caption of "Last Information".
  EXPECT_EQ(Ids(Menu(reduced, "&Options").children), (std::vector<int>{81, 82, 83, 84}));
  const std::vector<int> information = Ids(Menu(reduced, "&Information").children);
  EXPECT_EQ(information, (std::vector<int>{16, 17, 18, 19, 20, 21, 23, 24, 25, 27, 28, 29, 31,
                                           32, 33, 35, 36, 38, 39, 40, 42}));
  // Id 38 sits at index 17 of the reduced Information menu, counting along the list above. In the
  // full menu it sits at index 20, because 30, 34 and 37 come before it, and its caption has the
  // ampersand in another place.
  const auto& reducedItems = Menu(reduced, "&Information").children;
  EXPECT_EQ(reducedItems[17].caption, "&Last Information");
  EXPECT_EQ(Menu(full, "&Information").children[20].caption, "Last I&nformation");

  // Commands 22 and 26 are in every set but in no menu.
  for (int set : kSets) {
    // These are found by id and belong to every set, even though no menu entry shows them.
    EXPECT_TRUE(CommandInSet(*FindCommand(22), set));
    EXPECT_TRUE(CommandInSet(*FindCommand(26), set));
  }
}

// A named view state for the table below.
struct NamedState {
  const char* name;
  TCommandState state;
};

// Builds an idle editing state in the given set with a non-empty spine. Every other field keeps
// TCommandState's default, and the rows below rely on those defaults.
TCommandState Editing(int set) {
  TCommandState state;
  state.commandSet = set;
  state.spineEmpty = false;
  return state;
}

TEST(CommandTable, EnablingAndCheckingFollowTheViewState) {
  // Each named state copies an earlier one and changes a single field, so any row's result can be
  // traced to that field. For example, details sets textStyle 2, which moves the check mark from
  // style 11 to style 13.
  TCommandState editing = Editing(kFullCommandSet);
  TCommandState editingEmpty = editing;
  editingEmpty.spineEmpty = true;
  TCommandState reportEmpty = editingEmpty;
  reportEmpty.informationMode = true;
  TCommandState report = editing;
  report.informationMode = true;
  TCommandState transformed = editing;
  transformed.transformed = true;
  TCommandState transformedEmpty = transformed;
  transformedEmpty.spineEmpty = true;
  TCommandState lastKept = editing;
  lastKept.lastInformationKept = true;
  TCommandState lastKeptInReport = report;
  lastKeptInReport.lastInformationKept = true;
  TCommandState details = editing;
  details.textStyle = 2;

  // Copies a state into another command set and keeps its other fields.
  auto in = [](TCommandState state, int set) {
    state.commandSet = set;
    return state;
  };

  struct Row {
    const char* state;
    TCommandState value;
    int id;
    bool enabled, checked;
  };
  // Each row gives a label for failure output, the state, a command id, and the expected enabled
  // and checked flags. Example: command 38 needs a kept last information and no information mode,
  // so it is off in editing, on in lastKept and off again in lastKeptInReport.
  const Row rows[] = {
      // Style switches: off in information mode and the transformed state.
      {"editing", editing, 11, true, true},
      {"editing", editing, 13, true, false},
      {"details", details, 13, true, true},
      {"details", details, 11, true, false},
      {"report", report, 12, false, false},
      {"transformed", transformed, 11, false, true},
      // Information items: off only in information mode on an empty spine.
      {"editing", editing, 16, true, false},
      {"editingEmpty", editingEmpty, 16, true, false},
      {"editingEmpty", editingEmpty, 46, true, false},
      {"report", report, 23, true, false},
      {"reportEmpty", reportEmpty, 16, false, false},
      {"reportEmpty", reportEmpty, 22, false, false},
      {"reportEmpty", reportEmpty, 26, false, false},
      {"reportEmpty", reportEmpty, 34, false, false},
      {"reportEmpty", reportEmpty, 35, true, false},
      {"reportEmpty", reportEmpty, 36, false, false},
      {"reportEmpty", reportEmpty, 37, false, false},
      {"reportEmpty", reportEmpty, 40, false, false},
      {"reportEmpty", reportEmpty, 41, false, false},
      {"reportEmpty", reportEmpty, 46, false, false},
      {"reportEmpty", reportEmpty, 48, false, false},
      {"reportEmpty", reportEmpty, 54, false, false},
      {"reportEmpty", reportEmpty, 56, false, false},
      // Last information: outside information mode, when one is kept.
      {"editing", editing, 38, false, false},
      {"lastKept", lastKept, 38, true, false},
      {"lastKeptInReport", lastKeptInReport, 38, false, false},
      // Transformation list: a transformed result of a non-empty spine.
      {"editing", editing, 39, false, false},
      {"transformed", transformed, 39, true, false},
      {"transformedEmpty", transformedEmpty, 39, false, false},
      // Remove Information: in information mode only.
      {"editing", editing, 42, false, false},
      {"reportEmpty", reportEmpty, 42, true, false},
      // Initial State: always enabled, checked on the user's own text.
      {"editing", editing, 57, true, true},
      {"report", report, 57, true, false},
      {"transformed", transformed, 57, true, false},
      // Series, tables, debug and options when idle.
      {"editing", editing, 66, true, false},
      {"editing", editing, 67, false, false},
      {"editing", editing, kStopCommand, false, false},
      {"reportEmpty", reportEmpty, 69, true, false},
      {"reportEmpty", reportEmpty, 79, true, false},
      {"editing", editing, 77, true, true},
      {"editing", editing, 82, true, false},
      {"editing", editing, 86, true, true},
      {"editing", editing, 102, true, true},
      {"editing", editing, 95, true, false},
      {"editing", editing, 117, true, true},
      // The standard set has no Internal Tables and no Debug menu.
      {"editing standard", in(editing, kStandardCommandSet), 30, true, false},
      {"editing standard", in(editing, kStandardCommandSet), 66, true, false},
      {"editing standard", in(editing, kStandardCommandSet), 69, false, false},
      {"editing standard", in(editing, kStandardCommandSet), 77, false, false},
      {"editing standard", in(editing, kStandardCommandSet), 102, true, true},
      // The reduced set has no Series, no Options submenus, no 30, 34, 37.
      {"editing reduced", in(editing, kReducedCommandSet), 30, false, false},
      {"editing reduced", in(editing, kReducedCommandSet), 34, false, false},
      {"editing reduced", in(editing, kReducedCommandSet), 37, false, false},
      {"editing reduced", in(editing, kReducedCommandSet), 66, false, false},
      {"editing reduced", in(editing, kReducedCommandSet), 81, true, false},
      {"editing reduced", in(editing, kReducedCommandSet), 86, false, false},
      {"editing reduced", in(editing, kReducedCommandSet), 36, true, false},
      {"lastKept reduced", in(lastKept, kReducedCommandSet), 38, true, false},
      // The platform's commands.
      {"editing", editing, kCopyCommand, true, false},
      {"editing", editing, kOpenCommand, true, false},
      {"editing", editing, 99999, false, false},
  };
  // Both flags are compared at once as a TCommandStatus.
  for (const Row& row : rows) {
    EXPECT_EQ(CommandStatus(row.id, row.value), (TCommandStatus{row.enabled, row.checked}))
        << row.state << ", command " << row.id;
  }
}

TEST(CommandTable, WhileBusyStopAndFiveHarmlessItemsAreEnabled) {
  for (int set : kSets) {
    for (bool information : {false, true}) {
      // The busy state is checked in every set, both in and out of information mode and with a
      // kept last information, so the busy rule is seen to override those fields.
      TCommandState state = Editing(set);
      state.busy = true;
      state.runningTaskKind = 3;
      state.informationMode = information;
      state.lastInformationKept = true;
      // Only Stop actions and the five listed ids stay enabled, and only in sets that contain
      // them. Every other command is off.
      for (const TCommand& command : Commands()) {
        // Singular Triangulation information and the Alexander polynomial
        // (whose handlers do nothing while busy), the two switches of
        // automatic moves and the test item stay enabled.
        const bool harmless = command.id == 19 || command.id == 30 || command.id == 77 ||
                              command.id == 78 || command.id == 79;
        const bool enabled = (command.action == TCommandAction::Stop || harmless) &&
                             CommandInSet(command, set);
        EXPECT_EQ(CommandStatus(command.id, state).enabled, enabled)
            << "set " << set << ", command " << command.id;
      }
      // Cut and Paste would change the running command's text; Copy changes
      // nothing and stays.
      EXPECT_FALSE(CommandStatus(kCutCommand, state).enabled);
      EXPECT_FALSE(CommandStatus(kPasteCommand, state).enabled);
      EXPECT_TRUE(CommandStatus(kCopyCommand, state).enabled);
      // With view state 2 and busy, Cut is off and Copy is on. Each value_or supplies the failing
      // value, so an empty answer fails both checks.
      EXPECT_FALSE(ToolbarButtonOn(kCutCommand, 2, true).value_or(true));
      EXPECT_TRUE(ToolbarButtonOn(kCopyCommand, 2, true).value_or(false));
      EXPECT_TRUE(CommandStatus(kNewCommand, state).enabled);
      // No style is checked while busy; the options keep their marks.
      EXPECT_FALSE(CommandStatus(11, state).checked);
      // Option 81 is disabled while busy, but its check mark still follows the options:
      // DisableSurgeries = 1 checks it.
      EXPECT_EQ(CommandStatus(81, state), (TCommandStatus{false, false}));
      state.options.DisableSurgeries = 1;
      EXPECT_TRUE(CommandStatus(81, state).checked);
    }
  }
}

TEST(CommandTable, RecognizeItemAndContextMenusFollowTheRunningTask) {
  TCommandState state = Editing(kReducedCommandSet);
  // When idle, the item is Recognize with its F5 caption, and context menu 1005 is used.
  EXPECT_EQ(RecognizeItem(state).id, kRecognizeCommand);
  EXPECT_EQ(RecognizeItem(state).caption, "&Recognize\tF5");
  EXPECT_EQ(ContextMenuId(state), 1005);

  state.busy = true;
  // When busy, the item becomes Stop. Task kind 7 is worded as calculations and gets menu 1007;
  // kinds 1, 3 and 9 are worded as recognition and get menu 1006.
  for (std::uint32_t kind : {1u, 3u, 7u, 9u}) {
    state.runningTaskKind = kind;
    const TMenuItemText item = RecognizeItem(state);
    EXPECT_EQ(item.id, kStopCommand);
    EXPECT_EQ(item.caption, kind == 7 ? "&Stop Calculations\tCtrl+Break"
                                      : "&Stop Recognition\tCtrl+Break");
    EXPECT_EQ(ContextMenuId(state), kind == 7 ? 1007 : 1006);
    // Both busy context menus have five entries and end with the Stop caption. In them only Stop
    // and Copy are enabled.
    const auto menu = ContextMenu(ContextMenuId(state));
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu.back().caption, item.caption);
    for (const TContextMenuItem& entry : menu) {
      EXPECT_EQ(ContextMenuItemEnabled(entry.id, state), entry.id == kStopCommand || entry.id == kCopyCommand)
          << entry.id;
    }
  }

  // The idle menu holds the edit items, a 0 separator, the recognition items, another 0 and
  // Initial State. Entry 5 is the first Recognize In Mode item and records its submenu name.
  const auto idle = ContextMenu(1005);
  std::vector<int> ids;
  for (const TContextMenuItem& item : idle) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<int>{kCutCommand, kCopyCommand, kPasteCommand, 0, 46, 48, 49, 50,
                                   54, 0, 57}));
  EXPECT_EQ(idle[5].submenu, "Recognize In &Mode");
  EXPECT_EQ(idle[5].caption, "Till &First Presentation");
  // Menu 1004 has no items at all.
  EXPECT_TRUE(ContextMenu(1004).empty());

  TCommandState idleState = Editing(kReducedCommandSet);
  // In the idle context menu, Initial State is off until the text is transformed or a report is
  // shown.
  EXPECT_FALSE(ContextMenuItemEnabled(kInitialStateCommand, idleState));
  EXPECT_TRUE(ContextMenuItemEnabled(kRecognizeCommand, idleState));
  idleState.transformed = true;
  EXPECT_TRUE(ContextMenuItemEnabled(kInitialStateCommand, idleState));
  idleState.transformed = false;
  idleState.informationMode = true;
  EXPECT_TRUE(ContextMenuItemEnabled(kInitialStateCommand, idleState));
}

TEST(CommandTable, ToolbarFollowsTheViewState) {
  // These are the toolbar slots in order, with 0 as a gap between groups. The last slot, 47, is
  // the one checked as the stop button.
  EXPECT_EQ(std::vector<int>(ToolbarSlots().begin(), ToolbarSlots().end()),
            (std::vector<int>{kNewCommand, kOpenCommand, kSaveCommand, 0, kCutCommand,
                              kCopyCommand, kPasteCommand, 0, 46, 54, 57, 47}));
  struct Row {
    int viewState;
    bool recognize, simplify, initial, stop;
  };
  // Each view state gives its own pattern for the four buttons. Only state 2, the busy one, lights
  // stop; state 4 lights all but stop; state -1 lights none.
  const Row rows[] = {
      {1, true, true, false, false}, {2, false, false, false, true},
      {3, false, false, false, false}, {4, true, true, true, false},
      {5, false, false, true, false}, {6, false, false, false, false},
      {-1, false, false, false, false},
  };
  for (const Row& row : rows) {
    const bool busy = row.viewState == 2;
    EXPECT_EQ(ToolbarButtonOn(46, row.viewState, busy), row.recognize) << row.viewState;
    EXPECT_EQ(ToolbarButtonOn(54, row.viewState, busy), row.simplify) << row.viewState;
    EXPECT_EQ(ToolbarButtonOn(57, row.viewState, busy), row.initial) << row.viewState;
    EXPECT_EQ(ToolbarButtonOn(47, row.viewState, busy), row.stop) << row.viewState;
  }
  // View state 0 gives no answer at all, rather than false.
  EXPECT_EQ(ToolbarButtonOn(46, 0, false), std::nullopt);
  // Another view shows its text while a computation runs elsewhere.
  EXPECT_EQ(ToolbarButtonOn(46, 1, true), false);
  // Cut is off in that view as well, while Save stays on even in the busy view.
  EXPECT_EQ(ToolbarButtonOn(kCutCommand, 1, true), false);
  EXPECT_EQ(ToolbarButtonOn(kSaveCommand, 2, true), true);
}

}  // namespace

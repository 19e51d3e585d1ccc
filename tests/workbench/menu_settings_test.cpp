// The pull-down menu: its items and help lines, the setting texts and
// their cycles, and which choices keep the menu open.

#include <gtest/gtest.h>

#include "tests/workbench/shell_fixture.h"
#include "workbench/menu_items.h"
#include "workbench/workbench_commands.h"

namespace tarn::testing {
namespace {

using plat::Key;
namespace keys = plat::keys;

// The state in which a session begins: the default settings after StartSettings has applied its
// own values. The cycle tests count their steps from here.
WorkbenchSettings Start() { return StartSettings(WorkbenchSettings{}); }

// Every text a setting item shows as it is chosen again and again, from
// the start settings, until it is back where it began.
struct CycleCase {
  int code;
  std::vector<std::string> texts;  // the start text first
};

TEST(MenuSettings, EveryItemCyclesThroughItsTexts) {
  // The first text is the start value, not the lowest one: the baud list begins at 9600, passes
  // 19.2 and wraps to 110. The order of the texts is the order of the steps.
  const std::vector<CycleCase> cases = {
      {kMenuObject, {" Object     .s19   ", " Object      off   ", " Object     .hex   "}},
      {kMenuListing, {" Listing      on   ", " Listing     off   "}},
      {kMenuDebugMap, {" Debug map    on   ", " Debug map   off   "}},
      {kMenuCycles, {" Cycle cntr  off   ", " Cycle cntr   on   "}},
      {kMenuMacros, {" Macros     hide   ", " Macros     view   "}},
      {kMenuIncludes, {" Includes   hide   ", " Includes   view   "}},
      {kMenuComm, {" Comm      1  ", " Comm      2  "}},
      {kMenuBaud,
       {" Baud    9600 ", " Baud    19.2 ", " Baud     110 ", " Baud     150 ", " Baud     300 ",
        " Baud     600 ", " Baud    1200 ", " Baud    2400 ", " Baud    4800 "}},
      {kMenuParity, {" Parity    N  ", " Parity    E  ", " Parity    O  "}},
      {kMenuLength, {" Length    8  ", " Length    7  "}},
      {kMenuStop, {" Stop      1  ", " Stop      2  "}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.code);
    WorkbenchSettings settings = Start();
    // The bound is inclusive on purpose, to test the wrap. With three texts the steps run from 0
    // to 3, and step 3 is compared with text 3 % 3 = 0, the start text again.
    for (std::size_t step = 0; step <= c.texts.size(); ++step) {
      // ItemText may return no value, which never equals a text, so an item that lost its text
      // fails here instead of crashing. The text is read before the step is taken.
      EXPECT_EQ(ItemText(c.code, settings), c.texts[step % c.texts.size()]) << "step " << step;
      EXPECT_TRUE(StepSetting(c.code, settings));
    }
  }
}

TEST(MenuSettings, TogglesChangeTheSettingsTheAssemblerAndThePortGet) {
  WorkbenchSettings s = Start();
  EXPECT_TRUE(s.assembler.object);
  EXPECT_EQ(s.assembler.objectKind, 's');
  // The object item drives two fields. The first step switches the output off, and the second
  // switches it on again with the kind 'h'.
  StepSetting(kMenuObject, s);
  EXPECT_FALSE(s.assembler.object);
  StepSetting(kMenuObject, s);
  EXPECT_TRUE(s.assembler.object);
  EXPECT_EQ(s.assembler.objectKind, 'h');
  // One step each: listing and map start on and go off, while the other three start off and go on.
  for (int code : {kMenuListing, kMenuDebugMap, kMenuCycles, kMenuMacros, kMenuIncludes}) {
    StepSetting(code, s);
  }
  EXPECT_FALSE(s.assembler.listing);
  EXPECT_FALSE(s.assembler.map);
  EXPECT_TRUE(s.assembler.cycles);
  EXPECT_TRUE(s.assembler.macrosShown);
  EXPECT_TRUE(s.assembler.includesShown);
  for (int code : {kMenuComm, kMenuBaud, kMenuParity, kMenuLength, kMenuStop}) StepSetting(code, s);
  // Each line setting has moved one step from port 1, 9600, 'N', 8 and 1.
  EXPECT_EQ(s.line, (LineSettings{2, 19200, 'E', 7, 2}));
}

TEST(MenuSettings, StartValuesOverrideTheConfigurationForObjectListingAndMap) {
  // Each value here differs from the start value, so the result shows which side wins: object,
  // listing and map are forced on, while the cycle counter and the baud rate keep what was
  // configured.
  WorkbenchSettings configured;
  configured.assembler.object = false;
  configured.assembler.listing = false;
  configured.assembler.map = false;
  configured.assembler.cycles = true;
  configured.line.baud = 1200;
  const WorkbenchSettings s = StartSettings(configured);
  EXPECT_TRUE(s.assembler.object && s.assembler.listing && s.assembler.map);
  EXPECT_EQ(s.assembler.objectKind, 's');
  EXPECT_TRUE(s.assembler.cycles);
  EXPECT_EQ(s.line.baud, 1200);
}

TEST(MenuSettings, FixedItemsHaveNoItemTextAndNoCycle) {
  WorkbenchSettings s = Start();
  // These codes start an action and hold no value. The false from StepSetting separates them from
  // settings, for which it returns true.
  for (int code : {kMenuEdit, kMenuLoad, kMenuSave, kMenuDirectory, kMenuQuit, kMenuAssemble, kMenuHelp}) {
    EXPECT_FALSE(ItemText(code, s).has_value()) << code;
    EXPECT_FALSE(StepSetting(code, s)) << code;
  }
}

TEST(MenuTree, ItemsHelpLinesAndPlaces) {
  const std::vector<tui::BarItem> bar = BuildMenu();
  // The loops below index the bar by the size of the expected tables, so a wrong count has to stop
  // the test here.
  ASSERT_EQ(bar.size(), 5u);
  struct BarCase {
    const char* text;
    int col, code;
    const char* help;
  };
  const BarCase bars[] = {{"Edit", 4, 1, "Return to the editor"},
                          {"File", 17, 2, "Various file utilities"},
                          {"Assemble", 32, 3, "Define various assembler parameters"},
                          {"Communicate", 52, 12, "Define various communications parameters"},
                          {"Help", 74, 5, "Bring up the help system"}};
  for (std::size_t i = 0; i < bar.size(); ++i) {
    EXPECT_EQ(bar[i].item.text, bars[i].text);
    EXPECT_EQ(bar[i].col, bars[i].col);
    EXPECT_EQ(bar[i].item.code, bars[i].code);
    EXPECT_EQ(bar[i].item.help, bars[i].help);
  }
  EXPECT_TRUE(bar[0].sub.items.empty());
  EXPECT_TRUE(bar[4].sub.items.empty());
  struct ItemCase {
    int code;
    const char* help;
  };
  // One list for each pull-down, in bar order: File, Assemble, Communicate. Edit and Help have
  // none, so list s belongs to bar entry s + 1.
  const std::vector<std::vector<ItemCase>> subs = {
      {{6, "Load a new file into the current window"},
       {7, "Save the file in the current window"},
       {9, "Show a listing of the current directory"},
       {25, "Exit TARN"}},
      {{14, "Assemble the file in the current window"},
       {15, "Choose object code output"},
       {16, "Turn .lst file generation on or off"},
       {27, "Turn .map file generation on or off"},
       {26, "Turn cycle counter information on or off"},
       {4, "Expand macros in .lst file or not"},
       {11, "Expand include files in .lst file or not"}},
      {{13, "Set which DOS comm port to use"},
       {17, "Set the baud rate"},
       {18, "Set the parity"},
       {19, "Set the number of data bits"},
       {20, "Set the number of stop bits"}}};
  for (std::size_t s = 0; s < subs.size(); ++s) {
    const std::vector<tui::MenuItem>& items = bar[s + 1].sub.items;
    // This must be an assertion: with more items than expected, the inner loop would read past the
    // end of the expected list.
    ASSERT_EQ(items.size(), subs[s].size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].code, subs[s][i].code);
      EXPECT_EQ(items[i].help, subs[s][i].help);
    }
  }
  EXPECT_EQ(bar[1].sub.items[0].text, "Load      F3");
  EXPECT_EQ(bar[1].sub.items[1].text, "Save      F2");
  EXPECT_EQ(bar[1].sub.items[2].text, "Directory");
  EXPECT_EQ(bar[1].sub.items[3].text, "Quit   Alt-X");
  EXPECT_EQ(bar[2].sub.items[0].text, "Assemble     F4");
  // The File and Assemble boxes begin one column to the left of their bar text, 17 giving 16 and
  // 32 giving 31. Communicate does not follow that rule: its text is at 52 and its box at 48.
  EXPECT_EQ(bar[1].sub.left, 16);
  EXPECT_EQ(bar[2].sub.left, 31);
  EXPECT_EQ(bar[2].sub.width, 21);
  EXPECT_EQ(bar[3].sub.left, 48);
}

// The workbench is built on the fixture's shell by reference, so settings a test changes on the
// shell later are the ones the menu shows.
class MenuRunTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    workbench = std::make_unique<Workbench>(*shell);
  }
  std::unique_ptr<Workbench> workbench;
};

TEST_F(MenuRunTest, EnterThreeTimesOnObjectShowsOffHexS19WithTheMenuOpen) {
  // Assemble menu, down to Object, Enter three times, then leave.
  keys.Feed({Key::Char('a'), keys::kDown, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEsc,
             keys::kEsc});
  EXPECT_FALSE(workbench->RunMenu());
  const plat::Rect box = workbench->Menu().SubRect(2);
  // The top row of the box is its border, so Assemble is at top + 1 and Object, the second item,
  // at top + 2.
  const int objectRow = box.top + 2;
  // A snapshot is taken as each key is read, so it shows the effect of the keys before it.
  // Snapshot 3 belongs to the second Enter and shows what the first one did: "off".
  EXPECT_EQ(SeenRow(3, objectRow, box.left + 1, 19), " Object      off   ");
  EXPECT_EQ(SeenRow(4, objectRow, box.left + 1, 19), " Object     .hex   ");
  EXPECT_EQ(SeenRow(5, objectRow, box.left + 1, 19), " Object     .s19   ");
  // Snapshot 2 was taken after Down and before any Enter, so the help line follows the highlight,
  // not the choice.
  EXPECT_EQ(SeenRow(2, 1, 1, 26), " Choose object code output");
  EXPECT_TRUE(shell->settings.assembler.object);
  EXPECT_FALSE(workbench->Menu().Shown());
  EXPECT_EQ(editor.redraws, 1);
}

TEST_F(MenuRunTest, BaudAt19200ShowsNineteenPointTwoAndWrapsTo110) {
  shell->settings.line.baud = 19200;
  // The letter 'b' both finds the item and chooses it, so no Enter is needed: snapshot 1 shows the
  // rate before the step and snapshot 2 the rate after it.
  keys.Feed({Key::Char('c'), Key::Char('b'), keys::kEsc, keys::kEsc});
  workbench->RunMenu();
  const plat::Rect box = workbench->Menu().SubRect(3);
  EXPECT_EQ(SeenRow(1, box.top + 2, box.left + 2, 14), " Baud    19.2 ");
  EXPECT_EQ(SeenRow(2, box.top + 2, box.left + 2, 14), " Baud     110 ");
  EXPECT_EQ(shell->settings.line.baud, 110);
}

TEST_F(MenuRunTest, AssembleClosesTheMenuAndStartsTheAssembly) {
  // A single instruction is enough for an assembly without errors, which leads to the success box.
  editor.text.SetText(" NOP\n");
  // The key that ends "Success : Hit any key" is the Esc of the empty queue.
  keys.Feed({Key::Char('a'), Key::Char('a')});
  EXPECT_FALSE(workbench->RunMenu());
  // The two fed keys are snapshots 0 and 1, so snapshot 2 is the read that waits at the success
  // box. The menu must already be gone by then.
  EXPECT_EQ(SeenRow(2, 19, 24, 35), "      Success  :  Hit any key      ");
  EXPECT_EQ(SeenRow(2, 25), std::string(80, ' '));  // the bar is gone
  EXPECT_TRUE(Exists("prog.s19"));
  // Exactly one read beyond the queue, the one at the success box. A menu still open after the
  // assembly would have asked for more.
  EXPECT_EQ(keys.ReadsPastEnd(), 1);
}

TEST_F(MenuRunTest, QuitSavesAndClosesAndEndsTheMenu) {
  keys.Feed({Key::Char('f'), Key::Char('q')});
  // True reports that the session is to end; the other choices tested here return false. No Esc is
  // fed, so the menu has to close by itself.
  EXPECT_TRUE(workbench->RunMenu());
  EXPECT_TRUE(shell->quit);
  EXPECT_EQ(editor.saves, 1);
  EXPECT_EQ(editor.closes, 1);
  EXPECT_EQ(keys.ReadsPastEnd(), 0);
}

TEST_F(MenuRunTest, EditAndEscLeaveWithoutAction) {
  // Edit has no pull-down, so its letter ends the menu at once. The second run uses the same
  // workbench and shows that the menu can be opened again.
  keys.Feed(Key::Char('e'));
  EXPECT_FALSE(workbench->RunMenu());
  keys.Feed(keys::kEsc);
  EXPECT_FALSE(workbench->RunMenu());
  EXPECT_EQ(editor.saves + editor.closes, 0);
  EXPECT_EQ(keys.ReadsPastEnd(), 0);
}

TEST_F(MenuRunTest, SaveKeepsTheMenuOpen) {
  // Save leaves the pull-down standing, so it takes one Esc to close that and another to leave the
  // bar.
  keys.Feed({Key::Char('f'), Key::Char('s'), keys::kEsc, keys::kEsc});
  workbench->RunMenu();
  EXPECT_EQ(editor.saves, 1);
  EXPECT_EQ(keys.ReadsPastEnd(), 0);  // both Esc keys were read by the menu
}

// The menu's Load: the window is closed first, then the name is asked.
struct MenuLoadCase {
  const char* name;
  std::vector<std::string> answers;  // none: Esc at the prompt
  bool keepOpen;                     // Esc at the save question
  // Empty when the window was kept, because the name is asked for only after the window has
  // closed.
  std::vector<std::string> prompts;
  std::string startName;
  // Windows left open afterwards: 0 once the window has closed, even if no usable name followed,
  // and 1 if it was kept.
  int windows;
};

TEST_F(MenuRunTest, LoadClosesTheWindowThenAsksForTheStartName) {
  Write("other.asm", " NOP\n");
  // A name that cannot be created falls back to "noname", whereas an abandoned prompt leaves the
  // earlier "first.asm" alone.
  const MenuLoadCase cases[] = {
      {"existing file", {"other.asm"}, false, {" Read file"}, "other.asm", 0},
      {"cannot be made", {"missing/dir/x.asm"}, false, {" Read file"}, "noname", 0},
      {"name abandoned", {}, false, {" Read file"}, "first.asm", 0},
      {"window kept", {"other.asm"}, true, {}, "first.asm", 1},
  };
  for (const MenuLoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture and each run changes these fields, so all of them are set
    // afresh. For example, a closed window leaves the count at 0, which the next case must not
    // inherit.
    shell->startName = "first.asm";
    editor.windows = 1;
    editor.prompts.clear();
    editor.answers = c.answers;
    editor.keepOnClose = c.keepOpen;
    keys.Feed({Key::Char('f'), Key::Char('l')});
    workbench->RunMenu();
    EXPECT_EQ(editor.prompts, c.prompts);
    EXPECT_EQ(shell->startName, c.startName);
    EXPECT_EQ(editor.windows, c.windows);
    // The menu goes away even when the window is kept and nothing is loaded.
    EXPECT_FALSE(workbench->Menu().Shown());
  }
}

}  // namespace
}  // namespace tarn::testing

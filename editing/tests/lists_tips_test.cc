// Call tips, autocompletion and user lists, and lexer selection through
// messages, on a headless host.  The test surface measures 8 pixels a
// character with lines 15 pixels high; the text starts at x 17.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base-host.h"
#include "gtkjarnelenums.h"

// Drives a headless editor with the messages a container would send, then compares its state, the
// window calls it made and the notifications it recorded. Call tips come first, then the lists,
// then lexers chosen by message. Most tests set a text, show a popup at the caret, send keys or
// typed characters and look at what is still active. Positions and sizes are exact, so they depend
// on the fixed character and line measures of the test surface.
JARNEL_TEST_POPUPS

namespace {

using Calls = std::vector<std::string>;

// Compared with the code of recorded notifications, so these must stay equal to the numbers the
// editor sends.
constexpr int notifyUserList = 2014;
constexpr int notifyTipClick = 2021;
constexpr int notifySelection = 2022;
constexpr int notifyCancelled = 2025;
constexpr int notifyCharDeleted = 2026;

// ---- Call tips ----

class CallTips : public ::testing::Test {
protected:
  HeadlessBase ed;
  void SetUp() override { ed.SetTextAtEnd("call(x, y)\nnext line\nlast"); }
};

TEST_F(CallTips, ShowPlacesTheTipBelowTheLineAndRemembersTheCaret) {
  ed.Send(msgGotoPos, 5);
  // Shown for position 0, placed at its point (17, 0); the start is the caret.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "int a, int b");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 1);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPPOSSTART), 5);
  // 12 characters: 96 + 10 wide; one row of 15 + 4 high; from 17 - 5 and
  // one pixel below the 15-pixel line.
  EXPECT_EQ(ed.calls, (Calls{"CreateCallTipWindow 12 16 118 35"}));
  EXPECT_EQ(RectText(ed.tipWindow.client), "12 16 118 35");
  EXPECT_EQ(ed.tipWindow.calls, (Calls{"Show"}));
  ed.Send(GTK_JARNEL_MSG_CALLTIPCANCEL);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 0);
  EXPECT_EQ(ed.tipWindow.calls.back(), "Destroy");
  // Cancelling has to destroy the window as well as clear the active state.
  EXPECT_FALSE(ed.Tip().tipWindow.Created());
}

TEST_F(CallTips, TipIsKeptInsideTheClientArea) {
  // Below the last line there is no room in a 40-pixel view: moved up by
  // its height plus a line.
  ed.SetClient(PRectangle(0, 0, 400, 40));
  // Position 11 starts the second line, which covers y 15 to 30. The tip would take 31 to 50, past
  // the view's 40, so it moves up by 19 + 15 = 34 to -3 and 16. Its width is 3 * 8 + 10 = 34, from
  // 12 to 46.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 11, "abc");
  EXPECT_EQ(ed.calls.back(), "CreateCallTipWindow 12 -3 46 16");
  // Above the first line there is no room either: moved down.
  ed.calls.clear();
  ed.Send(2213, 1);
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "abc");
  // Above: -1 - 19 .. -1, then down by 19 + 15.
  EXPECT_EQ(ed.calls.back(), "CreateCallTipWindow 12 14 46 33");
}

TEST_F(CallTips, HighlightIsDrawnInItsColour) {
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "int a, int b");
  // Characters 7 up to but not including 12 are "int b". The 7 before them take 56 pixels from x
  // 5, so the highlighted part starts at 61 and ends at 61 + 40 = 101.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSETHLT, 7, 12);
  // The recorded drawing writes the colour bytes in the opposite order, so 0x0000ff appears as
  // ff0000.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSETFOREHLT, 0x0000ff);
  TestSurface surface;
  ed.Tip().PaintCT(&surface);
  Calls texts;
  for (const std::string &call : surface.draws)
    if (call.rfind("DrawTextTransparent", 0) == 0)
      texts.push_back(call);
  // Plain, highlighted and nothing after it; baseline 1 + 12 + 1.
  EXPECT_EQ(texts, (Calls{"DrawTextTransparent 5 1 61 18 14 int a,  808080",
                          "DrawTextTransparent 61 1 101 18 14 int b ff0000"}));
  // The border runs dark along the bottom and right, light along the top
  // and left of the 106 x 19 window.
  const Calls border(surface.draws.end() - 7, surface.draws.end());
  EXPECT_EQ(border, (Calls{"Pen 000000", "MoveTo 0 18", "LineTo 105 18", "LineTo 105 0", "Pen c0c0c0", "LineTo 0 0",
                           "LineTo 0 18"}));
}

TEST_F(CallTips, ArrowsAreLaidOutAndClicksReported) {
  // The bytes \001 and \002 are replaced by an up and a down arrow, each 14 pixels wide: 5 to 19
  // and 19 to 33. The window's left edge is therefore 17 - 33 = -16.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "\001\002 one of two");
  EXPECT_EQ(RectText(ed.Tip().UpArrow()).substr(0, 4), "5 1 ");
  EXPECT_EQ(static_cast<int>(ed.Tip().UpArrow().right), 19);
  EXPECT_EQ(static_cast<int>(ed.Tip().DownArrow().left), 19);
  EXPECT_EQ(static_cast<int>(ed.Tip().DownArrow().right), 33);
  // The tip is placed so that the text after the arrows starts at the point.
  EXPECT_EQ(ed.calls.back().rfind("CreateCallTipWindow -16 ", 0), 0u);
  struct Case {
    Point pt;
    int position;
  };
  // The reported position tells where the click fell: 1 for the up arrow, 2 for the down arrow, 0
  // for elsewhere on the tip. The last point lies exactly on the down arrow's right edge, which
  // still counts as the arrow.
  const Case cases[] = {{Point(10, 5), 1}, {Point(25, 5), 2}, {Point(60, 5), 0}, {Point(33, 5), 2}};
  for (const Case &c : cases) {
    ed.notifications.clear();
    ed.ClickTip(c.pt);
    ASSERT_EQ(ed.notifications.size(), 1u);
    EXPECT_EQ(ed.notifications[0].code, notifyTipClick);
    EXPECT_EQ(ed.notifications[0].position, c.position);
  }
  // With only an up arrow its right edge counts as inside.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "\001 only up");
  ed.ClickTip(Point(19, 5));
  EXPECT_EQ(ed.notifications.back().position, 1);
}

TEST(CallTipTabs, NextTabPosition) {
  CallTip tip;
  // With no tab size set, a tab moves on by a single pixel.
  EXPECT_EQ(tip.NextTabPos(5), 6);
  tip.SetTabSize(8);
  EXPECT_TRUE(tip.UseStyleCallTip());
  struct Case {
    int x;
    int next;
  };
  // Tab stops lie at 5 plus multiples of 8, 5 being the left inset of the text. A position already
  // on a stop goes to the next one, so 13 gives 21 and not 13.
  for (const Case &c : {Case{5, 13}, Case{12, 13}, Case{13, 21}})
    EXPECT_EQ(tip.NextTabPos(c.x), c.next) << c.x;
}

TEST_F(CallTips, KeyCommandsCancelTheTipButCharacterMovesDoNot) {
  struct Case {
    unsigned int key;
    bool stays;
  };
  const Case cases[] = {
      {GTK_JARNEL_MSG_CHARLEFT, true},           {GTK_JARNEL_MSG_CHARRIGHTEXTEND, true},
      {GTK_JARNEL_MSG_EDITTOGGLEOVERTYPE, true}, {GTK_JARNEL_MSG_LINEDOWN, false},
      {GTK_JARNEL_MSG_NEWLINE, false},
  };
  for (const Case &c : cases) {
    // Earlier keys may have moved the caret or changed the text, so each case starts again at
    // position 5 with a new tip.
    ed.Send(msgGotoPos, 5);
    ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 5, "(int a)");
    ed.Send(c.key);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE) != 0, c.stays) << c.key;
  }
  // Typing keeps the tip; deleting back to its start closes it.
  ed.Send(msgGotoPos, 6);
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 6, "(int a)");
  ed.Type("z");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 1);
  // The tip starts at 6 and typing took the caret to 7. This deletion brings it back to 6, where
  // the tip stays; the next one starts from 6 and closes it.
  ed.Send(GTK_JARNEL_MSG_DELETEBACK);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 1);
  ed.Send(GTK_JARNEL_MSG_DELETEBACK);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 0);
  // A press closes it too.
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "(int a)");
  ed.Press(Point(30, 5));
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 0);
}

TEST_F(CallTips, CallTipStyleGivesTheColoursOnceAsked) {
  ed.Send(GTK_JARNEL_MSG_CALLTIPSETBACK, 0x00ffff);
  ed.Send(GTK_JARNEL_MSG_CALLTIPSETFORE, 0x000001);
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "x");
  EXPECT_EQ(ed.Tip().backColour.AsLong(), 0x00ffff);
  // Style 38 got the same colours; changing it only counts once the tip
  // uses the style.
  ed.Style().styles[JARNEL_STYLE_CALLTIP].back = ColourDesired(0x123456);
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "x");
  EXPECT_EQ(ed.Tip().backColour.AsLong(), 0x00ffff);
  ed.Send(GTK_JARNEL_MSG_CALLTIPUSESTYLE, 8);
  // Written again after the message, so that the next tip meets this value in the style whatever
  // the message did to it.
  ed.Style().styles[JARNEL_STYLE_CALLTIP].back = ColourDesired(0x123456);
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "x");
  EXPECT_EQ(ed.Tip().backColour.AsLong(), 0x123456);
  // The text colour was set before the tip used the style, and it is still found there because
  // CALLTIPSETFORE filled the style too.
  EXPECT_EQ(ed.Tip().textColour.AsLong(), 0x000001);
}

// ---- Autocompletion and user lists ----

class Lists : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so options do not carry over from one test to
  // another. Within a test they last, which is why the case loops set their options again each
  // time.
  HeadlessBase ed;
  // Shows the list with typed just typed after prefix.
  void Show(const char *typed, const char *list, const char *prefix = "") {
    ed.SetTextAtEnd((std::string(prefix) + typed).c_str());
    // Cleared after the text is set and before the list is shown, so the counts in a test cover
    // just what happened from this list on.
    ed.notifications.clear();
    ed.notifiedTexts.clear();
    // The length covers typed but not prefix. With "x " before "ab", 2 is sent and the word starts
    // at position 2.
    ed.Send(GTK_JARNEL_MSG_AUTOCSHOW, std::string(typed).size(), list);
  }
  std::string Current() {
    char buffer[1000] = {};
    ed.Send(GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<long>(buffer));
    return buffer;
  }
};

TEST_F(Lists, ShowSelectsTheTypedWordAndCompletingInsertsIt) {
  Show("be", "alpha beta betamax gamma");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 1);
  // The start is where the caret stood when the list was shown, not where the word begins.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCPOSSTART), 2);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETCURRENT), 1);
  EXPECT_EQ(Current(), "beta");
  // With a null buffer the message gives just the length, 4 for "beta".
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT, 0, 0L), 4);
  // Placed below the word start (17, 0) at the caret's distance from the
  // list's edge, 100 wide at least, as high as its 4 rows.
  EXPECT_EQ(RectText(ed.List().window.client), "13 15 113 75");
  // Typed characters go into the text and narrow the selection too: "betam" no longer fits "beta".
  ed.Type("tam");
  EXPECT_EQ(Current(), "betamax");
  ed.Send(GTK_JARNEL_MSG_AUTOCCOMPLETE);
  EXPECT_EQ(ed.Text(), "betamax");
  EXPECT_EQ(ed.Caret(), 7);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
  ASSERT_EQ(ed.Count(notifySelection), 1);
  size_t index = 0;
  // Finds the index of the notification, because notifiedTexts holds its text at the same index.
  // The assertion above guarantees that the loop ends.
  while (ed.notifications[index].code != notifySelection)
    index++;
  // The position is the start of the completed word, not the caret.
  EXPECT_EQ(ed.notifications[index].position, 0);
  EXPECT_EQ(ed.notifications[index].lParam, 0);
  EXPECT_EQ(ed.notifiedTexts[index], "betamax");
  // One undo step takes the completion back.
  ed.Send(msgUndo);
  EXPECT_EQ(ed.Text(), "betam");
}

TEST_F(Lists, KeysMoveInTheListAndTabAccepts) {
  Show("", "a b c d e f g h i j k l");
  struct Case {
    unsigned int key;
    int selected;
  };
  // Each case goes on from the selection the one before it left. A page is 5 rows, so 1 goes to 6,
  // and 11 goes back to 6. At either end the selection stays put instead of wrapping round.
  const Case cases[] = {
      {GTK_JARNEL_MSG_LINEDOWN, 1},  {GTK_JARNEL_MSG_PAGEDOWN, 6}, {GTK_JARNEL_MSG_LINEEND, 11},
      {GTK_JARNEL_MSG_LINEDOWN, 11}, {GTK_JARNEL_MSG_PAGEUP, 6},   {GTK_JARNEL_MSG_VCHOME, 0},
      {GTK_JARNEL_MSG_LINEUP, 0},
  };
  for (const Case &c : cases) {
    ed.Send(c.key);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETCURRENT), c.selected) << c.key;
  }
  // The keys went to the list, so the caret in the text has not moved.
  EXPECT_EQ(ed.Caret(), 0);
  ed.Send(GTK_JARNEL_MSG_LINEDOWN);
  // Tab accepts the selected item and puts no tab character into the text. Accepting is not
  // reported as a cancellation.
  ed.Send(GTK_JARNEL_MSG_TAB);
  EXPECT_EQ(ed.Text(), "b");
  EXPECT_EQ(ed.Count(notifyCancelled), 0);
}

TEST_F(Lists, OtherKeysAndStopCharactersCancelWithANotification) {
  Show("a", "alpha beta");
  ed.Send(GTK_JARNEL_MSG_CHARLEFT);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
  EXPECT_EQ(ed.Count(notifyCancelled), 1);

  Show("a", "alpha beta");
  ed.Send(GTK_JARNEL_MSG_AUTOCSTOPS, 0, ";");
  // A stop character closes the list but is still typed, hence "a;" and not "alpha;".
  ed.Type(";");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
  EXPECT_EQ(ed.Count(notifyCancelled), 1);
  EXPECT_EQ(ed.Text(), "a;");

  // Cancelling by message tells nobody.
  Show("a", "alpha beta");
  ed.Send(GTK_JARNEL_MSG_AUTOCCANCEL);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
  EXPECT_EQ(ed.Count(notifyCancelled), 0);

  // A press cancels and tells.
  Show("a", "alpha beta");
  ed.Press(Point(40, 5));
  EXPECT_EQ(ed.Count(notifyCancelled), 1);
}

TEST_F(Lists, FillUpCharacterAcceptsAndFollowsTheWord) {
  Show("al", "alpha beta");
  ed.Send(GTK_JARNEL_MSG_AUTOCSETFILLUPS, 0, "(");
  // Unlike a stop character, a fill-up character first completes the word and is then added behind
  // it.
  ed.Type("(");
  EXPECT_EQ(ed.Text(), "alpha(");
  EXPECT_EQ(ed.Count(notifySelection), 1);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
}

TEST_F(Lists, SingleChoiceInsertsWithoutAList) {
  struct Case {
    const char *typed;
    bool ignoreCase;
    const char *result;
  };
  // When case is ignored, the typed letters are replaced by the item's own, so "AL" becomes
  // "alpha". Otherwise they stay and just "pha" is added, which gives "ALpha". The "?3" is the
  // item's type and never reaches the text.
  const Case cases[] = {{"al", false, "alpha"}, {"AL", true, "alpha"}, {"AL", false, "ALpha"}};
  for (const Case &c : cases) {
    ed.Send(GTK_JARNEL_MSG_AUTOCSETCHOOSESINGLE, 1);
    ed.Send(GTK_JARNEL_MSG_AUTOCSETIGNORECASE, c.ignoreCase ? 1 : 0);
    Show(c.typed, "alpha?3");
    EXPECT_EQ(ed.Text(), c.result);
    EXPECT_EQ(ed.Caret(), 5);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
    // Inserting a single choice directly reports neither a selection nor a cancellation.
    EXPECT_EQ(ed.Count(notifySelection), 0);
    EXPECT_EQ(ed.Count(notifyCancelled), 0);
  }
}

TEST_F(Lists, UserListReportsWithoutInserting) {
  ed.SetTextAtEnd("xy");
  ed.Send(GTK_JARNEL_MSG_USERLISTSHOW, 5, "one two");
  ed.Send(GTK_JARNEL_MSG_LINEDOWN);
  // Accepts "two" as Tab would, and the key adds no line break to the text.
  ed.Send(GTK_JARNEL_MSG_NEWLINE);
  EXPECT_EQ(ed.Text(), "xy");
  ASSERT_EQ(ed.Count(notifyUserList), 1);
  // The list number given to USERLISTSHOW comes back in both wParam and listId, so a container can
  // tell its lists apart. The position is the caret, 2.
  EXPECT_EQ(ed.notifications.back().wParam, 5u);
  EXPECT_EQ(ed.notifications.back().listId, 5);
  EXPECT_EQ(ed.notifications.back().position, 2);
  EXPECT_EQ(ed.notifiedTexts.back(), "two");
}

TEST_F(Lists, DeletingBackReselectsOrCancels) {
  struct Case {
    const char *prefix;
    bool cancelAtStart;
    int deletes;
    bool active;
    int deletedNotifications;
  };
  // "ab" was typed after the prefix and then "d"; the list started after
  // "ab".
  const Case cases[] = {
      // Back at the start position.
      {"", true, 1, false, 1},
      {"", false, 1, true, 1},
      // Before the word start the list always goes; later deletions are
      // no longer the list's.
      {"x ", false, 5, false, 4},
  };
  for (const Case &c : cases) {
    ed.Send(GTK_JARNEL_MSG_AUTOCSETCANCELATSTART, c.cancelAtStart ? 1 : 0);
    Show("ab", "abc abd", c.prefix);
    ed.Type("d");
    EXPECT_EQ(Current(), "abd");
    // In the last case the text is "x abd", the word starts at 2 and the list at 4. Five deletions
    // take the caret to 4, 3, 2, 1 and 0. At 1 it is before the word, so the list closes; that
    // fourth deletion is still reported and the fifth is not.
    for (int i = 0; i < c.deletes; i++)
      ed.Send(GTK_JARNEL_MSG_DELETEBACK);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE) != 0, c.active);
    EXPECT_EQ(ed.Count(notifyCharDeleted), c.deletedNotifications);
    if (c.active) {
      // With the "d" gone the list selects by "ab" again and returns to the first match.
      EXPECT_EQ(Current(), "abc");
    }
  }
}

TEST_F(Lists, DropRestOfWordReplacesTheWholeWord) {
  ed.SetTextAtEnd("abcdef");
  ed.Send(msgGotoPos, 3);
  ed.Send(GTK_JARNEL_MSG_AUTOCSETDROPRESTOFWORD, 1);
  // Three characters count as typed and "def" follows the caret. With the option set, both parts
  // are replaced by the item.
  ed.Send(GTK_JARNEL_MSG_AUTOCSHOW, 3, "abcxyz");
  ed.Send(GTK_JARNEL_MSG_AUTOCCOMPLETE);
  EXPECT_EQ(ed.Text(), "abcxyz");
}

TEST_F(Lists, ContainerCancellingOnSelectionStopsTheInsertion) {
  Show("al", "alpha beta");
  // The handler runs while AUTOCCOMPLETE is still being carried out, after the selection is
  // reported and before the text is changed. The editor has to look again whether the list is
  // active once the notification returns.
  ed.onNotify = [](HeadlessBase &host, const ZoqNotification &zn) {
    if (zn.code == notifySelection)
      host.Send(GTK_JARNEL_MSG_AUTOCCANCEL);
  };
  ed.Send(GTK_JARNEL_MSG_AUTOCCOMPLETE);
  EXPECT_EQ(ed.Text(), "al");
}

TEST_F(Lists, CaseInsensitiveSelection) {
  struct Case {
    int behaviour;
    bool autoHide;
    const char *word;
    int selected;
    bool active;
  };
  const Case cases[] = {
      {0, true, "app", 1, true},                                  // the exact-case item is preferred
      {1, true, "app", 0, true},                                  // the first case-insensitive match
      {0, true, "APPLY", 2, true},  {0, true, "pear", -1, false}, // no match hides the list
      {0, false, "pear", -1, true},                               // or leaves it without a selection
  };
  for (const Case &c : cases) {
    ed.Send(GTK_JARNEL_MSG_AUTOCSETIGNORECASE, 1);
    ed.Send(2634, static_cast<unsigned long>(c.behaviour));
    EXPECT_EQ(ed.Send(2635), c.behaviour);
    ed.Send(GTK_JARNEL_MSG_AUTOCSETAUTOHIDE, c.autoHide ? 1 : 0);
    Show("", "Apple apple APPLY");
    ed.Send(GTK_JARNEL_MSG_AUTOCSELECT, 0, c.word);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE) != 0, c.active) << c.word;
    // A hidden list has no selection to compare, so the index is checked just for a list that is
    // still shown.
    if (c.active) {
      EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETCURRENT), c.selected) << c.word;
    }
  }
}

TEST_F(Lists, OptionsAreStoredAndSeparatorsUsed) {
  // Both separators have to be set before the list is shown, since the string is split then. With
  // ',' between items the space stays part of "one two", and '#' cuts off its type, 1.
  ed.Send(GTK_JARNEL_MSG_AUTOCSETSEPARATOR, ',');
  ed.Send(GTK_JARNEL_MSG_AUTOCSETTYPESEPARATOR, '#');
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETSEPARATOR), ',');
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETTYPESEPARATOR), '#');
  ed.Send(GTK_JARNEL_MSG_AUTOCSETMAXHEIGHT, 3);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETMAXHEIGHT), 3);
  ed.Send(GTK_JARNEL_MSG_AUTOCSETMAXWIDTH, 4);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETMAXWIDTH), 4);
  Show("", "one two#1,three");
  ASSERT_EQ(ed.List().items.size(), 2u);
  EXPECT_EQ(ed.List().items[0].text, "one two");
  EXPECT_EQ(ed.List().items[0].type, 1);
  // Limited to 4 average characters, below the 100 pixels it would take.
  EXPECT_EQ(static_cast<int>(ed.List().window.client.Width()), 32);
  // Two items give two rows of 15 pixels; the limit of 3 rows caps the height and does not pad it.
  EXPECT_EQ(static_cast<int>(ed.List().window.client.Height()), 30);
}

TEST(AutoCompleteModel, CharacterSetsAreBounded) {
  HeadlessBase ed;
  const std::string many(300, 'x');
  // The 'y' is character 301 of the set, so it is dropped while 'x' is kept.
  ed.Send(GTK_JARNEL_MSG_AUTOCSTOPS, 0, (many + "y").c_str());
  ed.SetTextAtEnd("a");
  ed.Send(GTK_JARNEL_MSG_AUTOCSHOW, 1, "ab ay");
  // 'y' lies past the 255 kept characters: it is no stop character.
  ed.Type("y");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 1);
  ed.Type("x");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
}

TEST_F(Lists, TypedLengthBeyondTheTextStartIsCutToIt) {
  ed.SetTextAtEnd("al");
  // The caret is at 2, so 50 typed characters would put the word start at -48. It is cut to 0, and
  // completing replaces the whole "al".
  ed.Send(GTK_JARNEL_MSG_AUTOCSHOW, 50, "alpha beta");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCGETCURRENT), 0);
  ed.Send(GTK_JARNEL_MSG_AUTOCCOMPLETE);
  EXPECT_EQ(ed.Text(), "alpha");
}

TEST_F(Lists, ShowingATipCancelsTheListAndTheOtherWayRound) {
  Show("a", "alpha");
  ed.Send(GTK_JARNEL_MSG_CALLTIPSHOW, 0, "tip");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_AUTOCACTIVE), 0);
  // The tip closes the list without a cancel notification, in contrast to a key or a press.
  EXPECT_EQ(ed.Count(notifyCancelled), 0);
  ed.Send(GTK_JARNEL_MSG_AUTOCSHOW, 1, "alpha");
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_CALLTIPACTIVE), 0);
}

// ---- Lexers through messages ----

std::string StringOf(HeadlessBase &ed, unsigned int message, unsigned long wParam = 0) {
  // Asks twice: a null buffer gives the length, then a buffer of that size is filled. The extra
  // byte takes the terminator and is cut off at the end, and both calls must report the same
  // length.
  const long length = ed.Send(message, wParam, 0L);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  EXPECT_EQ(ed.Send(message, wParam, reinterpret_cast<long>(text.data())), length);
  text.resize(static_cast<size_t>(length));
  return text;
}

TEST(Lexers, SelectionByNumberAndName) {
  HeadlessBase ed;
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETLEXER), GTK_JARNEL_LEXER_CONTAINER);
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETSTYLEBITSNEEDED), 5);
  EXPECT_EQ(StringOf(ed, GTK_JARNEL_MSG_GETLEXERLANGUAGE), "");
  struct Case {
    unsigned int message;
    long wParam;
    const char *name;
    long lexer;
    const char *language;
  };
  // An unknown number is kept as it is, though the lexer in use is "null"; an unknown name gives
  // the number of "null", 1. Number 0 goes back to styling by the container, which has no language
  // name.
  const Case cases[] = {
      {GTK_JARNEL_MSG_SETLEXER, 3, nullptr, 3, "cpp"},
      {GTK_JARNEL_MSG_SETLEXER, 9999, nullptr, 9999, "null"},
      {GTK_JARNEL_MSG_SETLEXERLANGUAGE, 0, "python", 2, "python"},
      {GTK_JARNEL_MSG_SETLEXERLANGUAGE, 0, "no-such-language", 1, "null"},
      {GTK_JARNEL_MSG_SETLEXER, 0, nullptr, 0, ""},
  };
  for (const Case &c : cases) {
    ed.Send(c.message, static_cast<unsigned long>(c.wParam), c.name);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETLEXER), c.lexer);
    EXPECT_EQ(StringOf(ed, GTK_JARNEL_MSG_GETLEXERLANGUAGE), c.language);
  }
}

TEST(Lexers, ChosenLexerStylesTheTextWithItsKeywords) {
  HeadlessBase ed;
  ed.SetTextAtEnd("int x; // note");
  ed.Send(GTK_JARNEL_MSG_SETLEXER, 3);
  // The C family lexer declares 8 style bits: the view holds 256 styles.
  EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETSTYLEBITSNEEDED), 8);
  EXPECT_GE(ed.Style().stylesSize, 256u);
  // The keywords must be there before the text is coloured, or "int" would be styled as an
  // identifier, 11, instead of 5.
  ed.Send(GTK_JARNEL_MSG_SETKEYWORDS, 0, "int");
  // An end of -1 stands for the end of the text.
  ed.Send(GTK_JARNEL_MSG_COLOURISE, 0, -1);
  // Keyword 5, identifier 11, operator 10, line comment 2.
  EXPECT_EQ(ed.Send(msgGetStyleAt, 0), 5);
  EXPECT_EQ(ed.Send(msgGetStyleAt, 4), 11);
  EXPECT_EQ(ed.Send(msgGetStyleAt, 5), 10);
  EXPECT_EQ(ed.Send(msgGetStyleAt, 7), 2);
  EXPECT_NE(StringOf(ed, 4017).find("Primary keywords"), std::string::npos);
  EXPECT_NE(StringOf(ed, 4014).find("fold"), std::string::npos);
}

TEST(Lexers, PropertiesAreKeptAndExpanded) {
  HeadlessBase ed;
  ed.SendPair(GTK_JARNEL_MSG_SETPROPERTY, "base", "4");
  ed.SendPair(GTK_JARNEL_MSG_SETPROPERTY, "derived", "$(base)2");
  ed.SendPair(GTK_JARNEL_MSG_SETPROPERTY, "empty", "");
  struct Case {
    const char *key;
    const char *value;
    const char *expanded;
    long asInt;
  };
  // GETPROPERTY gives the stored text, while the expanded form replaces $(base) with 4, so
  // "$(base)2" reads as "42" and as the number 42. An empty value counts like an unset one for the
  // number: both give the caller's default, -7.
  const Case cases[] = {
      {"base", "4", "4", 4}, {"derived", "$(base)2", "42", 42}, {"empty", "", "", -7}, {"unset", "", "", -7}};
  for (const Case &c : cases) {
    EXPECT_EQ(StringOf(ed, GTK_JARNEL_MSG_GETPROPERTY, reinterpret_cast<unsigned long>(c.key)), c.value);
    EXPECT_EQ(StringOf(ed, GTK_JARNEL_MSG_GETPROPERTYEXPANDED, reinterpret_cast<unsigned long>(c.key)), c.expanded);
    EXPECT_EQ(ed.Send(GTK_JARNEL_MSG_GETPROPERTYINT, reinterpret_cast<unsigned long>(c.key), -7L), c.asInt);
  }
  // Without a lexer nothing describes itself.
  EXPECT_EQ(StringOf(ed, 4017), "");
  EXPECT_EQ(ed.Send(4015, reinterpret_cast<unsigned long>("fold"), 0L), 0);
}

TEST(Lexers, ContainerStylingAsksTheHost) {
  HeadlessBase ed;
  ed.SetTextAtEnd("some text");
  ed.notifications.clear();
  ed.Send(GTK_JARNEL_MSG_COLOURISE, 0, -1);
  ASSERT_GE(ed.Count(Editor::notifyStyleNeeded), 1);
  EXPECT_EQ(ed.notifications.back().code, Editor::notifyStyleNeeded);
  // The position is how far styling is needed, here the 9 characters of the whole text.
  EXPECT_EQ(ed.notifications.back().position, 9);
}

TEST(Lexers, EditorsOnOneDocumentShareItsLexer) {
  HeadlessBase first;
  HeadlessBase second;
  first.Send(GTK_JARNEL_MSG_SETLEXER, 3);
  first.SendPair(GTK_JARNEL_MSG_SETPROPERTY, "fold", "1");
  // The second editor takes over the first one's document. The lexer and its properties belong to
  // the document, so nothing is set on the second editor before they are read there.
  second.Send(msgSetDocPointer, 0, static_cast<long>(first.Send(msgGetDocPointer)));
  EXPECT_EQ(second.Send(GTK_JARNEL_MSG_GETLEXER), 3);
  EXPECT_EQ(StringOf(second, GTK_JARNEL_MSG_GETPROPERTY, reinterpret_cast<unsigned long>("fold")), "1");
  // Selecting the same lexer again keeps it as it is.
  second.Send(GTK_JARNEL_MSG_SETKEYWORDS, 0, "int");
  second.Send(GTK_JARNEL_MSG_SETLEXER, 3);
  second.SetTextAtEnd("int y;");
  second.Send(GTK_JARNEL_MSG_COLOURISE, 0, -1);
  // Style 5 shows that "int" is still a keyword; had the second SETLEXER made a new lexer, the
  // word list sent just before it would be gone.
  EXPECT_EQ(second.Send(msgGetStyleAt, 0), 5);
}

} // namespace

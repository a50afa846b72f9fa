// The byte model of an edit box: undo and redo of typed, erased, pasted,
// inserted and moved text, in steps as a stock text box makes them; what each
// edit reports it changed; and a history whose size stays bounded.
#include "platform/skin/edit_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using skin::EditText;
using Change = EditText::Change;
using Edit = EditText::Edit;

// GBK: 中 and 文.
constexpr std::string_view kZhong = "\xD6\xD0";
constexpr std::string_view kWen = "\xCE\xC4";

// One mebibyte is 2^20 = 1,048,576 bytes. The history test uses it both as the text size and as
// the slack allowed above twice that size.
constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// One thing the user or the program does to the text, as the box passes it on.
struct Action {
  // Each kind is turned into exactly one EditText call in act(). Only select makes two calls, and
  // assign reports no change.
  enum Kind {
    type,       // typed text at the caret, in place of the selection
    backspace,  // the character before the caret
    del,        // the character after the caret
    paste,      // any other text in place of the selection: a paste, Enter
    cut,        // the selection
    insert,     // the program's insert at character `at`
    assign,
    move,  // the selection to `at`
    undo,
    redo,
    select,  // from `from` to `at`
  } kind;
  std::string_view text = {};
  std::size_t at = 0;
  std::size_t from = 0;
};

// These helpers fill Action by position, so `text`, `at` and `from` follow the order the struct
// declares them.
Action type(std::string_view text) { return {Action::type, text}; }
Action paste(std::string_view text) { return {Action::paste, text}; }
Action insert(std::size_t at, std::string_view text) { return {Action::insert, text, at}; }
Action assign(std::string_view text) { return {Action::assign, text}; }
Action move_to(std::size_t at) { return {Action::move, {}, at}; }
// An empty selection: anchor and caret both at `at`.
Action caret(std::size_t at) { return {Action::select, {}, at, at}; }
// `to` goes into `at` and `from` into `from`. act() sets the anchor at `from` and then extends to
// `at`, so the caret ends at `to`. For example, select_from(6, 4) leaves the caret at 4.
Action select_from(std::size_t from, std::size_t to) { return {Action::select, {}, to, from}; }
const Action kBackspace{Action::backspace};
const Action kDelete{Action::del};
const Action kCut{Action::cut};
const Action kUndo{Action::undo};
const Action kRedo{Action::redo};

// Checks that `change` covers every byte in which `after` differs from `before`.
void expect_covers(const Change& change, std::string_view before, std::string_view after) {
  // These two checks keep the substr calls below in range. std::string_view::substr throws
  // std::out_of_range when its start is past the end.
  ASSERT_LE(change.at + change.removed, before.size());
  ASSERT_LE(change.at + change.inserted, after.size());
  // Bytes before `at` and bytes after the changed span must match. For example, "abcd" to "axd"
  // with at 1, removed 2, inserted 1 compares "a" with "a" and "d" with "d".
  EXPECT_EQ(before.substr(0, change.at), after.substr(0, change.at));
  EXPECT_EQ(before.substr(change.at + change.removed), after.substr(change.at + change.inserted));
}

// Does `action` to `text`, checking what the edit reports it changed.
void act(EditText& text, const Action& action) {
  // Taken before the edit so the reported Change can be checked against the text as it was.
  const Text before = text.bytes();
  std::optional<Change> change;
  switch (action.kind) {
    case Action::type:
      change = text.replace_selection(action.text, Edit::typing);
      break;
    case Action::backspace:
      // The range runs from the previous character boundary to the caret. A two-byte GBK character
      // is therefore erased whole, and a backspace at the start changes nothing.
      change = text.erase(text.previous(text.caret()), text.caret(), Edit::erase_backward);
      break;
    case Action::del:
      change = text.erase(text.caret(), text.next(text.caret()), Edit::erase_forward);
      break;
    case Action::paste:
      // No Edit kind is passed, so the default applies. The cases expect such edits (pastes,
      // Enter) never to join a run of typing.
      change = text.replace_selection(action.text);
      break;
    case Action::cut:
      change = text.erase(text.selection_start(), text.selection_end());
      break;
    case Action::insert:
      // The position is cast to int. Positions past the end are used on purpose: insert(9, "yz")
      // on "axb" is expected to land at the end.
      change = text.insert(static_cast<int>(action.at), action.text);
      break;
    case Action::assign:
      // Assign and select return early because they report no Change to check.
      return text.assign(action.text);
    case Action::move:
      change = text.move_selection(action.at);
      break;
    case Action::undo:
      change = text.undo();
      break;
    case Action::redo:
      change = text.redo();
      break;
    case Action::select:
      // The first call collapses the selection at the anchor. The second extends it to `at` while
      // keeping that anchor.
      text.move_caret(action.from, false);
      return text.move_caret(action.at, true);
  }
  // A reported Change must cover every differing byte. An empty result means undo or redo had
  // nothing to do, so the bytes must be untouched.
  if (change) return expect_covers(*change, before, text.bytes());
  EXPECT_EQ(text.bytes(), before);  // undo or redo with nothing to do
}

TEST(EditTextUndo, StepsAsAStockTextBox) {
  // What a sequence of actions leaves.
  struct State {
    std::string_view text;
    // Anchor and caret are compared through min and max against the selection's ends, so their
    // order only matters for the caret itself.
    std::size_t anchor, caret;
    bool can_undo, can_redo;
  };
  const struct {
    const char* name;
    std::vector<Action> actions;
    State left;
  } cases[] = {
      {"nothing to undo or redo", {assign("ab"), kUndo, kRedo}, {"ab", 0, 0, false, false}},
      {"typed characters are one step",
       {type("a"), type("b"), type("c"), kUndo},
       {"", 0, 0, false, true}},
      {"redo types the run again", {type("a"), type("b"), kUndo, kRedo}, {"ab", 2, 2, true, false}},
      {"typing goes on where it ended after the caret wandered",
       {type("ab"), caret(0), caret(2), type("c"), kUndo},
       {"", 0, 0, false, true}},
      {"typing elsewhere is a step of its own",
       {type("ab"), caret(1), type("x"), kUndo},
       {"ab", 1, 1, true, true}},
      {"typing over a selection is one step with the typing after it",
       {assign("hello"), select_from(1, 4), type("a"), type("b"), kUndo},
       {"hello", 4, 4, false, true}},
      {"typing over a selection begins a step",
       {type("abc"), select_from(1, 2), type("x"), kUndo},
       {"abc", 2, 2, true, true}},
      {"backspaces are one step",
       {assign("abcd"), caret(4), kBackspace, kBackspace, kUndo},
       {"abcd", 4, 4, false, true}},
      {"a backspace elsewhere is a step of its own",
       {assign("abcd"), caret(4), kBackspace, caret(1), kBackspace, kUndo},
       {"abc", 1, 1, true, true}},
      {"deletes at one place are one step, across a line break",
       {assign("a\nbc"), caret(1), kDelete, kDelete, kUndo},
       {"a\nbc", 3, 3, false, true}},
      {"a backspace ends a run of deletes",
       {assign("abcd"), caret(2), kDelete, kBackspace, kUndo},
       {"abd", 2, 2, true, true}},
      {"a backspace is not part of the typing before it",
       {type("ab"), kBackspace, kUndo},
       {"ab", 2, 2, true, true}},
      {"Enter is a step of its own",
       {type("ab"), paste("\n"), type("c"), kUndo, kUndo},
       {"ab", 2, 2, true, true}},
      {"a paste is a step of its own",
       {type("ab"), paste("cd"), type("e"), kUndo, kUndo},
       {"ab", 2, 2, true, true}},
      {"a cut is a step of its own, undone with the caret after it",
       {assign("abcd"), select_from(1, 3), kCut, kUndo},
       {"abcd", 3, 3, false, true}},
      {"undo ends a run of typing",
       {type("ab"), kUndo, kRedo, type("c"), kUndo},
       {"ab", 2, 2, true, true}},
      {"undo ends a run of backspaces",
       {assign("abcd"), caret(4), kBackspace, kUndo, kRedo, kBackspace, kUndo},
       {"abc", 3, 3, true, true}},
      {"undo and redo walk step by step",
       {type("ab"), paste("\n"), type("cd"), kUndo, kUndo, kUndo, kRedo, kRedo},
       {"ab\n", 3, 3, true, true}},
      {"an edit after undo drops what could be redone",
       {type("ab"), kUndo, type("x")},
       {"x", 1, 1, true, false}},
      {"the program's insert is a step of its own and ends a run of typing",
       {assign("ab"), caret(1), type("x"), insert(9, "yz"), type("q"), kUndo},
       {"axbyz", 2, 2, true, true}},
      {"the program's inserts are never joined",
       {insert(0, "a"), insert(1, "b"), kUndo},
       {"a", 1, 1, true, true}},
      {"assign empties the history",
       {type("ab"), paste("c"), kUndo, assign("xy")},
       {"xy", 0, 0, false, false}},
      {"typed GBK characters join", {type(kZhong), type(kWen), kUndo}, {"", 0, 0, false, true}},
      {"backspaces over GBK characters come back whole",
       {assign("a\xD6\xD0\xCE\xC4"), caret(5), kBackspace, kBackspace, kUndo},
       {"a\xD6\xD0\xCE\xC4", 5, 5, false, true}},
      {"CR LF and CR pasted become LF, undone and redone so",
       {paste("a\r\nb\rc"), kUndo, kRedo},
       {"a\nb\nc", 5, 5, true, false}},
      {"typed text ends at its first zero byte",
       {type(std::string_view("ab\0c", 4)), kUndo, kRedo},
       {"ab", 2, 2, true, false}},
      {"edits that change nothing leave a run of typing on",
       {type("ab"), kDelete, paste(""), type("c"), kUndo},
       {"", 0, 0, false, true}},
      {"edits that change nothing leave what could be redone",
       {type("ab"), kUndo, kBackspace, kDelete},
       {"", 0, 0, false, true}},
      {"a move to the right, the caret after the moved text",
       {assign("abcdef"), select_from(0, 2), move_to(4)},
       {"cdabef", 4, 4, true, false}},
      {"a move undone goes back",
       {assign("abcdef"), select_from(0, 2), move_to(4), kUndo},
       {"abcdef", 2, 2, false, true}},
      {"a move to the left, undone and redone",
       {assign("abcdef"), select_from(6, 4), move_to(1), kUndo, kRedo},
       {"aefbcd", 3, 3, true, false}},
      {"a move of GBK characters",
       {assign("\xD6\xD0xy"), select_from(0, 2), move_to(4)},
       {"xy\xD6\xD0", 4, 4, true, false}},
      {"a move inside the selection or to its ends does nothing",
       {assign("abcdef"), select_from(1, 4), move_to(2), move_to(1), move_to(4)},
       {"abcdef", 1, 4, false, false}},
      {"a move after undo drops what could be redone",
       {type("xy"), paste("abcd"), kUndo, select_from(0, 1), move_to(1), move_to(0), move_to(2)},
       {"yx", 2, 2, true, false}},
      {"a move ends a run of typing",
       {type("ab"), select_from(0, 1), move_to(2), caret(2), type("c"), kUndo},
       {"ba", 2, 2, true, true}},
  };
  // Each case starts from a fresh, empty EditText, so no history carries over between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditText text;
    for (const Action& action : c.actions) act(text, action);
    EXPECT_EQ(text.bytes(), c.left.text);
    EXPECT_EQ(text.caret(), c.left.caret);
    EXPECT_EQ(text.selection_start(), std::min(c.left.anchor, c.left.caret));
    EXPECT_EQ(text.selection_end(), std::max(c.left.anchor, c.left.caret));
    EXPECT_EQ(text.can_undo(), c.left.can_undo);
    EXPECT_EQ(text.can_redo(), c.left.can_redo);
  }
}

TEST(EditTextUndo, RandomEditsUndoToTheStartAndRedoToTheLastEdit) {
  // A lone first byte joins the byte typed after it into one character.
  const std::string_view pieces[] = {"a", "xy", "\n", "\r\n", kZhong, kWen, "\x81"};
  // The fixed seed makes every run of this test draw the same sequence of actions.
  std::mt19937 random(7);
  // Returns a value in [0, below - 1]. Every caller passes at least 1, since the sizes are
  // incremented first.
  const auto pick = [&](std::size_t below) {
    return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
  };
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    EditText text;
    // The starting text holds a GBK character and a line break, so random positions can fall
    // inside a character.
    act(text, assign("ab\xD6\xD0\ncd"));
    const Text start = text.bytes();
    // Tracks the text after the newest edit that changed bytes. Redoing everything is expected to
    // land back on it.
    Text last_edit = start;
    for (int step = 0; step < 200; ++step) {
      const std::size_t size = text.bytes().size();
      const std::string_view piece = pieces[pick(std::size(pieces))];
      // The insert position may reach size + 1, one past the end. The move, caret and selection
      // positions reach at most size.
      const Action actions[] = {type(piece),
                                paste(piece),
                                kBackspace,
                                kDelete,
                                kCut,
                                kUndo,
                                kRedo,
                                insert(pick(size + 2), piece),
                                move_to(pick(size + 1)),
                                caret(pick(size + 1)),
                                select_from(pick(size + 1), pick(size + 1))};
      const Action& action = actions[pick(std::size(actions))];
      const Text before = text.bytes();
      act(text, action);
      // Whatever the action, the caret must sit on a character boundary, even after a lone "\x81"
      // lead byte has been typed.
      ASSERT_EQ(text.snapped(text.caret()), text.caret());
      // Undo and redo are not edits. Edits that leave the bytes unchanged also create no step,
      // because the cases show they keep what could be redone.
      if (action.kind != Action::undo && action.kind != Action::redo && text.bytes() != before) {
        last_edit = text.bytes();
      }
    }
    while (text.can_undo()) act(text, kUndo);
    EXPECT_EQ(text.bytes(), start);
    while (text.can_redo()) act(text, kRedo);
    EXPECT_EQ(text.bytes(), last_edit);
  }
}

// With kSize at one mebibyte, the bound is 2 × 1 MiB + 1 MiB = 3 MiB.
TEST(EditTextUndo, HistoryStaysWithinTwiceTheLargestTextAndAMebibyte) {
  constexpr std::size_t kSize = kMebibyte;
  constexpr std::size_t kBound = 2 * kSize + kMebibyte;
  EditText text;
  text.assign(std::string(kSize, 'a'));
  // Each replacement of the whole text keeps the whole text it replaced.
  for (char letter = 'b'; letter <= 'z'; ++letter) {
    // The anchor sits at 0 from the previous pass, so this selects the whole text. The 25
    // replacements, b through z, would keep 25 MiB of replaced text if nothing were dropped.
    text.move_caret(kSize, true);
    text.replace_selection(std::string(kSize, letter));
    // Collapsing the selection at 0 puts the anchor back at the start for the next whole-text
    // selection.
    text.move_caret(0, false);
    EXPECT_LE(text.history_bytes(), kBound);
  }
  // The oldest steps went; the newest still undo, one by one.
  char letter = 'z';
  while (text.can_undo()) {
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.bytes(), std::string(kSize, --letter));
    EXPECT_LE(text.history_bytes(), kBound);
  }
  // Some steps undid, but the text never went back to 'a'. This shows the oldest steps were
  // dropped rather than the newest.
  EXPECT_LT(letter, 'z');
  EXPECT_GT(letter, 'a');
  while (text.redo()) EXPECT_LE(text.history_bytes(), kBound);
  EXPECT_EQ(text.bytes(), std::string(kSize, 'z'));
}

TEST(EditTextUndo, StepsKeepNoCopyOfTheText) {
  // Four mebibytes, with the caret placed 64 times at intervals of kSize / 64 = 65,536 bytes.
  constexpr std::size_t kSize = 4 * kMebibyte;
  EditText text;
  text.assign(std::string(kSize, 'a'));
  // Typed characters and backspaces all over a long text, each a step.
  for (std::size_t at = 0; at < kSize; at += kSize / 64) {
    text.move_caret(at, false);
    text.replace_selection("x", Edit::typing);
    text.erase(text.previous(text.caret()), text.caret(), Edit::erase_backward);
  }
  // Under 64 KiB for 128 steps over a 4 MiB text means no step holds a copy of the text.
  EXPECT_LT(text.history_bytes(), 64 * 1024);
  // Undoing every typed "x" and backspace must give back the untouched run of 'a'.
  while (text.undo()) {
  }
  EXPECT_EQ(text.bytes(), std::string(kSize, 'a'));

  // What a step put in is kept only while the step is undone.
  text.move_caret(0, false);
  // The redo list is empty after the undos, and the 4 MiB of 'b' now lies in the text itself. The
  // step is expected to need no copy of it.
  text.replace_selection(std::string(kSize, 'b'));
  EXPECT_LT(text.history_bytes(), 64 * 1024);
  text.undo();
  // Once undone, the inserted bytes are gone from the text, so the history must hold them to redo.
  EXPECT_GE(text.history_bytes(), kSize);
  text.redo();
  // After redo, the bytes are back in the text and the history is expected to shrink again.
  EXPECT_LT(text.history_bytes(), 64 * 1024);
}

}  // namespace

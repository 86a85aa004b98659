// The compact token store against a plain list of tokens: texts at the
// inline/arena boundary (3 and 4 bytes), empty texts, joins of long texts
// onto either end, entries rewritten where they stand, dropped dead entries
// and the arena's offset limit.
#include "formula/TokenStore.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formula/FormulaEvaluator.h"

namespace stellix {
namespace {

std::string RandomText(std::mt19937& random) {
  static const std::size_t lengths[] = {0, 1, 2, 3, 3, 4, 4, 5, 9, 17};
  std::string text(lengths[random() % std::size(lengths)], ' ');
  for (char& c : text) c = static_cast<char>('a' + random() % 26);
  return text;
}

}  // namespace

// Failures show a token as its kind and its text.
void PrintTo(const FormulaToken& token, std::ostream* out) { *out << int{token.kind} << ":\"" << token.text << '"'; }

namespace {

std::uint8_t RandomKind(std::mt19937& random) { return static_cast<std::uint8_t>(1 + random() % 4); }

// The store's tokens in [0, head) and [tail, size) as a list.
std::vector<FormulaToken> LiveTokens(const TokenStore& store, std::size_t head, std::size_t tail) {
  std::vector<FormulaToken> out;
  for (std::size_t i = 0; i < store.size(); ++i)
    if (i < head || i >= tail) out.push_back(store.At(i));
  return out;
}

std::vector<FormulaToken> LiveTokens(const std::vector<FormulaToken>& list, std::size_t head, std::size_t tail) {
  std::vector<FormulaToken> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (i < head || i >= tail) out.push_back(list[i]);
  return out;
}

// Random operations on the store and on a list, the way the reducer makes
// them: the places [head, tail) are moved-from, every other token owns its
// text. After each one the live tokens must agree. A join consumes its right
// token, whose place then takes a new text. Runs of joins onto the front of
// one growing text use up the room in front of it; every third round has a
// small arena limit, under which the store may refuse a text but never
// passes the limit, and agrees with the list until it refuses.
TEST(TokenStore, AgreesWithAPlainListUnderRandomRewriting) {
  std::mt19937 random(17);
  int refusedRounds = 0;
  for (int round = 0; round < 600; ++round) {
    const std::size_t limit = round % 3 == 2 ? random() % 3000 : TokenStore::kDefaultArenaLimit;
    TokenStore store(limit);
    std::vector<FormulaToken> list;
    const std::size_t n = 2 + random() % 40;
    for (std::size_t i = 0; i < n; ++i) {
      const FormulaToken t{RandomKind(random), RandomText(random)};
      store.PushBack(t.kind, t.text);
      list.push_back(t);
    }
    if (store.overflowed()) continue;
    // Joins right onto left in both, then gives the consumed right place a
    // new text.
    auto joinAndRefill = [&](std::size_t left, std::size_t right) {
      store.JoinInto(left, right);
      list[left] = FormulaToken{FormulaToken::kValue, list[left].text + list[right].text};
      const FormulaToken t{RandomKind(random), RandomText(random)};
      store.Put(right, t.kind, t.text);
      list[right] = t;
    };
    // The gap starts empty at a random place; moving a token from its
    // upper end down to its lower end widens it.
    std::size_t head = random() % (n + 1), tail = head;
    for (int step = 0; step < 200; ++step) {
      const std::size_t liveCount = head + (n - tail);
      auto livePlace = [&](std::size_t k) { return k < head ? k : tail + (k - head); };
      const int op = static_cast<int>(random() % 7);
      if (op == 0 && liveCount > 0) {  // Replace: the old text is dead
        const std::size_t i = livePlace(random() % liveCount);
        const FormulaToken t{RandomKind(random), RandomText(random)};
        store.Replace(i, t.kind, t.text);
        list[i] = t;
      } else if (op == 1 && liveCount > 1) {  // JoinInto two live tokens
        const std::size_t a = livePlace(random() % liveCount), b = livePlace(random() % liveCount);
        if (a == b) continue;
        joinAndRefill(a, b);
      } else if (op == 6 && liveCount > 1) {  // joins onto the front of one text, each by another token
        std::size_t grown = livePlace(random() % liveCount);
        for (int k = static_cast<int>(random() % 30); k > 0; --k) {
          const std::size_t front = livePlace(random() % liveCount);
          if (front == grown) continue;
          joinAndRefill(front, grown);
          grown = front;
        }
      } else if (op == 2 && tail < n && head < tail) {  // Move the first of the tail down: the gap shifts
        store.Move(tail, head);
        list[head] = list[tail];
        ++head;
        ++tail;
      } else if (op == 3 && tail < n) {  // widen the gap: the first of the tail dies
        ++tail;
      } else if (op == 4 && head < tail) {  // Put into a moved-from place, which becomes live
        const FormulaToken t{RandomKind(random), RandomText(random)};
        store.Put(head, t.kind, t.text);
        list[head] = t;
        ++head;
      } else if (op == 5) {
        store.Compact(head, tail);
      }
      ASSERT_LE(store.arenaBytes(), limit);
      if (store.overflowed()) {
        ++refusedRounds;
        break;
      }
      ASSERT_EQ(LiveTokens(store, head, tail), LiveTokens(list, head, tail)) << "round " << round << " step " << step;
    }
  }
  EXPECT_GT(refusedRounds, 0) << "no round reached its arena limit";
}

TEST(TokenStore, TextsUpToThreeBytesTakeNoArena) {
  TokenStore store;
  for (const char* text : {"", "a", "ab", "abc", "\xff\x00\x01"}) store.PushBack(FormulaToken::kValue, text);
  store.PushBack(FormulaToken::kName, std::string_view("\0\0\0", 3));
  EXPECT_EQ(store.arenaBytes(), 0u);
  EXPECT_EQ(store.text(5), std::string_view("\0\0\0", 3));
  EXPECT_EQ(store.kind(5), FormulaToken::kName);
  store.PushBack(FormulaToken::kFunction, "abcd");
  EXPECT_GT(store.arenaBytes(), 0u);
  EXPECT_EQ(store.At(6), (FormulaToken{FormulaToken::kFunction, "abcd"}));
}

// A chain of joins onto the text that ends the arena grows it where it is.
TEST(TokenStore, JoinsOntoTheLastEntryGrowItInPlace) {
  TokenStore store;
  store.PushBack(FormulaToken::kValue, "abcd");
  for (int i = 0; i < 1000; ++i) store.PushBack(FormulaToken::kValue, "xy");
  for (std::size_t i = 1; i <= 1000; ++i) store.JoinInto(0, i);
  EXPECT_EQ(store.text(0).size(), 2004u);
  EXPECT_LE(store.arenaBytes(), 2004u + 16);
}

// A chain of joins onto the front of one text puts each short text in the
// room in front of it, moving the text only when that room is used up.
TEST(TokenStore, JoinsOntoTheFrontOfALongTextUseItsFrontRoom) {
  TokenStore store;
  for (int i = 0; i < 1000; ++i) store.PushBack(FormulaToken::kValue, "xy");
  store.PushBack(FormulaToken::kValue, "abcd");
  for (std::size_t i = 1000; i > 0; --i) store.JoinInto(i - 1, i);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "xy";
  EXPECT_EQ(store.text(0), expected + "abcd");
  // Each move leaves room on both sides of half the text, so the copies
  // together take a few times the final text; copying the whole text at
  // every join would take a thousand times.
  EXPECT_LE(store.arenaBytes(), 8u * 2004);
}

// Dropping dead entries keeps the room around a live text: a join onto the
// front of a text that has just moved fits where it stands after the pass,
// so passes between joins never make every join copy the long text.
TEST(TokenStore, CompactionKeepsTheRoomInFrontOfALiveText) {
  TokenStore store;
  store.PushBack(FormulaToken::kValue, "ab");
  store.PushBack(FormulaToken::kValue, std::string(100, 'z'));
  store.PushBack(FormulaToken::kValue, "cd");
  store.JoinInto(0, 1);  // moves to a new entry with room on both sides
  store.Compact(1, 2);
  const std::size_t compacted = store.arenaBytes();
  store.JoinInto(2, 0);
  EXPECT_EQ(store.text(2), "cdab" + std::string(100, 'z'));
  EXPECT_EQ(store.arenaBytes(), compacted);
}

struct LimitCase {
  std::size_t limit;
  const char* formula;
  const char* value;  // nullptr: refused
};

// An arena entry is a 12-byte header and its room. Two 8-byte literals take
// 20 arena bytes each; their join takes 28 more (a roomy entry would not
// fit), 68 in all. A short text joined onto a long one goes in front of it:
// into a new entry with room on both sides (12 + 2 x 10 bytes, or 22
// without room) or into the room in front of an entry that has it.
TEST(TokenStore, TextsPastTheArenaLimitAreRefusedNotWrapped) {
  const LimitCase cases[] = {
      {68, "\"abcdefgh\"$\"ijklmnop\"", "abcdefghijklmnop"},
      {67, "\"abcdefgh\"$\"ijklmnop\"", nullptr},
      {39, "\"abcdefgh\"$\"ijklmnop\"", nullptr},  // the second literal does not fit
      {20, "\"abcdefgh\"", "abcdefgh"},
      {19, "\"abcdefgh\"", nullptr},
      {0, "\"ab\"$1", "ab1"},                     // inline texts need no arena
      {52, "\"ab\"$\"cdefghij\"", "abcdefghij"},  // 20 for the literal, 32 for the roomy join
      {51, "\"ab\"$\"cdefghij\"", "abcdefghij"},  // 22 for the join without room
      {42, "\"ab\"$\"cdefghij\"", "abcdefghij"},
      {41, "\"ab\"$\"cdefghij\"", nullptr},
      {49, "\"a\"$(\"b\"$\"cdefghij\")", "abcdefghij"},  // 20 + 29, then "a" in the room in front
      {48, "\"a\"$(\"b\"$\"cdefghij\")", nullptr},       // the inner join has no room: the outer one needs 22 more
      {32, "999+1001", "2000"},                          // the sum takes a new entry of 16 bytes
      {31, "999+1001", nullptr},
      {16, "1001+1", "1002"},   // the sum is written over its left operand's entry
      {17, "9999+1", "10000"},  // ... which ends the arena, so it may grow
      {16, "9999+1", nullptr},
  };
  for (const auto& c : cases) {
    FormulaEvaluator evaluator;
    TokenStore store(c.limit);
    evaluator.Tokenise(c.formula, store);
    const std::string value = evaluator.EvaluateTokens(store);
    if (c.value != nullptr) {
      EXPECT_EQ(value, c.value) << c.formula << " limit " << c.limit;
      EXPECT_EQ(evaluator.error(), "") << c.formula << " limit " << c.limit;
    } else {
      EXPECT_EQ(value, "") << c.formula << " limit " << c.limit;
      EXPECT_EQ(evaluator.error(), kExpressionError) << c.formula << " limit " << c.limit;
    }
  }
}

// Joins of texts of every length around the inline boundary, grouped at
// random so that texts are joined where they end the arena, where they
// have room and where they must move, give the texts end to end.
TEST(TokenStore, RandomlyGroupedJoinsGiveTheTextsEndToEnd) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string formula, expected;
    int open = 0;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) {
      if (k > 0) formula += '$';
      while (random() % 3 == 0) {
        formula += '(';
        ++open;
      }
      const std::string text = RandomText(random);
      formula += '"' + text + '"';
      expected += text;
      while (open > 0 && random() % 2 == 0) {
        formula += ')';
        --open;
      }
    }
    formula.append(static_cast<std::size_t>(open), ')');
    FormulaEvaluator evaluator;
    EXPECT_EQ(evaluator.Evaluate(formula), expected) << formula;
    EXPECT_EQ(evaluator.error(), "") << formula;
  }
}

}  // namespace
}  // namespace stellix

#include "formula/ItemListed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formula/PredictionItems.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

// Every ordering of four key digits first, the other six following in
// ascending and in descending order: every value key positions 2 and 3 can
// hold (they place the two inserted signs), every way the leading keys can
// pick, at both ends of the take cycle.
const std::vector<std::string>& KeyOrders() {
  static const std::vector<std::string> orders = [] {
    std::vector<std::string> out;
    const std::string digits = "0123456789";
    for (char a : digits)
      for (char b : digits)
        for (char c : digits)
          for (char d : digits) {
            const std::string lead{a, b, c, d};
            std::string sorted = lead;
            std::sort(sorted.begin(), sorted.end());
            if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) continue;
            std::string rest;
            for (char x : digits)
              if (lead.find(x) == std::string::npos) rest += x;
            out.push_back(lead + rest);
            std::reverse(rest.begin(), rest.end());
            out.push_back(lead + rest);
          }
    return out;
  }();
  return orders;
}

KeyChars KeysOf(const std::string& digits, bool complete) {
  KeyChars keys;
  keys.AddDigits(digits);
  keys.complete = complete;
  return keys;
}

bool Chosen(const KeyChars& keys, PredictKind kind, int count, const NumberAttributeTable& table, int code) {
  PredictionItems items;
  ChoosePredictionItems(keys, kind, count, table, items);
  const std::optional<bool> hit = ItemsHit(items, ActualItem{ActualItem::Shape::Item, code});
  EXPECT_TRUE(hit.has_value());
  return hit.value_or(false);
}

// Each decision, where it is made, is the choosing's own: on the complete
// keys and on their leading four, three and two (a compiled formula's value
// alone gives only those), for every count a kind can be asked for.
TEST(ItemListed, EveryDecisionOnDigitKeysIsTheChoosingsOwn) {
  const NumberAttributeTable& table = *test::Table2024();
  const NumberPlaces places(table);
  long long decided = 0;
  for (const std::string& order : KeyOrders()) {
    const KeyChars complete = KeysOf(order, true);
    std::vector<KeyChars> tried = {complete};
    for (std::size_t lead : {4u, 3u, 2u}) tried.push_back(KeysOf(order.substr(0, lead), false));
    for (int count = 0; count <= 50; count += (count < 25 ? 1 : 6)) {
      PredictionItems items;
      ChoosePredictionItems(complete, PredictKind::Numbers, count, table, items);
      for (int number = 0; number < 64; ++number) {
        const bool chosen = ItemsHit(items, ActualItem{ActualItem::Shape::Item, number}).value_or(false);
        for (const KeyChars& keys : tried)
          if (const std::optional<bool> taken = SpecialNumberTaken(keys, count, places, number)) {
            ASSERT_EQ(*taken, chosen) << order << " lead " << keys.count << " count " << count << " number " << number;
            ++decided;
          }
      }
    }
    for (int count = 0; count <= 13; ++count)
      for (int sign = 0; sign < 12; ++sign) {
        const bool chosen = Chosen(complete, PredictKind::Zodiac, count, table, sign);
        for (const KeyChars& keys : tried)
          if (const std::optional<bool> listed = SignListed(keys, count, places, sign)) {
            ASSERT_EQ(*listed, chosen) << order << " lead " << keys.count << " count " << count << " sign " << sign;
          }
      }
    for (int count = 0; count <= 5; ++count) {
      for (char head = '0'; head <= '9'; ++head) {
        const bool chosen = Chosen(complete, PredictKind::Head, count, table, head);
        for (const KeyChars& keys : tried)
          if (const std::optional<bool> listed = HeadListed(keys, count, head)) {
            ASSERT_EQ(*listed, chosen) << order << " lead " << keys.count << " count " << count << " head " << head;
          }
      }
      for (int wave = 0; wave < 3; ++wave) {
        const bool chosen = Chosen(complete, PredictKind::Colour, count, table, wave);
        for (const KeyChars& keys : tried)
          if (const std::optional<bool> listed = ColourListed(keys, count, wave)) {
            ASSERT_EQ(*listed, chosen) << order << " lead " << keys.count << " count " << count << " wave " << wave;
          }
      }
    }
  }
  // The quick decisions are the point: on complete digit keys every special
  // number of a complete table is decided (none of them is left over).
  EXPECT_GE(decided, static_cast<long long>(KeyOrders().size()) * 30 * 64);
}

// Keys that are not ten distinct digits (a key that is no digit) are left
// to the choosing.
TEST(ItemListed, KeysThatAreNoDigitsAreLeftToTheChoosing) {
  const NumberPlaces places(*test::Table2024());
  KeyChars keys;
  keys.Add("3 0128");
  EXPECT_FALSE(SpecialNumberTaken(keys, 20, places, 13).has_value());
  EXPECT_FALSE(SignListed(keys, 5, places, 4).has_value());
  EXPECT_FALSE(HeadListed(keys, 2, '0').has_value());
  EXPECT_FALSE(ColourListed(keys, 2, 0).has_value());
}

}  // namespace
}  // namespace stellix

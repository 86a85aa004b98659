#include "formula/TokenStore.h"

#include <algorithm>
#include <cstring>

namespace stellix {

namespace {

// Arena growth past this many bytes, beyond half the live bytes and half
// the token count, before dropping dead entries is worth a pass.
constexpr std::size_t kCompactionSlack = std::size_t{4} << 10;

// The arena size past which dead entries are dropped: the growth allowed
// pays for the pass (over the tokens and the live bytes) it triggers.
std::size_t CompactionThreshold(std::size_t liveBytes, std::size_t tokens) {
  return liveBytes + liveBytes / 2 + tokens / 2 + kCompactionSlack;
}

// A text's bytes copied out of the word or the arena, so it can be written
// back into the arena after the arena has moved.
struct Piece {
  bool inArena;
  std::size_t offset;  // of the bytes, when in the arena
  char bytes[TokenStore::kInlineBytes];
  std::size_t length;
};

}  // namespace

void TokenStore::Clear() {
  words_.clear();
  arena_.clear();
  compactAbove_ = 0;
  overflowed_ = false;
}

void TokenStore::Reserve(std::size_t tokens, std::size_t arenaBytes) {
  words_.reserve(tokens);
  arena_.reserve(std::min(arenaBytes, arenaLimit_));
}

std::uint32_t TokenStore::LengthAt(std::size_t offset) const {
  std::uint32_t value;
  std::memcpy(&value, arena_.data() + offset, 4);
  return value;
}

std::uint32_t TokenStore::CapacityAt(std::size_t offset) const {
  std::uint32_t value;
  std::memcpy(&value, arena_.data() + offset + 4, 4);
  return value;
}

void TokenStore::SetLengthAt(std::size_t offset, std::size_t length) {
  const auto value = static_cast<std::uint32_t>(length);
  std::memcpy(arena_.data() + offset, &value, 4);
}

void TokenStore::SetCapacityAt(std::size_t offset, std::size_t capacity) {
  const auto value = static_cast<std::uint32_t>(capacity);
  std::memcpy(arena_.data() + offset + 4, &value, 4);
}

std::string_view TokenStore::text(std::size_t i) const {
  const Word& word = words_[i];
  if (!InArena(word)) return {reinterpret_cast<const char*>(&word) + 1, (word >> kLengthShift) & 0x3};
  const std::size_t offset = OffsetOf(word);
  return {arena_.data() + offset + kEntryHeader, LengthAt(offset)};
}

std::size_t TokenStore::NewEntry(std::size_t length, std::size_t capacity) {
  const std::size_t offset = arena_.size();
  if (capacity > arenaLimit_ || offset > arenaLimit_ - capacity || arenaLimit_ - capacity - offset < kEntryHeader) {
    overflowed_ = true;
    return std::string::npos;
  }
  arena_.resize(offset + kEntryHeader + capacity);
  SetLengthAt(offset, length);
  SetCapacityAt(offset, capacity);
  return offset;
}

TokenStore::Word TokenStore::WordOf(std::uint8_t kind, std::string_view text) {
  if (text.size() <= kInlineBytes) return InlineWord(kind, text);
  const std::size_t offset = NewEntry(text.size(), text.size());
  if (offset == std::string::npos) return InlineWord(kind, {});
  std::memcpy(arena_.data() + offset + kEntryHeader, text.data(), text.size());
  return ArenaWord(kind, offset);
}

void TokenStore::PushBack(std::uint8_t kind, std::string_view text) { words_.push_back(WordOf(kind, text)); }

void TokenStore::Put(std::size_t i, std::uint8_t kind, std::string_view text) { words_[i] = WordOf(kind, text); }

void TokenStore::Replace(std::size_t i, std::uint8_t kind, std::string_view text) {
  const Word old = words_[i];
  if (text.size() > kInlineBytes && InArena(old)) {
    const std::size_t offset = OffsetOf(old);
    const bool fits = CapacityAt(offset) >= text.size();
    if (fits || (EndsArena(offset) && offset + kEntryHeader + text.size() <= arenaLimit_)) {
      if (!fits) {
        arena_.resize(offset + kEntryHeader + text.size());
        SetCapacityAt(offset, text.size());
      }
      SetLengthAt(offset, text.size());
      std::memcpy(arena_.data() + offset + kEntryHeader, text.data(), text.size());
      words_[i] = ArenaWord(kind, offset);
      return;
    }
  }
  words_[i] = WordOf(kind, text);
}

void TokenStore::JoinInto(std::size_t left, std::size_t right) {
  // Where right's bytes are, by offset: the arena may move below.
  const Word rightWord = words_[right];
  Piece tail{InArena(rightWord), 0, {}, 0};
  if (tail.inArena) {
    tail.offset = OffsetOf(rightWord) + kEntryHeader;
    tail.length = LengthAt(OffsetOf(rightWord));
  } else {
    const std::string_view t = text(right);
    tail.length = t.size();
    std::memcpy(tail.bytes, t.data(), t.size());
  }
  auto tailData = [&] { return tail.inArena ? arena_.data() + tail.offset : tail.bytes; };

  const Word leftWord = words_[left];
  const std::size_t leftLength = text(left).size();
  const std::size_t length = leftLength + tail.length;
  if (length <= kInlineBytes) {
    char joined[kInlineBytes];
    std::memcpy(joined, text(left).data(), leftLength);
    std::memcpy(joined + leftLength, tailData(), tail.length);
    words_[left] = InlineWord(FormulaToken::kValue, std::string_view(joined, length));
    return;
  }
  if (InArena(leftWord)) {
    const std::size_t offset = OffsetOf(leftWord);
    const bool fits = CapacityAt(offset) >= length;
    if (fits || (EndsArena(offset) && offset + kEntryHeader + length <= arenaLimit_)) {
      if (!fits) {
        arena_.resize(offset + kEntryHeader + length);
        SetCapacityAt(offset, length);
      }
      std::memmove(arena_.data() + offset + kEntryHeader + leftLength, tailData(), tail.length);
      SetLengthAt(offset, length);
      words_[left] = ArenaWord(FormulaToken::kValue, offset);
      return;
    }
  }
  // A new entry with room to grow: the next joins onto it fit until it has
  // doubled, so a text moved this way is copied a bounded number of times
  // per byte.
  char leftBytes[kInlineBytes];
  const bool leftInArena = InArena(leftWord);
  if (!leftInArena) std::memcpy(leftBytes, text(left).data(), leftLength);
  const std::size_t leftAt = leftInArena ? OffsetOf(leftWord) + kEntryHeader : 0;
  const std::size_t roomy = 2 * length;
  const bool roomFits = roomy <= arenaLimit_ && arena_.size() + kEntryHeader <= arenaLimit_ - roomy;
  const std::size_t offset = NewEntry(length, roomFits ? roomy : length);
  if (offset == std::string::npos) {
    words_[left] = InlineWord(FormulaToken::kValue, {});
    return;
  }
  char* out = arena_.data() + offset + kEntryHeader;
  std::memcpy(out, leftInArena ? arena_.data() + leftAt : leftBytes, leftLength);
  std::memcpy(out + leftLength, tailData(), tail.length);
  words_[left] = ArenaWord(FormulaToken::kValue, offset);
}

void TokenStore::PushCopy(const TokenStore& from, std::size_t i) {
  const Word word = from.words_[i];
  words_.push_back(InArena(word) ? WordOf(from.kind(i), from.text(i)) : word);
}

void TokenStore::CompactIfWasteful(std::size_t head, std::size_t tail) {
  if (compactAbove_ == 0) compactAbove_ = CompactionThreshold(arena_.size(), words_.size());
  if (arena_.size() > compactAbove_) Compact(head, tail);
}

void TokenStore::Compact(std::size_t head, std::size_t tail) {
  std::size_t live = 0;
  auto count = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (InArena(words_[i])) live += kEntryHeader + LengthAt(OffsetOf(words_[i]));
  };
  count(0, head);
  count(tail, words_.size());
  std::string kept;
  kept.reserve(live);
  auto keep = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (!InArena(words_[i])) continue;
      const std::size_t offset = OffsetOf(words_[i]);
      const std::uint32_t length = LengthAt(offset);
      const std::size_t at = kept.size();
      kept.append(arena_, offset, 4);  // the length
      kept.append(arena_, offset, 4);  // the capacity, now the length
      kept.append(arena_, offset + kEntryHeader, length);
      words_[i] = ArenaWord(kind(i), at);
    }
  };
  keep(0, head);
  keep(tail, words_.size());
  arena_.swap(kept);
  compactAbove_ = CompactionThreshold(arena_.size(), words_.size());
}

}  // namespace stellix

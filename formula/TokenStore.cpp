#include "formula/TokenStore.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

std::uint32_t TokenStore::FieldAt(std::size_t offset, std::size_t field) const {
  std::uint32_t value;
  std::memcpy(&value, arena_.data() + offset + 4 * field, 4);
  return value;
}

void TokenStore::SetFieldAt(std::size_t offset, std::size_t field, std::size_t value) {
  const auto narrow = static_cast<std::uint32_t>(value);
  std::memcpy(arena_.data() + offset + 4 * field, &narrow, 4);
}

std::string_view TokenStore::text(std::size_t i) const {
  const Word& word = words_[i];
  if (!InArena(word)) return {reinterpret_cast<const char*>(&word) + 1, (word >> kLengthShift) & 0x3};
  const std::size_t offset = OffsetOf(word);
  return {arena_.data() + TextAt(offset), LengthAt(offset)};
}

std::size_t TokenStore::NewEntry(std::size_t front, std::size_t length, std::size_t capacity) {
  if (!EntryFits(capacity)) {
    overflowed_ = true;
    return std::string::npos;
  }
  const std::size_t offset = arena_.size();
  arena_.resize(offset + kEntryHeader + capacity);
  SetFieldAt(offset, 0, front);
  SetFieldAt(offset, 1, length);
  SetFieldAt(offset, 2, capacity);
  return offset;
}

TokenStore::Word TokenStore::WordOf(std::uint8_t kind, std::string_view text) {
  if (text.size() <= kInlineBytes) return InlineWord(kind, text);
  const std::size_t offset = NewEntry(0, text.size(), text.size());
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
        SetFieldAt(offset, 2, text.size());
      }
      SetFieldAt(offset, 0, 0);
      SetFieldAt(offset, 1, text.size());
      std::memcpy(arena_.data() + offset + kEntryHeader, text.data(), text.size());
      words_[i] = ArenaWord(kind, offset);
      return;
    }
  }
  words_[i] = WordOf(kind, text);
}

TokenStore::Piece TokenStore::PieceOf(std::size_t i) const {
  const Word word = words_[i];
  Piece piece{InArena(word), 0, {}, 0};
  if (piece.inArena) {
    piece.at = TextAt(OffsetOf(word));
    piece.length = LengthAt(OffsetOf(word));
  } else {
    const std::string_view t = text(i);
    piece.length = t.size();
    std::memcpy(piece.bytes, t.data(), t.size());
  }
  return piece;
}

void TokenStore::JoinInto(std::size_t left, std::size_t right) {
  // Both texts by offset or by value: the arena may move below.
  const Piece head = PieceOf(left), tail = PieceOf(right);
  auto dataOf = [this](const Piece& piece) { return piece.inArena ? arena_.data() + piece.at : piece.bytes; };
  const std::size_t length = head.length + tail.length;
  if (length <= kInlineBytes) {
    char joined[kInlineBytes];
    std::memcpy(joined, dataOf(head), head.length);
    std::memcpy(joined + head.length, dataOf(tail), tail.length);
    words_[left] = InlineWord(FormulaToken::kValue, std::string_view(joined, length));
    return;
  }
  if (tail.inArena && tail.length > head.length) {
    // The left text goes into the room in front of the right one, which
    // left takes over: the shorter text is the one copied.
    const std::size_t offset = OffsetOf(words_[right]);
    const std::size_t front = FrontAt(offset);
    if (front >= head.length) {
      std::memcpy(arena_.data() + TextAt(offset) - head.length, dataOf(head), head.length);
      SetFieldAt(offset, 0, front - head.length);
      SetFieldAt(offset, 1, length);
      words_[left] = ArenaWord(FormulaToken::kValue, offset);
      return;
    }
  } else if (head.inArena) {
    // The right text goes behind the left one, in its room or by growing
    // the entry that ends the arena.
    const std::size_t offset = OffsetOf(words_[left]);
    const bool fits = BackRoomAt(offset) >= tail.length;
    const std::size_t grown = FrontAt(offset) + length;
    if (fits || (EndsArena(offset) && offset + kEntryHeader + grown <= arenaLimit_)) {
      if (!fits) {
        arena_.resize(offset + kEntryHeader + grown);
        SetFieldAt(offset, 2, grown);
      }
      std::memmove(arena_.data() + TextAt(offset) + head.length, dataOf(tail), tail.length);
      SetFieldAt(offset, 1, length);
      words_[left] = ArenaWord(FormulaToken::kValue, offset);
      return;
    }
  }
  // A new entry with room on both sides, half the text's length each: the
  // next joins onto either end fit until the text has grown by half, so a
  // text moved this way is copied a bounded number of times per byte.
  const std::size_t room = length / 2;
  const bool roomFits = room <= arenaLimit_ / 2 && EntryFits(length + 2 * room);
  const std::size_t offset = roomFits ? NewEntry(room, length, length + 2 * room) : NewEntry(0, length, length);
  if (offset == std::string::npos) {
    words_[left] = InlineWord(FormulaToken::kValue, {});
    return;
  }
  char* out = arena_.data() + TextAt(offset);
  std::memcpy(out, dataOf(head), head.length);
  std::memcpy(out + head.length, dataOf(tail), tail.length);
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
  // A live entry keeps up to half its text's length of room on each side
  // (what a new roomy entry gets): a text that has just outgrown its room
  // and moved would otherwise lose the room again at every pass, and a
  // chain of joins onto it would copy it at every join.
  auto roomKept = [this](std::size_t offset) {
    const std::size_t length = LengthAt(offset);
    return std::pair{std::min<std::size_t>(FrontAt(offset), length / 2),
                     std::min<std::size_t>(BackRoomAt(offset), length / 2)};
  };
  std::size_t live = 0;
  auto count = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (!InArena(words_[i])) continue;
      const auto [front, back] = roomKept(OffsetOf(words_[i]));
      live += kEntryHeader + front + LengthAt(OffsetOf(words_[i])) + back;
    }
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
      const auto [front, back] = roomKept(offset);
      const std::size_t at = kept.size();
      const std::uint32_t header[] = {static_cast<std::uint32_t>(front), length,
                                      static_cast<std::uint32_t>(front + length + back)};
      kept.append(reinterpret_cast<const char*>(header), kEntryHeader);
      kept.append(front, '\0');
      kept.append(arena_, TextAt(offset), length);
      kept.append(back, '\0');
      words_[i] = ArenaWord(kind(i), at);
    }
  };
  keep(0, head);
  keep(tail, words_.size());
  arena_.swap(kept);
  compactAbove_ = CompactionThreshold(arena_.size(), words_.size());
}

}  // namespace stellix

#pragma once
// TokenStore: the token list of a formula in 4 bytes a token. A formula of
// one-byte tokens makes about one token per byte, so the store, not the
// text, decides how much memory a long formula takes.
//
// Each token is one 32-bit word. A text of at most 3 bytes (every operator,
// the empty value, short numbers and names) lives in the word itself with
// the kind; a longer one lives in the store's arena, the word holding the
// kind and the arena offset. An arena entry is a header (the room in front
// of the text, the text's length, the entry's capacity) and then its
// capacity in bytes, the text somewhere inside with free room on either
// side; each live token owns its entry alone, so a text can be rewritten,
// grown at its end or grown at its front where it stands.
//
// The arena never passes its limit (offsets must fit the word): a text that
// would pass it is stored empty and overflowed() turns true, so the caller
// can refuse the formula rather than read wrapped offsets. Kinds are those
// of FormulaToken (1 to 4).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/FormulaToken.h"

namespace stellix {

class TokenStore {
  using WordBits = std::uint32_t;
  // Word layout: bits 0-1 kind - 1, bit 2 set for a text in the arena; an
  // inline text has its length in bits 3-4 and its bytes in bits 8-31, an
  // arena text its offset in bits 3-31.
  static constexpr WordBits kKindMask = 0x3;
  static constexpr WordBits kArenaFlag = 0x4;
  static constexpr int kLengthShift = 3;
  static constexpr int kOffsetShift = 3;

 public:
  using Word = WordBits;
  static constexpr std::size_t kInlineBytes = 3;
  // Offsets take the 29 bits above the kind and the arena flag.
  static constexpr std::size_t kDefaultArenaLimit = std::size_t{1} << 29;

  explicit TokenStore(std::size_t arenaLimit = kDefaultArenaLimit) : arenaLimit_(arenaLimit) {}

  // The word of a text of at most kInlineBytes bytes, for comparing a token
  // with an operator in one step.
  static constexpr Word InlineWord(std::uint8_t kind, std::string_view text) {
    Word word = (static_cast<Word>(kind - 1) & kKindMask) | static_cast<Word>(text.size() << kLengthShift);
    for (std::size_t k = 0; k < text.size(); ++k)
      word |= static_cast<Word>(static_cast<unsigned char>(text[k])) << (8 * (k + 1));
    return word;
  }

  // Empties the store, keeping its capacity and its limit.
  void Clear();
  void Reserve(std::size_t tokens, std::size_t arenaBytes);
  // The arena bytes a text of this length takes (0 if it lives in the word).
  static std::size_t ArenaBytesFor(std::size_t length) { return length > kInlineBytes ? kEntryHeader + length : 0; }

  std::size_t size() const { return words_.size(); }
  bool empty() const { return words_.empty(); }
  std::uint8_t kind(std::size_t i) const { return static_cast<std::uint8_t>((words_[i] & kKindMask) + 1); }
  // Valid until the store next changes.
  std::string_view text(std::size_t i) const;
  bool Is(std::size_t i, Word word) const { return words_[i] == word; }
  FormulaToken At(std::size_t i) const { return FormulaToken{kind(i), std::string(text(i))}; }

  // text must not lie in this store's arena.
  void PushBack(std::uint8_t kind, std::string_view text);
  // Sets the token at i; the slot holds nothing live (a moved-from place).
  void Put(std::size_t i, std::uint8_t kind, std::string_view text);
  // Sets the token at i, whose old text is no longer needed: its arena entry
  // is rewritten where it stands when the new text fits it or it ends the
  // arena.
  void Replace(std::size_t i, std::uint8_t kind, std::string_view text);
  // The token at left becomes the value of its text followed by right's
  // text; right is a moved-from place afterwards (its entry may now be
  // left's). The shorter text is copied onto the longer one where that has
  // room: a long left text takes the right one in its room behind or at the
  // arena's end, a long right text takes the left one in its room in front.
  // Otherwise both move to a new entry with room on both sides, so a chain
  // of joins nested either way stays linear.
  void JoinInto(std::size_t left, std::size_t right);
  // Copies the token at from onto to; from is a moved-from place afterwards.
  void Move(std::size_t from, std::size_t to) { words_[to] = words_[from]; }
  // Appends a copy of another store's token.
  void PushCopy(const TokenStore& from, std::size_t i);
  void Resize(std::size_t n) { words_.resize(n); }

  // Drops the arena entries no token in [0, head) or [tail, size()) uses,
  // and the room of live entries beyond half their text's length a side,
  // once the arena has grown by half its live bytes and half the token
  // count since the last time, so the cost stays linear. Tokens in
  // [head, tail) are moved-from places and keep stale offsets.
  void CompactIfWasteful(std::size_t head, std::size_t tail);
  // Drops them now.
  void Compact(std::size_t head, std::size_t tail);

  bool overflowed() const { return overflowed_; }
  std::size_t arenaBytes() const { return arena_.size(); }

 private:
  // Front room, length and capacity, 4 bytes each.
  static constexpr std::size_t kEntryHeader = 12;

  // A text's bytes by their place in the arena, or copied out of the word,
  // so they can still be read after the arena has moved.
  struct Piece {
    bool inArena;
    std::size_t at;  // where the bytes start in the arena, when in the arena
    char bytes[kInlineBytes];
    std::size_t length;
  };
  Piece PieceOf(std::size_t i) const;

  static bool InArena(Word word) { return (word & kArenaFlag) != 0; }
  static std::size_t OffsetOf(Word word) { return word >> kOffsetShift; }
  std::uint32_t FieldAt(std::size_t offset, std::size_t field) const;
  void SetFieldAt(std::size_t offset, std::size_t field, std::size_t value);
  std::uint32_t FrontAt(std::size_t offset) const { return FieldAt(offset, 0); }
  std::uint32_t LengthAt(std::size_t offset) const { return FieldAt(offset, 1); }
  std::uint32_t CapacityAt(std::size_t offset) const { return FieldAt(offset, 2); }
  // Where the text of the entry at offset starts in the arena.
  std::size_t TextAt(std::size_t offset) const { return offset + kEntryHeader + FrontAt(offset); }
  // Room behind the text of the entry at offset.
  std::size_t BackRoomAt(std::size_t offset) const { return CapacityAt(offset) - FrontAt(offset) - LengthAt(offset); }
  bool EndsArena(std::size_t offset) const { return offset + kEntryHeader + CapacityAt(offset) == arena_.size(); }
  // A new entry of this capacity at the arena's end, its text of length
  // after front bytes of room; npos (and overflowed_) when it would pass the
  // limit.
  std::size_t NewEntry(std::size_t front, std::size_t length, std::size_t capacity);
  // Whether an entry of this capacity fits at the arena's end.
  bool EntryFits(std::size_t capacity) const {
    return capacity <= arenaLimit_ && arena_.size() <= arenaLimit_ - capacity &&
           arenaLimit_ - capacity - arena_.size() >= kEntryHeader;
  }
  Word WordOf(std::uint8_t kind, std::string_view text);
  static Word ArenaWord(std::uint8_t kind, std::size_t offset) {
    return (static_cast<Word>(kind - 1) & kKindMask) | kArenaFlag | static_cast<Word>(offset << kOffsetShift);
  }

  std::vector<Word> words_;
  std::string arena_;
  std::size_t arenaLimit_;
  std::size_t compactAbove_ = 0;
  bool overflowed_ = false;
};

static_assert(std::endian::native == std::endian::little,
              "inline token texts are read from the bytes of their word, lowest first");

}  // namespace stellix

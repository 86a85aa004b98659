#include "formula/FormulaText.h"

#include "formula/FormulaSplit.h"
#include "formula/TokenStore.h"

namespace stellix {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kLeftCurlyQuote = "\xE2\x80\x9C";    // “
constexpr std::string_view kRightCurlyQuote = "\xE2\x80\x9D";   // ”
constexpr std::string_view kIdeographicStop = "\xE3\x80\x82";   // 。

bool StartsWithAt(std::string_view text, std::size_t at, std::string_view what) {
  return text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

// A piece outside quotes: blanks and tabs removed, full-width forms
// (U+FF01..U+FF5E) turned into ASCII, "。" into ".".
void AppendCleanOutside(std::string& out, std::string_view piece) {
  for (std::size_t i = 0; i < piece.size();) {
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == 0xE3 && StartsWithAt(piece, i, kIdeographicSpace)) {
      i += 3;
    } else if (c == 0xE3 && StartsWithAt(piece, i, kIdeographicStop)) {
      out.push_back('.');
      i += 3;
    } else if (c == 0xEF && i + 2 < piece.size()) {
      const unsigned char b1 = static_cast<unsigned char>(piece[i + 1]);
      const unsigned char b2 = static_cast<unsigned char>(piece[i + 2]);
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
        out.push_back(static_cast<char>(b2 - 0x60));
        i += 3;
      } else if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
        out.push_back(static_cast<char>(b2 - 0x20));
        i += 3;
      } else {
        out.push_back(static_cast<char>(c));
        ++i;
      }
    } else {
      out.push_back(static_cast<char>(c));
      ++i;
    }
  }
}

// The bytes of blanks (ASCII and ideographic) the formula starts with.
std::size_t LeadingBlanks(std::string_view formula) {
  std::size_t lead = 0;
  for (;;) {
    if (lead < formula.size() && formula[lead] == ' ') {
      ++lead;
    } else if (StartsWithAt(formula, lead, kIdeographicSpace)) {
      lead += kIdeographicSpace.size();
    } else {
      return lead;
    }
  }
}

bool IsCurlyQuoteAt(std::string_view text, std::size_t at) {
  return text[at] == '\xE2' && (StartsWithAt(text, at, kLeftCurlyQuote) || StartsWithAt(text, at, kRightCurlyQuote));
}

// The first quote, ASCII or curly, at or after from (text.size() if none);
// length is set to its bytes.
std::size_t FindQuote(std::string_view text, std::size_t from, std::size_t& length) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '"') {
      length = 1;
      return i;
    }
    if (IsCurlyQuoteAt(text, i)) {
      length = kLeftCurlyQuote.size();
      return i;
    }
  }
  length = 0;
  return text.size();
}

}  // namespace

std::string StraightenFormula(std::string_view formula) {
  const std::size_t lead = LeadingBlanks(formula);
  std::string out;
  out.reserve(formula.size() - lead);
  for (std::size_t i = lead; i < formula.size();) {
    if (IsCurlyQuoteAt(formula, i)) {
      out.push_back('"');
      i += kLeftCurlyQuote.size();
    } else {
      out.push_back(formula[i++]);
    }
  }
  return out;
}

// One pass over the caller's text: the leading blanks skipped, each piece
// between quotes (ASCII or curly) read where it lies. A piece holds no quote
// of either kind, so straightening it would leave it as it is.
std::string NormaliseFormula(std::string_view formula) {
  const std::size_t lead = LeadingBlanks(formula);
  std::string joined;
  joined.reserve(formula.size() - lead + 2);
  // Pieces alternate outside / inside quotes; an empty remainder after the
  // last quote is dropped.
  bool inside = false;
  std::size_t from = lead;
  while (from < formula.size()) {
    std::size_t quoteLength = 0;
    const std::size_t quote = FindQuote(formula, from, quoteLength);
    const std::string_view piece = formula.substr(from, quote - from);
    if (inside) {
      joined += '"';
      joined += piece;
      joined += '"';
    } else {
      AppendCleanOutside(joined, piece);
    }
    inside = !inside;
    if (quote == formula.size()) break;
    from = quote + quoteLength;
  }
  return joined;
}

void TokeniseFormula(std::string_view formula, TokenList& list) {
  struct ListSink {
    TokenList& list;
    void Push(std::uint8_t kind, std::string_view text) { list.push_back(FormulaToken{kind, std::string(text)}); }
    void ReplaceLast(std::string_view text) { list.back().text.assign(text); }
  } sink{list};
  list.clear();
  formula_split::SplitNormalised(NormaliseFormula(formula), sink);
}

namespace {

// Counts the tokens and the arena bytes of their texts, so the store is
// sized once and exactly.
struct CountSink {
  std::size_t tokens = 0;
  std::size_t arenaBytes = 0;
  void Push(std::uint8_t, std::string_view text) {
    ++tokens;
    arenaBytes += TokenStore::ArenaBytesFor(text.size());
  }
  void ReplaceLast(std::string_view) {}
};

struct StoreSink {
  TokenStore& store;
  void Push(std::uint8_t kind, std::string_view text) { store.PushBack(kind, text); }
  void ReplaceLast(std::string_view text) { store.Put(store.size() - 1, FormulaToken::kOperator, text); }
};

// Below this length the counting pass costs more than the bytes it saves.
constexpr std::size_t kCountFirstFrom = 4096;

}  // namespace

void TokeniseFormula(std::string_view formula, TokenStore& store) {
  store.Clear();
  const std::string text = NormaliseFormula(formula);
  if (text.size() >= kCountFirstFrom) {
    CountSink count;
    formula_split::SplitNormalised(text, count);
    store.Reserve(count.tokens, count.arenaBytes);
  } else {
    // At most two tokens a byte (",," gives an empty value and a comma).
    store.Reserve(2 * text.size() + 1, 2 * text.size());
  }
  StoreSink sink{store};
  formula_split::SplitNormalised(text, sink);
}

}  // namespace stellix

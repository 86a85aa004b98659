#pragma once
// The records a lottery kind's table holds besides its plan list row.

#include <string>
#include <string_view>

namespace stellix {

// A manual correction of one draw (公式类 "改号").
struct DrawCorrection {
  std::string period;   // 参考数: the period text exactly as the draw grid shows it
  std::string numbers;  // 备用: seven numbers joined by ",", stored as the user typed them
  friend bool operator==(const DrawCorrection&, const DrawCorrection&) = default;
};

// A favourite formula: 公式类 is the search kind it was found with.
struct FavouriteFormula {
  std::string category;  // 公式类
  std::string formula;   // 公式
  std::string count;     // 参考数: the reference count text as it stood
  // When it was saved, kept in a table of its own beside the kind's table
  // (whose layout stays as it always was): the day, and the newest draw's
  // period the program held then. The draws after that period are the ones
  // the formula never saw; empty until known (a favourite saved by an
  // earlier version gets the day of the first start with this one).
  std::string savedOn{};      // YYYY-MM-DD
  std::string savedPeriod{};  // the newest period held at saving
  // Two favourites are the same stored row when the row's three columns
  // agree; the dates beside it are not part of it.
  friend bool operator==(const FavouriteFormula& a, const FavouriteFormula& b) {
    return a.category == b.category && a.formula == b.formula && a.count == b.count;
  }
};

// Plan texts hold "|": a favourite row whose formula holds one is never
// listed as a favourite.
inline bool ListedAsFavourite(std::string_view formula) { return formula.find('|') == std::string_view::npos; }

}  // namespace stellix

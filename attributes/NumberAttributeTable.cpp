#include "attributes/NumberAttributeTable.h"

#include "attributes/AttributeBuilder.h"

namespace stellix {

std::string NumberAttributeTable::ZodiacLabelCaption(int signIndex) const {
  std::string caption(kZodiacNames[static_cast<std::size_t>(signIndex)]);
  caption += "：";
  caption += zodiacLists[static_cast<std::size_t>(signIndex)];
  return caption;
}

std::string NumberAttributeTable::ElementLabelCaption(int elementIndex) const {
  std::string caption(kElementNames[static_cast<std::size_t>(elementIndex)]);
  caption += "：";
  caption += elementLists[static_cast<std::size_t>(elementIndex)];
  return caption;
}

// The first of 金 木 水 火 whose caption holds the text, else 土.
std::string_view NumberAttributeTable::ElementOf(std::string_view numberText) const {
  for (int e = 0; e < 4; ++e)
    if (CaptionHolds(ElementLabelCaption(e), numberText)) return kElementNames[static_cast<std::size_t>(e)];
  return kElementNames[4];
}

// The first of 鼠 .. 狗 whose caption holds the text, else 猪.
std::string_view NumberAttributeTable::ZodiacOf(std::string_view numberText) const {
  for (int s = 0; s < 11; ++s)
    if (CaptionHolds(ZodiacLabelCaption(s), numberText)) return kZodiacNames[static_cast<std::size_t>(s)];
  return kZodiacNames[11];
}

std::shared_ptr<const NumberAttributeTable> NumberAttributeTable::ForYear(int year) {
  AttributeBuilder builder([year] { return CivilDate{year, 5, 1}; });
  return builder.RebuildAttributes(std::to_string(year), false);
}

}  // namespace stellix

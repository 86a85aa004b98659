/*
 * A yyyy-MM-dd date box limited to the supported years, whose popup calendar marks each day cell
 * with its lunar day. Civil, Lunar, ZodiacName and LunarCaption read the chosen date through
 * ToCivil and ToLunar.
 */
#include "ui/LunarDateBox.h"
#include "ui/ProgramLanguage.h"

#include <QCalendarWidget>
#include <QPainter>

#include "ui/Utf8Text.h"

namespace stellix::ui {

namespace {

const QDate kFirstDate(kFirstSupportedYear, 1, 1);
const QDate kLastDate(kLastSupportedYear, 12, 31);

QString LunarDayName(int day) {
  static const char* const kDigits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  if (day == 10) return ui::Tr("初十");
  if (day == 20) return ui::Tr("二十");
  if (day == 30) return ui::Tr("三十");
  // Days 10, 20 and 30 have their own names; any other day takes the lead for its tens and the
  // digit for day % 10, so 3 gives 初三, 15 gives 十五 and 23 gives 廿三.
  const char* lead = day < 10 ? "初" : day < 20 ? "十" : day < 30 ? "廿" : "三";
  return QString::fromUtf8(lead) + QString::fromUtf8(kDigits[day % 10]);
}

// The popup calendar: every day cell carries its lunar day, the first day of
// a lunar month its month instead.
class LunarCalendarWidget : public QCalendarWidget {
 public:
  using QCalendarWidget::QCalendarWidget;

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override {
    QCalendarWidget::paintCell(painter, rect, date);
    const auto lunar = ToLunar(LunarDateBox::ToCivil(date));
    // A date ToLunar cannot convert keeps the plain cell.
    if (!lunar) return;
    // On the first day of a lunar month the cell shows the month instead, with 闰 in front for a
    // leap month, as in 闰4月.
    const QString text = lunar->day == 1
                             ? (lunar->leap ? ui::Tr("闰") : QString()) + QString::number(lunar->month) + ui::Tr("月")
                             : LunarDayName(lunar->day);
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(qMax(8, rect.height() / 3));
    painter->setFont(font);
    // The selected cell uses the highlighted-text colour so its lunar text stays readable on the
    // selection fill.
    painter->setPen(date == selectedDate() ? palette().color(QPalette::HighlightedText) : QColor(128, 128, 128));
    painter->drawText(rect.adjusted(1, 0, -1, -1), Qt::AlignHCenter | Qt::AlignBottom, text);
    painter->restore();
  }
};

}  // namespace

LunarDateBox::LunarDateBox(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setDateRange(kFirstDate, kLastDate);
  setCalendarPopup(true);
  auto* calendar = new LunarCalendarWidget(this);
  calendar->setMinimumSize(320, 240);
  setCalendarWidget(calendar);
  setDate(QDate::currentDate());
}

// Invalid dates, and dates outside the first and last supported years, are refused; SetDate then
// leaves the box unchanged and returns false.
bool LunarDateBox::InRange(const QDate& date) { return date.isValid() && date >= kFirstDate && date <= kLastDate; }

bool LunarDateBox::SetDate(const QDate& date) {
  if (!InRange(date)) return false;
  setDate(date);
  return true;
}

CivilDate LunarDateBox::Civil() const { return ToCivil(date()); }

// A date ToLunar cannot convert yields a default LunarDate.
LunarDate LunarDateBox::Lunar() const { return ToLunar(Civil()).value_or(LunarDate{}); }

QString LunarDateBox::ZodiacName() const {
  const std::string_view sign = ZodiacOfYear(Lunar().year);
  return ui::Utf8Text(sign);
}

QString LunarDateBox::LunarCaption() const {
  const LunarDate lunar = Lunar();
  return QString::number(lunar.year) + QStringLiteral("（") + ShownText(ZodiacName()) + ui::Tr(")年") +
         QString::number(lunar.month) + ui::Tr("月") + QString::number(lunar.day) + ui::Tr("日");
}

}  // namespace stellix::ui

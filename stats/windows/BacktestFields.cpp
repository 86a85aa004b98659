/*
 * Reads bounded whole numbers from the page's line edits, builds the matching range message, and
 * formats accuracies or figures as percent text, with "-" when there is no value.
 */
#include "stats/windows/BacktestFields.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "search/FormulaVerification.h"
#include "stats/Backtest.h"

namespace stellix {

std::optional<long long> WholeNumberIn(const QLineEdit& box, long long least, long long most) {
  bool ok = false;
  // Surrounding spaces are ignored. Empty or non-numeric text, or a value outside least..most,
  // gives nothing; for example, "0" with 1..100.
  const long long value = box.text().trimmed().toLongLong(&ok);
  return ok && value >= least && value <= most ? std::optional<long long>(value) : std::nullopt;
}

QString WholeRangeMessage(const QString& name, long long least, long long most) {
  return QCoreApplication::translate("BacktestFields", "%1须为 %2 到 %3 的整数").arg(name).arg(least).arg(most);
}

QString PercentText(const std::optional<float>& accuracy) {
  return accuracy ? QString::fromStdString(AccuracyText(*accuracy)) + QStringLiteral("%") : QStringLiteral("-");
}

// Doubles are formatted with BacktestFigureText, while float accuracies use AccuracyText.
QString PercentText(const std::optional<double>& figure) {
  return figure ? QString::fromStdString(BacktestFigureText(*figure)) + QStringLiteral("%") : QStringLiteral("-");
}

}  // namespace stellix

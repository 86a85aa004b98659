#pragma once
// The verification grid 验证高级表格 as a view over one PlanVerification:
// model row i is grid row i + 1 (row 0 the prediction row), the header row
// is the horizontal header. Texts and colours are the verification's own;
// the model keeps the verification, so the chart of any row is read from
// the same draws the grid was computed from.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <memory>

#include "plans/PlanVerification.h"

namespace stellix {

// A verification colour (red, green, blue components) as Qt's colour.
QColor ToQColor(const RgbColour& colour);

class VerificationGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // "开奖期号", "特码", "号", "肖", "头", "尾", "波", "算出号".
  static const QStringList& HeaderTexts();

  explicit VerificationGridModel(QObject* parent = nullptr);

  // Shows a new verification (the grid is rebuilt).
  void SetVerification(std::shared_ptr<const PlanVerification> verification);
  // Null before the first verification.
  const std::shared_ptr<const PlanVerification>& Verification() const { return verification_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const PlanVerification> verification_;
};

}  // namespace stellix

/*
 * Installs one filter rule that mutes qt.webenginecontext info messages at start.
 */
#include "ui/QuietStart.h"

#include <QLoggingCategory>

namespace stellix::ui {

void SilenceWebEngineStartReport() {
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

}  // namespace stellix::ui

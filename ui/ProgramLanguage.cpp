#include "ui/ProgramLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QSaveFile>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace stellix::ui {

namespace {

// Every text of the catalogue lives in this one context (stellix-texts
// writes it so): a text is translated the same wherever it appears.
constexpr char kContext[] = "Stellix";
constexpr char kChoiceFile[] = "language.txt";

// Looks every text up in the catalogue's one context, whatever class or form
// asks (tr() gives the class, a form its own name).
class ContextFreeTranslator : public QTranslator {
 public:
  bool LoadCatalogue() { return catalogue_.load(QStringLiteral(":/translations/stellix_zh_HK.qm")); }
  bool isEmpty() const override { return catalogue_.isEmpty(); }
  QString translate(const char*, const char* source, const char* disambiguation, int n) const override {
    return catalogue_.translate(kContext, source, disambiguation, n);
  }

 private:
  QTranslator catalogue_;
};

// The catalogue's texts with a translation that differs, longest first: the
// pieces a composed text is translated by.
std::vector<std::pair<QString, QString>> CataloguePieces() {
  std::vector<std::pair<QString, QString>> pieces;
  QFile list(QStringLiteral(":/translations/stellix_texts.txt"));
  if (!list.open(QIODevice::ReadOnly)) return pieces;
  for (QString source : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    source.replace(QChar(0xE000), u'\n');
    const QByteArray bytes = source.toUtf8();
    QString translated = QCoreApplication::translate(kContext, bytes.constData());
    if (translated != source) pieces.emplace_back(std::move(source), std::move(translated));
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  return pieces;
}

struct Installed {
  Language language = Language::Simplified;
  std::filesystem::path folder;
  std::unique_ptr<ContextFreeTranslator> program;
  std::unique_ptr<QTranslator> qt;
  std::vector<std::pair<QString, QString>> pieces;
  QHash<QString, QString> shown;  // composed texts already translated
};

Installed& State() {
  static Installed installed;
  return installed;
}

bool HoldsIdeograph(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; });
}

}  // namespace

Language LanguageOfLocale(const QLocale& locale) {
  if (locale.language() != QLocale::Chinese) return Language::Simplified;
  if (locale.script() == QLocale::TraditionalChineseScript) return Language::Traditional;
  const QLocale::Territory territory = locale.territory();
  return territory == QLocale::HongKong || territory == QLocale::Taiwan || territory == QLocale::Macao
             ? Language::Traditional
             : Language::Simplified;
}

std::optional<Language> StoredLanguage(const std::filesystem::path& folder) {
  QFile file(QString::fromStdString((folder / kChoiceFile).string()));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray choice = file.read(16).trimmed();
  if (choice == "zh_HK") return Language::Traditional;
  if (choice == "zh_CN") return Language::Simplified;
  return std::nullopt;
}

bool StoreLanguage(const std::filesystem::path& folder, Language language) {
  QSaveFile file(QString::fromStdString((folder / kChoiceFile).string()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray choice = language == Language::Traditional ? "zh_HK\n" : "zh_CN\n";
  return file.write(choice) == choice.size() && file.commit();
}

Language InstallProgramLanguage(const std::filesystem::path& folder) {
  State().folder = folder;
  const Language language = StoredLanguage(folder).value_or(LanguageOfLocale(QLocale::system()));
  InstallLanguage(language);
  return language;
}

bool InstallLanguage(Language language) {
  Installed& state = State();
  if (state.program) QCoreApplication::removeTranslator(state.program.get());
  if (state.qt) QCoreApplication::removeTranslator(state.qt.get());
  state.program.reset();
  state.qt.reset();
  state.pieces.clear();
  state.shown.clear();
  state.language = language;

  bool loaded = true;
  // Qt's own texts (the dialogs' buttons, "Look in") in the same script.
  auto qt = std::make_unique<QTranslator>();
  const QString qtCatalogue = language == Language::Traditional ? QStringLiteral("qt_zh_TW")
                                                                : QStringLiteral("qt_zh_CN");
  if (qt->load(qtCatalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    state.qt = std::move(qt);
  } else {
    loaded = false;
  }
  if (language == Language::Traditional) {
    auto program = std::make_unique<ContextFreeTranslator>();
    if (program->LoadCatalogue()) {
      QCoreApplication::installTranslator(program.get());
      state.program = std::move(program);
      state.pieces = CataloguePieces();
    } else {
      loaded = false;
    }
  }
  return loaded;
}

Language InstalledLanguage() { return State().language; }

bool ChooseLanguage(Language language) { return StoreLanguage(State().folder, language); }

QString Tr(const char* source) { return QCoreApplication::translate(kContext, source); }

QString ShownText(std::string_view text) {
  return ShownText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QString ShownText(const QString& text) {
  Installed& state = State();
  if (state.pieces.empty() || !HoldsIdeograph(text)) return text;
  if (const auto known = state.shown.constFind(text); known != state.shown.constEnd()) return *known;
  const QByteArray bytes = text.toUtf8();
  QString translated = QCoreApplication::translate(kContext, bytes.constData());
  if (translated == text) {
    // A text composed at run time: translate each literal it holds, the
    // longest first, so a piece is never cut by a shorter one inside it.
    for (const auto& [source, traditional] : state.pieces) {
      if (translated.contains(source)) translated.replace(source, traditional);
    }
  }
  // Bounded: grids show a few thousand distinct texts at most.
  if (state.shown.size() > 20000) state.shown.clear();
  state.shown.insert(text, translated);
  return translated;
}

}  // namespace stellix::ui

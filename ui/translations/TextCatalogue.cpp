// stellix-texts: makes and checks the program's Traditional Chinese (Hong
// Kong) catalogue at build time.
//
//   stellix-texts catalogue --sources LIST --terms TERMS --out FILE.ts --texts FILE.txt
//   stellix-texts check --sources LIST --terms TERMS --ts FILE.ts
//
// LIST names the program's sources, one path a line (C++ files and Designer
// forms). Their Chinese texts are converted by OpenCC's s2hk configuration,
// except the terms of TERMS (lines "简体<TAB>繁體<TAB>why"), which the
// conversion renders in a usage Hong Kong software does not use and which are
// put in as written. Every text lands in the one context "Stellix": the
// translation is the same wherever a text appears, so the program's
// translator looks texts up without their class. FILE.txt lists the source
// texts, one a line (a line break within a text written as U+E000): the
// pieces the program translates a text composed at run time by.
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>

#include "ui/translations/SourceTexts.h"

namespace {

using stellix::texts::CppTexts;
using stellix::texts::FormTexts;

struct Term {
  QString simplified;
  QString traditional;
  int uses = 0;
};

[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "stellix-texts: %s\n", qPrintable(message));
  std::exit(1);
}

QString ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  return QString::fromUtf8(file.readAll());
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
    Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  }
}

// The distinct Chinese texts of every listed source, sorted.
QStringList SourceTexts(const QString& listPath) {
  QSet<QString> texts;
  for (const QString& path : ReadFile(listPath).split(u'\n', Qt::SkipEmptyParts)) {
    const QString code = ReadFile(path.trimmed());
    const QStringList found = path.trimmed().endsWith(u".ui") ? FormTexts(code) : CppTexts(code);
    for (const QString& text : found) texts.insert(text);
  }
  QStringList sorted(texts.begin(), texts.end());
  sorted.sort();
  return sorted;
}

// The term table, longest first so that a longer term wins over a term it
// holds ("文件夹" before "文件").
QList<Term> ReadTerms(const QString& path) {
  QList<Term> terms;
  int line = 0;
  for (const QString& row : ReadFile(path).split(u'\n')) {
    ++line;
    if (row.trimmed().isEmpty() || row.startsWith(u'#')) continue;
    const QStringList fields = row.split(u'\t');
    if (fields.size() < 3 || fields[0].isEmpty() || fields[1].isEmpty() || fields[2].trimmed().isEmpty()) {
      Fail(QStringLiteral("%1:%2: a term is 简体<TAB>繁體<TAB>why").arg(path).arg(line));
    }
    terms.append({fields[0], fields[1]});
  }
  std::stable_sort(terms.begin(), terms.end(),
                   [](const Term& a, const Term& b) { return a.simplified.size() > b.simplified.size(); });
  return terms;
}

// Private-use characters stand for line breaks and for the terms while
// OpenCC converts the texts, one text a line; it leaves them as they are.
constexpr char16_t kLineBreak = 0xE000;
constexpr char16_t kFirstTerm = 0xE100;

QString Protect(QString text, QList<Term>& terms) {
  text.replace(u'\n', QChar(kLineBreak));
  for (qsizetype i = 0; i < terms.size(); ++i) {
    const qsizetype uses = text.count(terms[i].simplified);
    if (uses == 0) continue;
    terms[i].uses += static_cast<int>(uses);
    text.replace(terms[i].simplified, QChar(static_cast<char16_t>(kFirstTerm + i)));
  }
  return text;
}

QString Restore(QString text, const QList<Term>& terms) {
  text.replace(QChar(kLineBreak), u'\n');
  for (qsizetype i = 0; i < terms.size(); ++i) {
    text.replace(QChar(static_cast<char16_t>(kFirstTerm + i)), terms[i].traditional);
  }
  return text;
}

// Converts every text with OpenCC (s2hk) in one run.
QStringList Convert(const QStringList& texts, QList<Term>& terms) {
  QTemporaryDir folder;
  if (!folder.isValid()) Fail(QStringLiteral("cannot make a temporary folder"));
  QByteArray input;
  for (const QString& text : texts) input += Protect(text, terms).toUtf8() + '\n';
  WriteFile(folder.filePath(QStringLiteral("in.txt")), input);
  QProcess opencc;
  opencc.start(QStringLiteral("opencc"), {QStringLiteral("-c"), QStringLiteral("s2hk.json"), QStringLiteral("-i"),
                                          folder.filePath(QStringLiteral("in.txt")), QStringLiteral("-o"),
                                          folder.filePath(QStringLiteral("out.txt"))});
  if (!opencc.waitForFinished(120000) || opencc.exitStatus() != QProcess::NormalExit || opencc.exitCode() != 0) {
    Fail(QStringLiteral("opencc (Debian package opencc) failed: %1 %2")
             .arg(opencc.errorString(), QString::fromUtf8(opencc.readAllStandardError())));
  }
  QStringList converted = ReadFile(folder.filePath(QStringLiteral("out.txt"))).split(u'\n');
  if (!converted.isEmpty() && converted.back().isEmpty()) converted.removeLast();
  if (converted.size() != texts.size()) {
    Fail(QStringLiteral("opencc gave %1 lines for %2 texts").arg(converted.size()).arg(texts.size()));
  }
  for (QString& text : converted) text = Restore(text, terms);
  return converted;
}

// XML text: markup characters escaped, and carriage returns as references,
// which a reader keeps (a raw one it would turn into a line feed).
QString Escaped(const QString& text) {
  QString escaped = text.toHtmlEscaped();
  escaped.replace(u'\r', QStringLiteral("&#xd;"));
  return escaped;
}

QByteArray Catalogue(const QStringList& sources, const QStringList& translations) {
  QString ts = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
      "<TS version=\"2.1\" language=\"zh_HK\" sourcelanguage=\"zh_CN\">\n<context>\n    <name>Stellix</name>\n");
  for (qsizetype i = 0; i < sources.size(); ++i) {
    ts += QStringLiteral(
              "    <message>\n        <source>%1</source>\n        <translation>%2</translation>\n    </message>\n")
              .arg(Escaped(sources[i]), Escaped(translations[i]));
  }
  ts += QStringLiteral("</context>\n</TS>\n");
  return ts.toUtf8();
}

// The catalogue's messages: source → translation; a message without a
// finished translation maps to an empty text.
QMap<QString, QString> ReadCatalogue(const QString& path) {
  QMap<QString, QString> messages;
  QXmlStreamReader xml(ReadFile(path));
  QString source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"source") {
      source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      const bool unfinished = !xml.attributes().value(QStringLiteral("type")).isEmpty();
      const QString translation = xml.readElementText();
      messages.insert(source, unfinished ? QString() : translation);
    }
  }
  if (xml.hasError()) Fail(QStringLiteral("%1: %2").arg(path, xml.errorString()));
  return messages;
}

// Every source text has a non-empty translation in the catalogue, the
// catalogue holds no text the sources no longer have, and every term is used.
int Check(const QStringList& sources, QList<Term>& terms, const QString& tsPath) {
  const QMap<QString, QString> messages = ReadCatalogue(tsPath);
  int faults = 0;
  for (const QString& text : sources) {
    Protect(text, terms);  // counts the terms' uses
    if (!messages.contains(text)) {
      std::fprintf(stderr, "not in the catalogue: %s\n", qPrintable(text));
      ++faults;
    } else if (messages[text].trimmed().isEmpty()) {
      std::fprintf(stderr, "empty translation: %s\n", qPrintable(text));
      ++faults;
    }
  }
  const QSet<QString> current(sources.begin(), sources.end());
  for (auto it = messages.begin(); it != messages.end(); ++it) {
    if (!current.contains(it.key())) {
      std::fprintf(stderr, "no longer in the sources: %s\n", qPrintable(it.key()));
      ++faults;
    }
  }
  for (const Term& term : terms) {
    if (term.uses == 0) {
      std::fprintf(stderr, "term used by no text: %s\n", qPrintable(term.simplified));
      ++faults;
    }
  }
  std::printf("stellix-texts: %lld texts, %lld terms, %d faults\n", static_cast<long long>(sources.size()),
              static_cast<long long>(terms.size()), faults);
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const auto option = [&args](const char* name) {
    const qsizetype at = args.indexOf(QString::fromLatin1(name));
    if (at < 0 || at + 1 >= args.size()) Fail(QStringLiteral("%1 is required").arg(QString::fromLatin1(name)));
    return args[at + 1];
  };
  if (args.size() < 2) Fail(QStringLiteral("usage: stellix-texts catalogue|check --sources LIST --terms TERMS ..."));
  const QStringList sources = SourceTexts(option("--sources"));
  QList<Term> terms = ReadTerms(option("--terms"));
  if (args[1] == u"catalogue") {
    WriteFile(option("--out"), Catalogue(sources, Convert(sources, terms)));
    QString list;
    for (QString text : sources) list += text.replace(u'\n', QChar(kLineBreak)) + u'\n';
    WriteFile(option("--texts"), list.toUtf8());
    return 0;
  }
  if (args[1] == u"check") return Check(sources, terms, option("--ts"));
  Fail(QStringLiteral("unknown command %1").arg(args[1]));
}

#include "ui/translations/SourceTexts.h"

#include <QXmlStreamReader>

namespace stellix::texts {

namespace {

// Reads one "…" literal starting at the opening quote; returns the index
// past the closing quote, or -1 when the literal does not end on its line.
qsizetype ReadLiteral(const QString& code, qsizetype open, QString& text) {
  text.clear();
  for (qsizetype i = open + 1; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') return i + 1;
    if (c == u'\n') return -1;
    if (c != u'\\') {
      text += c;
      continue;
    }
    if (++i >= code.size()) return -1;
    switch (code[i].unicode()) {
      case 'n':
        text += u'\n';
        break;
      case 't':
        text += u'\t';
        break;
      case 'r':
        text += u'\r';
        break;
      default:  // \" \\ \' and the rest stand for themselves
        text += code[i];
    }
  }
  return -1;
}

// Index of the first character after white space and comments from `at`.
qsizetype SkipBlank(const QString& code, qsizetype at) {
  while (at < code.size()) {
    if (code[at].isSpace()) {
      ++at;
    } else if (code.mid(at, 2) == u"//") {
      const qsizetype end = code.indexOf(u'\n', at);
      at = end < 0 ? code.size() : end + 1;
    } else if (code.mid(at, 2) == u"/*") {
      const qsizetype end = code.indexOf(u"*/", at + 2);
      at = end < 0 ? code.size() : end + 2;
    } else {
      break;
    }
  }
  return at;
}

// True when the quote at `at` opens an ordinary string literal: not a raw
// string (R"), and the prefix before it, if any, is an encoding prefix.
bool OpensPlainLiteral(const QString& code, qsizetype at) {
  qsizetype start = at;
  while (start > 0 && (code[start - 1].isLetterOrNumber() || code[start - 1] == u'_')) --start;
  const QString prefix = code.mid(start, at - start);
  return prefix.isEmpty() || prefix == u"u8" || prefix == u"u" || prefix == u"U" || prefix == u"L";
}

}  // namespace

bool HoldsChinese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF)) return true;
  }
  return false;
}

QStringList CppTexts(const QString& code) {
  QStringList texts;
  qsizetype i = 0;
  while (i < code.size()) {
    const QChar c = code[i];
    if (c == u'/' && (code.mid(i, 2) == u"//" || code.mid(i, 2) == u"/*")) {
      i = SkipBlank(code, i);
    } else if (c == u'\'') {
      // A character literal ('"' among them); a digit separator (1'000)
      // follows a digit and opens none.
      if (i > 0 && code[i - 1].isDigit()) {
        ++i;
        continue;
      }
      const qsizetype end = code.indexOf(u'\'', i + (code.mid(i + 1, 1) == u"\\" ? 3 : 2));
      i = end < 0 ? code.size() : end + 1;
    } else if (c == u'"' && !OpensPlainLiteral(code, i)) {
      // A raw string: skip to its closing )DELIM".
      const qsizetype paren = code.indexOf(u'(', i);
      if (paren < 0) break;
      const QString close = u')' + code.mid(i + 1, paren - i - 1) + u'"';
      const qsizetype end = code.indexOf(close, paren);
      i = end < 0 ? code.size() : end + close.size();
    } else if (c == u'"') {
      QString joined;
      QString piece;
      qsizetype at = i;
      // "a" "b" is one literal: read pieces while only blanks and comments
      // stand between them.
      while (at < code.size() && code[at] == u'"') {
        const qsizetype past = ReadLiteral(code, at, piece);
        if (past < 0) {
          at = code.indexOf(u'\n', at);
          if (at < 0) at = code.size();
          break;
        }
        joined += piece;
        at = SkipBlank(code, past);
        // u8"…" after a joined piece: step over its prefix.
        if (code.mid(at, 3) == u"u8\"") at += 2;
      }
      if (HoldsChinese(joined)) texts << joined;
      i = at;
    } else {
      ++i;
    }
  }
  return texts;
}

QStringList FormTexts(const QString& form) {
  QStringList texts;
  QXmlStreamReader xml(form);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"string") continue;
    const bool untranslated = xml.attributes().value(QStringLiteral("notr")) == u"true";
    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (!untranslated && HoldsChinese(text)) texts << text;
  }
  return texts;
}

}  // namespace stellix::texts

#include "draws/DrawFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <system_error>

#include "draws/DrawDate.h"
#include "text/AsciiDigit.h"
#include "text/Utf8Characters.h"

namespace stellix {

namespace {

// A value as a fault names it: a text from a file may be of any length, so
// only its first 40 bytes (whole characters) are shown.
std::string Shown(std::string_view value) {
  if (value.empty()) return "（空）";
  constexpr std::size_t kShownBytes = 40;
  if (value.size() <= kShownBytes) return std::string(value);
  std::size_t end = kShownBytes;
  while (end > 0 && IsUtf8Continuation(value[end])) --end;
  return std::string(value.substr(0, end)) + "…";
}

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsAsciiDigit); }

std::string PeriodFault(std::string_view period) {
  if (period.size() != 7 || !AllDigits(period)) {
    return "期号 " + Shown(period) + " 不是 7 位数字（4 位年份加 3 位期数）";
  }
  if (period.substr(4) == "000") return "期号 " + std::string(period) + " 的期数是 000，应从 001 起";
  return {};
}

// The encoding a text of NUL bytes is in: UTF-16 puts a NUL beside every
// ASCII character, after it (little endian) or before it (big endian).
std::string EncodingRefusal(std::string_view bytes) {
  const auto named = [](std::string_view encoding) {
    return "文件是 " + std::string(encoding) + " 编码，不是 UTF-8；请把它另存为 UTF-8（CSV UTF-8）后再导入";
  };
  if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) return named("UTF-32 BE");
  if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) return named("UTF-32 LE");
  if (bytes.starts_with("\xFF\xFE")) return named("UTF-16 LE");
  if (bytes.starts_with("\xFE\xFF")) return named("UTF-16 BE");
  if (std::memchr(bytes.data(), '\0', bytes.size()) == nullptr) return {};
  std::size_t evenNuls = 0, oddNuls = 0;
  const std::size_t sample = std::min<std::size_t>(bytes.size(), 4096);
  for (std::size_t i = 0; i < sample; ++i) {
    if (bytes[i] == '\0') ++(i % 2 == 0 ? evenNuls : oddNuls);
  }
  if (oddNuls > sample / 4 && evenNuls == 0) return named("UTF-16 LE");
  if (evenNuls > sample / 4 && oddNuls == 0) return named("UTF-16 BE");
  return "文件含有 NUL 字节，不是文本文件";
}

std::string SizeRefusal(std::uintmax_t size) {
  return "文件有 " + std::to_string(size) + " 字节，超过开奖记录文件的上限 " + std::to_string(kMaxDrawFileBytes) +
         " 字节（数据服务器一次最多送出这么多）";
}

struct LineDraw {
  FeedDraw draw;
  std::size_t line = 0;
};

bool SameDraw(const FeedDraw& a, const FeedDraw& b) { return a.date == b.date && a.numbers == b.numbers; }

}  // namespace

std::string DrawFileRefusal(std::string_view bytes) {
  if (bytes.size() > kMaxDrawFileBytes) return SizeRefusal(bytes.size());
  return EncodingRefusal(bytes);
}

std::string LineFault(std::size_t lineNumber, std::string_view why) {
  return "第 " + std::to_string(lineNumber) + " 行：" + std::string(why);
}

std::string DateFault(std::string_view date) {
  if (ParseDrawDate(date)) return {};
  return "日期 " + Shown(date) + " 不是 YYYY-MM-DD 格式的真实日期";
}

std::string NumberFault(int number) {
  if (number >= 1 && number <= 49) return {};
  return "号码 " + std::to_string(number) + " 不在 1–49 之内";
}

std::string DrawFault(const FeedDraw& draw) {
  if (std::string fault = PeriodFault(draw.period); !fault.empty()) return fault;
  if (std::string fault = DateFault(draw.date); !fault.empty()) return fault;
  std::uint64_t seen = 0;
  for (int number : draw.numbers) {
    if (std::string fault = NumberFault(number); !fault.empty()) return fault;
    const std::uint64_t bit = std::uint64_t{1} << number;
    if (seen & bit) return "号码 " + std::to_string(number) + " 在同一期出现两次";
    seen |= bit;
  }
  return {};
}

std::string ReadDrawFields(std::string_view line, FeedDraw& draw) {
  // The fields are cut by hand and counting stops at a tenth: a line of
  // millions of commas costs one pass and no pieces.
  std::array<std::string_view, 9> fields;
  std::size_t count = 0;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = line.find(',', begin);
    const std::string_view field = line.substr(begin, comma == std::string_view::npos ? line.npos : comma - begin);
    if (count == fields.size()) return "应有 9 个字段（期号、日期、6 个平码、特码），实有 9 个以上";
    fields[count++] = field;
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  if (count != fields.size()) {
    return "应有 9 个字段（期号、日期、6 个平码、特码），实有 " + std::to_string(count) + " 个";
  }
  draw.period.assign(fields[0]);
  draw.date.assign(fields[1]);
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string_view field = fields[2 + i];
    int value = 0;
    // At most nine digits: the value fits, and a number out of range is
    // then named by its range, not as "no number".
    if (field.empty() || field.size() > 9 || !AllDigits(field)) return "号码 " + Shown(field) + " 不是数字";
    std::from_chars(field.data(), field.data() + field.size(), value);
    draw.numbers[i] = value;
  }
  return {};
}

DrawFileCheck CheckDrawFileText(std::string_view bytes, std::size_t keptErrors) {
  DrawFileCheck check;
  check.refusal = DrawFileRefusal(bytes);
  if (!check.refusal.empty()) return check;

  const auto fault = [&](std::string text) {
    if (check.errors.size() < keptErrors) check.errors.push_back(std::move(text));
    ++check.errorCount;
  };
  std::vector<LineDraw> lines;
  lines.reserve(bytes.size() / kShortestDrawLineBytes + 1);
  ForEachDrawFileLine(bytes, [&](std::size_t lineNumber, std::string_view line) {
    LineDraw entry;
    entry.line = lineNumber;
    std::string why = ReadDrawFields(line, entry.draw);
    if (why.empty()) why = DrawFault(entry.draw);
    if (why.empty()) {
      lines.push_back(std::move(entry));
    } else {
      fault(LineFault(lineNumber, why));
    }
    return true;
  });

  // Newest first; a file listed oldest first is turned round. Periods are
  // seven digits, so their texts sort as their values do.
  const auto newerFirst = [](const LineDraw& a, const LineDraw& b) { return a.draw.period > b.draw.period; };
  if (!std::is_sorted(lines.begin(), lines.end(), newerFirst)) {
    const auto olderFirst = [](const LineDraw& a, const LineDraw& b) { return a.draw.period < b.draw.period; };
    if (std::is_sorted(lines.begin(), lines.end(), olderFirst)) {
      // Reversed in runs of equal periods, so each run keeps its file order.
      std::reverse(lines.begin(), lines.end());
      for (auto run = lines.begin(); run != lines.end();) {
        auto end = std::find_if(run, lines.end(), [&](const LineDraw& d) { return d.draw.period != run->draw.period; });
        std::reverse(run, end);
        run = end;
      }
    } else {
      std::stable_sort(lines.begin(), lines.end(), newerFirst);
    }
  }

  // The kept draws are moved out; the newest kept one (check.draws.back())
  // and its line judge the next.
  check.draws.reserve(lines.size());
  std::size_t newerLine = 0;
  for (LineDraw& entry : lines) {
    const FeedDraw* newer = check.draws.empty() ? nullptr : &check.draws.back();
    if (newer != nullptr && newer->period == entry.draw.period) {
      if (!SameDraw(*newer, entry.draw)) {
        const auto [first, second] = std::minmax(newerLine, entry.line);
        fault(LineFault(second,
                        "期号 " + entry.draw.period + " 与第 " + std::to_string(first) + " 行重复，但号码或日期不同"));
      }
      continue;
    }
    if (newer != nullptr && entry.draw.date > newer->date) {
      fault(LineFault(entry.line, "期号 " + entry.draw.period + " 的日期 " + entry.draw.date + " 晚于第 " +
                                      std::to_string(newerLine) + " 行较新一期 " + newer->period + " 的日期 " +
                                      newer->date));
    }
    newerLine = entry.line;
    check.draws.push_back(std::move(entry.draw));
  }
  return check;
}

std::string ReadDrawFileBytes(const std::filesystem::path& file, std::string& bytes, bool& missing) {
  missing = false;
  bytes.clear();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    missing = true;
    return "文件不存在";
  }
  if (error) return "无法读取：" + error.message();
  if (!std::filesystem::is_regular_file(status)) return "不是普通文件";
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return "无法读取：" + error.message();
  if (size > kMaxDrawFileBytes) return SizeRefusal(size);
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("无法读取：") + std::strerror(errno);
  // Read to its end but never past one byte more than allowed: a file that
  // grew since its size was taken is refused as too large, not read
  // without end.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t filled = 0;
  while (in && filled < bytes.size()) {
    in.read(bytes.data() + filled, static_cast<std::streamsize>(bytes.size() - filled));
    filled += static_cast<std::size_t>(in.gcount());
    if (filled == bytes.size() && bytes.size() <= kMaxDrawFileBytes) {
      bytes.resize(std::min<std::size_t>(bytes.size() * 2, kMaxDrawFileBytes + 1));
    }
  }
  if (in.bad()) return "无法读取：读入时出错";
  bytes.resize(filled);
  if (filled > kMaxDrawFileBytes) return SizeRefusal(filled);
  return {};
}

DrawFileCheck CheckDrawFile(const std::filesystem::path& file, std::size_t keptErrors) {
  std::string bytes;
  bool missing = false;
  const std::string refusal = ReadDrawFileBytes(file, bytes, missing);
  if (!refusal.empty()) {
    DrawFileCheck check;
    check.missing = missing;
    if (!missing) check.refusal = refusal;
    return check;
  }
  return CheckDrawFileText(bytes, keptErrors);
}

std::string FormatDrawFile(const std::vector<FeedDraw>& newestFirst) {
  std::string text;
  text.reserve(kDrawFileHeader.size() + 1 + newestFirst.size() * 40);
  text += kDrawFileHeader;
  text += '\n';
  for (const FeedDraw& draw : newestFirst) {
    text += draw.period;
    text += ',';
    text += draw.date;
    for (int number : draw.numbers) {
      char digits[16];
      const auto written = std::to_chars(digits, digits + sizeof digits, number);
      text += ',';
      text.append(digits, written.ptr);
    }
    text += '\n';
  }
  return text;
}

}  // namespace stellix

/*
 * Turns caller values into pieces of SQL text and assembles statements that differ by dialect.
 * Values go through SqlLiteralFor, SqlNumber or SqlDecimal first. Pick then chooses one of a
 * statement's three texts for the dialect, and Fill puts the values into its {NAME} slots.
 */
#include "plugin/db/sql_text.h"

#include <cctype>

#include "plugin/base/shared_routines.h"

namespace folio::db {

std::string SqlLiteralFor(const DbDialect& dialect, std::string_view value) {
  // MariaDB reads a backslash inside a literal as an escape ('\'' ends nothing), so it is doubled
  // there as well; the other two servers take a backslash as an ordinary character.
  const bool doubleBackslash =
      (dialect != DbDialect::kOracle && dialect != DbDialect::kSqlServer) && !State().db.backslashIsText;
  std::string out;
  out.reserve(value.size() + 8);
  for (char c : value) {
    // For example, "it's" becomes "it''s", and under the MySQL rule a\b becomes a\\b. Anything
    // after a NUL is dropped.
    if (c == '\0') break;
    out += c;
    if (c == '\'' || (c == '\\' && doubleBackslash)) out += c;
  }
  return out;
}

std::string SqlLiteral(std::string_view value) { return SqlLiteralFor(State().dialect, value); }

std::string SqlNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::string out;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  size_t digits = 0;
  // For example, "  -007x" skips the blanks, keeps the sign, drops both leading zeros because a
  // digit follows each, and gives "-7". "000" keeps only its last zero.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    // Leading zeros carry nothing; keep one digit at least.
    if (!(digits == 0 && text[i] == '0' && i + 1 < text.size() &&
          std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      out += text[i];
      ++digits;
    }
    ++i;
  }
  // A bare sign or text with no digits gives "0", and "-0" is folded to "0".
  if (digits == 0 || out == "-0") return "0";
  return out;
}

std::string SqlDecimal(std::string_view text) {
  if (!IsDecimalNumber(text)) return "0";
  size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string_view Pick(const DialectTexts& texts, const DbDialect& dialect) {
  const char* text = nullptr;
  switch (dialect) {
    case DbDialect::kOracle:
      text = texts.oracle;
      break;
    case DbDialect::kSqlServer:
      text = texts.sqlServer;
      break;
    case DbDialect::kMySql:
      text = texts.mySql;
      break;
    case DbDialect::kNone:
      break;
  }
  return text != nullptr ? text : "";
}

std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  out.reserve(text.size() + 64);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view name = text.substr(i + 1, close - i - 1);
        const std::string* value = nullptr;
        // Every pair is checked, so when a name repeats the last value wins. An unknown name, or a
        // '{' with no '}', is copied as plain text.
        for (const auto& [slot, v] : values) {
          if (slot == name) value = &v;
        }
        if (value != nullptr) {
          out += *value;
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

}  // namespace folio::db

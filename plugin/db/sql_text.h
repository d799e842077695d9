// Building statement texts: safe literals, numbers, and statements that differ by dialect kept
// side by side as data.
#ifndef FOLIOSET_PLUGIN_DB_SQL_TEXT_H_
#define FOLIOSET_PLUGIN_DB_SQL_TEXT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "plugin/base/state.h"

namespace folio::db {

// The inside of a quoted literal for the dialect: the value cut at its first NUL, then every '
// doubled, and under MySQL (MariaDB) every \ doubled as well, unless the server reads backslashes
// as text (NO_BACKSLASH_ESCAPES, as the newsroom server runs; learned at connect, see
// State().db.backslashIsText). With no dialect selected the MySQL rule applies: it is safe on
// every server. Use it for every value placed between single quotes, and nowhere twice.
std::string SqlLiteralFor(const DbDialect& dialect, std::string_view value);
// The same for the selected dialect.
std::string SqlLiteral(std::string_view value);

// A number slot of a statement: the text's leading whole number (optional sign, digits; leading
// blanks skipped) as decimal text; "0" when the text holds no number. Whatever follows the number
// is dropped, so a value can never add to the statement.
std::string SqlNumber(std::string_view text);
inline std::string SqlNumber(uint32_t n) { return std::to_string(n); }
// A number slot that may hold a fraction ("21.5", ".141"): the decimal text without its blanks;
// "0" for text that is not a decimal number (IsDecimalNumber), so a value never adds to the
// statement.
std::string SqlDecimal(std::string_view text);

// The three texts of a statement. A text may hold named slots {NAME}, filled by Fill. Empty where a
// dialect has no such statement.
struct DialectTexts {
  const char* sqlServer;
  const char* oracle;
  const char* mySql;
};

// The text for the dialect; empty when no dialect is selected.
std::string_view Pick(const DialectTexts& texts, const DbDialect& dialect);

// Replaces every {NAME} slot by its value, in one pass (values are not scanned again). The values
// must already be literals (SqlLiteral) or numbers (SqlNumber).
std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string>> values);

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_SQL_TEXT_H_

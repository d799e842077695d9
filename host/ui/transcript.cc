#include "host/ui/transcript.h"

#include <cstdio>

namespace folio::host {

// Each line is kept in memory and, when a stream was given, written and flushed at once.
void Transcript::line(const std::string& text) {
  lines_.push_back(text);
  if (out_ != nullptr) {
    *out_ << text << '\n';
    out_->flush();
  }
}

std::string Transcript::quote(const std::string& text) {
  std::string out = "\"";
  // The bytes are read as unsigned so values of 0x80 and up compare correctly: a tab becomes \x09
  // and byte 0xE9 becomes \xE9.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace folio::host

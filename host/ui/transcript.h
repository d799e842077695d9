// The transcript: one line per visible event of a session (a message box, a dialog opening, a
// process start, a menu built ...), written to an output stream and kept for tests.
#ifndef FOLIOSET_HOST_UI_TRANSCRIPT_H_
#define FOLIOSET_HOST_UI_TRANSCRIPT_H_

#include <ostream>
#include <string>
#include <vector>

namespace folio::host {

class Transcript {
 public:
  explicit Transcript(std::ostream* out = nullptr) : out_(out) {}
  void line(const std::string& text);
  const std::vector<std::string>& lines() const { return lines_; }
  // Quotes a text for the transcript: "..." with \ and " escaped, bytes outside ASCII as \xNN.
  static std::string quote(const std::string& text);

 private:
  std::ostream* out_;
  std::vector<std::string> lines_;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_UI_TRANSCRIPT_H_

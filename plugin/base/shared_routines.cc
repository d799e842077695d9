/*
 * Small helpers shared across the plug-in. The file routines go through the Windows file helpers.
 * The search routines use 0-based or 1-based positions as each one states. The listed-box list
 * lives in the process-wide State, so ResetState or ScopedState also empties it.
 */
#include "plugin/base/shared_routines.h"

#include <algorithm>
#include <cstdio>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "win32/crt.h"
#include "win32/windows.h"

namespace folio {

namespace {
// Caps what ReplaceAll returns, including the text handed back unchanged when find is empty.
constexpr size_t kReplaceAllLimit = 10000;
}

bool ReplaceFileWhole(const std::string& path, const std::string& text) {
  return ReplaceWindowsFile(path.c_str(), text.data(), text.size()) != 0;
}

bool WriteTextFile(const std::string& path, const std::string& text, const char* mode) {
  // Only a mode starting with 'a' appends; any other mode, or a null mode, replaces the file
  // whole.
  bool append = mode != nullptr && mode[0] == 'a';
  bool ok =
      append ? AppendWindowsFile(path.c_str(), text.data(), text.size()) != 0 : ReplaceFileWhole(path, text);
  if (!ok) ShowMessage("Error in opening file", "Message");
  return ok;
}

bool AppendLogLine(const std::string& path, const std::string& line) {
  std::string text = line + "\n";
  return AppendWindowsFile(path.c_str(), text.data(), text.size()) != 0;
}

bool ReadTextFile(const std::string& path, std::string* text) {
  text->clear();
  // Opened in binary mode, so line ends come back exactly as stored, with no CRLF translation.
  FILE* f = OpenWindowsFile(path.c_str(), "rb");
  if (f == nullptr) return false;
  char chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
  // The loop ends on a short read; ferror tells a read failure apart from reaching the end of the
  // file.
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return text.substr(0, kReplaceAllLimit);
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(find, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += replacement;
    pos = hit + find.size();
    // Stops scanning once the cap is reached. For example, "aaaa" with find "a" and replacement
    // "bb" gives "bbbbbbbb", well under the cap.
    if (out.size() >= kReplaceAllLimit) break;
  }
  // The unmatched tail is added only while under the cap; the next line then trims any overshoot
  // to exactly 10000.
  if (out.size() < kReplaceAllLimit) out.append(text, pos, std::string::npos);
  if (out.size() > kReplaceAllLimit) out.resize(kReplaceAllLimit);
  return out;
}

int FindText(const std::string& text, const std::string& pattern) {
  size_t hit = text.find(pattern);
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int FindTextFrom(int start, const std::string& text, const std::string& pattern) {
  // A start one past the end is accepted, where only an empty pattern matches. For example, text
  // "abc", start 4 and pattern "" give find("", 3) = 3, returned as 4.
  if (start < 1 || static_cast<size_t>(start) > text.size() + 1) return 0;
  size_t hit = text.find(pattern, static_cast<size_t>(start - 1));
  return hit == std::string::npos ? 0 : static_cast<int>(hit) + 1;
}

std::string SubText(const std::string& text, int start, int length) {
  // start must fall inside the text; substr itself shortens a length that runs past the end.
  if (start < 1 || length <= 0 || static_cast<size_t>(start) > text.size()) return "";
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

long FindInFile(const std::string& path, long offset, const std::string& marker) {
  std::string content;
  if (marker.empty() || offset < 0 || !ReadTextFile(path, &content)) return -1;
  // An offset past the end of the content gives -1. With content "ab#cd", marker "#" and offset 0,
  // the hit is 2 and the result is 3, just after the marker.
  if (static_cast<size_t>(offset) > content.size()) return -1;
  size_t hit = content.find(marker, static_cast<size_t>(offset));
  return hit == std::string::npos ? -1 : static_cast<long>(hit + marker.size());
}

bool IsDecimalNumber(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  // At most one sign is taken after trimming. "+" or "." alone has no digit and fails; "5." passes
  // because the fraction may be empty.
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::string ScriptDigits(const std::string& text) {
  // Indexed by digit value, so '0' maps to entry 0 through '9' to entry 9.
  static const char kGlyphs[] = {static_cast<char>(174), 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~'};
  std::string out = text;
  for (char& c : out) {
    if (c >= '0' && c <= '9') c = kGlyphs[c - '0'];
  }
  return out;
}

void AddListedBox(BoxHandle box) { State().listed.boxes.push_back(box); }

bool IsUnlistedBox(BoxHandle box) {
  const auto& boxes = State().listed.boxes;
  // Linear search; AddListedBox does not check for repeats, so a box may be listed more than once.
  return std::find(boxes.begin(), boxes.end(), box) == boxes.end();
}

void ClearListedBoxes() { State().listed.boxes.clear(); }

std::string UnquotePath(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  std::string s = text.substr(first, last - first + 1);
  // Quotes are removed only when both ends carry one after trimming; a lone '"' stays as it is.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

std::string FolderPath(const std::string& setting) {
  std::string folder = UnquotePath(setting);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool CreateFolders(const std::string& folder) {
  // Each "\" after the first component ends a folder that must exist before the next is made; an
  // existing one is no error. A network path starts below its share (\\server\share), which is
  // never made.
  size_t first = 1;
  // For "\\srv\share\a", share is the "\" after srv and first is the "\" after share.
  if (folder.rfind("\\\\", 0) == 0) {
    size_t share = folder.find('\\', 2);
    first = share == std::string::npos ? std::string::npos : folder.find('\\', share + 1);
  }
  for (size_t at = first == std::string::npos ? first : folder.find('\\', first); at != std::string::npos;
       at = folder.find('\\', at + 1)) {
    // Skips the drive root ("c:\" in "c:\a\b") and empty parts from doubled backslashes. For
    // "c:\a\b", only "c:\a" is made here.
    if (folder[at - 1] != ':' && folder[at - 1] != '\\')
      CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  }
  // The last part has no trailing "\". Failures of CreateDirectoryA are ignored; only the final
  // attributes decide the result.
  CreateDirectoryA(folder.c_str(), nullptr);
  DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void StartProgram(const std::string& commandLine) {
  std::string command = commandLine;  // CreateProcessA may write into the command line
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    // Both handles are closed at once, so nothing keeps track of the started process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace folio

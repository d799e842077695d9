// GetPrivateProfileStringA, GetPrivateProfileIntA, WritePrivateProfileStringA.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "ini_lines.h"
#include "internal.h"
#include "platform/ini.h"

namespace folio::platform {
namespace {

using internal::IniLine;

// Profile writes of this process, one at a time (read, change, replace).
std::mutex& WriteMutex() {
  static std::mutex mu;
  return mu;
}

// A profile file named without a folder lives in the Windows folder, as on Windows; NULL is win.ini.
std::string ProfileName(LPCSTR fileName) {
  std::string name = fileName != nullptr ? fileName : "win.ini";
  if (name.find_first_of("\\/:") == std::string::npos) name = "C:\\WINDOWS\\" + name;
  return name;
}

std::optional<std::string> ProfilePath(LPCSTR fileName) { return internal::MapWindowsPath(ProfileName(fileName)); }

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *text = out.str();
  return true;
}

bool IsSectionLine(const IniLine& line) {
  return line.kind == IniLine::kSection || line.kind == IniLine::kOpenSection;
}
bool IsKeyLine(const IniLine& line) { return line.kind == IniLine::kKey || line.kind == IniLine::kBareKey; }

DWORD CopyOut(const std::string& value, LPSTR buffer, DWORD size) {
  size_t n = std::min<size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// A list of names, each zero-terminated, ended by one more zero; cut: the last name is cut and the
// buffer ends in two zeros, size - 2 returned.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  std::string list;
  for (const std::string& n : names) {
    list += n;
    list += '\0';
  }
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

std::string TrimTrailingBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Windows passes over lines it cannot use (no "=", a key before any section, ...) without a word,
// and so do the profile calls. So that a damaged file does not go unseen, the first such line of
// each file is named once per run on the error stream.
void NoteIgnoredLines(LPCSTR fileName, const std::string& linuxPath, const std::string& text) {
  int line = 0;
  std::string why;
  if (ValidateIni(text, &line, &why)) return;
  static std::mutex mu;
  static std::set<std::string> noted;
  {
    std::lock_guard lock(mu);
    if (!noted.insert(linuxPath).second) return;
  }
  std::fprintf(stderr, "warning: settings file %s, line %d: %s; the line is ignored\n",
               fileName != nullptr ? fileName : "win.ini", line, why.c_str());
  std::fflush(stderr);
}

// The file's text; false when it cannot be read.
bool ReadProfile(LPCSTR fileName, std::string* text) {
  std::optional<std::string> path = ProfilePath(fileName);
  if (!path || !ReadWholeFile(*path, text)) return false;
  NoteIgnoredLines(fileName, *path, *text);
  return true;
}

// The value, std::nullopt when the file, section or key is missing.
std::optional<std::string> ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  std::string text;
  if (!ReadProfile(fileName, &text)) return std::nullopt;
  return IniFile::FromString(text).Get(section, key);
}

// The file's line ending: CR LF unless the file already uses bare LF.
std::string LineEnding(const std::string& text) {
  size_t lf = text.find('\n');
  if (lf == std::string::npos) return "\r\n";
  return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// The text after the change, or std::nullopt when nothing changes.
std::optional<std::string> ApplyWrite(const std::string& text, const std::string& section, LPCSTR key,
                                      LPCSTR value) {
  std::vector<IniLine> lines = internal::ScanIni(text);
  const std::string nl = LineEnding(text);
  // Each matching section as [first line, one past its last line).
  std::vector<std::pair<size_t, size_t>> matches;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsSectionLine(lines[i]) || !internal::EqualsIgnoreCase(lines[i].name, section)) continue;
    size_t j = i + 1;
    while (j < lines.size() && !IsSectionLine(lines[j])) ++j;
    matches.emplace_back(i, j);
  }
  auto byteAt = [&](size_t lineIndex) { return lineIndex < lines.size() ? lines[lineIndex].begin : text.size(); };

  if (key == nullptr || value == nullptr) {
    // Deleting: every matching section (key NULL) or every line of the key in them, so that nothing
    // of it is left for a later read to find.
    std::vector<std::pair<size_t, size_t>> cuts;  // byte ranges
    for (auto [first, last] : matches) {
      if (key == nullptr) {
        cuts.emplace_back(byteAt(first), byteAt(last));
        continue;
      }
      for (size_t i = first + 1; i < last; ++i) {
        if (IsKeyLine(lines[i]) && internal::EqualsIgnoreCase(lines[i].name, key)) {
          cuts.emplace_back(lines[i].begin, lines[i].next);
        }
      }
    }
    if (cuts.empty()) return std::nullopt;
    std::string out;
    size_t pos = 0;
    for (auto [b, e] : cuts) {
      out.append(text, pos, b - pos);
      pos = e;
    }
    out.append(text, pos, std::string::npos);
    return out;
  }

  std::string entry = std::string(key) + "=" + value;
  if (matches.empty()) {
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += nl;
    return out + "[" + section + "]" + nl + entry + nl;
  }
  auto [first, last] = matches.front();
  size_t lastKey = first;
  for (size_t i = first + 1; i < last; ++i) {
    const IniLine& line = lines[i];
    if (!IsKeyLine(line)) continue;
    if (internal::EqualsIgnoreCase(line.name, key)) {
      std::string out = text;
      if (line.kind == IniLine::kKey) {
        out.replace(line.valueBegin, line.end - line.valueBegin, value);
      } else {
        out.insert(line.end, std::string("=") + value);
      }
      return out;
    }
    lastKey = i;
  }
  const IniLine& after = lines[lastKey];
  std::string out = text;
  if (after.end == after.next) {
    out.insert(after.next, nl + entry);  // the file's last line has no line ending
  } else {
    out.insert(after.next, entry + nl);
  }
  return out;
}

}  // namespace
}  // namespace folio::platform

using folio::platform::CleanProfileValue;
using folio::platform::IniFile;

extern "C" {

FOLIOWIN_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR buffer,
                                                   DWORD size, LPCSTR fileName) {
  using namespace folio::platform;
  if (buffer == nullptr || size == 0) return 0;
  try {
    if (section == nullptr || key == nullptr) {
      std::string text;
      if (!ReadProfile(fileName, &text)) return CopyList({}, buffer, size);
      IniFile ini = IniFile::FromString(text);
      std::vector<std::string> names;
      if (section == nullptr) {
        for (const IniFile::Section& s : ini.sections()) names.push_back(s.name);
      } else if (const IniFile::Section* s = ini.FindSection(section)) {
        for (const IniFile::Entry& e : s->entries) names.push_back(e.key);
      }
      return CopyList(names, buffer, size);
    }
    std::optional<std::string> value = ReadValue(section, key, fileName);
    if (!value) value = TrimTrailingBlanks(deflt != nullptr ? deflt : "");
    return CopyOut(*value, buffer, size);
  } catch (...) {
    buffer[0] = '\0';
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

FOLIOWIN_API UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT deflt, LPCSTR fileName) {
  using namespace folio::platform;
  if (section == nullptr || key == nullptr) return static_cast<UINT>(deflt);
  try {
    std::optional<std::string> value = ReadValue(section, key, fileName);
    if (!value || value->empty()) return static_cast<UINT>(deflt);
    const std::string& v = *value;
    size_t i = 0;
    bool negative = false;
    if (v[0] == '-' || v[0] == '+') {
      negative = v[0] == '-';
      i = 1;
    }
    uint32_t n = 0;  // wraps as a 32-bit number does
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(v[i] - '0');
    return negative ? 0u - n : n;
  } catch (...) {
    return static_cast<UINT>(deflt);
  }
}

FOLIOWIN_API BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                                    LPCSTR fileName) {
  using namespace folio::platform;
  if (section == nullptr) {
    // All NULL asks to flush a cache; there is none.
    return key == nullptr && value == nullptr ? TRUE : internal::Fail(ERROR_INVALID_PARAMETER);
  }
  // A line break inside a name would end the line early and start a line of its own (another key,
  // another section): names with one are refused; in a value the breaks are dropped.
  auto breaks = [](LPCSTR s) { return s != nullptr && std::strpbrk(s, "\r\n") != nullptr; };
  if (breaks(section) || breaks(key)) return internal::Fail(ERROR_INVALID_PARAMETER);
  try {
    std::optional<std::string> path = ProfilePath(fileName);
    if (!path) return internal::Fail(ERROR_INVALID_NAME);
    std::optional<std::string> oneLine;
    if (value != nullptr) {
      oneLine = value;
      std::erase_if(*oneLine, [](char c) { return c == '\r' || c == '\n'; });
    }
    std::lock_guard lock(WriteMutex());
    std::string text;
    bool exists = ReadWholeFile(*path, &text);
    if (!exists && (key == nullptr || value == nullptr)) return TRUE;
    std::optional<std::string> changed = ApplyWrite(text, section, key, oneLine ? oneLine->c_str() : nullptr);
    if (!changed) {
      if (exists) return TRUE;
      changed = std::string();
    }
    DWORD error = internal::ReplaceFileContents(ProfileName(fileName), *changed);
    return error == ERROR_SUCCESS ? TRUE : internal::Fail(error);
  } catch (...) {
    return internal::Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // extern "C"

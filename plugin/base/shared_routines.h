// Small routines used all over the plug-in.
#ifndef FOLIOSET_PLUGIN_BASE_SHARED_ROUTINES_H_
#define FOLIOSET_PLUGIN_BASE_SHARED_ROUTINES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/host_services.h"

namespace folio {

// Writes text to a file (Windows path): mode "w" replaces it whole (ReplaceFileWhole), "a" appends
// (a link at the name is not followed). When the file cannot be opened shows "Error in opening file" (title
// "Message") and writes nothing. Returns true when written.
bool WriteTextFile(const std::string& path, const std::string& text, const char* mode);
// Replaces a file (Windows path) whole with the platform's safe replacement (a temporary of its own
// beside it, never through a link, flushed, renamed over the file), so that a failure at any point
// leaves the old file as it was. No message. Returns true when replaced.
bool ReplaceFileWhole(const std::string& path, const std::string& text);
// Appends one line (a line end is added) to a log file (Windows path) without telling the user
// when it cannot: a log must never stop the work it records. True when written.
bool AppendLogLine(const std::string& path, const std::string& line);
// The whole file (Windows path) as it is on disk. False (text empty) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text);

// Every non-overlapping occurrence of find, scanning left to right, replaced; the result holds at
// most 10000 characters. An empty find changes nothing.
std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replacement);

// 0-based position of the first occurrence of pattern in text, or -1.
int FindText(const std::string& text, const std::string& pattern);
// 1-based position of the first occurrence at or after the 1-based start, or 0.
int FindTextFrom(int start, const std::string& text, const std::string& pattern);
// length characters from the 1-based start (fewer at the end of the text; empty outside it).
std::string SubText(const std::string& text, int start, int length);
// Position just after the first occurrence of marker at or after offset in a file, or -1 when the
// marker is not there or the file cannot be read.
long FindInFile(const std::string& path, long offset, const std::string& marker);

// True for decimal text as files and dialogs hold numbers: blanks around, an optional sign, digits
// with an optional fraction ("12", "-0.5", ".25").
bool IsDecimalNumber(std::string_view text);

// Replaces each digit by the script font's digit glyph: 0 by character 174, 1-9 by "v" ... "~".
std::string ScriptDigits(const std::string& text);

// The boxes already handled by the rule and crosser tools.
void AddListedBox(BoxHandle box);
bool IsUnlistedBox(BoxHandle box);
void ClearListedBoxes();

// Removes surrounding blanks and one pair of enclosing double quotes ("c:\folder\" -> c:\folder\).
std::string UnquotePath(const std::string& text);
// A folder as settings give it, ready to have "\" + a name appended: unquoted, without its trailing
// backslashes ("c:\folder\" in quotes -> c:\folder).
std::string FolderPath(const std::string& setting);

// Starts a program by its command line (program and arguments) and lets it run on its own: nothing
// waits for it and nothing is said when it cannot start.
void StartProgram(const std::string& commandLine);

// Makes a folder (Windows path) and every missing folder above it. True when it exists afterwards.
bool CreateFolders(const std::string& folder);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_SHARED_ROUTINES_H_

#include "companions/pageimages/make_previews.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "companions/overview/previews.h"
#include "host/lyd/lyd_file.h"
#include "host/render/render.h"
#include "platform/control.h"
#include "plugin/base/calendar_days.h"
#include "sdk/fixed.h"

namespace folio::companions {

namespace fs = std::filesystem;

namespace {

// Only the day's page files: the copies kept beside a page are not pages of the day.
bool IsPageFile(const fs::path& path) { return IsPageFileName(path.filename().string()); }

// What an entry of the server folder is, the entry itself and not what a link there leads to: no
// page is read through a link planted in the server folder.
fs::file_type OwnType(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.symlink_status(ec).type();
}

// The page files of a date folder, by name: those in it and those in a folder of their own in it
// (NAME\NAME.lyd, as pages are kept with "DATEFOLDERINPATH"). A link where a page or its folder
// would be is named in *links, not read.
std::map<std::string, fs::path> PageFilesOf(const fs::path& dateFolder, std::vector<std::string>* links) {
  std::map<std::string, fs::path> files;
  std::error_code ec;
  const std::string day = dateFolder.filename().string();
  for (const fs::directory_entry& entry : fs::directory_iterator(dateFolder, ec)) {
    const fs::file_type type = OwnType(entry);
    if (type == fs::file_type::symlink) {
      if (IsPageFile(entry.path()) || entry.is_directory(ec))
        links->push_back(day + "/" + entry.path().filename().string());
    } else if (type == fs::file_type::regular && IsPageFile(entry.path())) {
      files[entry.path().filename().string()] = entry.path();
    } else if (type == fs::file_type::directory) {
      std::error_code inner;
      for (const fs::directory_entry& own : fs::directory_iterator(entry.path(), inner)) {
        if (!IsPageFile(own.path()) || own.path().stem() != entry.path().filename()) continue;
        if (OwnType(own) == fs::file_type::regular)
          files.emplace(own.path().filename().string(), own.path());
        else if (OwnType(own) == fs::file_type::symlink)
          links->push_back(day + "/" + entry.path().filename().string() + "/" +
                           own.path().filename().string());
      }
    }
  }
  return files;
}

// A preview file removed, or none there: what the removal of a record's entry counts as done.
bool Gone(DWORD result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

struct SourceStamp {
  int64_t size = 0, mtimeNs = 0;
};

// The stamp of the entry itself (a link planted since the listing is stamped as a link, and then
// refused by the read).
bool Stamp(const fs::path& path, SourceStamp* stamp) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  stamp->size = st.st_size;
  stamp->mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// The previews location is the folder the settings name, taken as it is (a share may be mounted
// there); below it the day folders, the pictures and the record are reached without following a
// link, so that a link planted there writes nothing elsewhere (platform/control.h).
bool WritePng(cairo_surface_t* surface, const std::string& previews, const std::string& relative,
              std::string* error) {
  std::string bytes;
  if (!host::render::PngBytes(surface, &bytes)) return *error = "the preview could not be encoded", false;
  const DWORD failed = platform::ReplaceFileBelow(previews, relative, bytes);
  if (failed == ERROR_SUCCESS) return true;
  *error = "cannot write " + previews + "/" + relative + ": " + platform::FileErrorText(failed);
  return false;
}

// Ad boxes carry the ad's record: 322 bytes whose element field (at byte 290) is "AD-DUMMY".
bool IsAdBox(const host::Box& box) {
  static constexpr size_t kAdRecordSize = 322, kElementAt = 290;
  static constexpr char kAdElement[] = "AD-DUMMY";
  for (const auto& [key, bytes] : box.data) {
    if (bytes.size() == kAdRecordSize &&
        std::memcmp(bytes.data() + kElementAt, kAdElement, sizeof kAdElement) == 0)
      return true;
  }
  return false;
}

// The largest page file drawn: a page's server copy is far smaller.
constexpr size_t kMaxPageFileBytes = size_t{64} << 20;

// Draws page 1 of the server copy at screen size and as a thumbnail into the day's folder. The page
// is read below the server folder through no link, whatever was planted since the listing; *stamp is
// the stamp of the file read.
bool MakePreview(const std::string& relative, const std::string& name, const std::string& day,
                 const PreviewOptions& options, host::HostCaches& caches, PreviewRecord* record,
                 SourceStamp* stamp, std::string* error) {
  std::string text;
  platform::FileStamp read;
  if (options.beforePageRead) options.beforePageRead(relative);
  if (const DWORD failed =
          platform::ReadFileBelow(options.serverFolder, relative, kMaxPageFileBytes, &text, &read);
      failed != ERROR_SUCCESS) {
    return *error = "not read: " + platform::FileErrorText(failed), false;
  }
  stamp->size = read.size;
  stamp->mtimeNs = read.mtimeNs;
  std::unique_ptr<host::Document> document = host::DocumentFromLyd(text, error);
  if (!document) return false;
  const double pageWidth = Fixed::toPoints(document->pageWidth()),
               pageHeight = Fixed::toPoints(document->pageHeight());
  if (!(pageWidth > 1 && pageHeight > 1)) return *error = "the page has no size", false;
  const double scale = options.screenWidth / pageWidth;
  const int width = options.screenWidth,
            height = std::max(1, static_cast<int>(std::lround(pageHeight * scale)));
  const double thumbScale = static_cast<double>(options.thumbWidth) / width;
  const int thumbWidth = options.thumbWidth,
            thumbHeight = std::max(1, static_cast<int>(std::lround(height * thumbScale)));

  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, thumbWidth, thumbHeight);
  bool ok = cairo_surface_status(screen) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_status(thumb) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_t* cr = cairo_create(screen);
    cairo_scale(cr, scale, scale);
    host::render::DrawPage(cr, *document, 1, caches);
    cairo_destroy(cr);
    // The thumbnail is the screen picture made small (drawing the page again at that size would
    // cost as much and read worse).
    cr = cairo_create(thumb);
    cairo_scale(cr, thumbScale, thumbScale);
    cairo_set_source_surface(cr, screen, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    record->screen = ScreenPreviewName(name);
    record->thumb = ThumbPreviewName(name);
    ok = WritePng(screen, options.previewFolder, day + "/" + record->screen, error) &&
         WritePng(thumb, options.previewFolder, day + "/" + record->thumb, error);
  } else {
    *error = "out of memory for the page picture";
  }
  cairo_surface_destroy(screen);
  cairo_surface_destroy(thumb);
  if (!ok) return false;
  record->screenWidth = width;
  record->screenHeight = height;
  record->thumbWidth = thumbWidth;
  record->thumbHeight = thumbHeight;
  record->ads = 0;
  record->textBoxes = 0;
  for (const auto& box : document->boxes()) {
    if (box->record.top >= document->pageHeight()) continue;  // on a later page
    if (IsAdBox(*box))
      ++record->ads;
    else if (box->record.content == kContentText)
      ++record->textBoxes;
  }
  return true;
}

// Holds the previews folder for one run: two workstations saving at once take turns.
class FolderTurn {
 public:
  explicit FolderTurn(const fs::path& folder) {
    // Never through a link planted at the name: O_CREAT would make the file it points at.
    fd_ = open((folder / ".turn").c_str(), O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FolderTurn() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
};

// A day folder older than the first kept day (the names compare as the days do).
bool IsOldDay(const std::string& name, const std::string& firstKeptDay) {
  return !firstKeptDay.empty() && IsCalendarDay(name) && name < firstKeptDay;
}

// Removes the previews of the days before the first kept day: each day's folder goes whole.
void RemoveOldDays(const fs::path& previews, const std::string& firstKeptDay,
                   const std::function<void(const std::string&)>& log, PreviewRun* run) {
  std::error_code ec;
  std::vector<fs::path> old;
  for (const fs::directory_entry& entry : fs::directory_iterator(previews, ec))
    if (entry.is_directory(ec) && !entry.is_symlink(ec) &&
        IsOldDay(entry.path().filename().string(), firstKeptDay))
      old.push_back(entry.path());
  std::sort(old.begin(), old.end());
  for (const fs::path& day : old) {
    std::error_code removeError;
    fs::remove_all(day, removeError);
    if (removeError) {
      log("cannot remove the old previews of " + day.filename().string() + ": " + removeError.message());
      ++run->failed;
      continue;
    }
    log("removed the previews of " + day.filename().string() + " (kept from " + firstKeptDay + ")");
    ++run->daysRemoved;
  }
}

}  // namespace

PreviewRun MakePreviews(const PreviewOptions& options, const std::function<void(const std::string&)>& log) {
  PreviewRun run;
  std::error_code ec;
  // Without the server (the drive not there yet) there is nothing to show, and no previews folder is
  // made in its place.
  if (!fs::is_directory(options.serverFolder, ec)) {
    log("the server page location " + options.serverFolder + " is not there");
    ++run.failed;
    return run;
  }
  const fs::path previews(options.previewFolder);
  if (!fs::is_directory(previews, ec)) {
    // Made in the folder that holds it, never through a link planted at its name.
    const fs::path holder = previews.has_parent_path() ? previews.parent_path() : fs::path(".");
    const DWORD failed = platform::MakeFoldersBelow(holder.string(), previews.filename().string());
    if (failed != ERROR_SUCCESS) {
      log("cannot make the previews folder " + previews.string() + ": " + platform::FileErrorText(failed));
      ++run.failed;
      return run;
    }
  }
  FolderTurn turn(previews);
  RemoveOldDays(previews, options.firstKeptDay, log, &run);
  host::HostCaches caches;
  std::vector<fs::path> dateFolders;
  for (const fs::directory_entry& entry : fs::directory_iterator(options.serverFolder, ec)) {
    if (IsOldDay(entry.path().filename().string(), options.firstKeptDay)) continue;
    if (OwnType(entry) == fs::file_type::directory)
      dateFolders.push_back(entry.path());
    else if (OwnType(entry) == fs::file_type::symlink && entry.is_directory(ec))
      log("not read: " + entry.path().filename().string() +
          " is a link in the server folder, not a day's folder");
  }
  // The newest day first: it is the one being made, and a first pass over a server that holds many
  // past days (or one cut short) has it ready soonest. Folders of days whose server folder is gone
  // keep their previews until the day is too old: the overview of a past day.
  std::sort(dateFolders.begin(), dateFolders.end(), std::greater<>());
  for (const fs::path& dateFolder : dateFolders) {
    std::vector<std::string> links;
    const std::map<std::string, fs::path> files = PageFilesOf(dateFolder, &links);
    for (const std::string& link : links) log("not read: " + link + " is a link, not a page file");
    const std::string day = dateFolder.filename().string();
    const fs::path folder = previews / day;
    bool damaged = false;
    PreviewRecords records = LoadPreviewRecords(folder.string(), &damaged);
    if (files.empty() && records.empty()) continue;
    if (const DWORD failed = platform::MakeFoldersBelow(options.previewFolder, day); failed != ERROR_SUCCESS) {
      log("cannot make the previews folder of " + day + ": " + platform::FileErrorText(failed));
      ++run.failed;
      continue;
    }
    bool changed = damaged;
    for (const auto& [name, path] : files) {
      SourceStamp stamp;
      if (!Stamp(path, &stamp)) continue;
      auto known = records.find(name);
      if (known != records.end() && known->second.sourceSize == stamp.size &&
          known->second.sourceMtimeNs == stamp.mtimeNs && fs::exists(folder / known->second.screen, ec) &&
          fs::exists(folder / known->second.thumb, ec)) {
        ++run.unchanged;
        continue;
      }
      PreviewRecord record;
      std::string error;
      // The page as the server folder holds it (day/NAME or day/NAME/NAME as listed).
      const std::string relative = day + "/" + path.lexically_relative(dateFolder).string();
      if (!MakePreview(relative, name, day, options, caches, &record, &stamp, &error)) {
        ++run.failed;
        log("not made: " + dateFolder.filename().string() + "/" + name + ": " + error);
        continue;
      }
      record.sourceSize = stamp.size;
      record.sourceMtimeNs = stamp.mtimeNs;
      record.madeAt = static_cast<int64_t>(std::time(nullptr));
      records[name] = record;
      ++run.made;
      // Recorded at once: a pass stopped part way (the overview's refresh ending with its server)
      // keeps what it made, and the next pass does not draw those pages again.
      if (!SavePreviewRecords(options.previewFolder, day, records, &error)) {
        log("cannot write the record of " + folder.string() + ": " + error);
        ++run.failed;
        changed = true;
      }
      log("made: " + dateFolder.filename().string() + "/" + name);
    }
    for (auto it = records.begin(); it != records.end();) {
      if (files.count(it->first) != 0) {
        ++it;
        continue;
      }
      const DWORD screen = platform::DeleteFileBelow(options.previewFolder, day + "/" + it->second.screen);
      const DWORD thumb = platform::DeleteFileBelow(options.previewFolder, day + "/" + it->second.thumb);
      if (Gone(screen) && Gone(thumb)) {
        log("removed: " + day + "/" + it->first);
        ++run.removed;
      } else {
        // The entry goes from the record all the same: it names files that are not its previews.
        log("not removed: the previews of " + day + "/" + it->first + ": " +
            platform::FileErrorText(Gone(screen) ? thumb : screen) + "; the record no longer names them");
        ++run.failed;
      }
      it = records.erase(it);
      changed = true;
    }
    std::string error;
    if (changed && !SavePreviewRecords(options.previewFolder, day, records, &error)) {
      log("cannot write the record of " + folder.string() + ": " + error);
      ++run.failed;
    }
  }
  return run;
}

}  // namespace folio::companions

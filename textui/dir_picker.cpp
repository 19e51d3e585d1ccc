/*
 * Turns a file mask into a chosen file name by showing one folder at a time in a pick list.
 * PickFileName splits the mask into folder and pattern, then loops: ListFolder reads the folder,
 * PickList shows the entries, and a chosen folder becomes the next one to list while the pattern
 * stays the same. A chosen file, or leaving the list, ends the loop. The folder is carried as text
 * that is either empty, for the current folder, or ends in a slash.
 */
#include "textui/dir_picker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "textui/pick_list.h"

namespace tui {
namespace fs = std::filesystem;

namespace {

// tolower is undefined for negative values other than EOF, and a plain char above 127 may be
// negative; hence the casts.
bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// Splits a mask into its folder ("" for the current one) and its pattern.
void SplitMask(const std::string& mask, std::string& folder, std::string& pattern) {
  std::size_t slash = mask.rfind('/');
  folder = slash == std::string::npos ? std::string{} : mask.substr(0, slash + 1);
  pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
  if (pattern.empty()) pattern = "*";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The folder one level up, kept relative where the user typed it relative.
std::string ParentOf(const std::string& folder) {
  if (folder.empty() || folder == "./") return "../";
  fs::path path(folder);
  // A trailing slash makes filename() empty, so it comes off first: "a/b/" becomes "a/b", and the
  // result is "a/".
  if (path.filename().empty()) path = path.parent_path();
  // Stripping a ".." would lead back down, so another is added: "../" becomes "../../".
  if (path.filename() == "..") return (path / "..").string() + "/";
  fs::path parent = path.parent_path();
  // "src/" has nothing above it in the text; the empty result means the current folder.
  if (parent.empty()) return {};
  std::string text = parent.string();
  return text.back() == '/' ? text : text + "/";
}

}  // namespace

namespace {

bool MatchesPattern(std::string_view name, std::string_view mask) {
  // Greedy match with backtracking to the last '*'.
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || SameLetter(mask[m], name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      // Let the last '*' take one more character and retry from there. For "aab" against "*ab",
      // 'b' fails after the first 'a', so the star takes that 'a' and "ab" then matches.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (MatchesPattern(name, mask)) return true;
  // As on DOS, a name without an extension has an empty one: "*.*" takes
  // it too, and "*." takes only such names.
  if (name.find('.') != std::string_view::npos) return false;
  // "README" against "*.*" is tried again as "README" against "*".
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*") {
    return MatchesPattern(name, mask.substr(0, mask.size() - 2));
  }
  if (!mask.empty() && mask.back() == '.') return MatchesPattern(name, mask.substr(0, mask.size() - 1));
  return false;
}

std::vector<DirEntry> ListFolder(const std::string& folder, std::string_view mask) {
  std::vector<DirEntry> folders;
  std::vector<DirEntry> files;
  fs::path path = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code error;
  fs::directory_iterator it(path, error);
  if (error) return {};
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::string name = it->path().filename().string();
    // Hidden names (a leading dot) only when the mask asks for them.
    if (name.empty() || (name[0] == '.' && (mask.empty() || mask[0] != '.'))) continue;
    std::error_code typeError;
    // An entry whose type cannot be read counts as a file here instead of throwing.
    if (it->is_directory(typeError)) {
      folders.push_back(DirEntry{name, true});
    } else if (MatchesMask(name, mask)) {
      files.push_back(DirEntry{name, false});
    }
  }
  auto byName = [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  std::vector<DirEntry> entries;
  fs::path absolute = fs::absolute(path, error);
  // Compared in normal form, so that "/." or "/tmp/.." is also recognised as the root and gets no
  // "..".
  if (error || absolute.lexically_normal() != absolute.root_path()) {
    entries.push_back(DirEntry{"..", true});
  }
  entries.insert(entries.end(), folders.begin(), folders.end());
  entries.insert(entries.end(), files.begin(), files.end());
  return entries;
}

DirPickResult PickFileName(plat::Screen& screen, plat::Keyboard& keyboard,
                           const std::string& mask, const DirPickerOptions& options) {
  std::string folder;
  std::string pattern;
  SplitMask(mask, folder, pattern);
  std::error_code error;
  // A mask that names a folder lists all of it.
  if (!HasWildcard(pattern) && fs::is_directory(JoinPath(folder, pattern), error)) {
    folder = JoinPath(folder, pattern) + "/";
    pattern = "*";
  }
  // An empty folder must skip this test: it means the current one, but is_directory("") is false.
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    return DirPickResult{DirPickStatus::kBadFolder, {}};
  }
  for (;;) {
    std::vector<DirEntry> entries = ListFolder(folder, pattern);
    // Built in the same order as entries, because the index picked below is used on entries; the
    // added slash is for display and stays out of the result.
    std::vector<std::string> shown;
    for (const DirEntry& entry : entries) shown.push_back(entry.folder ? entry.name + "/" : entry.name);
    PickListOptions pick;
    pick.left = options.left;
    pick.top = options.top;
    pick.bottom = options.bottom;
    pick.columns = options.columns;
    pick.width = options.width;
    pick.colours = options.colours;
    pick.header = " " + JoinPath(folder, pattern) + " ";
    PickResult result = PickList(shown, pick).Run(screen, keyboard);
    if (result.outcome != PickOutcome::kChosen) return DirPickResult{DirPickStatus::kEscaped, {}};
    const DirEntry& chosen = entries[result.index];
    if (!chosen.folder) return DirPickResult{DirPickStatus::kChosen, JoinPath(folder, chosen.name)};
    folder = chosen.name == ".." ? ParentOf(folder) : JoinPath(folder, chosen.name) + "/";
  }
}

}  // namespace tui

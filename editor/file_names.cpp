/*
 * Turns the text typed at a prompt into a full path, and tests or replaces the last part of a
 * path. The tests for an extension and for the unnamed file first cut the path at its last slash,
 * so a dot in a folder's name is not taken for an extension. Normalising trims, makes the path
 * absolute, folds it and only then adds the extension, since that step judges the finished path.
 */
#include "editor/file_names.h"

#include <filesystem>
#include <system_error>

namespace tarn {

namespace fs = std::filesystem;

namespace {

// The name without its folder.
std::string_view NamePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool NamesFolder(const std::string& path) {
  if (!path.empty() && path.back() == '/') return true;
  const std::string_view base = NamePart(path);
  if (base == "." || base == "..") return true;
  std::error_code ec;
  // A failed query counts as no folder, so a name that is not on disk yet still gets its
  // extension.
  return fs::is_directory(path, ec);
}

}  // namespace

bool HasExtension(std::string_view path) {
  const std::string_view base = NamePart(path);
  const std::size_t dot = base.rfind('.');
  // A leading dot does not count: ".profile" has no extension, but "main." has an empty one and
  // gets no default.
  return dot != std::string_view::npos && dot > 0;
}

bool IsUnnamed(std::string_view path) {
  const std::string_view base = NamePart(path);
  if (base.size() != kUnnamedFile.size()) return false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    char c = base[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kUnnamedFile[i]) return false;
  }
  return true;
}

std::string BackupName(std::string_view path) {
  std::string name(path);
  // The dot's place in the last part is shifted by the folder's length: "/a.b/main.asm" gives 13 -
  // 8 + 4 = 9, which leaves "/a.b/main".
  if (HasExtension(path)) name.erase(name.size() - NamePart(path).size() + NamePart(path).rfind('.'));
  name += '.';
  name += kBackupExtension;
  return name;
}

std::string NormaliseFileName(std::string_view text, bool addDefaultExtension,
                              std::string_view defaultExtension) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return NormaliseFileName(text, addDefaultExtension, defaultExtension, ec ? std::string("/") : here.string());
}

std::string NormaliseFileName(std::string_view text, bool addDefaultExtension,
                              std::string_view defaultExtension, const std::string& currentFolder) {
  const std::string_view name = Trimmed(text);
  if (name.empty()) return {};
  fs::path full(name);
  if (full.is_relative()) full = fs::path(currentFolder) / full;
  // Folding works on the text alone, so ".." drops the part before it even where that is a
  // symbolic link.
  std::string result = full.lexically_normal().string();
  // A folder named with a trailing slash keeps it, so that it stays a folder.
  if (result.size() > 1 && result.back() == '/' && name.back() != '/') result.pop_back();
  if (addDefaultExtension && !HasExtension(result) && !NamesFolder(result)) {
    result += '.';
    result += defaultExtension;
  }
  return result;
}

}  // namespace tarn

#pragma once
// What the file layer remembers per text: how its file's lines ended, so a
// save writes them back the same way. A text that came from no file is
// written with CR LF and a Ctrl-Z.

#include <unordered_map>

#include "editor/file_format.h"

namespace tarn {

struct FileState {
  std::unordered_map<int, LineEndStyle> styles;  // by fileId

  LineEndStyle StyleOf(int fileId) const {
    const auto it = styles.find(fileId);
    return it == styles.end() ? LineEndStyle{} : it->second;
  }
};

}  // namespace tarn

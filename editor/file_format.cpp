#include "editor/file_format.h"

#include <cstring>
#include <utility>

namespace tarn {

FileDecoder::FileDecoder(int tabSize, LineSink sink)
    : tabSize_(tabSize < 1 ? 1 : tabSize), sink_(std::move(sink)) {
  expanded_.reserve(kLoadedLineWidth);
}

bool FileDecoder::Feed(std::string_view piece) {
  if (stopped_ || sawCtrlZ_) return !stopped_;
  if (const void* z = std::memchr(piece.data(), kCtrlZ, piece.size())) {
    piece = piece.substr(0, static_cast<const char*>(z) - piece.data());
    sawCtrlZ_ = true;  // the Ctrl-Z and everything after it are not text
  }
  while (!piece.empty()) {
    const void* lf = std::memchr(piece.data(), '\n', piece.size());
    const std::size_t end = lf ? static_cast<const char*>(lf) - piece.data() : piece.size();
    if (!TakeSegment(piece.substr(0, end), lf != nullptr)) return false;
    piece.remove_prefix(lf ? end + 1 : end);
  }
  return true;
}

// The bytes up to an LF (or to the end of the piece).
bool FileDecoder::TakeSegment(std::string_view segment, bool endsAtLf) {
  if (!endsAtLf) {
    pending_.append(segment);
    return EmitLongPrefix();
  }
  const bool afterCr = !segment.empty() ? segment.back() == '\r'
                                        : (!pending_.empty() && pending_.back() == '\r');
  if (kind_ == Kind::kUndecided) kind_ = afterCr ? Kind::kDos : Kind::kLinux;
  if (kind_ == Kind::kDos && !afterCr) {
    // A lone LF in a DOS file is a character of the line.
    pending_.append(segment);
    pending_ += '\n';
    return EmitLongPrefix();
  }
  sawLineEnd_ = true;
  std::string_view raw = segment;
  if (!pending_.empty()) {
    pending_.append(segment);
    raw = pending_;
  }
  if (kind_ == Kind::kDos) raw.remove_suffix(1);  // the CR of CR LF
  const bool ok = EmitRaw(raw);
  pending_.clear();
  return ok;
}

// An unfinished line of more than 200 characters has at least 200 before its
// line end, whatever follows (a CR of CR LF at most): its first 199 can go.
bool FileDecoder::EmitLongPrefix() {
  std::size_t done = 0;
  while (pending_.size() - done > static_cast<std::size_t>(kLoadedLineWidth)) {
    if (!EmitPiece(std::string_view(pending_).substr(done, kLoadedLineCut))) return false;
    done += kLoadedLineCut;
  }
  if (done > 0) pending_.erase(0, done);
  return true;
}

bool FileDecoder::EmitRaw(std::string_view raw) {
  do {
    const std::size_t take =
        raw.size() < static_cast<std::size_t>(kLoadedLineWidth) ? raw.size() : kLoadedLineCut;
    if (!EmitPiece(raw.substr(0, take))) return false;
    raw.remove_prefix(take);
  } while (!raw.empty());
  return true;
}

// Tabs expanded to stops every tabSize columns within the 200 columns of a
// line: a tab whose stop lies past column 200 ends the line, and so do the
// characters past the 200th.
bool FileDecoder::EmitPiece(std::string_view piece) {
  std::string_view line = piece;
  if (piece.find('\t') != std::string_view::npos) {
    expanded_.clear();
    const std::size_t tab = static_cast<std::size_t>(tabSize_);
    for (char c : piece) {
      const std::size_t column = expanded_.size();
      if (c == '\t') {
        const std::size_t stop = (column / tab + 1) * tab;
        if (stop >= static_cast<std::size_t>(kLoadedLineWidth)) break;
        expanded_.append(stop - column, ' ');
      } else {
        if (column >= static_cast<std::size_t>(kLoadedLineWidth)) break;
        expanded_ += c;
      }
    }
    line = expanded_;
  }
  if (!sink_(line)) stopped_ = true;
  return !stopped_;
}

bool FileDecoder::Finish() {
  if (stopped_) return false;
  if (pending_.empty()) return true;
  unfinishedLast_ = true;
  const bool ok = EmitRaw(pending_);
  pending_.clear();
  return ok;
}

LineEndStyle FileDecoder::Style() const {
  LineEndStyle style;
  switch (kind_) {
    case Kind::kDos: style.dosLineEnds = true; break;
    case Kind::kLinux: style.dosLineEnds = false; break;
    // One line and no line end: a Ctrl-Z marks a DOS file; without one the
    // file is written back as it came.
    case Kind::kUndecided: style.dosLineEnds = sawCtrlZ_; break;
  }
  style.finalLineEnd = !style.dosLineEnds && EndedWithLineEnd();
  return style;
}

int TrimmedLength(std::string_view chars) {
  std::size_t n = chars.size();
  while (n > 0 && chars[n - 1] == ' ') --n;
  return static_cast<int>(n);
}

// Before each column that is a tab stop, a run of two or more blanks just
// written becomes (tabSize + run - 1) div tabSize tabs.
void AppendLineChars(std::string& out, std::string_view chars, bool compress, int tabSize) {
  chars = chars.substr(0, TrimmedLength(chars));
  if (!compress || tabSize < 1) {
    out.append(chars);
    return;
  }
  int run = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    if (column > 1 && (column - 1) % tabSize == 0 && run >= 2) {
      out.resize(out.size() - run);
      out.append((tabSize + run - 1) / tabSize, '\t');
      run = 0;
    }
    out += chars[i];
    run = chars[i] == ' ' ? run + 1 : 0;
  }
}

std::string_view LineEndText(const LineEndStyle& style) {
  return style.dosLineEnds ? std::string_view("\r\n") : std::string_view("\n");
}

std::string_view FileEndText(const SaveLayout& layout) {
  if (layout.style.dosLineEnds) return layout.device ? std::string_view() : std::string_view("\x1A", 1);
  return layout.style.finalLineEnd ? std::string_view("\n") : std::string_view();
}

}  // namespace tarn

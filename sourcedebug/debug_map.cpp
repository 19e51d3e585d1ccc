/*
 * Parses a binary map into records and answers lookups between addresses, names and source lines.
 * Loading works on local copies and moves them into the map only once the stream is accepted, so a
 * rejected file leaves the map empty. The lookups share one circular scan whose cursor stays on
 * the last match. Names are sought in the records first and then among the temporary symbols,
 * which ClearMap leaves in place.
 */
#include "sourcedebug/debug_map.h"

#include <algorithm>
#include <fstream>

#include "simcore/cell_value.h"

namespace zev {

namespace {

// Widens only: a 5-character name gets 11 blanks, while one longer than 16 is returned uncut.
std::string PadName(const std::string& name) {
  std::string text = name;
  if (text.size() < kSymbolWidth) text.resize(kSymbolWidth, ' ');
  return text;
}

// Reads the map as a stream of single bytes and never past its end.
class MapByteReader {
 public:
  explicit MapByteReader(std::istream& in) : buf_(in.rdbuf()) {}

  // sbumpc returns an int, which keeps a data byte of $FF distinct from the end of the stream.
  std::optional<uint8_t> Byte() {
    const auto c = buf_->sbumpc();
    if (c == std::char_traits<char>::eof()) return std::nullopt;
    return static_cast<uint8_t>(c);
  }
  // Peeks without consuming, so ReadRecord can tell a clean end between records from one inside a
  // record.
  bool AtEnd() { return buf_->sgetc() == std::char_traits<char>::eof(); }

  // Bytes up to a NUL; nullopt when the file ends first or the text runs
  // longer than the limit. Only the first keep characters are stored.
  std::optional<std::string> Text(std::size_t limit, std::size_t keep) {
    std::string text;
    for (std::size_t n = 0;; ++n) {
      const auto b = Byte();
      if (!b) return std::nullopt;
      if (*b == 0) return text;
      if (n >= limit) return std::nullopt;
      // Bytes beyond keep are still consumed, which leaves the reader at the item after the NUL.
      if (text.size() < keep) text.push_back(static_cast<char>(*b));
    }
  }

 private:
  std::streambuf* buf_;
};

// End and Truncated finish the load with the records read so far; Bad rejects the whole map.
enum class RecordRead { Ok, End, Truncated, Bad };

RecordRead ReadRecord(MapByteReader& in, MapRecord& record) {
  if (in.AtEnd()) return RecordRead::End;
  uint8_t head[7];
  for (auto& b : head) {
    const auto byte = in.Byte();
    if (!byte) return RecordRead::Truncated;
    b = *byte;
  }
  // The top byte is widened before its shift, since shifting a value of $80 or more by 24 would
  // not fit a signed int.
  record.address = head[0] | head[1] << 8 | head[2] << 16 | uint32_t{head[3]} << 24;
  record.module = head[4];
  record.line = static_cast<uint16_t>(head[5] << 8 | head[6]);
  // A name with no terminator before the end is a cut-off last record; one
  // longer than any label the reader takes marks a file that is not a map.
  std::string name;
  for (;;) {
    const auto byte = in.Byte();
    if (!byte) return RecordRead::Truncated;
    if (*byte == 0) break;
    // Tested after the NUL, so a name of exactly kMaxRecordName characters still passes.
    if (name.size() >= kMaxRecordName) return RecordRead::Bad;
    name.push_back(static_cast<char>(*byte));
  }
  record.name = std::move(name);
  return RecordRead::Ok;
}

}  // namespace

void ModuleTable::Clear() {
  for (auto& name : names_) name.clear();
  count_ = 0;
}

void ModuleTable::Set(int number, std::string_view name) {
  if (number < 1 || number > kMaxModules) return;
  names_[number - 1] = std::string(name.substr(0, kModuleNameWidth));
}

// Bounded by the count rather than the table size, so a stored name stays hidden until SetCount
// covers it. The static empty string keeps the returned reference valid for a bad number.
const std::string& ModuleTable::Name(int number) const {
  static const std::string kNone;
  if (number < 1 || number > count_) return kNone;
  return names_[number - 1];
}

MapLoadResult DebugMap::LoadMap(const std::filesystem::path& file) {
  // Done before the file is examined, so a path that turns out unusable also drops the old map.
  if (loaded_) ClearMap();
  MapLoadResult result;
  // Only a plain file: opening a pipe or a device could wait for ever.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return result;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size <= kMapMagic.size() + 1) return result;
  std::ifstream in(file, std::ios::binary);
  if (!in) return result;
  result = LoadMap(in);
  // Made absolute so that a later change of the working directory does not affect it.
  if (loaded_) folder_ = std::filesystem::absolute(file, ec).parent_path();
  return result;
}

MapLoadResult DebugMap::LoadMap(std::istream& in) {
  if (loaded_) ClearMap();
  MapLoadResult result;
  MapByteReader reader(in);
  for (char expected : kMapMagic) {
    const auto b = reader.Byte();
    if (!b || *b != static_cast<uint8_t>(expected)) return result;
  }
  reader.Byte();  // the $1A after the magic
  const auto countHigh = reader.Byte();
  const auto countLow = reader.Byte();
  if (!countHigh || !countLow) return result;
  // High byte first: $01 $02 means 258 records.
  const std::size_t count = *countHigh << 8 | *countLow;

  // An assembly that stopped in pass 1 leaves the header and a count of 0
  // with no file table: that is an empty map, not a broken one.
  std::vector<MapRecord> records;
  ModuleTable modules;
  if (const auto moduleCount = reader.Byte()) {
    if (*moduleCount > kMaxModules) return result;
    for (int k = 1; k <= *moduleCount; ++k) {
      // The name may have any length, but only its first 50 characters are kept; a missing NUL
      // rejects the map.
      const auto name = reader.Text(SIZE_MAX, kModuleNameWidth);
      if (!name) return result;
      modules.Set(k, *name);
    }
    modules.SetCount(*moduleCount);
    records.reserve(count);
    MapRecord record;
    for (;;) {
      const auto read = ReadRecord(reader, record);
      if (read == RecordRead::Bad) return result;
      if (read == RecordRead::End) break;
      if (read == RecordRead::Truncated) {
        result.truncated = true;
        break;
      }
      // Checked after the read, so the flag needs a complete record beyond the count. With a count
      // of 2, a third whole record sets it and is dropped, whereas a cut-off third one sets
      // truncated.
      if (records.size() == count) {
        result.extraRecords = true;
        break;
      }
      records.push_back(std::move(record));
    }
  }
  if (records.size() < count) result.truncated = true;
  records.shrink_to_fit();
  records_ = std::move(records);
  modules_ = modules;
  cursor_ = 0;
  loaded_ = true;
  result.status = MapLoadStatus::Loaded;
  return result;
}

void DebugMap::ClearMap() {
  // loaded_ is still true while the hook runs, so a hook that called ClearMap would recurse
  // without end.
  if (loaded_ && clearHook_) clearHook_();
  loaded_ = false;
  folder_.clear();
  modules_.Clear();
  records_.clear();
  records_.shrink_to_fit();
  cursor_ = 0;
}

// With 5 records and the cursor at 3, the order is 3, 4, 0, 1, 2. A miss leaves the cursor alone.
// The pointer refers into records_ and dies with the next load or clear, which is why the public
// lookups return copies. Even const lookups write the cursor, so concurrent calls need a lock.
template <typename Match>
const MapRecord* DebugMap::Scan(Match match) const {
  const std::size_t count = records_.size();
  if (!loaded_ || count == 0) return nullptr;
  const std::size_t start = cursor_ < count ? cursor_ : 0;
  std::size_t index = start;
  do {
    if (match(records_[index])) {
      cursor_ = index;
      return &records_[index];
    }
    index = index + 1 == count ? 0 : index + 1;
  } while (index != start);
  return nullptr;
}

std::string DebugMap::NameForAddress(uint32_t address) const {
  if (const MapRecord* found = Scan([&](const MapRecord& r) { return r.address == address; });
      found != nullptr && !found->name.empty())
    return PadName(found->name);
  for (const auto& symbol : temporary_) {
    if (symbol.value == address) return PadName(symbol.name);
  }
  return Hex4(address & 0xFFFF);
}

std::optional<uint16_t> DebugMap::AddressForName(std::string_view text) const {
  text = text.substr(0, kSymbolWidth);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  // An empty text would otherwise match the first record without a name.
  if (text.empty()) return std::nullopt;
  if (const MapRecord* found = Scan([&](const MapRecord& r) { return r.name == text; }))
    return static_cast<uint16_t>(found->address);
  for (const auto& symbol : temporary_) {
    // The cast drops the sign extension: $FFFF8000 comes back as $8000.
    if (symbol.name == text) return static_cast<uint16_t>(symbol.value);
  }
  return std::nullopt;
}

std::optional<MapRecord> DebugMap::LineForAddress(uint32_t address) const {
  // Records with module 0 can share the address but carry no source line, so they are passed over.
  const MapRecord* found = Scan([&](const MapRecord& r) { return r.address == address && r.module != 0; });
  if (found == nullptr) return std::nullopt;
  return *found;
}

std::optional<MapRecord> DebugMap::AddressForLine(uint8_t module, uint16_t line) const {
  const MapRecord* found = Scan([&](const MapRecord& r) { return r.line == line && r.module == module; });
  if (found == nullptr) return std::nullopt;
  return *found;
}

// Entries are keyed by value: a second name for a value replaces the first, even in a full table.
// The value is sign-extended before the comparison, so $8000 is held as $FFFF8000 and $00C0 stays
// as it is.
bool DebugMap::AddTemporarySymbol(std::string_view name, uint16_t value) {
  const uint32_t extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
  const std::string cut(name.substr(0, kSymbolWidth));
  auto same = std::find_if(temporary_.begin(), temporary_.end(),
                           [&](const TemporarySymbol& s) { return s.value == extended; });
  if (same != temporary_.end()) {
    same->name = cut;
    return true;
  }
  if (temporary_.size() >= kMaxTemporarySymbols) return false;
  temporary_.push_back({extended, cut});
  return true;
}

std::string InvalidMapMessage(std::string_view fileName) {
  return "Invalid map file : " + std::string(fileName);
}

}  // namespace zev

// Loading and saving a 5 MB, 100,000-line source: bytes into linked editor
// lines and back to bytes, with the file read from and written to disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/file_reading.h"
#include "editor/file_writing.h"

namespace {

namespace fs = std::filesystem;

// Times the conversion between file bytes and the linked lines kept in a LineMemory, without an
// editor or a window. LoadFile feeds ReadLines from a descriptor; the outcome holds the last line
// read, from which FirstLineFrom gets the head that EncodeText and FreeChain take. The caller of
// LoadFile frees that chain through the same LineMemory.
constexpr int kLines = 100000;

// About 50 bytes a line, tabs between the fields, CR LF line ends.
std::string MakeSource() {
  std::string text;
  char line[128];
  for (int i = 0; i < kLines; ++i) {
    // Exactly 51 bytes with the line end for every i below 100,000, so the text comes to 5,100,000
    // bytes plus the Ctrl-Z.
    std::snprintf(line, sizeof line, "L%06d\tLDA\t$%04X,X\t; load the table entry %6d\r\n", i,
                  i & 0xFFFF, i);
    text += line;
  }
  text += '\x1A';
  return text;
}

struct Fixture {
  Fixture() {
    folder = fs::temp_directory_path() / ("edit_files_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    source = (folder / "big.asm").string();
    std::ofstream(source, std::ios::binary) << MakeSource();
  }
  ~Fixture() { fs::remove_all(folder); }
  fs::path folder;
  std::string source;
};

tarn::ReadOutcome LoadFile(const std::string& path, tarn::LineMemory& memory) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  // The callback passes on what read returns: a byte count, 0 at the end of the file or -1 on an
  // error.
  const tarn::ReadOutcome outcome = tarn::ReadLines(
      [fd](char* buf, std::size_t size) { return static_cast<long>(::read(fd, buf, size)); }, 8, memory,
      nullptr, [] { return false; });
  ::close(fd);
  return outcome;
}

void BM_LoadSource(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    tarn::LineMemory memory;
    const tarn::ReadOutcome r = LoadFile(f.source, memory);
    benchmark::DoNotOptimize(r.lines);
    // Freeing 100,000 lines is kept out of the load time.
    state.PauseTiming();
    memory.FreeChain(tarn::FirstLineFrom(r.lastRead));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(f.source)));
}
BENCHMARK(BM_LoadSource)->Unit(benchmark::kMillisecond);

void BM_SaveSource(benchmark::State& state) {
  Fixture f;
  tarn::LineMemory memory;
  const tarn::ReadOutcome r = LoadFile(f.source, memory);
  tarn::TextLine* first = tarn::FirstLineFrom(r.lastRead);
  const std::string out = (f.folder / "out.asm").string();
  for (auto _ : state) {
    std::string bytes;
    tarn::EncodeText(first, {r.style, false, true, 8}, bytes, [] { return false; });
    // O_TRUNC makes each pass write the file from empty, and the fsync below holds the pass until
    // the data has left the system's cache.
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
  }
  memory.FreeChain(first);
}
BENCHMARK(BM_SaveSource)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

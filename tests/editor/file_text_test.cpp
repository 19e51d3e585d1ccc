// Files read into a chain of lines and written back from it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "editor/file_reading.h"
#include "editor/file_writing.h"

namespace tarn {
namespace {

// Hands out the bytes in portions of at most piece bytes and returns 0 once they are used up,
// which ends the reading. The position sits behind a shared pointer so that copies of the returned
// function go on from the same place.
ByteSource FromBytes(const std::string& bytes, std::size_t piece = kTransferBuffer) {
  auto at = std::make_shared<std::size_t>(0);
  return [bytes, piece, at](char* buf, std::size_t size) -> long {
    const std::size_t n = std::min({size, piece, bytes.size() - *at});
    std::memcpy(buf, bytes.data() + *at, n);
    *at += n;
    return static_cast<long>(n);
  };
}

class FileTextTest : public ::testing::Test {
 protected:
  // The fixture owns the chain in first. This body runs before memory is destroyed, so the lines
  // are returned while their allocator still exists.
  ~FileTextTest() override { memory.FreeChain(first); }

  // Reads with tab stops every 8 columns and keeps the chain for the other helpers. It overwrites
  // first without freeing the old chain, so a test that reads twice must free the chain in
  // between.
  ReadOutcome Read(const std::string& bytes, std::size_t piece = kTransferBuffer) {
    ReadOutcome outcome = ReadLines(FromBytes(bytes, piece), 8, memory, nullptr, nullptr);
    // The outcome names the last line read, not the first, so the start is found from there; with
    // no line read, first stays null.
    first = outcome.lastRead == nullptr ? nullptr : FirstLineFrom(outcome.lastRead);
    return outcome;
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const TextLine* l = first; l != nullptr; l = l->next)
      out.emplace_back(LineChars(l), static_cast<std::size_t>(LineLength(l)));
    return out;
  }

  // The 8 is the same tab width Read uses, so a compressed save can turn expanded blanks back into
  // the tabs they came from.
  std::string Saved(const LineEndStyle& style, bool compress = false, bool device = false) const {
    std::string out;
    EXPECT_TRUE(EncodeText(first, {style, device, compress, 8}, out, nullptr));
    return out;
  }

  LineMemory memory;
  TextLine* first = nullptr;
};

// A line takes at most 199 characters from a longer one: 450 is split as 199 + 199 + 52.
TEST_F(FileTextTest, A450CharacterLineBecomesThreeLines) {
  const ReadOutcome r = Read(std::string(450, 'x') + "\r\n");
  EXPECT_EQ(r.lines, 3);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 199u);
  EXPECT_EQ(lines[1].size(), 199u);
  EXPECT_EQ(lines[2].size(), 52u);
}

TEST_F(FileTextTest, ReadLinesGetRoomForTheirLengthPlusOne) {
  Read(std::string(199, 'a') + "\r\nB\r\n\r\n" + "\t\t" + std::string(197, 'v') + "\r\n");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->capacity, 200);              // a 199-character line
  EXPECT_EQ(first->next->capacity, 2);          // "B"
  EXPECT_EQ(first->next->next->capacity, 1);    // an empty line
  // The two tabs expand to 16 columns, so with the 197 characters the text would need 213, yet the
  // room stops at 200.
  EXPECT_EQ(first->next->next->next->capacity, 200);  // 200 after tabs, the most room there is
  EXPECT_FALSE(memory.readingFile);
}

TEST_F(FileTextTest, LinuxFilesRoundTripByteForByte) {
  const std::string files[] = {
      "START LDA #1\n       STA $40\nEND\n",
      "no final line end\nlast",
      "A\n\n\nB\n\n",
      "carriage\rreturn inside\n",
      "",
      "one line",
  };
  for (const std::string& bytes : files) {
    const ReadOutcome r = Read(bytes);
    EXPECT_EQ(Saved(r.style), bytes);
    // Read is about to replace first, so the old chain goes now; the null keeps the destructor
    // from freeing it a second time.
    memory.FreeChain(first);
    first = nullptr;
  }
}

TEST_F(FileTextTest, DosFilesGetCrLfBetweenLinesAndACtrlZ) {
  const ReadOutcome r = Read("A\r\nB\r\n");
  EXPECT_TRUE(r.style.dosLineEnds);
  EXPECT_TRUE(r.endedWithLineEnd);
  // In DOS style CR LF stands between lines and not after the last, so the final line end of the
  // input is not written back even though it was noticed.
  EXPECT_EQ(Saved(r.style), std::string("A\r\nB\x1A"));
  EXPECT_EQ(Saved(r.style, false, true), "A\r\nB");  // a device: no Ctrl-Z
}

TEST_F(FileTextTest, AnEmptyLastLineIsTheOnlyWayToEndWithCrLf) {
  // This reads as three lines, A, B and an empty one. The separator before the empty line is what
  // puts CR LF in front of the Ctrl-Z.
  Read("A\r\nB\r\n\r\n");
  EXPECT_EQ(Saved({true, false}), std::string("A\r\nB\r\n\x1A"));
}

TEST_F(FileTextTest, TabsAreSavedAsTabsOnlyWithCompression) {
  const ReadOutcome r = Read("A\tB\r\n");
  // The tab after A fills columns 2 to 8 with seven blanks, which puts B in column 9.
  EXPECT_EQ(Lines(), std::vector<std::string>{"A       B"});
  EXPECT_EQ(Saved(r.style, true), std::string("A\tB\x1A"));
  EXPECT_EQ(Saved(r.style, false), std::string("A       B\x1A"));
}

TEST_F(FileTextTest, ReadingStopsWhenMemoryRunsShort) {
  // Leaves only 200 above the headroom and the reading reserve, so a few empty lines fit but not
  // 5000. The count reported must then match the lines really in the chain.
  memory.SetLimit(LineMemory::kHeadroom + kReadingReserve + 200);
  const ReadOutcome r = Read(std::string(5000, '\n'));
  EXPECT_TRUE(r.truncated);
  EXPECT_GT(r.lines, 0);
  EXPECT_LT(r.lines, 5000);
  EXPECT_EQ(static_cast<long>(Lines().size()), r.lines);
}

TEST_F(FileTextTest, AReadErrorKeepsWhatWasRead) {
  int calls = 0;
  // The first call delivers one whole line and the start of another, the second fails. The
  // unfinished B must survive as a line, and errno must come back in the outcome.
  const ByteSource failing = [&](char* buf, std::size_t) -> long {
    if (calls++ > 0) {
      errno = EIO;
      return -1;
    }
    std::memcpy(buf, "A\r\nB", 4);
    return 4;
  };
  const ReadOutcome r = ReadLines(failing, 8, memory, nullptr, nullptr);
  first = FirstLineFrom(r.lastRead);
  EXPECT_EQ(r.error, EIO);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(FileTextTest, TheAbortKeyStopsTheSave) {
  Read("A\nB\nC\n");
  int polls = 0;
  std::string out;
  // The callback answers true on its second call, so a false result also shows that encoding three
  // lines asks more than once.
  EXPECT_FALSE(EncodeText(first, {}, out, [&] { return ++polls == 2; }));
}

TEST_F(FileTextTest, ABlockIsWrittenFromItsBeginColumnToBeforeItsEndColumn) {
  Read("LINE ONE\r\nLINE TWO\r\nLINE THREE\r\n");
  const LineEndStyle dos{true, false};
  std::string out;
  // Columns count from 1 and the end column is left out: column 6 of LINE ONE starts ONE, and
  // ending at column 5 of LINE THREE keeps LINE.
  ASSERT_TRUE(EncodeBlock({first, 6}, {first->next->next, 5}, {dos}, out, nullptr));
  EXPECT_EQ(out, std::string("ONE\r\nLINE TWO\r\nLINE\x1A"));
  out.clear();
  // Columns 2 and 3 are taken, 4 is not. Without a line crossed there is no line end, and a device
  // gets no Ctrl-Z.
  ASSERT_TRUE(EncodeBlock({first, 2}, {first, 4}, {dos, true}, out, nullptr));
  EXPECT_EQ(out, "IN");  // within one line, to a device
  out.clear();
  // Ending in column 1 takes nothing from the second line, but the line end before it still
  // belongs to the block.
  ASSERT_TRUE(EncodeBlock({first, 1}, {first->next, 1}, {{false, true}}, out, nullptr));
  EXPECT_EQ(out, "LINE ONE\n");  // a block ending in column 1 ends with a line end
}

}  // namespace
}  // namespace tarn

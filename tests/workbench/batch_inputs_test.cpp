// What a batch assembly reads and what it must never damage: the main
// source read line for line as INCLUDE files are, INCLUDE names in any case,
// inputs named like outputs, and the object file of a failed run.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "workbench/batch_assemble.h"
#include "workbench/batch_files.h"

namespace tarn::testing {
namespace {

namespace fs = std::filesystem;

using BatchInputsTest = BatchFolderTest;

TEST_F(BatchInputsTest, IncludeFileNamedLikeAnOutputIsNeverOverwritten) {
  struct Case {
    std::string include;  // what q.asm includes
    std::string message;
  };
  const Case cases[] = {
      {"q.lst", "q.asm:2: error 10 INCLUDE file would be overwritten by the listing q.lst: nothing written.\n"},
      {"q.map", "q.asm:2: error 10 INCLUDE file would be overwritten by the debug map q.map: nothing written.\n"},
      {"q.s19", "q.asm:2: error 10 INCLUDE file would be overwritten by the object file q.s19: nothing written.\n"},
      // Another name for the same file.
      {"link.inc", "q.asm:2: error 10 INCLUDE file would be overwritten by the listing q.lst: nothing written.\n"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"q.s19", "q.lst", "q.map", "link.inc"}) fs::remove(Path(name));
    Write(c.include == "link.inc" ? "q.lst" : c.include, " NOP\r\n");
    if (c.include == "link.inc") fs::create_symlink("q.lst", Path("link.inc"));
    Write("q.asm", " NOP\r\n INCLUDE \"" + c.include + "\"\r\n NOP\r\n");
    EXPECT_EQ(Assemble("q.asm"), c.message);
    EXPECT_EQ(exitCode_, 1);
    EXPECT_EQ(Read(c.include), " NOP\r\n") << c.include;
    // Nothing at all was written.
    for (const std::string name : {"q.s19", "q.lst", "q.map"}) {
      const bool input = name == c.include || (c.include == "link.inc" && name == "q.lst");
      if (!input) {
        EXPECT_FALSE(Exists(name)) << c.include << " left " << name;
      }
    }
  }
  // With that output off, the file is just an INCLUDE file.
  fs::remove(Path("q.s19"));
  Write("q.asm", " NOP\r\n INCLUDE \"q.s19\"\r\n");
  Write("q.s19", " TAX\r\n");
  AssemblerOptions noObject;
  noObject.object = false;
  EXPECT_EQ(Assemble("q.asm", noObject), "");
  EXPECT_EQ(Read("q.s19"), " TAX\r\n");
}

TEST_F(BatchInputsTest, SourceNamedLikeAnOutputIsRefusedBeforeAnythingIsWritten) {
  for (const char* source : {"prog.lst", "prog.map", "prog.s19"}) {
    for (const char* name : {"prog.s19", "prog.lst", "prog.map"}) fs::remove(Path(name));
    Write(source, " NOP\r\n");
    const std::string kind = std::string(source).ends_with("lst")   ? "listing"
                             : std::string(source).ends_with("map") ? "debug map"
                                                                    : "object file";
    EXPECT_EQ(Assemble(source),
              std::string(source) + ":0: The source file would be overwritten by the " + kind + " " + source +
                  ": nothing written.\n");
    EXPECT_EQ(Read(source), " NOP\r\n");
    for (const std::string name : {"prog.s19", "prog.lst", "prog.map"}) {
      if (name != source) {
        EXPECT_FALSE(Exists(name)) << source << " left " << name;
      }
    }
  }
}

// One file line is one source line, cut at 255 characters as INCLUDE lines
// are, so later messages name the file's own lines.
TEST_F(BatchInputsTest, MainSourceLinesAreTheFileLines) {
  const std::string longLine = " NOP ; comment" + std::string(185, '.') + " NOP";  // 203 characters
  const std::string overLong = " NOP ;" + std::string(300, 'x');
  const std::string text = longLine + "\r\n" + overLong + "\r\n\tTAX\r\n LDA UNKNOWN\r\n";
  Write("long.asm", text);
  Write("inc.inc", text);
  Write("viainc.asm", " INCLUDE \"inc.inc\"\r\n");
  EXPECT_EQ(Assemble("long.asm"), "long.asm:4: error  first parameter unknown.\n");
  EXPECT_EQ(Assemble("viainc.asm"), "inc.inc:4: error  first parameter unknown.\n");
  Write("long.asm", longLine + "\r\n" + overLong + "\r\n\tTAX\r\n");
  ASSERT_EQ(Assemble("long.asm"), "");
  EXPECT_EQ(Read("long.s19"), "S10602009D9D9726\r\nS9030000FC\r\n");  // NOP, NOP, TAX
  // The listing shows the line cut at 255, on one numbered line.
  const std::string listing = Read("long.lst");
  EXPECT_NE(listing.find("    2   NOP ;xxx"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(std::string(250, 'x')), std::string::npos);
  EXPECT_NE(listing.find("    3  "), std::string::npos);
  EXPECT_EQ(listing.find("    4  "), std::string::npos) << listing;
}

// An INCLUDE file, read whole once, gives the lines the main source gives
// for every kind of line end and text end.
TEST_F(BatchInputsTest, IncludeFileLinesAreTheMainSourceLines) {
  const std::string shapes[] = {
      " NOP\r\n TAX",           // no line end after the last line
      " NOP\n\r\n\tTAX\r\n",    // LF, CR LF, an empty line
      " NOP ;\r TAX\r\n",        // a lone CR stays in the line, here in its comment
      " NOP\r TAX\r\n",          // ... and here in the operation word
      " NOP\n\x1A TAX\n",        // Ctrl-Z ends the text
      " NOP\x1A TAX",             // ... also inside a line
      " NOP ; " + std::string(260, 'c') + "\r\n TAX\r\n",
  };
  for (const std::string& text : shapes) {
    Write("shape.asm", text);
    const std::string direct = Assemble("shape.asm");
    const std::string directObject = Exists("shape.s19") ? Read("shape.s19") : "";
    Write("shape.inc", text);
    Write("shape.asm", " INCLUDE shape.inc\r\n");
    std::string included = Assemble("shape.asm");
    if (const std::size_t at = included.find("shape.inc"); at != std::string::npos)
      included.replace(at, 9, "shape.asm");
    EXPECT_EQ(included, direct) << text;
    EXPECT_EQ(Exists("shape.s19") ? Read("shape.s19") : "", directObject) << text;
    fs::remove(Path("shape.inc"));
  }
}

TEST_F(BatchInputsTest, FailedAssemblyRemovesItsObjectFile) {
  Write("fail.asm", " NOP\r\n LDA UNKNOWN\r\n");
  EXPECT_EQ(Assemble("fail.asm"), "fail.asm:2: error  first parameter unknown.\n");
  EXPECT_FALSE(Exists("fail.s19"));
  EXPECT_NE(Read("fail.lst").find(" ***** FATAL ERROR ***** ASSEMBLY ABORTED *****\r\nerror  first parameter unknown.\r\n"),
            std::string::npos);
  EXPECT_TRUE(Exists("fail.map"));
  AssemblerOptions hex;
  hex.objectKind = 'h';
  EXPECT_NE(Assemble("fail.asm", hex), "");
  EXPECT_FALSE(Exists("fail.hex"));
  // Through a link the file written is removed and the link stays; a device
  // is never removed.
  Write("elsewhere.s19", "old\r\n");
  fs::create_symlink("elsewhere.s19", Path("fail.s19"));
  EXPECT_NE(Assemble("fail.asm"), "");
  EXPECT_FALSE(Exists("elsewhere.s19"));
  EXPECT_TRUE(fs::is_symlink(Path("fail.s19")));
  fs::remove(Path("fail.s19"));
  fs::create_symlink("/dev/null", Path("fail.s19"));
  EXPECT_NE(Assemble("fail.asm"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(BatchInputsTest, FifoAsAnOutputIsRefusedNotWaitedFor) {
  Write("pipe.asm", " NOP\r\n");
  ASSERT_EQ(::mkfifo(Path("pipe.s19").c_str(), 0644), 0);
  EXPECT_EQ(Assemble("pipe.asm"), "pipe.asm:0: error 15 writing object file - check disk space.\n");
  EXPECT_TRUE(fs::is_fifo(Path("pipe.s19")));
}

TEST(IncludeNameCandidatesTest, AsWrittenFirstThenOtherCases) {
  struct Case {
    std::string written;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {"sub.inc", {"sub.inc", "SUB.INC"}},
      {"Sub.Inc", {"Sub.Inc", "SUB.INC", "sub.inc"}},
      {"lib\\Defs.inc", {"lib\\Defs.inc", "lib/Defs.inc", "LIB/DEFS.INC", "lib/defs.inc", "lib/DEFS.INC"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(IncludeNameCandidates(c.written), c.candidates) << c.written;
}

TEST_F(BatchInputsTest, IncludeNamesAreFoundInAnyCase) {
  struct Case {
    std::vector<std::string> files;  // each holds its own name as a DB
    std::string statement;
    std::string found;
  };
  const Case cases[] = {
      {{"sub.inc"}, " INCLUDE sub.inc", "sub.inc"},                 // unquoted: not upper-cased
      {{"sub.inc"}, " INCLUDE \"Sub.inc\"", "sub.inc"},
      {{"SUB.INC"}, " INCLUDE sub.inc", "SUB.INC"},
      {{"sub.inc", "SUB.INC"}, " INCLUDE sub.inc", "sub.inc"},      // the name as written wins
      {{"sub.inc", "SUB.INC"}, " INCLUDE \"SUB.INC\"", "SUB.INC"},
      {{"lib/defs.inc"}, " INCLUDE 'lib\\DEFS.INC'", "lib/defs.inc"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Path("lib"));
    for (const char* name : {"sub.inc", "SUB.INC"}) fs::remove(Path(name));
    fs::create_directory(Path("lib"));
    for (const std::string& file : c.files) Write(file, " DB '" + file + "'\r\n");
    Write("main.asm", c.statement + "\r\n");
    ASSERT_EQ(Assemble("main.asm"), "") << c.statement;
    // The bytes of the first record: the name of the file that was read.
    const std::string s19 = Read("main.s19");
    std::string bytes;
    for (std::size_t i = 8; i + 2 < s19.find("\r\n"); i += 2)
      bytes += static_cast<char>(std::stoi(s19.substr(i, 2), nullptr, 16));
    EXPECT_EQ(bytes, c.found) << c.statement;
  }
}

TEST_F(BatchInputsTest, IncludeFilesOnDisk) {
  fs::create_directories(Path("sub"));
  Write("sub/part.inc", " NOP\r\n TAX\r\n\x1A");
  struct Case {
    std::string statement;
    std::string err;
  };
  const Case cases[] = {
      {" INCLUDE 'sub/part.inc'", ""},
      {" INCLUDE 'sub'", "main.asm:1: error 10 INCLUDE file is a folder or device, not a file.\n"},
      {" INCLUDE 'nothing'", "main.asm:1: error 10 INCLUDE file not found.\n"},
      {" INCLUDE '/dev/zero'", "main.asm:1: error 10 INCLUDE file is a folder or device, not a file.\n"},
  };
  for (const Case& c : cases) {
    Write("main.asm", c.statement + "\r\n");
    EXPECT_EQ(Assemble("main.asm"), c.err) << c.statement;
  }
  Write("main.asm", " INCLUDE 'sub/part.inc'\r\n");
  AssemblerOptions shown;
  shown.includesShown = true;
  ASSERT_EQ(Assemble("main.asm", shown), "");
  EXPECT_EQ(Read("main.s19"), "S10502009D97C4\r\nS9030000FC\r\n");
  // The Ctrl-Z after the last line is the end of the text, not an empty line.
  EXPECT_EQ(Read("main.lst").find("    4  "), std::string::npos);
  if (::geteuid() != 0) {
    ::chmod(Path("sub/part.inc").c_str(), 0);
    EXPECT_EQ(Assemble("main.asm"), "main.asm:1: error 10 INCLUDE file cannot be read.\n");
  }
}

}  // namespace
}  // namespace tarn::testing

/*
 * Drives BatchSink and StreamLineInput over string streams and compares the text that comes out.
 * The two are linked: the input is built on the sink, and reading a line also ends an unfinished
 * prompt there. InterruptKeyPoll and the input share one signal flag, which either of them can
 * clear.
 */
#include "commands/batch_sink.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zev {
namespace {

TEST(BatchSinkTest, TextWithoutLineEndIsEndedByTheNextInputLine) {
  std::ostringstream out;
  std::istringstream in("12 34\r\n\nlast");
  BatchSink sink(out);
  StreamLineInput input(in, sink);
  sink.Write("0200 = XX ");
  std::string line;
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "12 34");  // a DOS line end is dropped
  sink.Bell();
  sink.WriteLine("done");
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "last");
  sink.Write(" Name of object file : ");
  EXPECT_FALSE(input.ReadLine(line));  // the end of the input ends the prompt too
  EXPECT_FALSE(input.ReadLine(line));
  // The bell adds no character, and the second failed read adds no second line end, since the
  // first had already closed the prompt.
  EXPECT_EQ(out.str(), "0200 = XX \ndone\n Name of object file : \n");
}

TEST(BatchSinkTest, OverlongLineKeepsItsStartAndTheNextLineStaysWhole) {
  std::ostringstream out;
  std::istringstream in("MD " + std::string(100000, '0') + "E0\nST");
  BatchSink sink(out);
  StreamLineInput input(in, sink);
  std::string line;
  ASSERT_TRUE(input.ReadLine(line));
  // A line is cut at 255 characters, here 3 + 252; the rest is skipped up to the line end, so ST
  // is read intact.
  EXPECT_EQ(line, "MD " + std::string(252, '0'));
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "ST");
  EXPECT_FALSE(input.ReadLine(line));
}

TEST(BatchSinkTest, KeysAreTheFirstCharacterOfALine) {
  std::ostringstream out;
  std::istringstream in("rewrite\n\n");
  BatchSink sink(out);
  StreamLineInput input(in, sink);
  EXPECT_EQ(input.ReadKey(), 'r');
  EXPECT_EQ(input.ReadKey(), 13);  // an empty line is Enter
  EXPECT_EQ(input.ReadKey(), 0);   // no more input
}

TEST(BatchSinkTest, InterruptIsReportedOnceAndForgottenAtThePrompt) {
  volatile std::sig_atomic_t flag = 0;
  InterruptKeyPoll poll(flag);
  EXPECT_FALSE(poll.TakeWaitingKey());
  flag = 1;
  EXPECT_TRUE(poll.TakeWaitingKey());
  EXPECT_FALSE(poll.TakeWaitingKey());

  std::ostringstream out;
  std::istringstream in("GO\n");
  BatchSink sink(out);
  StreamLineInput input(in, sink, flag);
  flag = 1;
  std::string line;
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_FALSE(poll.TakeWaitingKey());
}

}  // namespace
}  // namespace zev

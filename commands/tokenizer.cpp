/*
 * Cuts typed or script lines to the command width and splits them into upper-case tokens. Tokenize
 * gathers characters until a separator or the end of the line closes the token, so "pc 1f0,#$20"
 * gives PC, 1F0 and $20.
 */
#include "commands/tokenizer.h"

#include <cctype>

namespace zev {
namespace {

constexpr std::string_view kTokenPunctuation = ".:\\@*/-+$!%_";

bool IsTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || kTokenPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

std::string CutCommandLine(std::string_view line) {
  return std::string(line.substr(0, kCommandLineWidth));
}

CommandTokens Tokenize(std::string_view line) {
  CommandTokens tokens;
  std::string current;
  bool inToken = false;
  auto finish = [&] {
    // Runs of separators add no empty tokens, and tokens beyond kMaxTokens are dropped silently.
    if (inToken && tokens.count < kMaxTokens) tokens.text[tokens.count++] = current;
    current.clear();
    inToken = false;
  };
  for (char c : line.substr(0, kCommandLineWidth)) {
    if (!IsTokenChar(c)) {
      finish();
      continue;
    }
    inToken = true;
    // Characters past the sixteenth still belong to the token but are lost.
    if (static_cast<int>(current.size()) < kTokenWidth)
      current += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  finish();
  return tokens;
}

}  // namespace zev

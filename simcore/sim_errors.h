#pragma once
// The numbered simulation messages and the one routine that prints them.

#include <cstdint>
#include <string_view>

namespace zev {

struct Machine;

inline constexpr int kSimMessageCount = 49;
inline constexpr int kLocationPrefix = 99;      // "At location XXXX - ", no line end
inline constexpr int kShortLocationPrefix = 98;  // the same with two hex digits

// Text of message n (1..49); empty for any other n.
std::string_view SimMessageText(int n);

// 1..49: bell, the text and a line end (and the printer copy); 99 and 98:
// the location prefix from ErrorLocation, completed by the next message;
// anything else: "Invalid error call - consult system programmer." on the
// screen only, without a bell.
void ReportSimError(Machine& machine, int n);

// ErrorLocation := address, the prefix, then message 20 for an XX cell
// below $400, else 21; sets HaltRequested.
void ReportReadError(Machine& machine, std::uint32_t address);

}  // namespace zev

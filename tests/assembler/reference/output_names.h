#pragma once
// The names of an assembly's outputs: the source name with its extension
// replaced (or added), always in lower case.

#include <string>
#include <string_view>

namespace tarn_reference {

inline constexpr std::string_view kListingExtension = "lst";
inline constexpr std::string_view kMapExtension = "map";
inline constexpr std::string_view ObjectExtension(bool intelHex) { return intelHex ? "hex" : "s19"; }

std::string OutputFileName(const std::string& sourceName, std::string_view extension);

}  // namespace tarn_reference

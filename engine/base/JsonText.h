// Reading JSON text from files the player or a content author can change: every fault in the text
// (bad syntax, a number too large, nesting too deep, broken UTF-8) is an error message, never a throw.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace engine {

// Deeper than any content we make; keeps recursive readers and writers well inside the stack.
constexpr int MaxJsonDepth = 100;

Result<nlohmann::json> ParseJsonText(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by '?'.
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

// A JSON number that fits a float (finite, within float range).
bool IsFloatNumber(const nlohmann::json& j);
// A JSON number of any kind (1, 1.0, 1e0) that is whole and fits an int.
bool IsIntNumber(const nlohmann::json& j);
int ToInt(const nlohmann::json& j); // IsIntNumber(j) must hold

} // namespace engine

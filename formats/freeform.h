// Free-form numbers: the values of a typed line or a file line, separated by
// blanks or commas, and the free-form output record of file lines.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/layout.h"

namespace bw {

// One value as read from a line: its text, and where a slash ended the read.
struct FreeToken {
  std::string_view text;
  bool slash = false;  // a "/" stands here: the read ends, no value
};

// Splits a line into values; a "/" ends the list with a slash token.
std::vector<FreeToken> splitFree(std::string_view line);

enum class ParseError { None, NotANumber, OutOfRange };

// A variable a free-form read fills.
using FreeTarget = std::variant<int*, float*>;

// A whole number, optionally signed, within the 4-byte integer range.
ParseError parseInteger(std::string_view token, int& out);

// A decimal or exponent-form number (an integer form is accepted) that is a
// finite 4-byte real; "nan" and "inf" are not numbers here.
ParseError parseReal(std::string_view token, float& out);

// One free-form output record: a blank, then each integer in 11 characters
// and each real in 16 (F16.8 for 0.1 <= |v| < 1000000, else the exponent
// form). A value that would fill all 16 characters in the F form is written
// in the exponent form, so that it stays apart from the value before it.
std::string freeFormRecord(std::initializer_list<Value> values);

// The 16-character field of one real in a free-form record.
std::string freeFormReal(float v);

// The same field, appended to a record.
void appendFreeFormReal(std::string& out, float v);

}  // namespace bw

// The layout notation in which every screen text, prompt and file line of
// BRACKWEN is written: a parenthesised list of items processed left to right.
//
//   'text'   the characters (an apostrophe inside is written twice)
//   nX       n blanks
//   /        end of the record (k slashes: k - 1 empty records between)
//   Iw       next integer, right-justified in w; w asterisks if it does not fit
//   Fw.d     next real with d decimals, right-justified in w
//   Aw, A    next text in w characters (left-justified), or in its own length
//   n(...)   a count before an item or a group repeats it
//
// The first character of each record is its carriage control (Console).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bw {

using Value = std::variant<int, float, std::string_view>;

// The records the layout produces with the given values.
std::vector<std::string> formatLayout(std::string_view layout, std::initializer_list<Value> values = {});

// One field of the Iw rule.
std::string formatI(int value, int w);

// One field of the Fw.d rule.
std::string formatF(float value, int w, int d);

}  // namespace bw

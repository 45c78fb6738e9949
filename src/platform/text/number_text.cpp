/*
 * Formats counts with thousands commas and a singular or plural "cell", and reads short all-digit
 * numbers.
 */
#include "platform/text/number_text.h"

namespace terrafix {

std::string WithThousands(size_t number) {
  const std::string digits = std::to_string(number);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that starts a group of three counted from the right: "70000"
    // has 5 digits, so at i = 2, 3 remain, giving "70,000".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string CellsText(size_t number) { return WithThousands(number) + (number == 1 ? " cell" : " cells"); }

bool ReadShortNumber(const std::string& text, int32_t& number) {
  // At most four digits keeps the value within 0..9999, well inside std::stoi's range.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  number = std::stoi(text);
  return true;
}

}  // namespace terrafix

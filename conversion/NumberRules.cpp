#include "conversion/NumberRules.h"

namespace declank {

namespace {

constexpr bool RowsFollowTheNotations() {
  for (std::size_t i = 0; i < kNotationRules.size(); ++i) {
    if (static_cast<std::size_t>(kNotationRules[i].notation) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheNotations(), "kNotationRules holds one row a notation, in their order");

bool OptionIsOn(NumberOption option, const ConversionOptions& options) {
  switch (option) {
    case NumberOption::None:
      return false;
    case NumberOption::AllToHex:
      return options.cbAllToHex;
    case NumberOption::AlterHex:
      return options.cbAlterHex;
    case NumberOption::AlterOctal:
      return options.cbAlterOctal;
    case NumberOption::AlterBin:
      return options.cbAlterBin;
  }
  return false;
}

// Where a number written with a leading binary digit starts after the blanks from `p` on; nullptr when no
// blank or no such number follows.
const char* BinaryDigitAfterBlanks(const char* p, const char* lineEnd) {
  const char* q = p;
  while (q < lineEnd && scan::Is(*q, scan::kClassBlank)) ++q;
  if (q == p || q == lineEnd || (*q != '0' && *q != '1')) return nullptr;
  return q;
}

}  // namespace

// A notation the dialect does not read is no number there: it keeps its spelling whatever the options.
NumberRules::NumberRules(const ConversionOptions& options)
    : keepBlanks_(options.keepBlanks),
      classic_(options.dialect == TDialect::Classic),
      cells_(kNumberCells[static_cast<std::size_t>(options.dialect)]) {
  const TDialectRules& dialect = DialectRules(options.dialect);
  for (const NotationRule& row : kNotationRules) {
    Rule& rule = rules_[static_cast<std::size_t>(row.notation)];
    if (!Reads(dialect, row.notation)) {
      rule.form = NumberForm::Source;
    } else if (OptionIsOn(row.option, options)) {
      rule = {row.form, row.limit};
    } else {
      rule.form = cells_.unread == NumberForm::Source && row.notation != scan::Notation::Float
                      ? NumberForm::Source
                      : NumberForm::ItemText;
    }
  }
  const NumberForm decimals = rules_[static_cast<std::size_t>(scan::Notation::Decimal)].form;
  keepsDecimals_ = decimals == NumberForm::ItemText || decimals == NumberForm::Source;
}

// Blanks and then a number whose output begins with its own leading "0" or "1" follow: a "%" number
// written here would take that digit in on the next run ("0b 1" would read as "%000000001"). A binary
// number that is itself rewritten unless such a number follows it passes the question on, so a chain of
// them ("0b 0b 0b 1") has one answer, given by the first number after it that does not pass it on: the
// walk goes along the chain once, and its answer is kept for the chain's other numbers.
bool NumberRules::BinaryDigitFollows(const char* p, const char* lineEnd, BinaryChain& chain) const {
  if (cells_.bin != BinForm::Percent) return false;  // only a prefix takes in the digits after blanks
  const char* const first = BinaryDigitAfterBlanks(p, lineEnd);
  if (first == nullptr) return false;
  if (chain.lineEnd == lineEnd && first >= chain.from && first <= chain.to) return chain.follows;
  const char* at = first;
  bool follows = false;
  for (;;) {
    const scan::Number next = scan::ReadNumber(at, lineEnd, cells_.reading);
    const NumberForm form = FormBeforeLookAhead(next, lineEnd, false);
    if (form != NumberForm::ValueBin) {
      follows = form == NumberForm::Source || form == NumberForm::ItemText;
      break;
    }
    const char* const after = BinaryDigitAfterBlanks(next.end, lineEnd);
    if (after == nullptr) break;  // the chain's last number is rewritten, and so is every one before it
    at = after;
  }
  chain = {first, at, lineEnd, follows};
  return follows;
}

}  // namespace declank

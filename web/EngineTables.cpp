// Writes what the page takes from the engine as a JavaScript module: the highlighting words from the
// keyword table the engine converts with, so that the panes colour exactly the words the engine knows (in
// the two case forms it knows), the tidy layout's numbers with their defaults and limits, and the
// dialects' names. Run at
// build time; the page's bundle imports its output.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigFile.h"
#include "conversion/Conversion.h"
#include "conversion/Dialects.h"
#include "lexer/Tokens.h"

namespace {

using declank::TToken;

// Register names and condition codes: operands, coloured apart from the words that make a line's work.
bool IsOperandWord(TToken token) {
  using namespace declank;
  // clang-format off
  switch (token) {
    case tA: case tB: case tC: case tD: case tE: case tF: case tH: case tL: case tI: case tR:
    case tAF: case tBC: case tDE: case tHL: case tSP: case tIX: case tIY:
    case tIXL: case tIXH: case tIYL: case tIYH:
    case tNC: case tNZ: case tZ: case tP: case tM: case tPE: case tPO: case tNV: case tV:
      return true;
    default:
      return false;
  }
  // clang-format on
}

// The Z80's instructions; every other keyword is a directive, an operator or a function.
bool IsMnemonic(TToken token) {
  using namespace declank;
  // clang-format off
  switch (token) {
    case tADC: case tADD: case tAND: case tBIT: case tCALL: case tCCF: case tCP: case tCPD: case tCPDR:
    case tCPI: case tCPIR: case tCPL: case tDAA: case tDEC: case tDI: case tDJNZ: case tEI: case tEX:
    case tEXX: case tHALT: case tIM: case tIN: case tINC: case tIND: case tINDR: case tINI: case tINIR:
    case tJP: case tJR: case tLD: case tLDD: case tLDDR: case tLDI: case tLDIR: case tNEG: case tNOP:
    case tOR: case tOTDR: case tOTIR: case tOUT: case tOUTD: case tOUTI: case tPOP: case tPUSH:
    case tRES: case tRET: case tRETI: case tRETN: case tRL: case tRLA: case tRLC: case tRLCA: case tRLD:
    case tRR: case tRRA: case tRRC: case tRRCA: case tRRD: case tRST: case tSBC: case tSCF: case tSET:
    case tSLA: case tSLI: case tSRA: case tSRL: case tSUB: case tXOR:
      return true;
    default:
      return false;
  }
  // clang-format on
}

void PrintList(const char* name, std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  std::printf("export const %s = new Set([", name);
  for (std::size_t i = 0; i < words.size(); ++i)
    std::printf("%s'%s',", i % 8 ? " " : "\n  ", words[i].c_str());
  std::printf("\n]);\n");
}

// "code-column" as the option's field name, "codeColumn".
std::string FieldName(std::string_view key) {
  std::string name;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '-' && i + 1 < key.size()) {
      name.push_back(static_cast<char>(key[++i] - 'a' + 'A'));
    } else {
      name.push_back(key[i]);
    }
  }
  return name;
}

// {field: {key, least, most, initial}} for each number of the layout; the initial value is the engine's.
void PrintLayoutNumbers() {
  const declank::ConversionOptions defaults;
  std::printf("export const layoutNumbers = {\n");
  for (const auto& key : declank::config::kNumberKeys) {
    std::printf("  %s: { key: '%.*s', least: %d, most: %d, initial: %d },\n", FieldName(key.name).c_str(),
                static_cast<int>(key.name.size()), key.name.data(), key.least, key.most, defaults.*key.field);
  }
  std::printf("};\nexport const emptyCommentInitial = %s;\n", defaults.emptyComment ? "true" : "false");
}

// The dialects as the command line spells them, the one a run starts with first.
void PrintDialects() {
  const declank::ConversionOptions defaults;
  std::printf("export const dialectNames = ['%.*s'", static_cast<int>(declank::DialectName(defaults.dialect).size()),
              declank::DialectName(defaults.dialect).data());
  for (const std::string_view name : declank::kDialectNames) {
    if (name != declank::DialectName(defaults.dialect)) std::printf(", '%.*s'", static_cast<int>(name.size()), name.data());
  }
  std::printf("];\n");
}

}  // namespace

int main() {
  std::vector<std::string> operands;
  std::vector<std::string> mnemonics;
  std::vector<std::string> directives;
  for (auto entry = declank::TokenTable::Shared().AllTokens(); entry != nullptr;
       entry = entry->AllTokensNext) {
    const std::string word(entry->Name.begin(), entry->Name.end());  // keywords are ASCII
    const auto token = static_cast<TToken>(entry->Value & 0xFF);
    (IsOperandWord(token) ? operands : IsMnemonic(token) ? mnemonics : directives).push_back(word);
  }
  std::printf("// Generated at build time from the engine's keyword table.\n");
  PrintList("operandWords", operands);
  PrintList("mnemonicWords", mnemonics);
  PrintList("directiveWords", directives);
  PrintLayoutNumbers();
  PrintDialects();
}

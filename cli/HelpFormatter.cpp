#include "cli/HelpFormatter.h"

#include <memory>
#include <string>
#include <vector>

namespace declank::cli {
namespace {

constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kDescriptionColumn = 32;

// The words of `text` in lines that fit from the description column to the help width. A word that
// begins with "-" stays with the word before it, so that no wrapped line starts like a flag, and so
// does the value after "(default:".
std::vector<std::string> WrapWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    if (!word.empty() && !words.empty() && (word.front() == '-' || words.back().ends_with("(default:"))) {
      words.back() += " " + word;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
    }
    start = end + 1;
  }
  std::vector<std::string> lines(1);
  for (const std::string& word : words) {
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > kHelpWidth - kDescriptionColumn) {
      lines.emplace_back();
    }
    lines.back() += (lines.back().empty() ? "" : " ") + word;
  }
  return lines;
}

// Help lines show each option's names plainly ("--hex, --no-hex") and its value's shape, then its
// description wrapped at words within 80 columns; names too long for their column get a line of their
// own. The defaults are in the descriptions, taken from the same values the options start with.
class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    if (positional) return option->get_name();
    std::string names;
    for (const std::string& name : option->get_snames()) names += (names.empty() ? "-" : ", -") + name;
    for (const std::string& name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
    return names;
  }
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() == 0 || option->get_type_name().empty() ? std::string()
                                                                           : " " + option->get_type_name();
  }
  // The groups in the order of their first option, PATH in its group like any other.
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    std::string out = make_description(app) + make_usage(app, std::move(name));
    for (const std::string& group : app->get_groups()) {
      const auto options =
          app->get_options([&group](const CLI::Option* option) { return option->get_group() == group; });
      if (group.empty() || options.empty()) continue;
      out += "\n" + group + ":\n";
      for (const CLI::Option* option : options) out += make_option(option, !option->nonpositional());
    }
    return out;
  }
  std::string make_option(const CLI::Option* option, bool positional) const override {
    std::string out = "  " + make_option_name(option, positional) + make_option_opts(option);
    const std::vector<std::string> lines = WrapWords(option->get_description());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0 || out.size() + 2 > kDescriptionColumn) {
        out += "\n";
        out.append(kDescriptionColumn, ' ');
      } else {
        out.append(kDescriptionColumn - out.size(), ' ');
      }
      out += lines[i];
    }
    return out + "\n";
  }
};

}  // namespace

void UseHelpLayout(CLI::App& app) {
  app.formatter(std::make_shared<HelpFormatter>());
  app.get_formatter()->column_width(kDescriptionColumn);
  app.get_formatter()->label("OPTIONS", "OPTION...");
}

}  // namespace declank::cli

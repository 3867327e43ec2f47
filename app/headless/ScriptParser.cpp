#include "app/headless/ScriptParser.h"

#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/compat/CharConv.h"
#include "platform/LocalClock.h"

namespace ripen::app {

namespace {

using Kind = ScriptCommand::Kind;

// The message in frames() spells this limit out as digits, so the two have to change together.
constexpr int kMaxFrames = 1'000'000;
// One day, inclusive. Both wait() and drag() check against it and repeat it in their messages.
constexpr float kMaxSeconds = 86'400;

// A carriage return counts as a blank, so a script with CR LF line ends reads the same as one with
// LF. The newline itself is not needed here because parse() has already split on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A '#' at the start of a line or after a blank begins a comment.
std::string_view withoutComment(std::string_view line) {
  // A '#' inside a word stays: "click Item#2 # note" keeps "click Item#2 ". The cut is made before
  // the line is split into words, so free text such as that of echo also ends at a blank followed
  // by '#'.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// Any run of blanks separates two words, and the results are views into s rather than copies,
// which restAfterWord relies on.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    // Trailing blanks leave start at the end of s; without this test they would add an empty word.
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// What follows the command word, blanks at both ends removed.
std::string_view restAfterWord(std::string_view line, std::string_view word) {
  // Finds the place by address, not by searching, so word must be a view into line as words()
  // makes them; a copy held elsewhere would make the subtraction meaningless. A repeated word is
  // no problem: for "push bot bot hi" and the second word the rest is "bot hi". Blanks inside the
  // rest are kept as written.
  return trim(line.substr(static_cast<std::size_t>(word.data() + word.size() - line.data())));
}

std::optional<float> toFloat(std::string_view s) {
  float value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole word has to be a number: "12px" stops at 'p' and is refused. from_chars also reads
  // "inf" and "nan", and a NaN would pass range tests such as *s < 0 || *s > kMaxSeconds, since
  // both comparisons are false for it.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> toInt(std::string_view s) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // "2.5" stops at the point and is refused, and a value too large for int comes back as an error
  // code instead of wrapping.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

const std::unordered_map<std::string_view, Kind>& bareDumps() {
  static const std::unordered_map<std::string_view, Kind> kinds = {
      {"log", Kind::DumpLog},         {"board", Kind::DumpBoard},   {"next", Kind::DumpNext},
      {"records", Kind::DumpRecords}, {"events", Kind::DumpEvents},   {"coins", Kind::DumpCoins},
      {"screens", Kind::DumpScreens}, {"score", Kind::DumpScore},   {"focus", Kind::DumpFocus},
      {"stats", Kind::DumpStats},     {"notifications", Kind::DumpNotifications},
      {"config", Kind::DumpConfig},   {"analytics", Kind::DumpAnalytics}, {"ads", Kind::DumpAds},
      {"wallet", Kind::DumpWallet},   {"achievements", Kind::DumpAchievements},
      {"provider", Kind::DumpProvider}, {"panel", Kind::DumpPanel},
      {"clipboard", Kind::DumpClipboard}, {"daily", Kind::DumpDaily},
  };
  return kinds;
}

class LineReader {
 public:
  LineReader(int line, std::string_view text, ScriptParser::Result& result) : line_(line), text_(text), result_(result) {
    words_ = words(text);
  }

  void read() {
    // Needs at least one word. parse() guarantees it by skipping lines that are empty after
    // trimming.
    const std::string_view verb = words_.front();
    // Verbs are matched exactly, so "Tap" is unknown. Where several share a handler, the handler
    // looks at words_[0] again to tell them apart.
    static const std::unordered_map<std::string_view, void (LineReader::*)()> verbs = {
        {"frames", &LineReader::frames},   {"frame", &LineReader::frames},
        {"wait", &LineReader::wait},       {"down", &LineReader::pointer},
        {"move", &LineReader::pointer},    {"up", &LineReader::pointer},
        {"tap", &LineReader::pointer},     {"click", &LineReader::click},
        {"toggle", &LineReader::toggle},   {"back", &LineReader::bare},
        {"pause", &LineReader::bare},      {"resume", &LineReader::bare},
        {"quit", &LineReader::bare},       {"screenshot", &LineReader::screenshot},
        {"dump", &LineReader::dump},       {"echo", &LineReader::echo},
        {"drag", &LineReader::drag},       {"key", &LineReader::key},
        {"clock", &LineReader::clock},
        {"config", &LineReader::config},   {"push", &LineReader::push},
        {"ads", &LineReader::ads},
        {"social", &LineReader::social},
        {"signin", &LineReader::signIn},
    };
    const auto found = verbs.find(verb);
    if (found == verbs.end()) return fail("unknown command '" + std::string(verb) + "'");
    // Set before the handler runs, because the handler copies command_ into the result; anything
    // set afterwards would be lost.
    command_.line = line_;
    command_.source = std::string(text_);
    (this->*found->second)();
  }

 private:
  void frames() {
    command_.kind = Kind::Frames;
    // Only the singular may stand alone. With a count both spellings mean the same, so "frame 5"
    // is five frames, and 0 is accepted as a command that runs none.
    if (words_.size() == 1 && words_[0] == "frame") return add(1);
    if (words_.size() != 2) return fail("usage: frames COUNT");
    const auto n = toInt(words_[1]);
    if (!n || *n < 0 || *n > kMaxFrames) return fail("frame count must be a whole number from 0 to 1000000");
    add(*n);
  }

  void config() {
    static const std::unordered_map<std::string_view, Kind> kinds = {
        {"succeed", Kind::ConfigSucceed}, {"fail", Kind::ConfigFail}, {"hang", Kind::ConfigHang}};
    // The size test comes first so that words_[1] is not read on a bare "config".
    const auto found = words_.size() >= 2 ? kinds.find(words_[1]) : kinds.end();
    if (found == kinds.end()) return fail("usage: config succeed JSON | fail [REASON] | hang");
    command_.kind = found->second;
    // Taken from the line and not joined from words_, so the blanks inside the JSON survive
    // unchanged.
    command_.text = std::string(restAfterWord(text_, words_[1]));
    if (command_.kind == Kind::ConfigSucceed && command_.text.empty()) return fail("usage: config succeed JSON");
    if (command_.kind == Kind::ConfigHang && !command_.text.empty()) return fail("config hang takes no arguments");
    if (command_.kind == Kind::ConfigFail && command_.text.empty()) command_.text = "the script failed the fetch";
    result_.commands.push_back(command_);
  }

  // social login succeed|fail|cancel, social contacts succeed|fail,
  // social pictures shipped|serve FILE|404|garbage|no-address|hang
  void social() {
    // Each subject with its kind and the outcomes it accepts; the same outcomes are repeated in
    // kUsage.
    static const std::unordered_map<std::string_view, std::pair<Kind, std::vector<std::string_view>>> subjects = {
        {"login", {Kind::SocialLogin, {"succeed", "fail", "cancel"}}},
        {"contacts", {Kind::SocialContacts, {"succeed", "fail"}}},
        {"pictures", {Kind::SocialPictures, {"shipped", "serve", "404", "garbage", "no-address", "hang"}}}};
    constexpr const char* kUsage =
        "usage: social login succeed|fail|cancel | contacts succeed|fail | pictures shipped|serve FILE|404|garbage|no-address|hang";
    const auto subject = words_.size() >= 3 ? subjects.find(words_[1]) : subjects.end();
    if (subject == subjects.end()) return fail(kUsage);
    const auto& [kind, choices] = subject->second;
    if (std::find(choices.begin(), choices.end(), words_[2]) == choices.end()) return fail(kUsage);
    command_.kind = kind;
    command_.text = std::string(words_[2]);
    command_.path = std::string(restAfterWord(text_, words_[2]));
    // One comparison refuses both wrong forms: "serve" without a file gives true == true, and "404
    // x.png" gives false == false. "serve x.png" and a plain "404" compare unequal and pass. It
    // also rejects extra words after a login or contacts outcome.
    if ((command_.text == "serve") == command_.path.empty()) return fail(kUsage);
    result_.commands.push_back(command_);
  }

  void ads() {
    choice(Kind::Ads, {"load", "nofill", "fail", "finish", "close", "expire"},
           "usage: ads load | nofill | fail | finish | close | expire");
  }

  void signIn() { choice(Kind::SignIn, {"succeed", "fail", "cancel"}, "usage: signin succeed|fail|cancel"); }

  // A command of one word from a fixed set, kept as the command's text.
  void choice(Kind kind, std::initializer_list<std::string_view> words, const char* usage) {
    if (words_.size() != 2 || std::find(words.begin(), words.end(), words_[1]) == words.end()) return fail(usage);
    command_.kind = kind;
    command_.text = std::string(words_[1]);
    result_.commands.push_back(command_);
  }

  void push() {
    if (words_.size() < 2) return fail("usage: push SENDER [TEXT]");
    command_.kind = Kind::Push;
    // The sender is a single word; everything after it is the message text, which may be empty.
    command_.path = std::string(words_[1]);
    command_.text = std::string(restAfterWord(text_, words_[1]));
    result_.commands.push_back(command_);
  }

  void wait() {
    command_.kind = Kind::Wait;
    if (words_.size() != 2) return fail("usage: wait SECONDS");
    const auto s = toFloat(words_[1]);
    if (!s || *s < 0 || *s > kMaxSeconds) return fail("seconds must be a number from 0 to 86400");
    command_.seconds = *s;
    result_.commands.push_back(command_);
  }

  void pointer() {
    static const std::unordered_map<std::string_view, Kind> kinds = {
        {"down", Kind::PointerDown}, {"move", Kind::PointerMove}, {"up", Kind::PointerUp}, {"tap", Kind::Tap}};
    // at() cannot throw here, since read() sends only these four verbs to this handler.
    command_.kind = kinds.at(words_[0]);
    const std::string usage = "usage: " + std::string(words_[0]) + " X Y [screen|world] [finger N]";
    if (words_.size() < 3) return fail(usage);
    const auto x = toFloat(words_[1]);
    const auto y = toFloat(words_[2]);
    if (!x || !y) return fail("X and Y must be numbers");
    command_.x = *x;
    command_.y = *y;
    // Index 3 is the first word after the verb, X and Y. The callee has already reported the error
    // when it returns false, so reporting again here would list the line twice.
    if (!readUnitsAndFinger(3, usage)) return;
    result_.commands.push_back(command_);
  }

  // drag SECONDS X1 Y1 X2 Y2 [X Y ...] [screen|world] [finger N]
  void drag() {
    command_.kind = Kind::Drag;
    const std::string usage = "usage: drag SECONDS X1 Y1 X2 Y2 [X Y ...] [screen|world] [finger N]";
    if (words_.size() < 6) return fail(usage);
    const auto seconds = toFloat(words_[1]);
    // Unlike wait, zero is refused: the runner spreads the moves over the frames this time covers.
    if (!seconds || *seconds <= 0 || *seconds > kMaxSeconds) return fail("drag seconds must be a number above 0, up to 86400");
    command_.seconds = *seconds;
    std::size_t i = 2;
    // Takes pairs for as long as the first word of a pair is a number. For "drag 0.5 10 20 30 40
    // world" it reads words 2 and 3, then 4 and 5, and stops with i = 6 at "world", where the
    // options begin.
    for (; i + 1 < words_.size() && toFloat(words_[i]); i += 2) {
      const auto x = toFloat(words_[i]);
      const auto y = toFloat(words_[i + 1]);
      if (!y) return fail("X and Y must be numbers");
      command_.points.push_back({*x, *y});
    }
    if (command_.points.size() < 2) return fail("a drag needs at least two points");
    // The loop also ends when a lone number is the last word, as in "drag 1 10 20 30 40 50";
    // without this test the 50 would get the general usage message.
    if (i < words_.size() && toFloat(words_[i])) return fail("a point needs both X and Y");
    if (!readUnitsAndFinger(i, usage)) return;
    result_.commands.push_back(command_);
  }

  void key() {
    static const std::unordered_map<std::string_view, std::string_view> names = {
        {"left", "Left"},   {"right", "Right"}, {"up", "Up"},         {"down", "Down"},     {"space", "Space"},
        {"r", "R"},         {"b", "B"},         {"w", "W"},           {"enter", "Enter"},   {"return", "Enter"},
        {"escape", "Escape"}, {"back", "Back"},
        {"tab", "Tab"},     {"shift+tab", "Shift+Tab"}, {"f1", "F1"},   {"?", "?"},           {"ctrl+q", "Ctrl+Q"},
    };
    command_.kind = Kind::Key;
    if (words_.size() != 2) return fail("usage: key NAME (left, right, up, down, space, r, b, w, enter, escape, back, tab, shift+tab, f1, ?, ctrl+q)");
    std::string lower(words_[1]);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = names.find(lower);
    if (found == names.end()) return fail("unknown key '" + std::string(words_[1]) + "' (left, right, up, down, space, r, b, w, enter, escape, back, tab, shift+tab, f1, ?, ctrl+q)");
    command_.text = std::string(found->second);
    result_.commands.push_back(command_);
  }

  // Reads the optional words from index from to the end, in any order; when one is repeated the
  // last wins. Reports its own error before returning false.
  bool readUnitsAndFinger(std::size_t from, const std::string& usage) {
    for (std::size_t i = from; i < words_.size(); ++i) {
      if (words_[i] == "screen") {
        command_.units = ScriptCommand::Units::Screen;
      } else if (words_[i] == "world") {
        command_.units = ScriptCommand::Units::World;
      } else if (words_[i] == "finger" && i + 1 < words_.size()) {
        // Steps over the number as well, so the loop does not take it for an option of its own.
        const auto finger = toInt(words_[++i]);
        if (!finger || *finger < 0 || *finger > 9) {
          fail("finger must be 0 to 9");
          return false;
        }
        command_.finger = *finger;
      } else {
        fail(usage);
        return false;
      }
    }
    return true;
  }

  void click() {
    command_.kind = Kind::Click;
    command_.path = std::string(restAfterWord(text_, words_[0]));
    if (command_.path.empty()) return fail("usage: click PATH");
    result_.commands.push_back(command_);
  }

  void toggle() {
    command_.kind = Kind::Toggle;
    if (words_.size() < 3 || (words_.back() != "on" && words_.back() != "off")) return fail("usage: toggle PATH on|off");
    command_.on = words_.back() == "on";
    const std::string_view rest = restAfterWord(text_, words_[0]);
    // Cuts the last word off the raw rest so that a path may contain blanks: "toggle Menu/Sound
    // Switch on" leaves "Menu/Sound Switch". At least three words are present, so the path is not
    // empty.
    command_.path = std::string(trim(rest.substr(0, rest.size() - words_.back().size())));
    result_.commands.push_back(command_);
  }

  void bare() {
    static const std::unordered_map<std::string_view, Kind> kinds = {
        {"back", Kind::Back}, {"pause", Kind::Pause}, {"resume", Kind::Resume}, {"quit", Kind::Quit}};
    command_.kind = kinds.at(words_[0]);
    if (words_.size() != 1) return fail(std::string(words_[0]) + " takes no arguments");
    result_.commands.push_back(command_);
  }

  void screenshot() {
    command_.kind = Kind::Screenshot;
    command_.text = std::string(restAfterWord(text_, words_[0]));
    if (command_.text.empty()) return fail("usage: screenshot FILE");
    result_.commands.push_back(command_);
  }

  void dump() {
    if (words_.size() < 2) {
      return fail("usage: dump tree [PATH] | label PATH | animator PATH | log | board | next | records | events | coins | wallet | screens | score | stats | notifications | config | analytics | ads | achievements | provider | panel | clipboard | daily");
    }
    const std::string_view what = words_[1];
    const std::string path(restAfterWord(text_, what));
    command_.path = path;
    if (what == "tree") {
      command_.kind = Kind::DumpTree;
    } else if (what == "label" || what == "animator") {
      command_.kind = what == "label" ? Kind::DumpLabel : Kind::DumpAnimator;
      if (path.empty()) return fail("usage: dump " + std::string(what) + " PATH");
    } else if (const auto bare = bareDumps().find(what); bare != bareDumps().end()) {
      command_.kind = bare->second;
      if (!path.empty()) return fail("dump " + std::string(what) + " takes no arguments");
    } else {
      return fail("unknown dump '" + std::string(what) + "' (tree, label, animator, log, board, next, records, events, coins, wallet, screens, score, stats, notifications, config, analytics, ads, achievements, provider, panel, clipboard or daily)");
    }
    result_.commands.push_back(command_);
  }

  // clock YYYY-MM-DD HH:MM:SS (or YYYY-MM-DDTHH:MM:SS), local time
  void clock() {
    command_.kind = Kind::Clock;
    command_.text = std::string(restAfterWord(text_, words_[0]));
    // The parsed time is dropped and only the text kept; ScriptRunner::setClock parses it again.
    // Checking here reports a bad date before anything runs.
    if (!platform::LocalClock::parse(command_.text)) return fail("usage: clock YYYY-MM-DD HH:MM:SS (local time)");
    result_.commands.push_back(command_);
  }

  void echo() {
    command_.kind = Kind::Echo;
    command_.text = std::string(restAfterWord(text_, words_[0]));
    result_.commands.push_back(command_);
  }

  void add(int count) {
    command_.count = count;
    result_.commands.push_back(command_);
  }

  // Only records the message and does not leave the handler, so callers must return along with it.
  void fail(const std::string& message) { result_.errors.push_back("line " + std::to_string(line_) + ": " + message); }

  int line_;
  std::string_view text_;
  ScriptParser::Result& result_;
  std::vector<std::string_view> words_;
  ScriptCommand command_;
};

}  // namespace

ScriptParser::Result ScriptParser::parse(std::string_view text) {
  Result result;
  int lineNumber = 0;
  // Empty and comment lines still raise lineNumber, so messages match the file. A last line
  // without a newline ends at text.size(), which puts start one past the end and finishes the
  // loop.
  for (std::size_t start = 0; start < text.size();) {
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(withoutComment(text.substr(start, end - start)));
    if (!line.empty()) LineReader(lineNumber, line, result).read();
    start = end + 1;
  }
  return result;
}

}  // namespace ripen::app

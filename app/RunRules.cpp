// The splitting follows the rules of Qt's QProcess::splitCommand, so that a line without
// "%f" starts exactly what Qt would start for it; the tests compare the two.
#include "app/RunRules.h"

#include "platform/text/ByteText.h"

namespace {

constexpr std::string_view kFileMark = "%f";

bool IsSeparator(char c) {
  // What QChar::isSpace() says of the ASCII characters; other bytes belong to words.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The bytes that hold the first `count` characters of `text`.
size_t CharacterPrefix(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t taken = 0; taken < count && at < text.size(); ++taken) {
    const int sequence = Utf8SequenceAt(text, at);
    at += sequence > 0 ? size_t(sequence) : 1;
  }
  return at;
}

// The line split into pieces; `path`, when given, is put in at `pathAt` as literal text.
class TSplitter {
 public:
  void Feed(std::string_view text) {
    for (char c : text) Character(c);
  }
  void Literal(std::string_view text) {
    SettleQuotes();
    m_piece += text;
  }
  std::vector<std::string> Finish() {
    SettleQuotes();
    if (!m_piece.empty()) m_pieces.push_back(std::move(m_piece));
    return std::move(m_pieces);
  }

 private:
  void Character(char c) {
    if (c == '"') {
      // Three quotes in a row stand for one quote character.
      if (++m_quotes == 3) {
        m_quotes = 0;
        m_piece += c;
      }
      return;
    }
    SettleQuotes();
    if (!m_inQuote && IsSeparator(c)) {
      if (!m_piece.empty()) m_pieces.push_back(std::move(m_piece));
      m_piece.clear();
    } else {
      m_piece += c;
    }
  }
  void SettleQuotes() {
    if (m_quotes == 1) m_inQuote = !m_inQuote;
    m_quotes = 0;
  }

  std::vector<std::string> m_pieces;
  std::string m_piece;
  int m_quotes = 0;
  bool m_inQuote = false;
};

}  // namespace

std::string QuotedPathWhenBlank(std::string_view path) {
  if (path.find(' ') == std::string_view::npos) return std::string(path);
  std::string quoted;
  quoted.reserve(path.size() + 2);
  quoted += '"';
  quoted += path;
  quoted += '"';
  return quoted;
}

std::string ExpandCommandText(std::string_view answer, std::string_view path) {
  const size_t mark = answer.find(kFileMark);
  if (mark == std::string_view::npos) return std::string(answer);
  const std::string_view tail = answer.substr(mark + kFileMark.size());
  std::string line(answer.substr(0, mark));
  line += QuotedPathWhenBlank(path);
  line += tail.substr(0, CharacterPrefix(tail, kCommandTailCharacters));
  return line;
}

std::optional<TCommandLine> BuildCommand(std::string_view answer, std::string_view path) {
  TSplitter splitter;
  const size_t mark = answer.find(kFileMark);
  if (mark == std::string_view::npos) {
    splitter.Feed(answer);
  } else {
    const std::string_view tail = answer.substr(mark + kFileMark.size());
    splitter.Feed(answer.substr(0, mark));
    splitter.Literal(path);
    splitter.Feed(tail.substr(0, CharacterPrefix(tail, kCommandTailCharacters)));
  }
  std::vector<std::string> pieces = splitter.Finish();
  if (pieces.empty()) return std::nullopt;
  TCommandLine command;
  command.program = std::move(pieces.front());
  command.arguments.assign(std::make_move_iterator(pieces.begin() + 1),
                           std::make_move_iterator(pieces.end()));
  return command;
}

std::vector<std::string> SplitCommandText(std::string_view text) {
  TSplitter splitter;
  splitter.Feed(text);
  return splitter.Finish();
}

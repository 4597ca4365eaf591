// Token dump (JSON lines) and HTML export.
#include "tools/TokenDump.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/ByteText.h"

std::vector<std::string> SplitLines(std::string_view data) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < data.size()) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(data.substr(start, i - start));
      i += (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < data.size()) lines.emplace_back(data.substr(start));
  return lines;
}

void ScanLines(TSynCustomHighlighter* h, const std::vector<std::string>& lines, TTokenSink& sink) {
  if (!h) {
    for (size_t k = 0; k < lines.size(); ++k) {
      sink.LineBegin(static_cast<int>(k), 0, lines[k]);
      sink.Token(0, 0, lines[k], nullptr);
      sink.LineEnd(0);
    }
    return;
  }
  h->ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    sink.LineBegin(static_cast<int>(k), h->SaveLineState(), lines[k]);
    h->BeginLine(lines[k].c_str(), static_cast<int>(k));
    while (!h->IsLineEnd()) {
      sink.Token(h->CurrentTokenStart(), h->CurrentTokenKind(), h->CurrentTokenText(),
                 h->CurrentTokenStyle());
      h->AdvanceToken();
    }
    sink.LineEnd(h->SaveLineState());
  }
}

namespace {

// Bytes as the Latin-1 code points they are, JSON-escaped.
void AppendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else {
      AppendUtf8(out, b);
    }
  }
  out += '"';
}

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

TColor SystemColorRgb(TColor color) {
  switch (color) {
    case clWindowText:
      return clBlack;
    case clWindow:
      return clWhite;
    case clHighlight:
      return clNavy;
    case clHighlightText:
      return clWhite;
    case clBtnFace:
      return clSilver;
    case clGrayText:
      return clGray;
    default:
      return clBlack;
  }
}

}  // namespace

std::string CssColor(TColor color) {
  if (color & clSystemColor) color = SystemColorRgb(color);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return buf;
}

void TJsonTokenSink::LineBegin(int line, TLineState start, const std::string&) {
  m_out += "{\"line\":" + std::to_string(line) + ",\"start\":" + std::to_string(start);
  m_tokens.clear();
}

void TJsonTokenSink::Token(int start, int kind, const std::string& text,
                           const TSynHighlighterAttributes* style) {
  if (!m_tokens.empty()) m_tokens += ',';
  m_tokens += '[' + std::to_string(start) + ',' + std::to_string(kind) + ',';
  AppendJsonString(m_tokens, text);
  m_tokens += ',';
  if (style)
    AppendJsonString(m_tokens, style->Name());
  else
    m_tokens += "null";
  m_tokens += ']';
}

void TJsonTokenSink::LineEnd(TLineState end) {
  m_out += ",\"end\":" + std::to_string(end) + ",\"tokens\":[" + m_tokens + "]}\n";
}

THtmlTokenSink::THtmlTokenSink(std::string& out, const TSynCustomHighlighter* h, std::string title)
    : m_out(out), m_pageBackground(clWhite) {
  // A style without a background of its own shows the whitespace style's background.
  if (const TSynHighlighterAttributes* space = h ? h->StyleForRole(SYN_ATTR_WHITESPACE) : nullptr)
    if (space->Background() != clNone) m_pageBackground = space->Background();
  m_out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlEscaped(m_out, DisplayUtf8(title));
  m_out +=
      "</title>\n</head>\n<body style=\"margin:0;background:" + CssColor(m_pageBackground) +
      "\">\n<pre style=\"font-family:'Courier New',monospace;margin:0;padding:4px;color:#000000;"
      "background:" +
      CssColor(m_pageBackground) + "\">";
}

void THtmlTokenSink::LineBegin(int, TLineState, const std::string& text) {
  m_line = &text;
  m_units = DisplayUnits(text);
}

void THtmlTokenSink::Token(int start, int, const std::string& text,
                           const TSynHighlighterAttributes* style) {
  // A UTF-8 sequence cut by a token boundary shows as one character, in the token where it
  // starts.
  const std::string& line = *m_line;
  const size_t from = static_cast<size_t>(start);
  const size_t to = std::min(line.size(), from + text.size());
  std::string shown;
  size_t i = from;
  while (i < to && m_units[i] == 0) ++i;
  while (i < to) {
    if (m_units[i] > 1) {
      shown.append(line, i, m_units[i]);
      i += m_units[i];
    } else {
      AppendUtf8(shown, Windows1252ToUnicode(static_cast<unsigned char>(line[i])));
      ++i;
    }
  }
  if (!style) {
    AppendHtmlEscaped(m_out, shown);
    return;
  }
  std::string css;
  if (style->Foreground() != clNone) css += "color:" + CssColor(style->Foreground()) + ";";
  if (style->Background() != clNone) css += "background:" + CssColor(style->Background()) + ";";
  if (style->Style() & fsBold) css += "font-weight:bold;";
  if (style->Style() & fsItalic) css += "font-style:italic;";
  if (style->Style() & (fsUnderline | fsStrikeOut)) {
    css += "text-decoration:";
    if (style->Style() & fsUnderline) css += " underline";
    if (style->Style() & fsStrikeOut) css += " line-through";
    css += ";";
  }
  if (css.empty()) {
    AppendHtmlEscaped(m_out, shown);
    return;
  }
  m_out += "<span style=\"" + css + "\">";
  AppendHtmlEscaped(m_out, shown);
  m_out += "</span>";
}

void THtmlTokenSink::LineEnd(TLineState) {
  m_out += '\n';
}

void THtmlTokenSink::Finish() {
  m_out += "</pre>\n</body>\n</html>\n";
}

std::string DumpJson(TSynCustomHighlighter* h, const std::vector<std::string>& lines) {
  std::string out;
  TJsonTokenSink sink(out);
  ScanLines(h, lines, sink);
  return out;
}

std::string ExportHtml(TSynCustomHighlighter* h, const std::vector<std::string>& lines,
                       const std::string& title) {
  std::string out;
  THtmlTokenSink sink(out, h, title);
  ScanLines(h, lines, sink);
  sink.Finish();
  return out;
}

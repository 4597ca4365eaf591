// The contract between the editor control and a highlighter: token styles, the base
// highlighter with its style list and change listeners, and the scanning operations that
// the editor control calls line by line. What a highlighter carries from one line to the
// next is its 32-bit line state, and for the few that need more, a line context beside it.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/Component.h"

// 0x00BBGGRR for an RGB colour, 0x80000000 + n for system colour n, clNone for none.
using TColor = std::uint32_t;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b) {
  return r | (g << 8) | (b << 16);
}

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clWindowText = clSystemColor + 8;
inline constexpr TColor clWindow = clSystemColor + 5;
inline constexpr TColor clHighlight = clSystemColor + 13;
inline constexpr TColor clHighlightText = clSystemColor + 14;
inline constexpr TColor clBtnFace = clSystemColor + 15;
inline constexpr TColor clGrayText = clSystemColor + 17;

// Font style set: one byte of flags.
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// Opaque scanner state at a line boundary.
using TLineState = std::uint32_t;

// What a highlighter carries from one line to the next besides its line state: nothing for
// most. An embedded-language highlighter keeps the default highlighter's state from the last
// block start, which 32 bits cannot also hold; whoever restarts a scan at a line (the
// editor's line-state cache) stores these words beside the line state and hands them back.
using TLineContext = std::vector<TLineState>;

// Reads a context back in the order it was written; a short or empty context reads as 0s.
struct TLineContextReader {
  const TLineState* at = nullptr;
  const TLineState* end = nullptr;
  TLineState Take() { return at < end ? *at++ : 0; }
};

using TSynCharSet = std::bitset<256>;

// Builds a character set from a list of single characters and inclusive ranges.
TSynCharSet CharSetOf(std::string_view chars);
TSynCharSet CharRange(unsigned first, unsigned last);
// The word characters most languages share: digits, "_", the ASCII letters and the Latin-1
// letters (192 to 255 without the multiplication and division signs), plus `extra`.
TSynCharSet IdentifierWordCharacters(std::string_view extra = "");

// Which rules a language highlighter follows: classic keeps the long-standing tokens byte for
// byte; modern recognises the language as its current standard has it. Languages without
// modern rules stay classic whatever is asked.
enum class TSynSyntax : std::uint8_t { Classic = 0, Modern = 1 };

// "classic" and "modern"; false for any other name.
bool SyntaxFromName(std::string_view name, TSynSyntax& out);
std::string_view SyntaxName(TSynSyntax syntax);

// Style roles.
inline constexpr int SYN_ATTR_COMMENT = 0;
inline constexpr int SYN_ATTR_IDENTIFIER = 1;
inline constexpr int SYN_ATTR_KEYWORD = 2;
inline constexpr int SYN_ATTR_STRING = 3;
inline constexpr int SYN_ATTR_WHITESPACE = 4;
inline constexpr int SYN_ATTR_SYMBOL = 5;

class TSynHighlighterAttributes : public TPersistent {
 public:
  using ChangeHandler = std::function<void(TSynHighlighterAttributes*)>;

  explicit TSynHighlighterAttributes(std::string name);

  std::string_view ClassName() const override { return "TSynHighlighterAttributes"; }
  void Assign(const TPersistent& source) override;

  const std::string& Name() const { return m_name; }
  TColor Background() const { return m_background; }
  TColor Foreground() const { return m_foreground; }
  TFontStyles Style() const { return m_style; }
  void SetBackground(TColor value);
  void SetForeground(TColor value);
  void SetStyle(TFontStyles value);

  TColor DefaultBackground() const { return m_defaultBackground; }
  TColor DefaultForeground() const { return m_defaultForeground; }
  TFontStyles DefaultStyle() const { return m_defaultStyle; }
  // A property is worth storing only while it differs from its recorded default.
  bool BackgroundStored() const { return m_background != m_defaultBackground; }
  bool ForegroundStored() const { return m_foreground != m_defaultForeground; }
  bool StyleStored() const { return m_style != m_defaultStyle; }
  void RecordDefaults();

  void SetOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
  virtual void Changed();

 private:
  std::string m_name;
  TColor m_background = clNone;
  TColor m_foreground = clNone;
  TFontStyles m_style = 0;
  TColor m_defaultBackground = 0;
  TColor m_defaultForeground = 0;
  TFontStyles m_defaultStyle = 0;
  ChangeHandler m_onChange;
};

class TSynCustomHighlighter;

// A change listener is a plain function with the object it serves, so that the pair can be
// registered and removed again by value.
using TSynChangeCallback = void (*)(void* object, TSynCustomHighlighter* sender);

class TSynCustomHighlighter : public TComponent {
 public:
  explicit TSynCustomHighlighter(TComponent* owner = nullptr);
  ~TSynCustomHighlighter() override;

  std::string_view ClassName() const override { return "TSynCustomHighlighter"; }
  void Assign(const TPersistent& source) override;

  // Styles.
  virtual int StyleCount() const;
  virtual TSynHighlighterAttributes* StyleAt(int index) const;
  virtual TSynHighlighterAttributes* StyleForRole(int role) const = 0;

  virtual const std::string& DefaultFilter() const { return m_defaultFilter; }
  virtual void SetDefaultFilter(std::string value) { m_defaultFilter = std::move(value); }

  virtual TSynCharSet WordCharacters() const;
  const TSynCharSet& WordBreakChars() const { return m_wordBreakChars; }
  virtual std::string LanguageName() const { return "<Unknown>"; }

  // Scanning.
  virtual bool IsLineEnd() const = 0;
  virtual TLineState SaveLineState() const { return 0; }
  virtual std::string CurrentTokenText() const = 0;
  // Length of CurrentTokenText without building it.
  virtual int CurrentTokenLength() const { return static_cast<int>(CurrentTokenText().size()); }
  virtual TSynHighlighterAttributes* CurrentTokenStyle() const = 0;
  virtual int CurrentTokenKind() const = 0;
  virtual int CurrentTokenStart() const = 0;
  virtual bool KeywordTest(std::string_view) { return false; }
  virtual void AdvanceToken() = 0;
  // `text` is NUL-terminated and stays valid and unchanged until the next BeginLine.
  virtual void BeginLine(const char* text, int lineNumber) = 0;
  virtual void RestoreLineState(TLineState) {}
  virtual void ResetLineState() {}
  // The context beside the line state (see TLineContext). SaveLineContext appends the words
  // in force after line `line` was scanned; RestoreLineContext, called after
  // RestoreLineState, takes them back before line `line` is scanned.
  virtual bool CarriesLineContext() const { return false; }
  virtual void SaveLineContext(TLineContext& /*out*/, int /*line*/) const {}
  virtual void RestoreLineContext(TLineContextReader& /*in*/, int /*line*/) {}

  // A place inside a line where the scan can be taken up again later exactly as it went
  // on: taken while a token is current, ResumeLine on the same text makes that token
  // current again with the scanner in the same state. Scanners whose whole state inside a
  // line is their position, line state and current token offer it (SaveResumePoint true);
  // the others always start at a line's beginning.
  struct TResumePoint {
    int run = 0;
    int tokenPos = 0;
    int tokenKind = 0;
    TLineState state = 0;
  };
  virtual bool SaveResumePoint(TResumePoint& /*out*/) const { return false; }
  // `text` as for BeginLine; only with a point this highlighter saved on the same line.
  virtual void ResumeLine(const char* /*text*/, int /*lineNumber*/, const TResumePoint& /*at*/) {}

  // Calls AdvanceToken until IsLineEnd; scanners override it only to save the virtual calls.
  virtual void ScanToLineEnd();
  // Hands every token from the current one to the line's end to `visit` (start, length,
  // kind, style), advancing as ScanToLineEnd does: the same as reading CurrentToken* before
  // each AdvanceToken, which scanners do without the virtual calls. A visitor that returns
  // false stops the walk with the token it was given still current.
  using TTokenVisitor = bool (*)(void* context, int start, int length, int kind,
                                 TSynHighlighterAttributes* style);
  virtual void ForEachToken(TTokenVisitor visit, void* context);
  // Advances as ScanToLineEnd does, but stops on the first token that reaches `column` (ends
  // at or after it): where ForEachToken stops for a visitor that asks no more from it.
  virtual void ScanToColumn(int column);

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);

  // Classic unless the language has modern rules and was switched to them. Line states of
  // one syntax mean nothing to the other: a change wants a full re-scan by every editor
  // that shows the highlighter.
  TSynSyntax Syntax() const { return m_syntax; }
  virtual bool HasModernSyntax() const { return false; }
  // Stores the value (when the language has modern rules) and signals the change; writing
  // the current value does nothing.
  void SetSyntax(TSynSyntax value);

  void AddChangeListener(TSynChangeCallback callback, void* object);
  void RemoveChangeListener(TSynChangeCallback callback, void* object);
  // Member-function form: AddChangeListener<&Editor::HighlighterChanged>(editor).
  template <auto Method, class T>
  void AddChangeListener(T* object) {
    AddChangeListener(&MemberThunk<Method, T>, object);
  }
  template <auto Method, class T>
  void RemoveChangeListener(T* object) {
    RemoveChangeListener(&MemberThunk<Method, T>, object);
  }
  void SignalChange();

  // Callback form of SignalChange, so another highlighter can forward its changes here.
  static void SignalChangeCallback(void* object, TSynCustomHighlighter* sender);

 protected:
  // Inserts the style at its sorted place and takes ownership. Refuses a duplicate name
  // (letter case ignored).
  TSynHighlighterAttributes* AddStyle(std::unique_ptr<TSynHighlighterAttributes> style);
  // Convenience for constructors: creates, colours and adds a style in one step.
  TSynHighlighterAttributes* AddStyle(std::string name, TFontStyles style = 0,
                                      TColor foreground = clNone, TColor background = clNone);
  void ConnectStyles();

  TSynSyntax m_syntax = TSynSyntax::Classic;

 private:
  template <auto Method, class T>
  static void MemberThunk(void* object, TSynCustomHighlighter* sender) {
    (static_cast<T*>(object)->*Method)(sender);
  }

  struct Listener {
    TSynChangeCallback callback;
    void* object;
  };

  std::vector<std::unique_ptr<TSynHighlighterAttributes>> m_styles;  // sorted by name
  std::vector<Listener> m_listeners;
  std::string m_defaultFilter;
  TSynCharSet m_wordBreakChars;
  bool m_enabled = true;
};

// The highlighter class list: every language registers its class once at start-up.
struct TSynHighlighterClass {
  std::string_view name;
  std::unique_ptr<TSynCustomHighlighter> (*create)();
};

const std::vector<TSynHighlighterClass>& GetPlaceableHighlighters();
void RegisterPlaceableHighlighter(const TSynHighlighterClass& cls);

template <class T>
bool RegisterHighlighterClass(std::string_view name) {
  RegisterPlaceableHighlighter(
      {name, []() -> std::unique_ptr<TSynCustomHighlighter> { return std::make_unique<T>(); }});
  return true;
}

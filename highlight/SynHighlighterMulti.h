// The embedded-language highlighter: cuts each line at the block markers of its schemes and
// lets the highlighter in charge of each stretch scan it. The line state packs the scheme in
// charge (five bits) with that highlighter's own state, so blocks continue across lines and
// these highlighters nest.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "platform/regex/Regex.h"

class TSynMultiSyn;
class TgmSchemes;

class ESynMultiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which syntax a scheme serves: a page highlighter can keep its classic schemes beside the
// schemes of today's pages and switch with its Syntax.
enum class TgmSchemeSyntax : std::uint8_t { Both, ClassicOnly, ModernOnly };

// One block kind: where it starts and ends, who scans it, how its markers look.
class TgmScheme {
 public:
  explicit TgmScheme(TgmSchemes* collection);
  ~TgmScheme();
  TgmScheme(const TgmScheme&) = delete;
  TgmScheme& operator=(const TgmScheme&) = delete;

  bool CaseSensitive() const { return m_caseSensitive; }
  void SetCaseSensitive(bool value);
  const std::string& StartExpr() const { return m_startExpr; }
  void SetStartExpr(std::string value);
  const std::string& EndExpr() const { return m_endExpr; }
  void SetEndExpr(std::string value);
  TSynCustomHighlighter* Highlighter() const { return m_highlighter; }
  void SetHighlighter(TSynCustomHighlighter* value);
  TSynHighlighterAttributes* MarkerAttri() const { return m_markerAttri.get(); }
  // Copies the given style's values into the marker style.
  void SetMarkerAttri(const TSynHighlighterAttributes& value) { m_markerAttri->Assign(value); }
  const std::string& SchemeName() const { return m_schemeName; }
  void SetSchemeName(std::string value) { m_schemeName = std::move(value); }
  std::string DisplayName() const;
  int Index() const;
  TgmSchemeSyntax Serves() const { return m_serves; }
  void SetServes(TgmSchemeSyntax value);
  bool ServesSyntax(TSynSyntax syntax) const {
    return m_serves == TgmSchemeSyntax::Both ||
           (m_serves == TgmSchemeSyntax::ModernOnly) == (syntax == TSynSyntax::Modern);
  }

  // Whether the scheme can be entered at all. Asked for every scheme of every line, so inline.
  inline bool TakesPart(const TSynMultiSyn* owner) const;
  // The compiled expressions in their compared form, built on first use.
  const TRegex& StartRegex() {
    if (!m_startRegex) BuildStartRegex();
    return *m_startRegex;
  }
  const TRegex& EndRegex() {
    if (!m_endRegex) BuildEndRegex();
    return *m_endRegex;
  }
  // The first match of the start or end in `subject`, as the compiled expression finds it;
  // an expression of plain bytes is found without the engine.
  bool SearchStart(std::string_view subject, int& position, int& length);
  bool SearchEnd(std::string_view subject, int& position, int& length);

 private:
  friend class TSynMultiSyn;
  void Changed();
  // The start expression, its case or the scheme's taking part may differ: the compiled
  // start and the owner's plan of starts are void.
  void StartChanged();
  std::string ComparedForm(const std::string& expr) const;
  void BuildStartRegex();
  void BuildEndRegex();

  TgmSchemes* m_collection;
  bool m_caseSensitive = true;
  std::string m_startExpr;
  std::string m_endExpr;
  TSynCustomHighlighter* m_highlighter = nullptr;
  std::unique_ptr<TSynHighlighterAttributes> m_markerAttri;
  std::string m_schemeName;
  TgmSchemeSyntax m_serves = TgmSchemeSyntax::Both;
  std::unique_ptr<TRegex> m_startRegex;
  std::unique_ptr<TRegex> m_endRegex;
  // Set with the compiled expressions: the bytes every match begins with, and whether they
  // are the whole match.
  std::string m_startRequired;
  std::string m_endRequired;
  bool m_startLiteral = false;
  bool m_endLiteral = false;
};

class TgmSchemes {
 public:
  // The line state names the scheme in charge in five bits: 1 for none, 2 up to 31 for the
  // schemes, so only this many can be told apart.
  static constexpr int kMaxSchemes = 30;

  explicit TgmSchemes(TSynMultiSyn* owner) : m_owner(owner) {}
  TSynMultiSyn* Owner() const { return m_owner; }
  int Count() const { return static_cast<int>(m_items.size()); }
  TgmScheme* Items(int index) const {
    return index < 0 || index >= Count() ? nullptr : m_items[static_cast<size_t>(index)].get();
  }
  // Refuses (ESynMultiError) a scheme beyond kMaxSchemes; the collection stays as it was.
  TgmScheme* Add();
  void Delete(int index);
  void Clear();
  int IndexOf(const TgmScheme* scheme) const;

 private:
  friend class TgmScheme;
  void Changed();
  TSynMultiSyn* m_owner;
  std::vector<std::unique_ptr<TgmScheme>> m_items;
};

// The embedded-language line state: the scheme in charge in the low five bits (its index plus
// 2, 1 for the default highlighter), the state of the highlighter in charge above them. That
// leaves 27 bits for the inner state: one below 2^26 is kept as it is, a wider one is kept
// in the instance's table of wide states and the field holds kWide plus its number there.
struct TMultiLineState {
  static constexpr int kSchemeBits = 5;
  static constexpr int kInnerBits = 32 - kSchemeBits;
  static constexpr TLineState kSchemeMask = (1u << kSchemeBits) - 1;
  static constexpr TLineState kWide = 1u << (kInnerBits - 1);
  static_assert(TgmSchemes::kMaxSchemes + 1 <= static_cast<int>(kSchemeMask));

  int scheme = -1;       // -1: the default highlighter
  TLineState inner = 0;  // the packed inner field (kWide set: a number in the wide table)

  static constexpr TLineState Pack(TMultiLineState s) {
    return (static_cast<TLineState>(s.scheme + 2) & kSchemeMask) | s.inner << kSchemeBits;
  }
  static constexpr TMultiLineState Unpack(TLineState value) {
    return {static_cast<int>(value & kSchemeMask) - 2, value >> kSchemeBits};
  }
};

struct TgmMarker {
  int schemeIndex;
  int position;  // 1-based
  int length;
  bool isOpenMarker;
};

class TSynMultiSyn : public TSynCustomHighlighter {
 public:
  explicit TSynMultiSyn(TComponent* owner = nullptr);
  ~TSynMultiSyn() override;

  std::string_view ClassName() const override { return "TSynMultiSyn"; }

  TgmSchemes* Schemes() { return &m_schemes; }
  const TgmSchemes* Schemes() const { return &m_schemes; }
  TSynCustomHighlighter* DefaultHighlighter() const { return m_defaultHighlighter; }
  void SetDefaultHighlighter(TSynCustomHighlighter* value);
  const std::string& DefaultLanguageName() const { return m_defaultLanguageName; }
  void SetDefaultLanguageName(std::string value) { m_defaultLanguageName = std::move(value); }

  int StyleCount() const override;
  TSynHighlighterAttributes* StyleAt(int index) const override;
  TSynHighlighterAttributes* StyleForRole(int role) const override;
  TSynCharSet WordCharacters() const override;
  std::string LanguageName() const override { return "General Multi-Highlighter"; }
  // Modern when a scheme serves one syntax only or the default highlighter has modern
  // rules. In the modern syntax the scheme whose start comes first in the line wins (the
  // first in the list on a tie), not the first in the list that starts anywhere.
  bool HasModernSyntax() const override;

  bool IsLineEnd() const override;
  TLineState SaveLineState() const override;
  std::string CurrentTokenText() const override;
  int CurrentTokenLength() const override;
  TSynHighlighterAttributes* CurrentTokenStyle() const override;
  int CurrentTokenKind() const override;
  int CurrentTokenStart() const override { return m_tokenPos; }
  void AdvanceToken() override;
  void ScanToLineEnd() override;
  void ForEachToken(TTokenVisitor visit, void* context) override;
  void ScanToColumn(int column) override;
  void BeginLine(const char* text, int lineNumber) override;
  void RestoreLineState(TLineState value) override;
  void ResetLineState() override;
  // The saved default state, and the default highlighter's own context when it has one.
  bool CarriesLineContext() const override { return true; }
  void SaveLineContext(TLineContext& out, int line) const override;
  void RestoreLineContext(TLineContextReader& in, int line) override;

  // From now on this instance numbers its wide inner states in `other`'s table, so that the
  // line states of the two mean the same: a copy that scans on another thread shares its
  // original's table.
  void ShareWideStates(const TSynMultiSyn& other) { m_wide = other.m_wide; }

  // The markers found in the current line, in line order.
  const std::vector<TgmMarker>& Markers() const { return m_markers; }
  std::string MarkerText(const TgmMarker& marker) const;
  int CurrentScheme() const { return m_currentScheme; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TgmScheme;
  friend class TgmSchemes;
  inline TSynCustomHighlighter* InCharge() const;
  // The markers of the NUL-terminated line `text`, which becomes m_line.
  void FindMarkers(const char* text);
  // The scheme whose start is found in `rest` by the syntax's rule, with its match; -1 if none.
  int FindStart(std::string_view rest, int& position, int& length);
  void BuildStartPlan();
  void InvalidateStartPlan() { m_plan.valid = false; }
  // A hooked highlighter changed (its Enabled among others): forwarded as this one's change.
  static void InnerChanged(void* object, TSynCustomHighlighter* sender);
  void SwitchAtMarker(const TgmMarker& marker);
  void Hook(TSynCustomHighlighter* highlighter);
  void Unhook(TSynCustomHighlighter* highlighter);
  void AdvanceWithoutDefault();
  // The rest of the current stretch through the highlighter in charge's own loop, each token
  // to `visit` (when given): to the line's end in the last stretch, else up to the token that
  // reaches the next marker. False when the visitor stopped the walk.
  bool WalkStretch(TTokenVisitor visit, void* context);
  // The inner field for a state of the highlighter in charge, and back.
  TLineState PackInner(TLineState state) const {
    return state < TMultiLineState::kWide ? state : PackWide(state);
  }
  TLineState PackWide(TLineState state) const;
  TLineState UnpackInner(TLineState field) const;

  TgmSchemes m_schemes;
  TSynCustomHighlighter* m_defaultHighlighter = nullptr;
  std::string m_defaultLanguageName;

  std::vector<TgmMarker> m_markers;
  int m_markerCursor = 0;
  int m_currentMarker = -1;  // index into m_markers while a marker is the current token
  int m_currentScheme = -1;
  TLineState m_savedDefaultState = 0;
  bool m_savedDefaultKnown = false;
  std::string_view m_line;
  int m_lineNumber = -2;
  std::string m_stretch;
  int m_stretchStart = 0;  // 0-based column of the current stretch's first character
  bool m_stretchDue = false;
  int m_tokenPos = 0;
  int m_run = 1;  // 1-based index of the character after the current token
  // While a line is scanned: the highlighter in charge, and where the next marker starts.
  TSynCustomHighlighter* m_scanInCharge = nullptr;
  int m_nextMarkerPos = 0;
  // Inner states too wide for the line state, in the order first met; a number stays valid
  // for the table's life, so stored line states keep their meaning. Shared with copies that
  // scan on other threads, hence the lock.
  struct TWideStates {
    std::mutex lock;
    std::vector<TLineState> states;
  };
  std::shared_ptr<TWideStates> m_wide = std::make_shared<TWideStates>();
  mutable bool m_askingModern = false;  // a loop of defaults must not recurse for ever
  // The schemes taking part, with those whose starts begin with the same literal bytes in
  // one group, so that a line is turned away after one look for each group's bytes rather
  // than a look at every scheme (a page of fences for fifteen languages has one group).
  // Rebuilt after any change of the schemes, of their highlighters, or of the syntax.
  struct TStartPlan {
    bool valid = false;
    TSynSyntax syntax = TSynSyntax::Classic;
    bool allLiteral = true;          // every scheme's start begins with literal bytes
    std::vector<int> schemes;        // in list order
    std::vector<int> groupOf;        // per entry of `schemes`; -1 without literal bytes
    std::vector<const TRegex*> probes;  // per group, a start whose quick refusal answers for it
    // Every probe's refusal looks for these two bytes (the second of either case when
    // `foldPair`): a line without them holds no start.
    bool pairRefuses = false;
    bool foldPair = false;
    char pair[2] = {0, 0};
  };
  TStartPlan m_plan;
};

inline TSynCustomHighlighter* TSynMultiSyn::InCharge() const {
  if (m_currentScheme >= 0) {
    TgmScheme* scheme = m_schemes.Items(m_currentScheme);
    if (scheme && scheme->m_highlighter && scheme->m_highlighter != this)
      return scheme->m_highlighter;
  }
  return m_defaultHighlighter;
}

inline bool TgmScheme::TakesPart(const TSynMultiSyn* owner) const {
  return !m_startExpr.empty() && !m_endExpr.empty() && m_highlighter &&
         m_highlighter != static_cast<const void*>(owner) && m_highlighter->Enabled() &&
         ServesSyntax(owner->Syntax());
}

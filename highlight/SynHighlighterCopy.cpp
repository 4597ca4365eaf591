// Copies of configured highlighters for scanning on other threads.
#include "highlight/SynHighlighterCopy.h"

#include "highlight/SynHighlighterMulti.h"

// Walks the source tree from its top, recursing through the default and scheme highlighters of
// embedding ones and creating the others by class name. A map from source to copy means a
// highlighter used in several places is copied once, so the copy keeps the same sharing. The first
// class that cannot be created sets a flag that ends all further copying, and the caller then gets
// null, not a partial tree.
std::unique_ptr<TSynHighlighterCopy> TSynHighlighterCopy::Make(
    const TSynCustomHighlighter& source) {
  std::unique_ptr<TSynHighlighterCopy> copy(new TSynHighlighterCopy());
  copy->m_top = copy->CopyOf(&source);
  if (copy->m_failed || !copy->m_top) return nullptr;
  return copy;
}

TSynCustomHighlighter* TSynHighlighterCopy::CopyOf(const TSynCustomHighlighter* source) {
  // Null in is not a failure: an unset default or scheme highlighter simply stays unset in the
  // copy.
  if (!source || m_failed) return nullptr;
  if (const auto found = m_made.find(source); found != m_made.end()) return found->second;
  if (const auto* multi = dynamic_cast<const TSynMultiSyn*>(source)) {
    // Entered in the map first: a scheme may name its own owner (it then never takes part,
    // but the copy must name its own copy just the same).
    auto* made = InsertComponent(std::make_unique<TSynMultiSyn>(this));
    m_made.emplace(source, made);
    made->SetDefaultFilter(multi->DefaultFilter());
    made->SetDefaultLanguageName(multi->DefaultLanguageName());
    made->SetDefaultHighlighter(CopyOf(multi->DefaultHighlighter()));
    const TgmSchemes& schemes = *multi->Schemes();
    for (int i = 0; i < schemes.Count(); ++i) {
      const TgmScheme& from = *schemes.Items(i);
      TgmScheme* to = made->Schemes()->Add();
      to->SetServes(from.Serves());
      to->SetSchemeName(from.SchemeName());
      to->SetCaseSensitive(from.CaseSensitive());
      to->SetStartExpr(from.StartExpr());
      to->SetEndExpr(from.EndExpr());
      to->SetHighlighter(CopyOf(from.Highlighter()));
      to->SetMarkerAttri(*from.MarkerAttri());
    }
    made->SetSyntax(multi->Syntax());
    made->SetEnabled(multi->Enabled());
    // A state too wide for its field is saved as an index into this table, so with separate tables
    // the same number could mean different states.
    made->ShareWideStates(*multi);
    return made;
  }
  for (const TSynHighlighterClass& cls : GetPlaceableHighlighters()) {
    if (cls.name != source->ClassName()) continue;
    std::unique_ptr<TSynCustomHighlighter> fresh = cls.create();
    if (!fresh || fresh->ClassName() != source->ClassName()) break;
    TSynCustomHighlighter* made = InsertComponent(std::move(fresh));
    m_made.emplace(source, made);
    made->Assign(*source);
    made->SetSyntax(source->Syntax());
    return made;
  }
  m_failed = true;
  return nullptr;
}

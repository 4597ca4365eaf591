// Token styles, the style list, change notification, Assign and the component model.
#include <gtest/gtest.h>

#include "highlight/SynHighlighter.h"
#include "tests/support/TestHighlighters.h"

namespace {

// Serves both listener forms: Changed is bound as a member function and counts calls, while the
// free functions below log into order.
struct TCounter {
  int calls = 0;
  std::vector<std::string> order;
  void Changed(TSynCustomHighlighter*) { ++calls; }
};

// The context pointer arrives untyped and the cast is unchecked, so each registration must pass a
// TCounter.
void RecordA(void* o, TSynCustomHighlighter*) {
  static_cast<TCounter*>(o)->order.push_back("a");
}
void RecordB(void* o, TSynCustomHighlighter*) {
  static_cast<TCounter*>(o)->order.push_back("b");
}

TEST(SynHighlighterAttributes, WritesNotifyOnlyOnChange) {
  TSynHighlighterAttributes attr("Comment");
  int notified = 0;
  attr.SetOnChange([&](TSynHighlighterAttributes* sender) {
    EXPECT_EQ(sender, &attr);
    ++notified;
  });
  EXPECT_EQ(attr.Foreground(), clNone);
  EXPECT_EQ(attr.Background(), clNone);
  EXPECT_EQ(attr.Style(), 0);
  // The color is already clNone, so this write must stay silent.
  attr.SetForeground(clNone);
  EXPECT_EQ(notified, 0);
  attr.SetForeground(clRed);
  attr.SetBackground(clYellow);
  attr.SetStyle(fsBold | fsItalic);
  // Repeats the style just set. Of the five writes only red, yellow and the first style change a
  // value, which makes three notifications.
  attr.SetStyle(fsBold | fsItalic);
  EXPECT_EQ(notified, 3);
}

TEST(SynHighlighterAttributes, DefaultsDecideWhatIsStored) {
  TSynHighlighterAttributes attr("Key");
  attr.SetStyle(fsBold);
  // Takes the current values as the baseline. Bold then counts as default and need not be stored,
  // while 0, the value of a fresh style, becomes a difference worth storing.
  attr.RecordDefaults();
  EXPECT_FALSE(attr.StyleStored());
  attr.SetStyle(0);
  EXPECT_TRUE(attr.StyleStored());
  EXPECT_FALSE(attr.ForegroundStored());
}

TEST(SynHighlighterAttributes, AssignCopiesAndNotifiesOnce) {
  TSynHighlighterAttributes a("One"), b("Two");
  int notified = 0;
  a.SetOnChange([&](TSynHighlighterAttributes*) { ++notified; });
  a.Assign(b);  // only the name differs
  EXPECT_EQ(a.Name(), "Two");
  EXPECT_EQ(notified, 0);
  b.SetForeground(clBlue);
  b.SetStyle(fsUnderline);
  // Foreground and style both differ now, yet the copy is reported as a single change.
  a.Assign(b);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(a.Foreground(), clBlue);
  EXPECT_EQ(a.Style(), fsUnderline);

  TTestSyn other;
  // The message names both classes, so the exception is caught by hand to compare its text.
  try {
    a.Assign(other);
    FAIL() << "assignment from a highlighter accepted";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TTestSyn to a TSynHighlighterAttributes");
  }
}

TEST(SynCustomHighlighter, StyleListSortedIgnoringCase) {
  TTestSyn h;
  ASSERT_EQ(h.StyleCount(), 4);
  std::vector<std::string> names;
  for (int i = 0; i < h.StyleCount(); ++i) names.push_back(h.StyleAt(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Space", "String", "Symbol", "Word"}));
  // Valid indexes run from 0 to 3; one step outside either end gives null instead of failing.
  EXPECT_EQ(h.StyleAt(-1), nullptr);
  EXPECT_EQ(h.StyleAt(4), nullptr);
  EXPECT_EQ(h.StyleForRole(6), nullptr);
  EXPECT_EQ(h.StyleForRole(-1), nullptr);
}

// The base constructor has already added "Word", so adding "WORD" collides once case is ignored,
// and the exception leaves the constructor.
class TDuplicateSyn : public TTestSyn {
 public:
  TDuplicateSyn() { AddStyle("WORD"); }
};

TEST(SynCustomHighlighter, DuplicateStyleNameRefused) {
  EXPECT_THROW(TDuplicateSyn(), EStringListError);
}

TEST(SynCustomHighlighter, StyleChangeAndEnabledSignalListeners) {
  TTestSyn h;
  TCounter counter;
  // The method is a template argument, so removal has to name the same method and the same object.
  h.AddChangeListener<&TCounter::Changed>(&counter);
  h.StyleAt(0)->SetForeground(clRed);
  h.StyleAt(0)->SetForeground(clRed);
  h.SetEnabled(true);  // unchanged
  h.SetEnabled(false);
  // One signal comes from the first red and one from disabling; the repeated red and the redundant
  // enable add none.
  EXPECT_EQ(counter.calls, 2);
  h.RemoveChangeListener<&TCounter::Changed>(&counter);
  // A real change from false to true, so an unmoved count proves that the listener is gone.
  h.SetEnabled(true);
  EXPECT_EQ(counter.calls, 2);
}

TEST(SynCustomHighlighter, ListenersInOrderAndRemovedTogether) {
  TTestSyn h;
  TCounter c;
  h.AddChangeListener(&RecordA, &c);
  h.AddChangeListener(&RecordB, &c);
  // The same function and object may be registered twice and is then called twice; one removal
  // drops both entries and leaves "b".
  h.AddChangeListener(&RecordA, &c);
  h.SignalChange();
  EXPECT_EQ(c.order, (std::vector<std::string>{"a", "b", "a"}));
  h.RemoveChangeListener(&RecordA, &c);
  c.order.clear();
  h.SignalChange();
  EXPECT_EQ(c.order, (std::vector<std::string>{"b"}));
}

TEST(SynCustomHighlighter, AssignTakesStylesOfExactlyEqualNames) {
  TTestSyn a, b;
  b.StyleAt(3)->SetForeground(clGreen);  // "Word"
  b.SetDefaultFilter("Test (*.t)|*.t");
  b.SetEnabled(false);
  // The styles, the filter and the enabled flag all travel with the assignment.
  a.Assign(b);
  EXPECT_EQ(a.StyleAt(3)->Foreground(), clGreen);
  EXPECT_EQ(a.DefaultFilter(), "Test (*.t)|*.t");
  EXPECT_FALSE(a.Enabled());
  TSynHighlighterAttributes attr("x");
  EXPECT_THROW(a.Assign(attr), EConvertError);
}

TEST(SynCustomHighlighter, BaseSetsAndScanToLineEnd) {
  TTestSyn h;
  EXPECT_EQ(h.LanguageName(), "<Unknown>");
  EXPECT_EQ(h.WordBreakChars().count(), 22u);
  EXPECT_TRUE(h.WordBreakChars().test('\\'));
  EXPECT_FALSE(h.WordBreakChars().test('_'));
  // The base set takes in punctuation and high bytes but not the space, unlike a language that
  // defines its own set.
  const TSynCharSet words = h.WordCharacters();
  EXPECT_FALSE(words.test(' '));
  EXPECT_TRUE(words.test('!'));
  EXPECT_TRUE(words.test(255));
  // An empty line is at its end right after BeginLine, with no token to step over.
  h.BeginLine("", 0);
  EXPECT_TRUE(h.IsLineEnd());
  // The quote opens a string that the line does not close, so scanning to the end must leave the
  // in-string state behind.
  h.BeginLine("ab \"c", 0);
  h.ScanToLineEnd();
  EXPECT_EQ(h.SaveLineState(), TTestSyn::kInString);
}

TEST(Component, OwnerDestroysAndListenersAreTold) {
  struct TWatcher : TComponent {
    std::vector<TComponent*> gone;
    void Notification(TComponent* c, TOperation op) override {
      if (op == TOperation::opRemove) gone.push_back(c);
    }
  };
  TWatcher watcher;
  auto owner = std::make_unique<TComponent>();
  // Ownership moves to the owner; the returned raw pointer is good until the owner is destroyed.
  TTestSyn* child = owner->InsertComponent(std::make_unique<TTestSyn>());
  child->FreeNotification(&watcher);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(child->Owner(), owner.get());
  owner.reset();
  ASSERT_EQ(watcher.gone.size(), 1u);
  // The child is already destroyed here, so its address may be compared but not dereferenced.
  EXPECT_EQ(watcher.gone[0], child);

  // A listener that dies first is forgotten.
  auto target = std::make_unique<TTestSyn>();
  {
    TWatcher shortLived;
    target->FreeNotification(&shortLived);
  }
  target.reset();  // must not touch the dead watcher
}

TEST(ClassList, ClassRegisteredOnce) {
  // The list outlives this test and may hold other classes, so growth is measured against its
  // earlier size.
  const size_t before = GetPlaceableHighlighters().size();
  RegisterHighlighterClass<TTestSyn>("TTestSyn");
  RegisterHighlighterClass<TTestSyn>("TTestSyn");
  EXPECT_EQ(GetPlaceableHighlighters().size(), before + 1);
  auto made = GetPlaceableHighlighters().back().create();
  EXPECT_EQ(made->ClassName(), "TTestSyn");
}

}  // namespace

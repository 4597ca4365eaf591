// The text store against a plain string: random edits, single and many at once, with block
// sizes small enough to force every split and merge, checking the invariants every step.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/editor/TextBuffer.h"

namespace {

std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> lines{""};
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

void ExpectSame(const TTextBuffer& buffer, const std::string& text, const std::string& where) {
  ASSERT_NO_THROW(buffer.Check()) << where;
  ASSERT_EQ(buffer.Size(), static_cast<std::int64_t>(text.size())) << where;
  ASSERT_EQ(buffer.Substring(0, buffer.Size()), text) << where;
  const std::vector<std::string> lines = SplitLf(text);
  ASSERT_EQ(buffer.LineCount(), static_cast<int>(lines.size())) << where;
  std::int64_t start = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const TLineIndex line(static_cast<int>(k));
    ASSERT_EQ(buffer.Line(line), lines[k]) << where << " line " << k;
    ASSERT_EQ(buffer.LineStart(line), start) << where << " line " << k;
    ASSERT_EQ(buffer.CoordOf(start + static_cast<std::int64_t>(lines[k].size())).line, line)
        << where;
    start += static_cast<std::int64_t>(lines[k].size()) + 1;
  }
}

class TextBufferRandom : public ::testing::TestWithParam<size_t> {};

TEST_P(TextBufferRandom, EditsMatchAPlainString) {
  std::mt19937 rng(20240611u + static_cast<unsigned>(GetParam()));
  auto below = [&](std::int64_t n) {
    return n <= 0 ? 0 : static_cast<std::int64_t>(rng() % static_cast<unsigned>(n));
  };
  const std::string pieces[] = {"", "a", "\n", "xy\nz", "\n\n", "long line without a break", "q\n"};
  TTextBuffer buffer(GetParam());
  std::string text = "start\nof the\ntext";
  buffer.Assign(text);
  ExpectSame(buffer, text, "assign");
  for (int step = 0; step < 1500; ++step) {
    const std::string where = "step " + std::to_string(step);
    if (step % 5 == 4) {
      // Several edits at once, as Replace All and its undo give them.
      std::vector<TTextBuffer::TEdit> edits;
      std::vector<std::string> texts;
      texts.reserve(8);
      std::int64_t at = below(4);
      while (at <= static_cast<std::int64_t>(text.size()) && edits.size() < 8) {
        const std::int64_t length =
            std::min<std::int64_t>(below(4), static_cast<std::int64_t>(text.size()) - at);
        texts.push_back(pieces[below(7)]);
        edits.push_back({at, length, texts.back()});
        at += length + below(12);
      }
      for (auto e = edits.rbegin(); e != edits.rend(); ++e)
        text.replace(static_cast<size_t>(e->offset), static_cast<size_t>(e->length), e->text);
      buffer.Replace(edits);
    } else {
      const std::int64_t at = below(static_cast<std::int64_t>(text.size()) + 1);
      const std::int64_t length =
          below(std::min<std::int64_t>(static_cast<std::int64_t>(text.size()) - at, 30) + 1);
      const std::string& piece = pieces[below(7)];
      text.replace(static_cast<size_t>(at), static_cast<size_t>(length), piece);
      buffer.Replace(at, length, piece);
    }
    ExpectSame(buffer, text, where);
  }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, TextBufferRandom, ::testing::Values(1, 2, 7, 64, 65536));

TEST(TextBuffer, ATextIsCutIntoBlocksAtLineEnds) {
  const std::string texts[] = {
      "", "ab\ncd", "ab\n", "a\nb\nc\nd\ne\nf\ng\nh", "\n\n", std::string(200, 'x') + "\ny"};
  for (const std::string& text : texts) {
    for (size_t blockSize : {1u, 3u, 64u}) {
      TTextBuffer buffer(blockSize);
      buffer.Assign(text);
      ExpectSame(buffer, text,
                 ::testing::PrintToString(text) + " / block " + std::to_string(blockSize));
    }
  }
}

}  // namespace

// A snapshot keeps the text of its moment while the buffer is edited on, in loaded and in
// edited blocks alike, and the buffer stays sound.
TEST(TextBuffer, ASnapshotKeepsItsTextWhileTheBufferIsEdited) {
  TTextBuffer buffer(8);
  buffer.Assign("alpha\nbeta\ngamma\ndelta\nepsilon");
  buffer.Replace(6, 4, "BETA");
  const std::string before = buffer.Substring(0, buffer.Size());
  const TTextSnapshot snapshot = buffer.Snapshot();
  EXPECT_EQ(snapshot.Text(), before);
  EXPECT_EQ(snapshot.Size(), buffer.Size());
  buffer.Replace(0, 5, "ALPHA");
  buffer.Replace(6, 4, "b");
  buffer.Replace(buffer.Size(), 0, "\nzeta");
  buffer.Check();
  EXPECT_EQ(snapshot.Text(), before);
  EXPECT_EQ(buffer.Substring(0, buffer.Size()), "ALPHA\nb\ngamma\ndelta\nepsilon\nzeta");
  const TTextSnapshot second = buffer.Snapshot();
  EXPECT_EQ(second.Text(), "ALPHA\nb\ngamma\ndelta\nepsilon\nzeta");
  EXPECT_EQ(snapshot.Text(), before);
}

// A text big enough for its arena to be mapped gives the arena's memory back as its blocks are
// rewritten, but never while a block or a snapshot still reads it: a snapshot taken after the
// load keeps every byte while another thread reads it during a Replace All of half the text,
// and the blocks left in the arena read the same after the snapshot is dropped.
TEST(TextBuffer, LoadedMemoryGoesOnlyWhenNothingReadsIt) {
  std::string text;
  while (text.size() < 10'000'000) text += "row " + std::to_string(text.size()) + " xx\n";
  text += "last xx";
  TTextBuffer buffer;
  buffer.Assign(text);
  // Every "xx" of the first half becomes "yyy" (the text grows and blocks are cut anew).
  auto replaceIn = [&](std::string& expected, size_t from, size_t to) {
    std::vector<TTextBuffer::TEdit> edits;
    std::string after;
    size_t copied = 0;
    for (size_t at = expected.find("xx", from); at < to; at = expected.find("xx", at + 2)) {
      edits.push_back({static_cast<std::int64_t>(at), 2, "yyy"});
      after.append(expected, copied, at - copied).append("yyy");
      copied = at + 2;
    }
    expected = after.append(expected, copied);
    buffer.Replace(edits);
  };
  std::string expected = text;
  {
    TTextSnapshot loaded = buffer.Snapshot();
    std::atomic<bool> done = false;
    int reads = 0;
    bool same = true;
    std::thread reader([&] {
      while (!done || reads == 0) {
        same = same && loaded.Text() == text;
        ++reads;
      }
    });
    replaceIn(expected, 0, text.size() / 2);
    done = true;
    reader.join();
    EXPECT_TRUE(same) << "a snapshot changed under its reader";
    EXPECT_EQ(loaded.Text(), text);
  }
  ASSERT_NO_THROW(buffer.Check());
  ASSERT_EQ(buffer.Substring(0, buffer.Size()), expected);
  // One edit in a block still in the arena, then the rest of the text.
  const std::int64_t middle = buffer.Size() * 3 / 4;
  buffer.Replace(middle, 0, "typed");
  expected.insert(static_cast<size_t>(middle), "typed");
  ASSERT_EQ(buffer.Substring(0, buffer.Size()), expected);
  replaceIn(expected, 0, expected.size());
  ASSERT_NO_THROW(buffer.Check());
  EXPECT_EQ(buffer.Substring(0, buffer.Size()), expected);
}

// Encodings of files: which one a file is read in, that every supported one writes an
// unedited document back byte for byte and an edited one different only where it was
// edited, that the program's text is the decoded one, and that a character an encoding
// cannot hold stops the save before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/editor/EditorModel.h"
#include "platform/editor/TextFile.h"
#include "platform/text/ByteText.h"
#include "platform/text/TextEncoding.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

std::string Describe(const TEncoding& e) {
  return e.name + (e.bom ? " with BOM" : "");
}

// UTF-16 LE of ASCII text.
std::string Le16(std::string_view ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

std::string Be16(std::string_view ascii) {
  std::string out;
  for (char c : ascii) out += std::string{'\0', c};
  return out;
}

std::string Le32(std::string_view ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0', '\0', '\0'};
  return out;
}

std::string Be32(std::string_view ascii) {
  std::string out;
  for (char c : ascii) out += std::string{'\0', '\0', '\0', c};
  return out;
}

TEST(TextEncoding, AFilesEncodingIsFoundFromItsBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    // Plain pointers rather than a TEncoding: GCC 12 at -O3 takes a table of strings this
    // long for uninitialised and fails the release build.
    struct {
      const char* name;
      bool bom;
    } expected;
    std::string text;  // the decoded text, line breaks as LF
  };
  const Case cases[] = {
      {"pure ASCII", "plain\n", {"UTF-8", false}, "plain"},
      {"valid UTF-8", "caf\xc3\xa9\n", {"UTF-8", false}, "caf\xc3\xa9"},
      {"UTF-8 with a few stray bytes stays UTF-8",
       "\xc3\xa9t\xc3\xa9 \xff\n",
       {"UTF-8", false},
       "\xc3\xa9t\xc3\xa9 \xff"},
      {"UTF-8 mark", "\xef\xbb\xbfhi\n", {"UTF-8", true}, "hi"},
      {"UTF-16 LE mark", "\xff\xfe" + Le16("hi\r\n"), {"UTF-16LE", true}, "hi"},
      {"UTF-16 BE mark", "\xfe\xff" + Be16("hi\n"), {"UTF-16BE", true}, "hi"},
      {"UTF-32 LE mark", "\xff\xfe\0\0"s + Le32("hi\n"), {"UTF-32LE", true}, "hi"},
      {"UTF-32 BE mark", "\0\0\xfe\xff"s + Be32("hi\n"), {"UTF-32BE", true}, "hi"},
      {"UTF-16 surrogate pair",
       "\xff\xfe\x3d\xd8\x00\xde\n\0"s,
       {"UTF-16LE", true},
       "\xf0\x9f\x98\x80"},
      {"Latin text that is not UTF-8",
       "caf\xe9 cr\xe8me br\xfbl\xe9\x65\n",
       {"WINDOWS-1252", false},
       "caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65"},
      {"Windows-1252 quotes and euro",
       "\x93quoted\x94 \x80 5\n",
       {"WINDOWS-1252", false},
       "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac 5"},
      {"Cyrillic Windows-1251",
       "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xdd\xf2\xee \xf2\xe5\xea\xf1\xf2 \xed\xe0 "
       "\xf0\xf3\xf1\xf1\xea\xee\xec \xff\xe7\xfb\xea\xe5.\n",
       {"WINDOWS-1251", false},
       "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\xbc\xd0\xb8\xd1\x80! "
       "\xd0\xad\xd1\x82\xd0\xbe \xd1\x82\xd0\xb5\xd0\xba\xd1\x81\xd1\x82 \xd0\xbd\xd0\xb0 "
       "\xd1\x80\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xbe\xd0\xbc "
       "\xd1\x8f\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb5."},
      {"Polish ISO-8859-2",
       "Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb1 ja\xbc\xf1. Pchn\xb1\xe6 w t\xea \xb3\xf3"
       "d\xbc je\xbf"
       "a lub o\xb6m skrzy\xf1 fig.\n",
       {"ISO-8859-2", false},
       "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 ja\xc5\xba\xc5\x84. "
       "Pchn\xc4\x85\xc4\x87 w t\xc4\x99 \xc5\x82\xc3\xb3"
       "d\xc5\xba je\xc5\xbc"
       "a lub "
       "o\xc5\x9bm skrzy\xc5\x84 fig."},
      {"Russian KOI8-R",
       "\xf3\xdf\xc5\xdb\xd8 \xd6\xc5 \xc5\xdd\xa3 \xdc\xd4\xc9\xc8 \xcd\xd1\xc7\xcb\xc9\xc8 "
       "\xc6\xd2\xc1\xce\xc3\xd5\xda\xd3\xcb\xc9\xc8 \xc2\xd5\xcc\xcf\xcb.\n",
       {"KOI8-R", false},
       "\xd0\xa1\xd1\x8a\xd0\xb5\xd1\x88\xd1\x8c \xd0\xb6\xd0\xb5 \xd0\xb5\xd1\x89\xd1\x91 "
       "\xd1\x8d\xd1\x82\xd0\xb8\xd1\x85 \xd0\xbc\xd1\x8f\xd0\xb3\xd0\xba\xd0\xb8\xd1\x85 "
       "\xd1\x84\xd1\x80\xd0\xb0\xd0\xbd\xd1\x86\xd1\x83\xd0\xb7\xd1\x81\xd0\xba\xd0\xb8"
       "\xd1\x85 \xd0\xb1\xd1\x83\xd0\xbb\xd0\xbe\xd0\xba."},
      {"Japanese Shift_JIS",
       "\x93\xfa\x96{\x8c\xea\x82\xcc\x83"
       "e\x83L\x83X\x83g\x82\xc5\x82\xb7\x81"
       "B\x82\xb1"
       "\x82\xea\x82\xcd\x83V\x83t\x83gJIS\x82\xc5\x8f\x91\x82\xa9\x82\xea\x82\xbd\x83t"
       "\x83@\x83"
       "C\x83\x8b\x82\xc5\x82\xb7\x81"
       "B\n",
       {"SHIFT_JIS", false},
       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad\xe3\x82"
       "\xb9\xe3\x83\x88\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82\xe3\x81\x93\xe3\x82\x8c\xe3"
       "\x81\xaf\xe3\x82\xb7\xe3\x83\x95\xe3\x83\x88JIS\xe3\x81\xa7\xe6\x9b\xb8\xe3\x81"
       "\x8b\xe3\x82\x8c\xe3\x81\x9f\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3"
       "\x81\xa7\xe3\x81\x99\xe3\x80\x82"},
      // A mark whose text cannot be given back as it was: read as the bytes they are.
      {"UTF-16 mark with an odd ASCII last byte",
       "\xff\xfe" + Le16("hi") + "\n",
       {"UTF-8", false},
       "\xff\xfeh\0i\0"s},
      {"UTF-32 mark with a unit past Unicode",
       "\xff\xfe\0\0\0\0\x20\0\n"s,
       {"UTF-8", false},
       "\xff\xfe\0\0\0\0\x20\0"s},
  };
  for (const Case& c : cases) {
    TEditorModel m;
    m.LoadFromBytes(c.bytes);
    EXPECT_EQ(Describe(m.Encoding()), Describe({c.expected.name, c.expected.bom})) << c.name;
    EXPECT_EQ(m.LineString(0), c.text) << c.name;
    EXPECT_EQ(m.SaveToBytes(), c.bytes) << c.name << ": written back as it was";
  }
}

struct TRoundTrip {
  const char* name;
  std::string bytes;
  const char* encoding;  // the encoding the file is read in, as a user names it
  std::string edited;    // the bytes after typing "X" at the start of the text
};

// Every supported kind of file: unedited it comes back byte for byte (a missing final break
// is added, the one rule that changes a file), edited it differs only by the "X".
TEST(TextEncoding, EveryEncodingWritesTheFileBackAsItWas) {
  const TRoundTrip cases[] = {
      {"UTF-8 LF", "a\nb\n", "UTF-8", "Xa\nb\n"},
      {"UTF-8 CR LF", "a\r\nb\r\n", "UTF-8", "Xa\r\nb\r\n"},
      {"UTF-8 CR", "a\rb\r", "UTF-8", "Xa\rb\r"},
      {"UTF-8 with invalid bytes and NULs", "\xc3\xa9\0\xff\xc3\n\xe2\x82\n"s, "UTF-8",
       "X\xc3\xa9\0\xff\xc3\n\xe2\x82\n"s},
      {"UTF-8 with BOM", "\xef\xbb\xbf\xc3\xa9\r\n", "UTF-8 BOM", "\xef\xbb\xbfX\xc3\xa9\r\n"},
      {"UTF-16 LE as the issue gives it", "\xff\xfeh\0i\0\r\0\n\0"s, "UTF-16LE",
       "\xff\xfeX\0h\0i\0\r\0\n\0"s},
      {"UTF-16 LE with a lone surrogate", "\xff\xfe\x00\xd8h\0\n\0"s, "UTF-16LE",
       "\xff\xfeX\0\x00\xd8h\0\n\0"s},
      {"UTF-16 BE CR", "\xfe\xff\0h\0\r"s, "UTF-16BE", "\xfe\xff\0X\0h\0\r"s},
      {"UTF-32 LE", "\xff\xfe\0\0h\0\0\0\n\0\0\0"s, "UTF-32LE",
       "\xff\xfe\0\0X\0\0\0h\0\0\0\n\0\0\0"s},
      {"UTF-32 BE", "\0\0\xfe\xff\0\0\0h\0\0\0\n"s, "UTF-32BE",
       "\0\0\xfe\xff\0\0\0X\0\0\0h\0\0\0\n"s},
      {"Windows-1252 with its unassigned bytes", "caf\xe9 \x80\x81\x8d\n", "Windows-1252",
       "Xcaf\xe9 \x80\x81\x8d\n"},
      {"Windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n", "Windows-1251",
       "X\xcf\xf0\xe8\xe2\xe5\xf2\r\n"},
      {"ISO-8859-2", "\xb1\xe6\xea\xb3\xf1\xf3\xb6\xbc\xbf\n", "ISO-8859-2",
       "X\xb1\xe6\xea\xb3\xf1\xf3\xb6\xbc\xbf\n"},
      {"Shift_JIS", "\x93\xfa\x96\x7b\x8c\xea\n", "Shift_JIS", "X\x93\xfa\x96\x7b\x8c\xea\n"},
      {"Shift_JIS with a lead byte cut off", "\x93\xfa\x93\n", "Shift_JIS", "X\x93\xfa\x93\n"},
  };
  for (const TRoundTrip& c : cases) {
    TEncoding encoding;
    ASSERT_TRUE(EncodingByName(c.encoding, encoding)) << c.name;
    TEditorModel m;
    m.LoadFromBytes(c.bytes, &encoding);
    EXPECT_EQ(m.SaveToBytes(), c.bytes) << c.name << ": unedited";
    m.SetSelText("X");
    EXPECT_TRUE(m.Modified()) << c.name;
    EXPECT_EQ(m.SaveToBytes(), c.edited) << c.name << ": edited";
  }
}

TEST(TextEncoding, NoFinalBreakGetsTheFilesOwnBreakInItsEncoding) {
  const TRoundTrip cases[] = {
      {"UTF-16 LE CR LF", "\xff\xfe" + Le16("a\r\nb"), "UTF-16LE", "\xff\xfe" + Le16("a\r\nb\r\n")},
      {"Windows-1252 LF", "\xe9\n\xe8", "Windows-1252", "\xe9\n\xe8\n"},
      {"UTF-16 BE, no break at all: the platform's", "\xfe\xff" + Be16("ab"), "UTF-16BE",
       "\xfe\xff" + Be16("ab\n")},
      {"only a mark", "\xef\xbb\xbf", "UTF-8 BOM", "\xef\xbb\xbf"},
      // The odd byte is kept; the break the rule adds comes after it.
      {"UTF-16 LE with an odd high last byte", "\xff\xfeh\0\n\0\xe9"s, "UTF-16LE",
       "\xff\xfeh\0\n\0\xe9\n\0"s},
      // Bytes after the last whole unit that read as a character would be written back as a
      // unit of their own: the file is read as the bytes it is instead.
      {"UTF-32 LE with a character's bytes after the last unit",
       "\xff\xfe\0\0h\0\0\0\n\0\0\0\xd7\x89"s, "UTF-32LE",
       "\xff\xfe\0\0h\0\0\0\n\0\0\0\xd7\x89\n"s},
  };
  for (const TRoundTrip& c : cases) {
    TEncoding encoding;
    ASSERT_TRUE(EncodingByName(c.encoding, encoding)) << c.name;
    TEditorModel m;
    m.LoadFromBytes(c.bytes, &encoding);
    EXPECT_EQ(m.SaveToBytes(), c.edited) << c.name;
  }
}

TEST(TextEncoding, ReadingInAChosenEncodingThatWouldChangeTheFileKeepsItsBytes) {
  // The bytes of a UTF-8 "é" are no Shift_JIS text that gives them back.
  const std::string bytes = "\xc3\xa9\xc3\n";
  TEncoding sjis;
  ASSERT_TRUE(EncodingByName("shift-jis", sjis));
  TEditorModel m;
  m.LoadFromBytes(bytes, &sjis);
  EXPECT_EQ(m.SaveToBytes(), bytes);
}

TEST(TextEncoding, NamesAUserGives) {
  struct Case {
    const char* given;
    bool known;
    const char* name;
    bool bom;
  };
  const Case cases[] = {
      {"utf-8", true, "UTF-8", false},         {"UTF8", true, "UTF-8", false},
      {"utf-8-bom", true, "UTF-8", true},      {"utf-16", true, "UTF-16LE", true},
      {"UTF-16BE", true, "UTF-16BE", true},    {"windows-1252", true, "WINDOWS-1252", false},
      {"cp1251", true, "WINDOWS-1251", false}, {"latin2", true, "ISO-8859-2", false},
      {"SJIS", true, "SHIFT_JIS", false},      {"no-such-encoding", false, "", false},
  };
  for (const Case& c : cases) {
    TEncoding e;
    EXPECT_EQ(EncodingByName(c.given, e), c.known) << c.given;
    if (c.known) {
      EXPECT_EQ(e.name, c.name) << c.given;
      EXPECT_EQ(e.bom, c.bom) << c.given;
    }
  }
}

TEST(TextEncoding, TheUtf8CheckCountsAcrossPieces) {
  // A sequence cut between two pieces is judged whole once the rest comes.
  const std::string text = "ab\xc3\xa9\xe2\x82\xac\xff" + std::string(40, 'x') + "\xf0\x9f\x98\x80";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    TUtf8Counts counts;
    size_t judged = ScanUtf8(text.data(), cut, counts, false);
    judged += ScanUtf8(text.data() + judged, text.size() - judged, counts, true);
    EXPECT_EQ(judged, text.size()) << cut;
    EXPECT_EQ(counts.multiByte, 3u) << "cut at " << cut;
    EXPECT_EQ(counts.invalid, 1u) << "cut at " << cut;
  }
}

// The fast paths (words of ASCII, words of two-byte letters) against a plain byte-by-byte
// judgement, on seeded random texts built from pieces that sit on each side of every rule,
// read whole and cut in two at every place.
TEST(TextEncoding, TheUtf8CheckAgreesWithAPlainOne) {
  const std::string pieces[] = {
      "a",
      "plain words ",
      "\xd0\xb6",
      "\xc3\xa9",
      "\xdf\xbf",
      "\xc2\x80",
      "\xc0\x80",
      "\xc1\xbf",
      "\x80",
      "\xbf",
      "\xd0",
      "\xe2\x82\xac",
      "\xed\xa0\x80",
      "\xf0\x9f\x98\x80",
      "\xf5\x80",
      "\xff",
      "\xd0\xb6\xd0\xb6\xd0\xb6\xd0\xb6",
      "\n",
      // Letters and blanks again, so that whole words of them are common.
      "\xd0\xb6",
      "\xd1\x8f",
      " ",
      "b",
  };
  auto plain = [](std::string_view text) {
    TUtf8Counts c;
    for (size_t at = 0; at < text.size();) {
      const int n = Utf8SequenceAt(text, at);
      if (n == 0 && static_cast<unsigned char>(text[at]) >= 0x80) ++c.invalid;
      if (n > 0) ++c.multiByte;
      at += n > 0 ? static_cast<size_t>(n) : 1;
    }
    return c;
  };
  std::mt19937 random(13);
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    const size_t count = random() % 60;
    for (size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    const TUtf8Counts expected = plain(text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      TUtf8Counts counts;
      size_t judged = ScanUtf8(text.data(), cut, counts, false);
      judged += ScanUtf8(text.data() + judged, text.size() - judged, counts, true);
      ASSERT_EQ(judged, text.size());
      ASSERT_EQ(counts.multiByte, expected.multiByte)
          << ::testing::PrintToString(text) << " cut at " << cut;
      ASSERT_EQ(counts.invalid, expected.invalid)
          << ::testing::PrintToString(text) << " cut at " << cut;
    }
  }
}

TEST(TextEncoding, SearchSeesTheDecodedText) {
  TEditorModel m;
  m.LoadFromBytes("caf\xe9 au lait, caf\xe9 noir\n");
  ASSERT_EQ(m.Encoding().name, "WINDOWS-1252");
  // What a user types is UTF-8.
  EXPECT_EQ(m.SearchReplace("\xc3\xa9", "", TSearchOptions{}), 1);
  m.SetCaretXY(1, 1);
  EXPECT_EQ(m.SearchReplace("caf\xc3\xa9", "th\xc3\xa9", soReplace | soReplaceAll), 2);
  EXPECT_EQ(m.SaveToBytes(), "th\xe9 au lait, th\xe9 noir\n");
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "qm-encoding-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(m_path); }
  fs::path operator/(const std::string& name) const { return m_path / name; }

 private:
  fs::path m_path;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextEncoding, ACharacterTheEncodingCannotHoldStopsTheSaveBeforeAnyWrite) {
  TempDir dir;
  const fs::path file = dir / "page.txt";
  const std::string old = "caf\xe9\none\ntwo\n";
  std::ofstream(file, std::ios::binary) << old;
  TEditorModel m;
  m.LoadFromFile(file.string());
  ASSERT_EQ(m.Encoding().name, "WINDOWS-1252");
  EXPECT_EQ(m.FirstUnencodableLine(), -1);
  // The euro sign is in Windows-1252; Cyrillic is not.
  m.SetCaretXY(1, 2);
  m.SetSelText("\xe2\x82\xac");
  EXPECT_EQ(m.FirstUnencodableLine(), -1);
  m.SetCaretXY(1, 3);
  m.SetSelText("\xd1\x8f");
  EXPECT_EQ(m.FirstUnencodableLine(), 2);
  try {
    m.SaveToFile(file.string());
    ADD_FAILURE() << "saved";
  } catch (const ETextFileError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(file.string()), std::string::npos) << what;
    EXPECT_NE(what.find("line 3"), std::string::npos) << what;
    EXPECT_NE(what.find("Windows-1252"), std::string::npos) << what;
  }
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_TRUE(m.Modified());
  // Saved as UTF-8 instead, everything is written.
  m.SetEncoding(TEncoding{});
  m.SaveToFile(file.string());
  EXPECT_EQ(ReadFile(file),
            "caf\xc3\xa9\n\xe2\x82\xac"
            "one\n\xd1\x8ftwo\n");
}

TEST(TextEncoding, LoadingFromDiskDecidesAsParsingDoes) {
  TempDir dir;
  // Big enough to be read in several pieces, with a sequence cut between two of them.
  std::string big(TTextFile::kReadChunk - 1, 'a');
  big += "\xc3\xa9\n";
  const std::string utf8 = big;
  const std::string legacy = "\xe9t\xe9\n";
  const std::string utf16 = "\xff\xfe" + Le16("one\r\ntwo\r\n");
  for (const std::string* bytes : {&utf8, &legacy, &utf16}) {
    const fs::path file = dir / "f.txt";
    std::ofstream(file, std::ios::binary) << *bytes;
    TEditorModel fromDisk;
    fromDisk.LoadFromFile(file.string());
    TEditorModel fromMemory;
    fromMemory.LoadFromBytes(*bytes);
    EXPECT_EQ(Describe(fromDisk.Encoding()), Describe(fromMemory.Encoding()));
    EXPECT_EQ(fromDisk.SaveToBytes(), *bytes);
  }
}

}  // namespace

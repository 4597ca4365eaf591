// The program's highlighter instances, configured with its own colours and schemes, in their
// fixed order (the thirteen classic ones, then the script and data languages), and the choice
// of an instance by file extension or shebang line. No Qt, so the command-line tool builds
// exactly what the main window shows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "highlight/SynHighlighter.h"

class TSynMultiSyn;
class TSynSQLSyn;

class THighlighters : public TComponent {
 public:
  static constexpr int kCount = 20;
  // The classic instances come first; only they take part in the old rule that an
  // extension found anywhere in a filter's text picks the instance.
  static constexpr int kClassicCount = 13;

  struct TInstance {
    std::string_view name;
    TSynCustomHighlighter* highlighter;  // none while the language is not built
  };

  explicit THighlighters(TComponent* owner = nullptr);
  ~THighlighters() override;

  std::string_view ClassName() const override { return "THighlighters"; }

  // In the fixed order: SynPHP, MultiPHP, SynHTML, SynCSS, SynJavaScript, MultiHTML, SynPerl,
  // SynJava, SynCPP, SynXML, SynVBScript, SynSQL, MultiASP, then SynShell, SynPython,
  // SynTypeScript, SynJSON, SynYAML, SynMarkdown, MultiMarkdown.
  const std::array<TInstance, kCount>& Instances() const { return m_instances; }
  // The instance of that name, or none (also for a known name whose language is not built).
  TSynCustomHighlighter* Find(std::string_view name) const;
  static bool IsInstanceName(std::string_view name);

  // The extension of a path: from the last "." of the file name on, ASCII letters made
  // small; empty without a dot.
  static std::string ExtensionOf(std::string_view path);
  // The automatic choice. An extension equal to one of an instance's patterns ("*.sh" for
  // ".sh") picks the last such instance in the fixed order. Without one, the last classic
  // instance whose whole filter text contains the extension. A name without an extension
  // whose `firstLine` is a shebang gets its interpreter's language. Else `current`.
  TSynCustomHighlighter* ForPath(std::string_view path, TSynCustomHighlighter* current,
                                 std::string_view firstLine = {}) const;
  // The instance for a "#!" line's interpreter (sh, bash, python3 ...), or none.
  TSynCustomHighlighter* ForShebang(std::string_view firstLine) const;

  // Sets the SQL instance's dialect by name ("sqlSybase", "sqlOracle", ...). Throws
  // std::invalid_argument for an unknown name or when SQL is not built.
  void SetSQLDialect(std::string_view dialect);
  // The SQL dialect names in menu order, and the one the instance starts with.
  static constexpr size_t kSQLDialectCount = 10;
  static const std::array<std::string_view, kSQLDialectCount>& SQLDialectNames();
  static constexpr std::string_view kDefaultSQLDialect = "sqlSybase";
  // The SQL instance's dialect name; empty while SQL is not built.
  std::string SQLDialectName() const;

  // Switches every language instance that has modern rules; the others stay classic.
  void SetSyntax(TSynSyntax syntax);
  TSynSyntax Syntax() const { return m_syntax; }

  // SynSQL as its own class (none while SQL is not built), for its dialect and styles.
  TSynSQLSyn* SQL() const;

  // The Open and Save dialog filters built from the instances' filters.
  std::string OpenFilter() const;
  std::string SaveFilter() const;

  TSynCustomHighlighter* SynPHP = nullptr;
  TSynMultiSyn* MultiPHP = nullptr;
  TSynCustomHighlighter* SynHTML = nullptr;
  TSynCustomHighlighter* SynCSS = nullptr;
  TSynCustomHighlighter* SynJavaScript = nullptr;
  TSynMultiSyn* MultiHTML = nullptr;
  TSynCustomHighlighter* SynPerl = nullptr;
  TSynCustomHighlighter* SynJava = nullptr;
  TSynCustomHighlighter* SynCPP = nullptr;
  TSynCustomHighlighter* SynXML = nullptr;
  TSynCustomHighlighter* SynVBScript = nullptr;
  TSynCustomHighlighter* SynSQL = nullptr;
  TSynMultiSyn* MultiASP = nullptr;
  TSynCustomHighlighter* SynShell = nullptr;
  TSynCustomHighlighter* SynPython = nullptr;
  TSynCustomHighlighter* SynTypeScript = nullptr;
  TSynCustomHighlighter* SynJSON = nullptr;
  TSynCustomHighlighter* SynYAML = nullptr;
  TSynCustomHighlighter* SynMarkdown = nullptr;
  TSynMultiSyn* MultiMarkdown = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // One builder per language instance: creates, colours and returns it, or none while the
  // language is not built.
  TSynCustomHighlighter* BuildSynPHP();
  TSynCustomHighlighter* BuildSynHTML();
  TSynCustomHighlighter* BuildSynCSS();
  TSynCustomHighlighter* BuildSynJavaScript();
  TSynCustomHighlighter* BuildSynPerl();
  TSynCustomHighlighter* BuildSynJava();
  TSynCustomHighlighter* BuildSynCPP();
  TSynCustomHighlighter* BuildSynXML();
  TSynCustomHighlighter* BuildSynVBScript();
  TSynCustomHighlighter* BuildSynSQL();
  TSynCustomHighlighter* BuildSynShell();
  TSynCustomHighlighter* BuildSynPython();
  TSynCustomHighlighter* BuildSynTypeScript();
  TSynCustomHighlighter* BuildSynJSON();
  TSynCustomHighlighter* BuildSynYAML();
  TSynCustomHighlighter* BuildSynMarkdown();
  void BuildMultiMarkdown();
  void BuildMultiInstances();
  void RefreshInstanceTable();

  std::array<TInstance, kCount> m_instances{};
  TSynSyntax m_syntax = TSynSyntax::Classic;
};

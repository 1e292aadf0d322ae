// The language server's core: one message body in, the bodies to send back out. It keeps the
// open documents' latest texts and answers document and workspace symbol requests from them;
// the disk is reached only through SourceFiles, so that everything here runs in a test as it
// runs behind stdin and stdout. No message, however malformed, ends it or goes unanswered when
// it carries an id.
#ifndef OUTLINE_SYMBOLS_LSP_SERVER_H
#define OUTLINE_SYMBOLS_LSP_SERVER_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "document_symbols.h"
#include "symbol_entries.h"
#include "symbol_lookup.h"
#include "token.h"

namespace outline {

// The files of the workspace folders as the server sees them.
class SourceFiles {
 public:
  virtual ~SourceFiles() = default;
  // The FreeBASIC sources below a folder, as paths.
  virtual std::vector<std::string> sourcesBelow(const std::string& folder) = 0;
  // What tells one version of a file from the next (size and modification time); false when
  // the file cannot be examined.
  virtual bool stamp(const std::string& path, std::uint64_t& stamp) = 0;
  // The whole file; false with `why` set (a short reason) when it cannot be read.
  virtual bool read(const std::string& path, std::string& bytes, std::string& why) = 0;
};

// JSON-RPC and protocol error codes.
namespace LspError {
constexpr int ParseError = -32700;
constexpr int InvalidRequest = -32600;
constexpr int MethodNotFound = -32601;
constexpr int InvalidParams = -32602;
constexpr int InternalError = -32603;
constexpr int ServerNotInitialized = -32002;
}  // namespace LspError

class LspServer {
 public:
  explicit LspServer(SourceFiles& files) : files_(files) {}

  // Handles one message body and appends each reply body to `replies`.
  void handle(std::string_view body, std::vector<std::string>& replies);
  // A message whose header could not be read, or that was too large to take: answered with an
  // error that carries no id, since none could be read.
  void framingError(std::string_view what, std::vector<std::string>& replies);
  // A message dropped for want of memory (its body could not be held or read): answered with
  // an internal error without an id, and said in the log.
  void outOfMemory(std::string_view what, std::vector<std::string>& replies);

  // Moves the lines for the server's log (standard error) into `lines`: notifications that
  // were ignored and why, workspace files that could not be read, messages dropped.
  void takeLog(std::vector<std::string>& lines);

  // How many texts the server has parsed so far: a request over documents whose texts did not
  // change parses none of them again.
  size_t textsParsed() const { return textsParsed_; }

  bool exitRequested() const { return exitRequested_; }
  // The status to exit with after "exit": 0 after a shutdown request, else 1.
  int exitStatus() const { return shutdown_ ? 0 : 1; }

  // What a workspace symbol query matches: every character of the query, in order, ignoring
  // ASCII case (an empty query matches everything).
  static bool matchesQuery(std::string_view name, std::string_view query);

 private:
  struct TreeRelease {
    void operator()(OutlineNode* root) const { destroyTree(root); }
  };
  using Tree = std::unique_ptr<OutlineNode, TreeRelease>;
  struct LocatedSymbol {
    SymbolEntry entry;
    Range range;
  };
  struct Document {
    std::string path;  // local path of the uri, "" for another scheme
    std::string text;
    bool symbolsCurrent = false;
    std::string symbolsJson;  // the last documentSymbol result, while the text is unchanged
    // The tree and line index of the text, made on the first request that needs them after a
    // change (document symbols, definition, hover, folding), and the symbols it gives the
    // other documents' lookups.
    Tree tree;
    std::unique_ptr<LineIndex> lines;
    bool symbolListCurrent = false;
    std::vector<LocatedSymbol> symbols;
    void changed() {
      symbolsCurrent = false;
      symbolListCurrent = false;
      tree.reset();
      lines.reset();
    }
  };
  // A declaration a lookup found: a node of an open document's tree, or a symbol of another
  // document's list.
  struct Definition {
    std::string uri;
    Range range;
    const OutlineNode* node = nullptr;  // when the document is open
    const LocatedSymbol* symbol = nullptr;
  };
  struct CachedFile {
    std::uint64_t stamp = 0;
    std::vector<LocatedSymbol> symbols;
  };

  void dispatch(nlohmann::json& message, std::vector<std::string>& replies);
  // The raw JSON result; it stays valid until the next message.
  std::string_view request(const std::string& method, const nlohmann::json& params);
  void notification(const std::string& method, nlohmann::json& params);
  const std::string* documentSymbols(const std::string& uri);
  std::string workspaceSymbols(std::string_view query);
  void symbolsOfText(std::string_view text, std::string_view name, std::vector<LocatedSymbol>& out);
  void symbolsOfTree(const OutlineNode* root, const LineIndex& lines,
                     std::vector<LocatedSymbol>& out);
  // Makes the document's tree and line index when its text changed since the last.
  void makeTree(const std::string& uri, Document& document);
  // The tree of a text; throws std::bad_alloc when memory runs out, never an empty tree.
  OutlineNode* parseText(std::string_view text, std::string_view name);
  // After a request ran out of memory: frees what it may have left half made.
  void releaseRoom();
  // The open document of a request's textDocument.uri, with its tree made.
  Document& treeOf(const nlohmann::json& params);
  const std::vector<LocatedSymbol>& symbolListOf(const std::string& uri, Document& document);
  // The declarations for a request's position: of its document's scopes, else of the other
  // open documents and the workspace folders, bodies first.
  std::vector<Definition> definitions(const nlohmann::json& params);
  std::string definitionJson(const nlohmann::json& params);
  std::string hoverJson(const nlohmann::json& params);
  std::string foldingJson(const nlohmann::json& params);
  // Calls visit(symbols, uri) for the workspace files below the folders, each once, not those
  // at `skipPaths`, from the cache when the file's stamp is unchanged.
  template <typename Visit>
  void eachWorkspaceFile(const std::set<std::string>& skipPaths, Visit visit);

  SourceFiles& files_;
  std::map<std::string, Document> documents_;  // by uri, as the client wrote it
  std::vector<std::string> folders_;           // workspace folder paths
  std::map<std::string, CachedFile> cache_;    // workspace files by path
  Document scratch_;  // a document asked about without being opened, read from its file
  TokenList tokens_;
  std::string result_;  // a result that no document keeps
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exitRequested_ = false;
  std::vector<std::string> log_;
  size_t textsParsed_ = 0;
};

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_LSP_SERVER_H

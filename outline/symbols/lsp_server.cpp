// lsp_server.cpp: the language server's requests and notifications: initialize, open, change
// and close documents, document and workspace symbols, shutdown and exit.
#include "lsp_server.h"

#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "declaration_hover.h"
#include "file_uri.h"
#include "folding_ranges.h"
#include "outline_parser.h"
#include "text_rules.h"
#include "tree_print.h"

namespace outline {

using nlohmann::json;

namespace {

// A reply that carries an error code; thrown by a handler, caught by dispatch.
struct RequestError {
  // For a request both fields go into the error reply; for a notification, which gets no reply,
  // only the message is used, in a log line.
  int code;
  std::string message;
};

// The replace handler turns bytes that are not valid UTF-8 into the replacement character. With
// the library's default handler, dump would throw on a name or uri that holds such bytes. The -1
// indent keeps the output on one line.
std::string dumped(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The result is already JSON text and is pasted in as it stands, so a large symbol list is neither
// parsed nor built as a json value. It must therefore be one complete JSON value, such as "null"
// or "[]".
std::string resultReply(const json& id, std::string_view rawResult) {
  std::string idText = dumped(id);
  std::string out;
  out.reserve(32 + idText.size() + rawResult.size());
  out += "{\"jsonrpc\":\"2.0\",\"id\":";
  out += idText;
  out += ",\"result\":";
  out += rawResult;
  out += '}';
  return out;
}

std::string errorReply(const json& id, int code, std::string_view message) {
  json reply = {{"jsonrpc", "2.0"},
                {"id", id},
                {"error", {{"code", code}, {"message", std::string(message)}}}};
  return dumped(reply);
}

// Gives a JSON null when the object is no object or lacks the key, so lookups can be chained
// through missing levels without a check at each step. The result refers into the object, or to
// the static null, so the object must outlive it.
const json& member(const json& object, const char* key) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

// Unlike member, a missing or non-string value ends the request here with InvalidParams. The
// reference points into the params and lives as long as the message does.
const std::string& stringParam(const json& object, const char* key) {
  const json& value = member(object, key);
  if (!value.is_string())
    throw RequestError{LspError::InvalidParams, std::string(key) + " missing"};
  return value.get_ref<const std::string&>();
}

// Refuses a uri that holds a zero byte, raw or escaped as %00: no path holds one, and the path
// read from it would end there, naming another file.
void refuseZeroByte(std::string_view uri) {
  // Only the text %00 is looked for, since a percent escape is two hex digits and zero has no
  // other spelling.
  if (uri.find('\0') != std::string_view::npos || uri.find("%00") != std::string_view::npos)
    throw RequestError{LspError::InvalidParams, "the uri holds a zero byte: no file has that name"};
}

// The textDocument.uri of a request's or a notification's params.
const std::string& documentUri(const json& params) {
  const std::string& uri = stringParam(member(params, "textDocument"), "uri");
  refuseZeroByte(uri);
  return uri;
}

// The path of a workspace folder's uri ("file:" only; nothing for another scheme).
std::optional<std::string> folderPath(const json& folder) {
  // A folder without a string uri is skipped like one of another scheme, while a zero byte throws
  // and so fails the whole request or notification.
  const json& uri = member(folder, "uri");
  if (!uri.is_string()) return std::nullopt;
  refuseZeroByte(uri.get_ref<const std::string&>());
  return pathFromUri(uri.get_ref<const std::string&>());
}

void appendSymbolInformation(std::string& out, const SymbolEntry& entry, const Range& range,
                             std::string_view uri) {
  out += "{\"name\":";
  appendJsonText(out, entry.name);
  out += ",\"kind\":";
  out += std::to_string(entry.kind->lspKind);
  out += ",\"location\":{\"uri\":";
  appendJsonText(out, uri);
  out += ",\"range\":";
  appendRange(out, range);
  out += '}';
  // A symbol at the top level has an empty scope and gets no containerName at all, rather than an
  // empty one.
  if (!entry.scope.empty()) {
    out += ",\"containerName\":";
    appendJsonText(out, entry.scope);
  }
  out += '}';
}

}  // namespace

// Takes for each query character the first match at or after the place reached, which is enough to
// decide whether the query is a subsequence. For "fb" and "FooBar", f matches at 0, the two o's
// are passed over and b matches at 3, so the name is taken; "bf" finds B at 3 and then no f, so it
// is not.
bool LspServer::matchesQuery(std::string_view name, std::string_view query) {
  std::size_t at = 0;
  for (char wanted : query) {
    wanted = textrules::asciiLower(wanted);
    while (at < name.size() && textrules::asciiLower(name[at]) != wanted)
      at++;
    if (at == name.size()) return false;
    // Steps past the matched character, so that a doubled letter in the query needs two in the
    // name.
    at++;
  }
  return true;
}

// Only the reply is made here, with a null id; unlike outOfMemory, nothing is added to the log.
void LspServer::framingError(std::string_view what, std::vector<std::string>& replies) {
  replies.push_back(errorReply(nullptr, LspError::ParseError, what));
}

void LspServer::outOfMemory(std::string_view what, std::vector<std::string>& replies) {
  std::string text = "out of memory: ";
  text += what;
  log_.push_back(text);
  replies.push_back(errorReply(nullptr, LspError::InternalError, text));
}

// The swap leaves the server's log empty, so each line is handed out once; whatever the caller's
// vector held before is discarded.
void LspServer::takeLog(std::vector<std::string>& lines) {
  lines.clear();
  lines.swap(log_);
}

void LspServer::releaseRoom() {
  // The token list of the text that did not fit (a list cannot be assigned: it is made anew),
  // and the results that may be half made.
  std::destroy_at(&tokens_);
  std::construct_at(&tokens_);
  // Swapping with an empty string gives the memory back, where clear() could keep the capacity.
  std::string().swap(result_);
  scratch_.changed();
  std::string().swap(scratch_.text);
}

void LspServer::handle(std::string_view body, std::vector<std::string>& replies) {
  json message;
  try {
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    // Running out of memory still throws, hence the handler.
    message = json::parse(body, nullptr, false);
  } catch (const std::bad_alloc&) {
    // Its id cannot be known: the error goes without one, as for a body that is not JSON.
    releaseRoom();
    outOfMemory("a message of " + std::to_string(body.size()) + " bytes was dropped", replies);
    return;
  }
  if (message.is_discarded()) {
    replies.push_back(errorReply(nullptr, LspError::ParseError, "the body is not JSON"));
    return;
  }
  dispatch(message, replies);
}

// Turns a message into at most one reply. A request gets a result or an error, whichever way its
// handler ends; a notification gets none, and its failure goes to the log.
void LspServer::dispatch(json& message, std::vector<std::string>& replies) {
  if (!message.is_object()) {
    replies.push_back(errorReply(nullptr, LspError::InvalidRequest, "not a request object"));
    return;
  }
  auto idMember = message.find("id");
  bool isRequest = idMember != message.end();
  // Checked before it is copied: an id may be any JSON, nested as deep as the body, and a
  // copy of that would recurse on its depth.
  if (isRequest && !idMember->is_string() && !idMember->is_number_integer() &&
      !idMember->is_null()) {
    // The id is refused and not echoed, so the reply carries null in its place.
    replies.push_back(errorReply(nullptr, LspError::InvalidRequest, "the id is not valid"));
    return;
  }
  json id = isRequest ? *idMember : json(nullptr);
  auto methodMember = message.find("method");
  if (methodMember == message.end()) {
    // A response to a request of ours: the server sends none, so there is nothing to match.
    if (!isRequest || message.contains("result") || message.contains("error")) return;
    // Reached only by a message with an id but no method, result or error: it can be no response,
    // so it is answered as a broken request.
    replies.push_back(errorReply(id, LspError::InvalidRequest, "no method"));
    return;
  }
  if (!methodMember->is_string()) {
    if (isRequest) replies.push_back(errorReply(id, LspError::InvalidRequest, "no method"));
    return;
  }
  const std::string& method = methodMember->get_ref<const std::string&>();
  // The subscript adds a null "params" when the message has none, so the handlers can count on a
  // value. The object is kept in a node-based map, so the insertion leaves the method reference
  // above valid.
  json& params = message["params"];
  try {
    if (!isRequest) {
      notification(method, params);
      return;
    }
    // The result is a view into server state, and it is copied into the reply before anything else
    // can change that state. If the handler throws, nothing has been pushed yet, so the catch
    // blocks add the only reply.
    replies.push_back(resultReply(id, request(method, params)));
  } catch (const RequestError& error) {
    if (isRequest) {
      replies.push_back(errorReply(id, error.code, error.message));
    } else {
      log_.push_back(method + " ignored: " + error.message);
    }
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, from which bad_alloc derives;
    // otherwise the room would not be released and the client would be told its parameters were
    // wrong.
    releaseRoom();
    if (isRequest) {
      replies.push_back(errorReply(id, LspError::InternalError, "out of memory"));
    } else {
      log_.push_back(method + " ignored: out of memory");
    }
  } catch (const std::exception& error) {
    if (isRequest) {
      // What arrives here is mainly the JSON library's own exceptions, thrown when a parameter is
      // absent or of the wrong type, so the client's parameters are blamed.
      replies.push_back(errorReply(id, LspError::InvalidParams, error.what()));
    } else {
      log_.push_back(method + " ignored: " + error.what());
    }
  }
}

// Checks the state before it looks at the method: initialize is taken once, everything else needs
// it first, and after shutdown every further request is refused, a second shutdown included. The
// view returned points into result_, a document's kept JSON or a literal.
std::string_view LspServer::request(const std::string& method, const json& params) {
  if (method == "initialize") {
    if (initialized_) throw RequestError{LspError::InvalidRequest, "already initialized"};
    std::vector<std::string> folders;
    // The newest form of the parameter wins: workspaceFolders, then rootUri, then rootPath. An
    // empty workspaceFolders array still counts as given, so the server then has no folders and
    // does not fall back to the root.
    const json& listed = member(params, "workspaceFolders");
    if (listed.is_array()) {
      for (const json& folder : listed)
        if (auto path = folderPath(folder)) folders.push_back(*path);
    } else if (member(params, "rootUri").is_string()) {
      if (auto path = folderPath(json{{"uri", member(params, "rootUri")}}))
        folders.push_back(*path);
    } else if (member(params, "rootPath").is_string()) {
      const std::string& path = member(params, "rootPath").get_ref<const std::string&>();
      if (path.find('\0') != std::string::npos)
        throw RequestError{LspError::InvalidParams, "the root path holds a zero byte"};
      folders.push_back(path);
    }
    // Set only once the folders have been read, so an initialize refused for a bad uri leaves the
    // server as it was and the client may send another.
    initialized_ = true;
    folders_ = std::move(folders);
    // A change value of 1 asks the client for the whole text on each change, which is the form
    // didChange below relies on.
    json result = {{"capabilities",
                    {{"textDocumentSync", {{"openClose", true}, {"change", 1}}},
                     {"documentSymbolProvider", true},
                     {"workspaceSymbolProvider", true},
                     {"definitionProvider", true},
                     {"hoverProvider", true},
                     {"foldingRangeProvider", true}}},
                   {"serverInfo", {{"name", "fboutline"}, {"version", kSymbolsVersion}}}};
    result_ = dumped(result);
    return result_;
  }
  if (!initialized_) throw RequestError{LspError::ServerNotInitialized, "not initialized"};
  if (shutdown_) throw RequestError{LspError::InvalidRequest, "the server is shut down"};
  if (method == "shutdown") {
    // Besides refusing later requests, this makes notifications other than exit be ignored and
    // turns the exit status from 1 to 0.
    shutdown_ = true;
    return "null";
  }
  if (method == "textDocument/documentSymbol") {
    return *documentSymbols(documentUri(params));
  }
  if (method == "textDocument/definition") {
    result_ = definitionJson(params);
    return result_;
  }
  if (method == "textDocument/hover") {
    result_ = hoverJson(params);
    return result_;
  }
  if (method == "textDocument/foldingRange") {
    result_ = foldingJson(params);
    return result_;
  }
  if (method == "workspace/symbol") {
    const json& query = member(params, "query");
    result_ = workspaceSymbols(query.is_string() ? query.get_ref<const std::string&>() : "");
    // A missing query, or one that is not a string, is taken as empty and so lists every symbol.
    return result_;
  }
  throw RequestError{LspError::MethodNotFound, "unknown method: " + method};
}

void LspServer::notification(const std::string& method, json& params) {
  // Handled before the state check below, so the client can end the server before initialize and
  // after shutdown alike.
  if (method == "exit") {
    exitRequested_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") {
    const std::string& uri = documentUri(params);
    // Fetched before the document is created: if the text is missing or no string, this throws and
    // no empty document is left in the map. It is taken as a mutable reference so that the text
    // can be moved out of the message, not copied.
    std::string& text = params.at("textDocument").at("text").get_ref<std::string&>();
    Document& open = documents_[uri];
    auto path = pathFromUri(uri);
    open.path = path ? *path : std::string();
    open.text = std::move(text);
    // Every assignment to a document's text must be followed by this call, or the tree, line index
    // and symbols of the old text would go on being served.
    open.changed();
  } else if (method == "textDocument/didChange") {
    const std::string& uri = documentUri(params);
    auto open = documents_.find(uri);
    if (open == documents_.end()) return;  // never opened: nothing to change
    json& changes = params.at("contentChanges");
    // Whole-text sync: the last change that carries no range is the text. Ranged changes,
    // which the server never asked for, are not applied.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      if (change->contains("range") || !member(*change, "text").is_string()) continue;
      // If no change qualifies, this is never reached, and the text and all that was made from it
      // stay current.
      open->second.text = std::move((*change)["text"].get_ref<std::string&>());
      open->second.changed();
      break;
    }
  } else if (method == "textDocument/didClose") {
    documents_.erase(documentUri(params));
  } else if (method == "workspace/didChangeWorkspaceFolders") {
    // Taken whole or not at all: every uri is checked before the list changes.
    const json& event = member(params, "event");
    std::vector<std::string> removed, added;
    for (const json& folder : member(event, "removed"))
      if (auto path = folderPath(folder)) removed.push_back(*path);
    for (const json& folder : member(event, "added"))
      if (auto path = folderPath(folder)) added.push_back(*path);
    // Removals come before additions, so a folder named in both lists ends up present. Each
    // removal drops every entry equal to that path.
    for (const std::string& path : removed)
      std::erase(folders_, path);
    folders_.insert(folders_.end(), added.begin(), added.end());
  }
  // Any other notification ($/cancelRequest, didSave, configuration...) needs nothing.
}

// The caller owns the tree returned and puts it into a Tree, which destroys it. The token list is
// shared by all parses and filled anew by each. The count goes up before the parse, so a parse
// that fails for memory is counted too.
OutlineNode* LspServer::parseText(std::string_view text, std::string_view name) {
  textsParsed_++;
  OutlineParser parser;
  setText(parser, tokens_, text);
  // No tree rather than an empty one: the request fails as out of memory.
  if (tokensLostForMemory(parser, tokens_, text)) throw std::bad_alloc();
  return parse(parser, name);
}

const std::string* LspServer::documentSymbols(const std::string& uri) {
  // Documents are matched by the exact uri string, so another spelling of an open document's uri
  // is not found here and is answered from the file instead.
  auto open = documents_.find(uri);
  if (open != documents_.end()) {
    // From the tree the other requests on this text use too, made once per change.
    Document& document = open->second;
    if (document.symbolsCurrent) return &document.symbolsJson;
    makeTree(uri, document);
    // Written into the document's own string, which keeps the room of the result before.
    document.symbolsJson.clear();
    appendDocumentSymbols(document.symbolsJson, document.tree.get(), *document.lines);
    // Set last: if writing the JSON runs out of memory, the flag is still false and the next
    // request writes it afresh rather than serving half a result.
    document.symbolsCurrent = true;
    return &document.symbolsJson;
  }
  // A document the client did not open is read from its file, when it has one.
  std::string diskText, why;
  auto path = pathFromUri(uri);
  if (!path) throw RequestError{LspError::InvalidParams, "unknown document: " + uri};
  if (!files_.read(*path, diskText, why))
    throw RequestError{LspError::InvalidParams, "unknown document: " + uri + ": " + why};
  // The text, tree and line index of an unopened document live only for this call; just the JSON
  // outlives it, in result_, which the next request may overwrite.
  result_.clear();
  Tree root(parseText(diskText, *path));
  LineIndex lines(diskText);
  appendDocumentSymbols(result_, root.get(), lines);
  return &result_;
}

void LspServer::makeTree(const std::string& uri, Document& document) {
  if (document.tree) return;
  // A document whose uri gives no local path is parsed under the uri itself as its name.
  document.tree.reset(parseText(document.text, document.path.empty() ? uri : document.path));
  document.lines = std::make_unique<LineIndex>(document.text);
}

void LspServer::symbolsOfText(std::string_view text, std::string_view name,
                              std::vector<LocatedSymbol>& out) {
  Tree root(parseText(text, name));
  LineIndex lines(text);
  symbolsOfTree(root.get(), lines, out);
}

void LspServer::symbolsOfTree(const OutlineNode* root, const LineIndex& lines,
                              std::vector<LocatedSymbol>& out) {
  std::vector<SymbolEntry> entries;
  collectSymbols(root, entries);
  out.reserve(out.size() + entries.size());
  for (SymbolEntry& entry : entries) {
    // Worked out before the entry is moved into the list, since the move may leave its name empty.
    Range range = nameRange(lines, entry.line, entry.name);
    out.push_back({std::move(entry), range});
  }
}

std::string LspServer::workspaceSymbols(std::string_view query) {
  std::string out = "[";
  bool first = true;
  // Shared by the open documents and the workspace files, so that one flag places the commas
  // across both: every symbol but the first matching one is preceded by a comma.
  auto emit = [&](const std::vector<LocatedSymbol>& symbols, std::string_view uri) {
    for (const LocatedSymbol& symbol : symbols) {
      if (!matchesQuery(symbol.entry.name, query)) continue;
      if (!first) out += ',';
      first = false;
      appendSymbolInformation(out, symbol.entry, symbol.range, uri);
    }
  };
  // The open documents first, from their latest texts; their files are not read again.
  // Each one's symbols are kept until its text changes.
  std::set<std::string> openPaths;
  for (auto& [uri, document] : documents_) {
    // Noted even when the document yields no match, since its file on disk may hold an older text
    // and must not be listed in its place.
    if (!document.path.empty()) openPaths.insert(document.path);
    emit(symbolListOf(uri, document), uri);
  }
  eachWorkspaceFile(openPaths, emit);
  out += ']';
  return out;
}

template <typename Visit>
void LspServer::eachWorkspaceFile(const std::set<std::string>& skipPaths, Visit visit) {
  std::set<std::string> seen;
  std::string bytes;
  for (const std::string& folder : folders_) {
    for (const std::string& path : files_.sourcesBelow(folder)) {
      // Folders may lie inside one another: with both a folder and its subfolder listed, a source
      // in the subfolder comes up twice, and the second insertion fails and skips it.
      if (skipPaths.count(path) != 0 || !seen.insert(path).second) continue;
      std::uint64_t stamp = 0;
      if (!files_.stamp(path, stamp)) continue;
      CachedFile& cached = cache_[path];
      // A stamp of 0 marks an entry as not filled, as a new one is, so a file whose own stamp is 0
      // is read on every pass.
      if (cached.stamp != stamp || stamp == 0) {
        cached.symbols.clear();
        // Cleared until the new symbols are complete: if parsing throws, the entry stays marked as
        // unfilled and the next pass reads the file again instead of trusting a partial list.
        cached.stamp = 0;
        std::string why;
        if (!files_.read(path, bytes, why)) {
          // Said once for this version of the file, which is not read again until it changes.
          log_.push_back("workspace file " + path + " is skipped: " + why);
          // The list is empty at this point, so later passes find the stamp unchanged and visit
          // the file with no symbols, without another read or log line.
          cached.stamp = stamp;
          continue;
        }
        symbolsOfText(bytes, path, cached.symbols);
        cached.stamp = stamp;
      }
      // The list is passed by reference from the cache, and definitions keeps pointers into it.
      // They hold because map entries do not move when others are added, and no path is refilled
      // twice in one pass.
      visit(cached.symbols, uriFromPath(path));
    }
  }
}

LspServer::Document& LspServer::treeOf(const json& params) {
  const std::string& uri = documentUri(params);
  auto open = documents_.find(uri);
  Document* document;
  if (open != documents_.end()) {
    document = &open->second;
  } else {
    // A document the client did not open is read from its file, when it has one.
    auto path = pathFromUri(uri);
    document = &scratch_;
    // Drops what was made from the file asked about before; makeTree keeps a tree it finds, so the
    // old one would otherwise be used with the new text.
    document->changed();
    std::string why = "it is no file";
    if (!path || !files_.read(*path, document->text, why))
      throw RequestError{LspError::InvalidParams, "unknown document: " + uri + ": " + why};
    // Set before makeTree, which takes the tree's name from it.
    document->path = *path;
  }
  makeTree(uri, *document);
  return *document;
}

// The list is made from the document's tree on first use after a change. The flag is set last, so
// a list cut short by an exception is rebuilt. The reference holds until the text changes.
const std::vector<LspServer::LocatedSymbol>& LspServer::symbolListOf(const std::string& uri,
                                                                     Document& document) {
  if (!document.symbolListCurrent) {
    makeTree(uri, document);
    document.symbols.clear();
    symbolsOfTree(document.tree.get(), *document.lines, document.symbols);
    document.symbolListCurrent = true;
  }
  return document.symbols;
}

namespace {

// A position must have whole numbers for both parts, but need not lie in the text. Values are
// clamped to what an int32 holds: a line of -5 becomes 0, and 5000000000 becomes 2147483647.
Position positionParam(const json& params) {
  const json& position = member(params, "position");
  const json& line = member(position, "line");
  const json& character = member(position, "character");
  if (!line.is_number_integer() || !character.is_number_integer())
    throw RequestError{LspError::InvalidParams, "position missing"};
  auto clamped = [](const json& value) {
    int64_t number = value.get<int64_t>();
    return static_cast<int32_t>(std::clamp<int64_t>(number, 0, INT32_MAX));
  };
  return {clamped(line), clamped(character)};
}

void appendLocation(std::string& out, std::string_view uri, const Range& range) {
  out += "{\"uri\":";
  appendJsonText(out, uri);
  out += ",\"range\":";
  appendRange(out, range);
  out += '}';
}

}  // namespace

// Fills one of two kinds of result, never mixed: declarations found in the document itself carry a
// node, and those found elsewhere carry a symbol. The pointers refer to trees and lists the server
// keeps, so they are to be used before any text or cache entry changes.
std::vector<LspServer::Definition> LspServer::definitions(const json& params) {
  const std::string& uri = documentUri(params);
  Document& document = treeOf(params);
  std::vector<Definition> out;
  std::optional<NameAt> at = nameAt(*document.lines, positionParam(params));
  // With no name at the position the result is empty, which definition answers as "[]" and hover
  // as "null".
  if (!at) return out;
  DocumentLookup lookup = lookupInDocument(document.tree.get(), *at);
  for (const OutlineNode* node : lookup.found)
    out.push_back({uri, nameRange(*document.lines, node->line, nameWord(node)), node, nullptr});
  if (!out.empty()) return out;
  // Not declared in the document: the other open documents, then the workspace's files.
  auto consider = [&](const std::vector<LocatedSymbol>& symbols, const std::string& in) {
    for (const LocatedSymbol& symbol : symbols)
      if (answersElsewhere(symbol.entry, *at, lookup))
        out.push_back({in, symbol.range, nullptr, &symbol});
  };
  std::set<std::string> openPaths;
  for (auto& [otherUri, other] : documents_) {
    if (!other.path.empty()) openPaths.insert(other.path);
    // The document itself has been searched by scope already. When it is the scratch document, no
    // open one equals it and all of them are considered.
    if (&other != &document) consider(symbolListOf(otherUri, other), otherUri);
  }
  eachWorkspaceFile(openPaths, consider);
  // Both symbols are set here, as results with a node have returned above. The stable sort moves
  // prototypes behind bodies and otherwise keeps the order found, open documents before workspace
  // files.
  std::stable_sort(out.begin(), out.end(), [](const Definition& a, const Definition& b) {
    return !a.symbol->entry.prototype && b.symbol->entry.prototype;
  });
  return out;
}

std::string LspServer::definitionJson(const json& params) {
  std::vector<Definition> found = definitions(params);
  std::string out = "[";
  for (const Definition& definition : found) {
    // The text starts as "[", so a size above 1 means that a location has been written before this
    // one.
    if (out.size() > 1) out += ',';
    appendLocation(out, definition.uri, definition.range);
  }
  out += ']';
  return out;
}

std::string LspServer::hoverJson(const json& params) {
  std::vector<Definition> found = definitions(params);
  if (found.empty()) return "null";
  // Hover shows one declaration only. The list is ordered best first, so for a name declared
  // elsewhere this is a body when there is one.
  const Definition& first = found.front();
  const OutlineNode* node = first.node;
  std::string file = first.uri;
  // Declared outside the block below because node may point into this tree, which has to live
  // until the markdown is written.
  Tree elsewhere;
  if (node == nullptr) {
    // A symbol of another document: its node, from that document's tree.
    std::int32_t line = first.symbol->entry.line;
    auto open = documents_.find(first.uri);
    if (open != documents_.end()) {
      Document& other = treeOf({{"textDocument", {{"uri", first.uri}}}});
      node = declarationAt(other.tree.get(), line, first.symbol->entry.name);
    } else if (auto path = pathFromUri(first.uri)) {
      // The cache holds a file's symbols but not its tree, so the file is read and parsed once
      // more to reach the node. If it cannot be read, the answer is "null".
      std::string bytes, why;
      if (files_.read(*path, bytes, why)) {
        elsewhere.reset(parseText(bytes, *path));
        node = declarationAt(elsewhere.get(), line, first.symbol->entry.name);
      }
    }
    if (node == nullptr) return "null";
  }
  json hover = {{"contents", {{"kind", "markdown"}, {"value", hoverMarkdown(node, file)}}}};
  return dumped(hover);
}

std::string LspServer::foldingJson(const json& params) {
  Document& document = treeOf(params);
  std::string out;
  // The shared token list is lent for the call, so its room is reused rather than allocated for
  // each request.
  appendFoldingRanges(out,
                      foldingRanges(document.tree.get(), document.text, *document.lines, tokens_));
  return out;
}

}  // namespace outline

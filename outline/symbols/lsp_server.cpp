// lsp_server.cpp: the language server's requests and notifications: initialize, open, change
// and close documents, document and workspace symbols, shutdown and exit.
#include "lsp_server.h"

#include <nlohmann/json.hpp>
#include <set>

#include "file_uri.h"
#include "outline_parser.h"
#include "text_rules.h"
#include "tree_print.h"

namespace outline {

using nlohmann::json;

namespace {

// A reply that carries an error code; thrown by a handler, caught by dispatch.
struct RequestError {
  int code;
  std::string message;
};

std::string dumped(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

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

const json& member(const json& object, const char* key) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

const std::string& stringParam(const json& object, const char* key) {
  const json& value = member(object, key);
  if (!value.is_string())
    throw RequestError{LspError::InvalidParams, std::string(key) + " missing"};
  return value.get_ref<const std::string&>();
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
  if (!entry.scope.empty()) {
    out += ",\"containerName\":";
    appendJsonText(out, entry.scope);
  }
  out += '}';
}

}  // namespace

bool LspServer::matchesQuery(std::string_view name, std::string_view query) {
  std::size_t at = 0;
  for (char wanted : query) {
    wanted = textrules::asciiLower(wanted);
    while (at < name.size() && textrules::asciiLower(name[at]) != wanted)
      at++;
    if (at == name.size()) return false;
    at++;
  }
  return true;
}

void LspServer::framingError(std::string_view what, std::vector<std::string>& replies) {
  replies.push_back(errorReply(nullptr, LspError::ParseError, what));
}

void LspServer::handle(std::string_view body, std::vector<std::string>& replies) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    replies.push_back(errorReply(nullptr, LspError::ParseError, "the body is not JSON"));
    return;
  }
  dispatch(message, replies);
}

void LspServer::dispatch(json& message, std::vector<std::string>& replies) {
  if (!message.is_object()) {
    replies.push_back(errorReply(nullptr, LspError::InvalidRequest, "not a request object"));
    return;
  }
  auto idMember = message.find("id");
  bool isRequest = idMember != message.end();
  json id = isRequest ? *idMember : json(nullptr);
  if (isRequest && !id.is_string() && !id.is_number_integer() && !id.is_null()) {
    replies.push_back(errorReply(nullptr, LspError::InvalidRequest, "the id is not valid"));
    return;
  }
  auto methodMember = message.find("method");
  if (methodMember == message.end()) {
    // A response to a request of ours: the server sends none, so there is nothing to match.
    if (!isRequest || message.contains("result") || message.contains("error")) return;
    replies.push_back(errorReply(id, LspError::InvalidRequest, "no method"));
    return;
  }
  if (!methodMember->is_string()) {
    if (isRequest) replies.push_back(errorReply(id, LspError::InvalidRequest, "no method"));
    return;
  }
  const std::string& method = methodMember->get_ref<const std::string&>();
  json& params = message["params"];
  try {
    if (!isRequest) {
      notification(method, params);
      return;
    }
    replies.push_back(resultReply(id, request(method, params)));
  } catch (const RequestError& error) {
    if (isRequest) replies.push_back(errorReply(id, error.code, error.message));
  } catch (const std::bad_alloc&) {
    if (isRequest) replies.push_back(errorReply(id, LspError::InternalError, "out of memory"));
  } catch (const std::exception& error) {
    if (isRequest) replies.push_back(errorReply(id, LspError::InvalidParams, error.what()));
  }
}

std::string_view LspServer::request(const std::string& method, const json& params) {
  if (method == "initialize") {
    if (initialized_) throw RequestError{LspError::InvalidRequest, "already initialized"};
    initialized_ = true;
    const json& folders = member(params, "workspaceFolders");
    if (folders.is_array()) {
      for (const json& folder : folders)
        if (auto path = pathFromUri(member(folder, "uri").is_string()
                                        ? member(folder, "uri").get<std::string>()
                                        : std::string()))
          folders_.push_back(*path);
    } else if (member(params, "rootUri").is_string()) {
      if (auto path = pathFromUri(member(params, "rootUri").get<std::string>()))
        folders_.push_back(*path);
    } else if (member(params, "rootPath").is_string()) {
      folders_.push_back(member(params, "rootPath").get<std::string>());
    }
    json result = {{"capabilities",
                    {{"textDocumentSync", {{"openClose", true}, {"change", 1}}},
                     {"documentSymbolProvider", true},
                     {"workspaceSymbolProvider", true}}},
                   {"serverInfo", {{"name", "fboutline"}, {"version", kSymbolsVersion}}}};
    result_ = dumped(result);
    return result_;
  }
  if (!initialized_) throw RequestError{LspError::ServerNotInitialized, "not initialized"};
  if (shutdown_) throw RequestError{LspError::InvalidRequest, "the server is shut down"};
  if (method == "shutdown") {
    shutdown_ = true;
    return "null";
  }
  if (method == "textDocument/documentSymbol") {
    const std::string& uri = stringParam(member(params, "textDocument"), "uri");
    const std::string* result = documentSymbols(uri);
    if (result == nullptr) throw RequestError{LspError::InvalidParams, "unknown document: " + uri};
    return *result;
  }
  if (method == "workspace/symbol") {
    const json& query = member(params, "query");
    result_ = workspaceSymbols(query.is_string() ? query.get_ref<const std::string&>() : "");
    return result_;
  }
  throw RequestError{LspError::MethodNotFound, "unknown method: " + method};
}

void LspServer::notification(const std::string& method, json& params) {
  if (method == "exit") {
    exitRequested_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") {
    json& document = params.at("textDocument");
    const std::string& uri = stringParam(document, "uri");
    std::string& text = document.at("text").get_ref<std::string&>();
    Document& open = documents_[uri];
    auto path = pathFromUri(uri);
    open.path = path ? *path : std::string();
    open.text = std::move(text);
    open.symbolsCurrent = false;
  } else if (method == "textDocument/didChange") {
    const std::string& uri = stringParam(member(params, "textDocument"), "uri");
    auto open = documents_.find(uri);
    if (open == documents_.end()) return;  // never opened: nothing to change
    json& changes = params.at("contentChanges");
    // Whole-text sync: the last change that carries no range is the text. Ranged changes,
    // which the server never asked for, are not applied.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      if (change->contains("range") || !member(*change, "text").is_string()) continue;
      open->second.text = std::move((*change)["text"].get_ref<std::string&>());
      open->second.symbolsCurrent = false;
      break;
    }
  } else if (method == "textDocument/didClose") {
    documents_.erase(stringParam(member(params, "textDocument"), "uri"));
  } else if (method == "workspace/didChangeWorkspaceFolders") {
    const json& event = member(params, "event");
    for (const json& folder : member(event, "removed"))
      if (member(folder, "uri").is_string())
        if (auto path = pathFromUri(member(folder, "uri").get<std::string>()))
          std::erase(folders_, *path);
    for (const json& folder : member(event, "added"))
      if (member(folder, "uri").is_string())
        if (auto path = pathFromUri(member(folder, "uri").get<std::string>()))
          folders_.push_back(*path);
  }
  // Any other notification ($/cancelRequest, didSave, configuration...) needs nothing.
}

OutlineNode* LspServer::parseText(std::string_view text, std::string_view name) {
  OutlineParser parser;
  setText(parser, tokens_, text);
  return parse(parser, name);
}

const std::string* LspServer::documentSymbols(const std::string& uri) {
  auto open = documents_.find(uri);
  std::string diskText;
  std::string_view text;
  std::string name;
  if (open != documents_.end()) {
    if (open->second.symbolsCurrent) return &open->second.symbolsJson;
    text = open->second.text;
    name = open->second.path.empty() ? uri : open->second.path;
  } else {
    // A document the client did not open is read from its file, when it has one.
    auto path = pathFromUri(uri);
    if (!path || !files_.read(*path, diskText)) return nullptr;
    text = diskText;
    name = *path;
  }
  // An open document's result is written into its own string, which keeps the room of the
  // result before.
  std::string& result = open != documents_.end() ? open->second.symbolsJson : result_;
  result.clear();
  OutlineNode* root = parseText(text, name);
  LineIndex lines(text);
  appendDocumentSymbols(result, root, lines);
  destroyTree(root);
  if (open != documents_.end()) open->second.symbolsCurrent = true;
  return &result;
}

void LspServer::symbolsOfText(std::string_view text, std::string_view name,
                              std::vector<LocatedSymbol>& out) {
  OutlineNode* root = parseText(text, name);
  std::vector<SymbolEntry> entries;
  collectSymbols(root, entries);
  destroyTree(root);
  LineIndex lines(text);
  out.reserve(out.size() + entries.size());
  for (SymbolEntry& entry : entries) {
    Range range = nameRange(lines, entry.line, entry.name);
    out.push_back({std::move(entry), range});
  }
}

std::string LspServer::workspaceSymbols(std::string_view query) {
  std::string out = "[";
  bool first = true;
  auto emit = [&](const std::vector<LocatedSymbol>& symbols, std::string_view uri) {
    for (const LocatedSymbol& symbol : symbols) {
      if (!matchesQuery(symbol.entry.name, query)) continue;
      if (!first) out += ',';
      first = false;
      appendSymbolInformation(out, symbol.entry, symbol.range, uri);
    }
  };
  // The open documents first, from their latest texts; their files are not read again.
  std::set<std::string> openPaths;
  std::vector<LocatedSymbol> symbols;
  for (const auto& [uri, document] : documents_) {
    if (!document.path.empty()) openPaths.insert(document.path);
    symbols.clear();
    symbolsOfText(document.text, document.path.empty() ? uri : document.path, symbols);
    emit(symbols, uri);
  }
  std::set<std::string> seen;
  std::string bytes;
  for (const std::string& folder : folders_) {
    for (const std::string& path : files_.sourcesBelow(folder)) {
      if (openPaths.count(path) != 0 || !seen.insert(path).second) continue;
      std::uint64_t stamp = 0;
      if (!files_.stamp(path, stamp)) continue;
      CachedFile& cached = cache_[path];
      if (cached.stamp != stamp || stamp == 0) {
        cached.symbols.clear();
        cached.stamp = 0;
        if (!files_.read(path, bytes)) continue;
        symbolsOfText(bytes, path, cached.symbols);
        cached.stamp = stamp;
      }
      emit(cached.symbols, uriFromPath(path));
    }
  }
  out += ']';
  return out;
}

}  // namespace outline

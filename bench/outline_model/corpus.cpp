// The benchmark corpus: one module template filled with varying names and counts, repeated
// until the requested size. Every construct of the outline's parser appears in each module.
#include "corpus.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string_view>

namespace {

// Holds references to the caller's string and generator, so it must not outlive either. All blocks
// of a text draw from that one generator, so adding or dropping a single draw changes whatever is
// drawn after it.
struct Writer {
  std::string& out;
  std::mt19937& random;
  bool crlf;

  // `text` is one line without its line end, which is added here, so the LF or CR LF choice is
  // made in one place.
  void line(std::string_view text) {
    out += text;
    out += crlf ? "\r\n" : "\n";
  }
  // Gives 0 to n - 1, so `n` must be above zero; zero would divide by zero. A plain remainder is
  // used on the engine's output, whose sequence the C++ standard fixes, while the results of the
  // standard distributions may differ between libraries.
  int pick(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
};

// typeBlock draws from this table with a literal pick(10); a change in the number of entries needs
// the same change there.
const char* const kTypes[] = {"Integer", "Single",  "Double",      "String",   "UByte",
                              "Long",    "Any Ptr", "ZString Ptr", "UInteger", "Short"};
// `name` draws from these with pick(14), which must match the number of entries.
const char* const kWords[] = {"alpha",  "beta", "gamma", "delta", "count", "total", "index",
                              "buffer", "name", "value", "left",  "right", "node",  "item"};

// The number keeps names apart when the same word is drawn twice in one block: prefix "m_", word
// "count" and n = 2 give m_count2.
std::string name(Writer& w, const char* prefix, int n) {
  return std::string(prefix) + kWords[w.pick(14)] + std::to_string(n);
}

// Opens a module. The #ifndef written here stays open until the last lines of `procedures`, so the
// two must be called as a pair with the same `m`. The number goes into the guard, define and macro
// names, so that modules in one text do not share them.
void header(Writer& w, int m) {
  w.line("' ---------------------------------------------------------------------------");
  w.line("' module " + std::to_string(m) + ": generated for the outline benchmarks");
  w.line("' ---------------------------------------------------------------------------");
  w.line("#ifndef __MODULE" + std::to_string(m) + "_BI__");
  w.line("#define __MODULE" + std::to_string(m) + "_BI__");
  w.line("#ifdef __FB_WIN32__");
  w.line("  #include once \"windows.bi\"");
  w.line("#else");
  w.line("  #include once \"crt\\unistd.bi\"");
  w.line("#endif");
  w.line("#define MAX_ITEMS" + std::to_string(m) + " " + std::to_string(100 + m));
  w.line("#define RATIO" + std::to_string(m) + " 1.25");
  w.line("#define TITLE" + std::to_string(m) + " \"Module " + std::to_string(m) + "\"");
  w.line("#define SQUARE" + std::to_string(m) + "(x) ((x) * (x))");
  // `procedures` uses this macro near its end: DECLARE_LIST0(Integer, 8) pastes T and N into the
  // type name List_Integer8, with items from 0 to 7.
  w.line("#macro DECLARE_LIST" + std::to_string(m) + "(T, N)");
  w.line("  Type List_##T##N");
  w.line("    items(0 To N - 1) As T");
  w.line("  End Type");
  w.line("#endmacro");
  w.line("");
}

// Writes an enum, a type holding each kind of member, two type aliases and some member bodies.
// Four of the eight declared members get a body below the type, so both declared-only and defined
// members occur. The field count and the field names and types are the only random parts.
void typeBlock(Writer& w, int m) {
  std::string t = "Shape" + std::to_string(m);
  w.line("Enum Kind" + std::to_string(m));
  for (int i = 0; i < 5; i++)
    w.line("  K" + std::to_string(m) + "_" + std::to_string(i) + " = " + std::to_string(i * 2));
  w.line("End Enum");
  w.line("");
  w.line("Type " + t + " Extends Object");
  w.line("  Public:");
  w.line("    Declare Constructor ()");
  w.line("    Declare Constructor (ByVal k As Integer, ByRef label As Const String = \"\")");
  w.line("    Declare Destructor ()");
  w.line("    Declare Function Area () As Double");
  w.line("    Declare Property Size () As Integer");
  w.line("    Declare Property Size (ByVal v As Integer)");
  w.line("    Declare Operator Cast () As String");
  w.line("    Declare Operator += (ByRef other As " + t + ")");
  w.line("  Protected:");
  // 3 to 8 fields, so modules differ in length.
  int fields = 3 + w.pick(6);
  for (int i = 0; i < fields; i++)
    w.line("    " + name(w, "m_", i) + " As " + kTypes[w.pick(10)] + "   ' field " +
           std::to_string(i));
  // One declaration with three names, then an array with bounds, then a union with an unnamed type
  // inside it: different member forms and two more levels of nesting.
  w.line("    As Integer x, y, z");
  w.line("    cache(0 To 15) As Single");
  w.line("    Union");
  w.line("      raw As ULongInt");
  w.line("      Type");
  w.line("        lo As ULong");
  w.line("        hi As ULong");
  w.line("      End Type");
  w.line("    End Union");
  w.line("    Enum State");
  w.line("      ST_IDLE");
  w.line("      ST_BUSY");
  w.line("    End Enum");
  w.line("  Private:");
  // A procedure pointer member: the names inside its parentheses are parameters and not further
  // members.
  w.line("    onChange As Sub (ByVal sender As Any Ptr, ByVal code As Integer)");
  // Here the colon gives a bit-field width; in the constructor body below, a colon separates two
  // statements.
  w.line("    flags : 4 As UByte");
  w.line("End Type");
  w.line("");
  // These two Type lines are aliases, complete on one line and without an End Type, unlike the
  // block above.
  w.line("Type Handler" + std::to_string(m) + " As Function (ByVal p As " + t + " Ptr) As Integer");
  w.line("Type Handle" + std::to_string(m) + " As Any Ptr");
  w.line("");
  w.line("Constructor " + t + " ()");
  w.line("  This.x = 0 : This.y = 0");
  w.line("End Constructor");
  w.line("");
  w.line("Function " + t + ".Area () As Double");
  w.line("  Dim result As Double = x * y");
  w.line("  Return result");
  w.line("End Function");
  w.line("");
  w.line("Property " + t + ".Size () As Integer");
  w.line("  Return x * y * z");
  w.line("End Property");
  w.line("");
  w.line("Operator " + t + ".Cast () As String");
  w.line("  Return \"shape(\" & Str(x) & \", \" & Str(y) & \")\"");
  w.line("End Operator");
  w.line("");
  w.line("Operator + (ByRef a As " + t + ", ByRef b As " + t + ") As " + t);
  w.line("  Dim r As " + t);
  w.line("  r.x = a.x + b.x");
  w.line("  Return r");
  w.line("End Operator");
  w.line("");
}

// Writes the namespace with its procedures, then uses the module's namespace and macro, and closes
// the guard that `header` opened.
void procedures(Writer& w, int m) {
  // The dotted name opens two levels in one line, and the single End Namespace below closes both.
  w.line("Namespace Lib" + std::to_string(m) + ".Detail");
  w.line("  Declare Function Ticks Lib \"kernel32\" Alias \"GetTickCount\" () As ULong");
  // The remainder keeps the number to three digits at most: module 1234 gets LIMIT = 234.
  w.line("  Const LIMIT = " + std::to_string(m % 1000));
  w.line("  Const SCALE = 0.5");
  w.line("  Const LABEL = \"detail\"");
  w.line("  Dim Shared As Integer counter, errors(0 To 9)");
  // 3 to 6 functions, each about 25 lines, which makes this the largest variation in module size.
  int count = 3 + w.pick(4);
  for (int p = 0; p < count; p++) {
    std::string f = name(w, "Compute", p);
    // The underscore at the end continues the statement, so the parameter list and the result type
    // finish on the next line. That line also holds a procedure pointer parameter with a parameter
    // list and a default of its own.
    w.line("  Function " + f + " (ByVal a As Integer, ByVal b As Double = 1.0, _");
    w.line(
        "                    ByVal cb As Function (ByVal n As Integer) As Integer = 0) As Double");
    w.line("    Dim total As Double");
    // Two names in one declaration; the comma after Str(a) starts the second.
    w.line("    Dim As String label = \"step \" & Str(a), suffix");
    w.line("    Var scaled = b * 2");
    w.line("    Var text = \"value\"");
    w.line("    Static calls As Integer");
    // FreeBASIC block comments nest: the first '/ closes only the inner comment, and the outer one
    // runs on to the end of the next line.
    w.line("    /' nested /' block '/ comment");
    w.line("       spanning two lines '/");
    w.line("    For i As Integer = 0 To a - 1");
    w.line("      If (i Mod 3) = 0 Then");
    w.line("        total += i * b   ' accumulate");
    w.line("      ElseIf i > 100 Then");
    w.line("        Exit For");
    w.line("      Else");
    w.line("        total -= SQUARE" + std::to_string(m) + "(i) / 2");
    w.line("      End If");
    w.line("    Next");
    w.line("    Select Case a");
    w.line("      Case 1 To 5: total *= 2");
    w.line("      Case Else: total = -total");
    w.line("    End Select");
    // The ! prefix turns on backslash escapes, so \" does not end the string. Without the prefix a
    // backslash is an ordinary character in FreeBASIC.
    w.line("    Print !\"tab\\there \\\"quoted\\\"\"; Using \"##.##\"; total");
    w.line("    Return total");
    w.line("  End Function");
    w.line("");
  }
  w.line("  Sub Reset" + std::to_string(m) + " (buf() As UByte, ByRef n As Integer)");
  w.line("    Scope");
  w.line("      Dim i As Integer");
  w.line("      ReDim Preserve buf(n) As UByte");
  w.line("    End Scope");
  w.line("    With errors(0)");
  w.line("      counter = 0");
  w.line("    End With");
  w.line("  End Sub");
  w.line("End Namespace");
  w.line("Using Lib" + std::to_string(m) + ".Detail");
  w.line("DECLARE_LIST" + std::to_string(m) + "(Integer, 8)");
  // Ends the #ifndef guard from `header`.
  w.line("#endif");
  w.line("");
}

}  // namespace

// Appends whole modules, numbered from 0, until the text has at least `bytes` bytes; 0 gives an
// empty text. The extra 8,192 bytes reserved are for the last module running past the target; a
// longer overrun only costs a reallocation.
std::string generateCorpus(size_t bytes, bool crlf, uint32_t seed) {
  std::string out;
  out.reserve(bytes + 8192);
  std::mt19937 random(seed);
  Writer w{out, random, crlf};
  for (int m = 0; out.size() < bytes; m++) {
    header(w, m);
    typeBlock(w, m);
    procedures(w, m);
  }
  return out;
}

namespace {

// Pieces of ordinary code for the realistic corpus. Real trees (a compiler's sources) name
// things at every length: loop counters of one letter, short locals, and long procedure and
// constant names (one word in eight has 17 letters or more), so the names come in groups by
// length and a statement takes each group as often as real code does.
const char* const kShortNames[] = {"i",   "n",   "p",   "s",   "x",   "l",   "f",   "t",
                                   "len", "buf", "res", "sym", "ptr", "ofs", "cnt", "dt"};
// Names of 3 to 8 letters, drawn with pick(15) in `local`.
const char* const kMiddleNames[] = {"parent",  "subtype",  "options", "offset",  "lineBuf",
                                    "keyName", "nodeList", "textVal", "dtypeOf", "symbol",
                                    "result",  "status",   "lgt",     "expr",    "flags"};
// Names of 9 to 12 letters, drawn with pick(6).
const char* const kLongerNames[] = {"itemCount", "fileHandle", "blockSize",
                                    "cursorPos", "lastError",  "astNewCONSTi"};
// Names of 14 letters and more, drawn with pick(12); eight of the twelve have at least 17.
const char* const kLongNames[] = {
    "symbGetIsDynamic",      "hMatchExpression",    "errReportWarning",
    "astGetFullType",        "FB_DATATYPE_INTEGER", "FB_SYMBATTRIB_SHARED",
    "hSkipStmtUntilEOL",     "rtlArrayBoundsCheck", "FB_ERRMSG_EXPECTEDIDENTIFIER",
    "symbCalcProcParamsLen", "FB_DATATYPE_STRUCT",  "symbGetProcResult"};
const char* const kCalls[] = {"PrintLine",    "LocateCursor",    "SetColors",      "UpdateScreen",
                              "DrawListItem", "hReportError",    "symbGetSubtype", "astNewVAR",
                              "lexSkipToken", "hEmitCurrentLine"};
const char* const kPlainTypes[] = {"integer", "string", "double",  "long",        "ubyte",
                                   "any ptr", "single", "boolean", "zstring ptr", "uinteger"};

// Writes the blocks of one realistic file through a Writer that must outlive it. Names from
// `local` repeat freely, while those from `fresh` are numbered.
struct Realistic {
  Writer& w;
  // One count for all prefixes, so a file may hold hDo0, then Rec1, then LIMIT_2.
  int serial = 0;

  // A name: a quarter short, nine in twenty of middle length, then longer and long ones.
  std::string local() {
    // Only 14 leads to the longer names (5%), and 15 to 19 to the long ones (25%). With eight of
    // twelve long names at 17 letters or more, one name in six is that long.
    int group = w.pick(20);
    if (group < 5) return kShortNames[w.pick(16)];
    if (group < 14) return kMiddleNames[w.pick(15)];
    if (group < 15) return kLongerNames[w.pick(6)];
    return kLongNames[w.pick(12)];
  }
  std::string type() { return kPlainTypes[w.pick(10)]; }
  std::string fresh(const char* prefix) { return prefix + std::to_string(serial++); }
  // A value: mostly a name, sometimes a number.
  std::string value() { return w.pick(2) == 0 ? std::to_string(w.pick(64)) : local(); }

  // One line of a body at `indent` spaces; opens and closes blocks in pairs.
  void statement(int indent, int depth) {
    // Nested calls add 4 to `indent` and 1 to `depth`, so each level moves 6 columns: 4, 10, 16,
    // 22.
    std::string pad(static_cast<size_t>(indent + 2 * depth), ' ');
    // The width of each range below is its share in percent: 12 to 23 makes 12% blank lines. Block
    // kinds need depth < 3, which ends the recursion; at depth 3 their 22% falls through to the
    // last branch, raising it from 14% to 36%.
    int kind = w.pick(100);
    if (kind < 12) {
      w.line(pad + "'' check " + local() + " against the limit before the next step is taken");
    } else if (kind < 24) {
      w.line("");
    } else if (kind < 33) {
      w.line(pad + "dim as " + type() + " " + local() + " = " + value());
    } else if (kind < 37) {
      w.line(pad + "dim byref as " + type() + " " + local() + " = *" + local());
    } else if (kind < 44) {
      w.line(pad + local() + " = " + local() + " + (" + local() + " * " + value() + ") - " +
             local() + "(" + value() + ")");
    } else if (kind < 50) {
      // An if with its statement on the same line opens no block, so it takes no "end if", unlike
      // the three-line form further down.
      w.line(pad + "if( " + local() + " andalso (" + local() + " <> " + value() +
             ") ) then return " + local());
    } else if (kind < 58) {
      w.line(pad + kCalls[w.pick(10)] + "( " + local() + ", \"" + local() + " is ready\", " +
             local() + ", " + local() + " )");
    } else if (kind < 64) {
      w.line(pad + "if( " + local() + " = NULL ) then");
      w.line(pad + "    exit function");
      w.line(pad + "end if");
    } else if (kind < 74 && depth < 3) {
      w.line(pad + "if( (" + local() + " and " + local() + ") <> 0 ) then");
      // The count is drawn once, in the loop's start, and gives 1 to 3 nested statements.
      for (int k = 1 + w.pick(3); k > 0; k--)
        statement(indent + 4, depth + 1);
      if (w.pick(2) == 0) {
        w.line(pad + "else");
        statement(indent + 4, depth + 1);
      }
      w.line(pad + "end if");
    } else if (kind < 78 && depth < 3) {
      w.line(pad + "for i as integer = 0 to " + local() + " - 1");
      for (int k = 1 + w.pick(3); k > 0; k--)
        statement(indent + 4, depth + 1);
      w.line(pad + "next");
    } else if (kind < 82 && depth < 3) {
      w.line(pad + "select case as const " + local());
      w.line(pad + "case " + local() + ", " + local());
      statement(indent + 4, depth + 1);
      w.line(pad + "case else");
      statement(indent + 4, depth + 1);
      w.line(pad + "end select");
    } else if (kind < 86 && depth < 3) {
      w.line(pad + "do while( " + local() + " <> NULL )");
      statement(indent + 4, depth + 1);
      w.line(pad + "loop");
    } else {
      w.line(pad + local() + " = " + kCalls[w.pick(10)] + "( " + local() + ", " + local() + " )");
    }
  }

  // A body of about `room` bytes at most, and at least one statement.
  void procedure(size_t room) {
    bool function = w.pick(2) == 0;
    std::string head = function ? "function " : "sub ";
    std::string params;
    // 1 to 4 parameters.
    for (int k = 1 + w.pick(4); k > 0; k--) {
      if (!params.empty()) params += ", ";
      params += (w.pick(3) == 0 ? "byref " : "byval ") + local() + " as " + type();
    }
    // Two procedures in three get a comment. It shows `serial` before `fresh` advances it, so "'
    // 5: ..." stands above hDo5; this line must stay ahead of the next one.
    if (w.pick(3) != 0) w.line("' " + std::to_string(serial) + ": updates the state of the view");
    w.line(head + fresh("hDo") + "(" + params + ")" + (function ? " as " + type() : ""));
    // Draws 3 to 14 statements but allows one per 60 bytes of room: with 300 bytes left, a draw of
    // 12 becomes 5. The lower bound of 1 covers room under 60. Nested blocks can still take the
    // text past `room`.
    int statements = std::min(3 + w.pick(12), std::max(1, static_cast<int>(room / 60)));
    for (int k = statements; k > 0; k--)
      statement(4, 0);
    // Assigning to `function` sets the result in FreeBASIC, so a sub gets no such line.
    if (function) w.line("    function = " + local());
    w.line(function ? "end function" : "end sub");
    w.line("");
  }

  void typeBlock() {
    w.line("Type " + fresh("Rec"));
    // 2 to 9 fields. The falling `k` at the end of each name keeps fields distinct even when
    // `local` repeats a name.
    for (int k = 2 + w.pick(8); k > 0; k--)
      w.line("    " + local() + std::to_string(k) + " As " + type() + "   ' field");
    w.line("End Type");
    w.line("");
  }

  void enumBlock() {
    w.line("Enum " + fresh("Mode"));
    // `fresh` has already advanced `serial`, so the members of Mode4 are MODE_5_1 and so on. Each
    // enum advances it again, which keeps member names apart across enums.
    for (int k = 2 + w.pick(6); k > 0; k--)
      w.line("    MODE_" + std::to_string(serial) + "_" + std::to_string(k));
    w.line("End Enum");
    w.line("");
  }

  // Writes 1 to 4 one-line declarations, each form equally likely, and one blank line after the
  // group.
  void declarations() {
    for (int k = 1 + w.pick(4); k > 0; k--) {
      switch (w.pick(4)) {
        case 0:
          w.line("Const " + fresh("LIMIT_") + " = " + std::to_string(w.pick(1000)));
          break;
        case 1:
          w.line("Dim Shared " + fresh("g_") + " As " + type());
          break;
        case 2:
          w.line("Declare Sub " + fresh("Do") + "(ByVal " + local() + " As " + type() + ")");
          break;
        default:
          w.line("#define " + fresh("FLAG_") + " &h" + std::to_string(w.pick(256)));
      }
    }
    w.line("");
  }
};

}  // namespace

// Writes a short head, then random blocks until the file has at least `bytes` bytes, always with
// LF line ends. The last block is finished, so the file can run past the target, and even a target
// of 0 gives the head.
std::string generateRealisticFile(size_t bytes, uint32_t seed) {
  std::string out;
  out.reserve(bytes + 4096);
  std::mt19937 random(seed);
  Writer w{out, random, false};
  Realistic r{w};
  w.line("' generated for the outline benchmarks, file " + std::to_string(seed));
  w.line("#include once \"common.bi\"");
  w.line("");
  while (out.size() < bytes) {
    // Shares in percent: 62 procedures, 12 types, 6 enums and 20 groups of declarations.
    int block = w.pick(100);
    if (block < 62) {
      // The loop condition keeps out.size() below `bytes`, so this unsigned difference cannot
      // wrap.
      r.procedure(bytes - out.size());
    } else if (block < 74) {
      r.typeBlock();
    } else if (block < 80) {
      r.enumBlock();
    } else {
      r.declarations();
    }
  }
  return out;
}

std::vector<size_t> realisticFileSizes(size_t files, uint32_t seed) {
  std::mt19937 random(seed);
  // The first parameter is the logarithm of the median, so half the draws fall below 560. One
  // standard deviation up multiplies by e^2.1, about 8.2, giving some 4,600 bytes. The library
  // chooses the algorithm, so sizes for one seed may differ between standard libraries.
  std::lognormal_distribution<double> spread(std::log(560.0), 2.1);
  std::vector<size_t> sizes;
  // The first file of megabytes is at index 1500 and the next at 4500, so a project of up to 1,500
  // files has none.
  for (size_t i = 0; i < files; i++) {
    // One file in 3,000 holds megabytes, as a compiler's tables or a library's bindings do.
    double size = i % 3000 == 1500 ? 1.5e6 + spread(random) * 4 : spread(random);
    // The limits apply before the conversion, which keeps the long tail of the spread from
    // producing huge files.
    sizes.push_back(static_cast<size_t>(std::clamp(size, 200.0, 4000000.0)));
  }
  return sizes;
}

#!/usr/bin/env python3
"""Checks the outline of a folder of FreeBASIC code against a reading of its own.

    scripts/outline-check.py FOLDER [--fboutline PATH] [--json FILE] [--list N]

The script reads every .bas and .bi file below FOLDER statement by statement (comments,
strings, line continuations, ":" separators, one-line ifs, #if branches, #macro bodies), with
no help from the outline model, and lists what a reader of the language finds there: the
procedure, type, union, enum and namespace blocks with their names and end lines, the
constants and the dim names outside every procedure body. It then compares that with the tree
that `fboutline --json` prints for the same files and reports four figures:

  nested    procedure bodies the tree shows inside another procedure (FreeBASIC has none)
  blocks    blocks of the reading that the tree misses, names otherwise or ends elsewhere
  names     constants and module-level dim names that the tree holds, of those read
  junk      named nodes whose name is no identifier

Files that fbc's test suite marks as meant to fail to compile are left out, and so is a
procedure header that stands in another #if branch of a header whose body is still open (the
code itself nests there). --list N prints up to N cases of each kind.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import threading
from collections import defaultdict

PROC_KINDS = {"sub": 0x4, "function": 0x2, "property": 0x8, "constructor": 0x10,
              "destructor": 0x20, "operator": 0x100000}
PROC_KIND_SET = set(PROC_KINDS.values())
BLOCK_KINDS = {"type": 0x80, "union": 0x200, "enum": 0x100, "namespace": 0x10000}
NAMED_KINDS = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100, 0x200, 0x400, 0x1000, 0x2000}
# Letters, digits and "_" ("##" pastes parts in a macro), dots between parts, a type suffix,
# array bounds.
IDENT = re.compile(r"(?:[A-Za-z_]|##)(?:[A-Za-z0-9_]|##)*(\.(?:[A-Za-z_]|##)(?:[A-Za-z0-9_]|##)*)*"
                   r"[%&!#$]?(\(.*\))?$")
FAILS_TO_COMPILE = re.compile(rb"^\s*'\s*TEST_MODE\s*:\s*COMPILE_ONLY_FAIL", re.I | re.M)

PREFIX = r"(?:(?:public|private|protected|static|extern|declare|virtual|abstract|const|shared" \
         r"|override)\s+)*"
WORD = r"[A-Za-z_][A-Za-z0-9_]*[%&!#$]?"
PROC_HEAD = re.compile(r"(" + PREFIX + r")(sub|function|property|constructor|destructor|operator)"
                       r"\b\s*(.*)$", re.I)
PROC_NAME = re.compile(r"(?:(?:stdcall|cdecl|pascal|naked)\s+)*(" + WORD + r"(?:\s*\.\s*" + WORD
                       + r")*)", re.I)
END_BLOCK = re.compile(r"end\s*(sub|function|property|constructor|destructor|operator|type"
                       r"|union|enum|namespace|scope|with|class)\b", re.I)
TYPE_HEAD = re.compile(r"(type|union|class)\b\s*(.*)$", re.I)
ENUM_HEAD = re.compile(r"enum\b\s*(" + WORD + r")?\s*(explicit)?\s*$", re.I)
NAMESPACE_HEAD = re.compile(r"namespace\s+(" + WORD + r"(?:\s*\.\s*" + WORD + r")*)", re.I)


def decode(data):
    """Text of a file: byte-order marks decoded, other bytes kept one to one."""
    for bom, codec in ((b"\xef\xbb\xbf", "utf-8"), (b"\xff\xfe\x00\x00", "utf-32-le"),
                       (b"\x00\x00\xfe\xff", "utf-32-be"), (b"\xff\xfe", "utf-16-le"),
                       (b"\xfe\xff", "utf-16-be")):
        if data.startswith(bom):
            return data[len(bom):].decode(codec, errors="replace")
    return data.decode("latin-1")


def logical_lines(text):
    """(code, [(offset, physical line)]) per logical line: comments and string contents gone
    (a string becomes ""), continued lines joined."""
    depth = 0  # block comment nesting
    pending, marks = "", []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.replace("\r", "")
        out = []
        i, n = 0, len(line)
        while i < n:
            c = line[i]
            nxt = line[i + 1] if i + 1 < n else ""
            if depth:
                if c == "/" and nxt == "'":
                    depth += 1
                    i += 2
                elif c == "'" and nxt == "/":
                    depth -= 1
                    i += 2
                else:
                    i += 1
                continue
            if c == "/" and nxt == "'":
                depth = 1
                i += 2
                out.append(" ")
                continue
            if c == "'":
                break
            if c == '"':
                escapes = i > 0 and line[i - 1] == "!"
                i += 1
                while i < n:
                    if escapes and line[i] == "\\":
                        i += 2
                        continue
                    if line[i] == '"':
                        if i + 1 < n and line[i + 1] == '"':
                            i += 2
                            continue
                        break
                    i += 1
                out.append('""')
                i += 1
                continue
            out.append(c)
            i += 1
        code = "".join(out)
        if re.match(r"\s*rem\b", code, re.I):
            code = ""
        marks.append((len(pending), number))
        stripped = code.rstrip()
        if stripped == "_" or re.search(r"[\s,(]_$", stripped) or (stripped.endswith(" _")):
            pending += stripped[:-1] + " "
            continue
        yield pending + code, marks
        pending, marks = "", []
    if pending:
        yield pending, marks


def line_at(marks, offset):
    line = marks[0][1]
    for start, number in marks:
        if start <= offset:
            line = number
    return line


def statements(code):
    """(offset, text) of each statement of a logical line: split at ":" outside parentheses,
    and after the then/else of a one-line if."""
    if code.lstrip().startswith("#"):
        yield code.index("#"), code.strip()
        return
    depth, start = 0, 0
    parts = []
    for i, c in enumerate(code):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ":" and depth <= 0 and not re.match(r"\s*\d", code[i + 1:]):
            # (a ":" before a number is a bit field's width: "flags : 3 as long")
            parts.append((start, code[start:i]))
            start = i + 1
    parts.append((start, code[start:]))
    for offset, text in parts:
        while True:
            lead = len(text) - len(text.lstrip())
            offset, text = offset + lead, text.strip()
            if not text:
                break
            m = re.match(r"(?:if\b.*?\bthen|else(?!\s*if\b))\s+(\S.*)$", text, re.I)
            if m and not re.match(r"if\b.*\bthen\s*$", text, re.I):
                yield offset, text[:m.start(1)]
                offset, text = offset + m.start(1), m.group(1)
                continue
            yield offset, text
            break


class Reading:
    """What a reader of the language finds in one file."""

    def __init__(self):
        self.blocks = []      # (kind, name, line, end line); name None when not judged
        self.names = []       # (name, line) of constants and module-level dim names
        self.excused = set()  # header lines that another #if branch's header nests
        self.unclosed = []


def split_top(text, sep=","):
    """(offset, part) of each part of `text` split at `sep` outside brackets."""
    depth, start, out = 0, 0, []
    for i, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == sep and depth == 0:
            out.append((start, text[start:i]))
            start = i + 1
    out.append((start, text[start:]))
    return out


DOTTED = WORD + r"(?:\." + WORD + r")*"


def dim_names(rest):
    """(name, offset in `rest`) of each name of a dim statement after `dim`."""
    lead = re.match(r"(?:shared\s+)?(?:byref\s+)?", rest, re.I).end()
    rest = rest[lead:]
    m = re.match(r"as\s+(.*)$", rest, re.I)
    if m:  # dim as TYPE a, b
        body = m.group(1)
        lead += m.start(1)
        mm = re.match(r"(?:const\s+)?(?:unsigned\s+)?(?:(?:sub|function)\b.*?\)\s*"
                      r"(?:as\s+[\w.]+(?:\s+(?:ptr|pointer))*)?|[\w.]+)\s*"
                      r"(?:\*\s*[^,=\s][^,=]*?(?=\s+[A-Za-z_]))?((?:\s+(?:ptr|pointer)\b)*)\s+(.*)$",
                      body, re.I)
        if not mm:
            return []
        out = []
        for at, item in split_top(mm.group(2)):
            n = re.match(r"\s*(" + DOTTED + r")", item)
            if n:
                out.append((n.group(1), lead + mm.start(2) + at + n.start(1)))
        return out
    out = []
    for at, item in split_top(rest):
        m = re.match(r"\s*(?:byref\s+)?(" + DOTTED + r")\s*(?:\([^)]*\)\s*)?as\b", item, re.I)
        if m:
            out.append((m.group(1), lead + at + m.start(1)))
    return out


def read_file(text):
    r = Reading()
    stack = []    # [kind word, name, line, branch path]
    branch = []   # #if nesting: one counter a level, bumped by #else/#elseif
    serial = [0]
    in_macro = False
    in_asm = False

    def proc_open():
        for entry in reversed(stack):
            if entry[0] in PROC_KINDS:
                return entry
        return None

    def in_type_body():
        return bool(stack) and stack[-1][0] in ("type", "union", "class")

    for code, marks in logical_lines(text):
        for offset, st in statements(code):
            line = line_at(marks, offset)
            low = st.lower()
            if low.startswith("#"):
                word = re.match(r"#\s*(\w*)", low).group(1)
                if word == "macro":
                    in_macro = True
                elif word == "endmacro":
                    in_macro = False
                elif word in ("if", "ifdef", "ifndef"):
                    serial[0] += 1
                    branch.append(serial[0])
                elif word in ("else", "elseif", "elseifdef", "elseifndef") and branch:
                    serial[0] += 1
                    branch[-1] = serial[0]
                elif word == "endif" and branch:
                    branch.pop()
                continue
            if in_macro:
                continue
            if in_asm:
                if re.match(r"end\s+asm\b", low):
                    in_asm = False
                continue
            if low == "asm":
                in_asm = True
                continue
            m = END_BLOCK.match(st)
            if m:
                word = m.group(1).lower()
                if word in PROC_KINDS:
                    while stack and stack[-1][0] not in PROC_KINDS:
                        close(r, stack.pop(), None)
                    if stack:
                        close(r, stack.pop(), line)
                elif stack and stack[-1][0] == "namespace" and word == "namespace":
                    top = stack.pop()
                    close(r, top, line)
                    while stack and stack[-1][0] == "namespace" and stack[-1][4] == top[4]:
                        close(r, stack.pop(), line)
                elif stack and stack[-1][0] not in PROC_KINDS:
                    close(r, stack.pop(), line)
                continue
            m = PROC_HEAD.match(st)
            if m and not in_type_body():
                prefix, word, rest = m.group(1).lower(), m.group(2).lower(), m.group(3)
                if re.match(r"\s*$", rest) or (rest.startswith("=") and (
                        word != "operator" or proc_open() is not None)):
                    continue  # function = value, operator = value
                if "declare" in prefix.split():
                    continue
                if word == "operator":
                    name = None
                else:
                    n = PROC_NAME.match(rest)
                    if not n:
                        continue
                    name = re.sub(r"\s+", "", n.group(1))
                outer = proc_open()
                if outer is not None:
                    if outer[3] != tuple(branch):
                        r.excused.add(line)
                    else:
                        r.unclosed.append(line)
                    continue
                stack.append([word, name, line, tuple(branch), None])
                continue
            if in_type_body() and not re.match(r"(type|union)\b(?!\s*(?:\w+\s+as\b|:|as\b))", low):
                if re.match(r"enum\b", low):
                    stack.append(["enum", enum_name(st), line, tuple(branch), None])
                continue
            m = TYPE_HEAD.match(st)
            if m and stack and stack[-1][0] == "enum":
                continue
            if m:
                word, rest = m.group(1).lower(), m.group(2)
                if word == "class":
                    continue
                n = re.match(r"(" + WORD + r")\s*(.*)$", rest)
                if in_type_body() and (not n or n.group(1).lower() == "field"):
                    stack.append([word, "", line, tuple(branch), None])
                    continue
                if not n or n.group(1).lower() in ("as", "field"):
                    continue
                tail = n.group(2)
                if re.match(r"as\b", tail, re.I) or tail.startswith("<"):
                    continue  # an alias
                if not re.match(r"(extends\b.*|field\s*=.*|alias\b.*)?$", tail, re.I):
                    continue
                stack.append([word, n.group(1), line, tuple(branch), None])
                continue
            m = ENUM_HEAD.match(st)
            if m:
                stack.append(["enum", m.group(1) or "", line, tuple(branch), None])
                continue
            m = NAMESPACE_HEAD.match(st)
            if m:
                serial[0] += 1
                for part in re.sub(r"\s+", "", m.group(1)).split("."):
                    stack.append(["namespace", part, line, tuple(branch), serial[0]])
                continue
            if re.match(r"scope\s*$", low) or re.match(r"with\b\s*\S", low):
                stack.append(["scope" if low.startswith("scope") else "with", None, line, tuple(branch), None])
                continue
            if stack and stack[-1][0] == "enum":
                continue
            m = re.match(r"const\s+(.*)$", st, re.I)
            if m and not re.match(r"(sub|function)\b", m.group(1), re.I):
                for at, item in split_top(m.group(1)):
                    n = re.match(r"\s*(?:as\s+.*?\s)?(" + WORD + r")\s*(?:as\b.*?)?=", item,
                                 re.I | re.S)
                    if n:
                        where = offset + m.start(1) + at + n.start(1)
                        r.names.append((n.group(1), line_at(marks, where)))
                continue
            m = re.match(r"dim\s+(.*)$", st, re.I)
            if m and proc_open() is None:
                for name, at in dim_names(m.group(1)):
                    r.names.append((name, line_at(marks, offset + m.start(1) + at)))
    for entry in stack:
        close(r, entry, None)
    return r


def enum_name(st):
    m = ENUM_HEAD.match(st)
    return (m.group(1) or "") if m else ""


def close(r, entry, end):
    word, name, line = entry[0], entry[1], entry[2]
    if word in ("scope", "with"):
        return
    kind = PROC_KINDS.get(word) or BLOCK_KINDS.get(word)
    r.blocks.append((kind, name, line, end))


def walk(root, out):
    """(node, whether a procedure encloses it) for every node of a tree."""
    todo = [(root, False)]
    while todo:
        node, in_proc = todo.pop()
        out.append((node, in_proc))
        inner = in_proc or node["kind"] in PROC_KIND_SET
        todo.extend((son, inner) for son in node["sons"])


def check(folder, tree_files, listing):
    totals = defaultdict(int)
    cases = defaultdict(list)
    for path, root in tree_files:
        with open(path, "rb") as f:
            data = f.read()
        if FAILS_TO_COMPILE.search(data):
            totals["files left out"] += 1
            continue
        totals["files"] += 1
        reading = read_file(decode(data))
        nodes = []
        walk(root, nodes)
        by_line = defaultdict(list)
        for node, in_proc in nodes:
            by_line[node["line"]].append(node)
            kind = node["kind"]
            if kind in PROC_KIND_SET and node["tail"] > node["line"] and \
                    in_proc:
                if node["line"] in reading.excused:
                    totals["nested, excused (#if branches)"] += 1
                else:
                    totals["nested"] += 1
                    cases["nested"].append((path, node["line"], node["name"]))
            if kind in NAMED_KINDS and node["name"] and not IDENT.match(node["name"]):
                if kind in (0x80, 0x200, 0x100) and node["name"] == "":
                    continue
                totals["junk"] += 1
                cases["junk"].append((path, node["line"], node["name"]))
        for kind, name, line, end in reading.blocks:
            if line in reading.excused:
                continue
            totals["blocks"] += 1
            found = [n for n in by_line[line] if n["kind"] == kind]
            if name is not None:
                named = [n for n in found if n["name"] == name]
            else:
                named = found
            if not found:
                why = "missing"
            elif not named:
                why = "named %r" % found[0]["name"]
            elif end is not None and not any(n["tail"] == end for n in named):
                why = "ends on %d, not %d" % (named[0]["tail"], end)
            elif end is None and not any(n["tail"] in (line, 0x7FFFFFFE) for n in named):
                why = None
            else:
                why = None
            if why:
                totals["blocks wrong"] += 1
                cases["blocks"].append((path, line, "%s %r: %s" % (hex(kind), name, why)))
        for name, line in reading.names:
            totals["names"] += 1
            held = [n for n in by_line[line] if n["name"].split("(")[0] == name]
            if held:
                totals["names held"] += 1
            else:
                cases["names"].append((path, line, name))
        totals["unclosed headers in one branch"] += len(reading.unclosed)
        cases["unclosed"].extend((path, line, "header inside an open body") for line in
                                 reading.unclosed)
    return totals, cases


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("folder")
    ap.add_argument("--fboutline", default=os.path.join(os.path.dirname(__file__), "..",
                                                        "build", "native", "bin", "fboutline"))
    ap.add_argument("--json", help="read the tree from this file instead of running fboutline")
    ap.add_argument("--list", type=int, default=0)
    args = ap.parse_args()
    if args.json:
        with open(args.json, "rb") as f:
            raw = f.read()
    else:
        raw = subprocess.run([args.fboutline, "--json", "-R", args.folder], check=True,
                             stdout=subprocess.PIPE).stdout
    trees = json.loads(raw.decode("utf-8", errors="replace"))
    totals, cases = check(args.folder, [(t["file"], t["root"]) for t in trees], args.list)
    blocks = totals["blocks"]
    names = totals["names"]
    print("files read %d, left out as meant to fail %d" % (totals["files"],
                                                            totals["files left out"]))
    print("nested procedure bodies: %d (excused, two #if branches: %d)"
          % (totals["nested"], totals["nested, excused (#if branches)"]))
    print("blocks wrong: %d of %d (%.3f%%)" % (totals["blocks wrong"], blocks,
                                               100.0 * totals["blocks wrong"] / max(blocks, 1)))
    print("const/module dim names held: %d of %d (%.2f%%)"
          % (totals["names held"], names, 100.0 * totals["names held"] / max(names, 1)))
    print("junk names: %d" % totals["junk"])
    if totals["unclosed headers in one branch"]:
        print("headers read inside an open body of the same branch: %d"
              % totals["unclosed headers in one branch"])
    for what in ("nested", "blocks", "names", "junk", "unclosed"):
        for path, line, text in cases[what][:args.list]:
            print("%s: %s:%d: %s" % (what, path, line, text))


if __name__ == "__main__":
    sys.setrecursionlimit(1 << 20)
    threading.stack_size(1 << 29)
    worker = threading.Thread(target=main)  # deep trees need a deep stack to decode
    worker.start()
    worker.join()

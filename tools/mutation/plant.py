"""Finds the places in one game source file where a small fault can be planted, and writes
the file again with every fault compiled in behind a run-time switch.

A site is an expression of the file (never one a macro made); each of its faults has a
number of its own, and the rewritten expression is

    (korvane_mutant::On(17) ? (faulty) : korvane_mutant::On(18) ? (faulty) : (original))

so the original runs unless the process was started with KORVANE_MUTANT=17 or 18, and the
faulty branch evaluates its operands once, as the original does. The rewriting keeps every
line where it was, so a compiler's line numbers name the sites it refuses.

The faults:
  number   an integer n becomes n + 1; a real x becomes x * 1.25 (0.0 becomes 0.5)
  compare  < and <=, > and >= trade places; == and != trade places
  arith    + and -, * and /, << and >>, & and |, && and || trade places; += and -=,
           *= and /= trade places
  sign     a unary minus is dropped
  negate   an if's or while's condition or a ?:'s condition is negated, a ! is dropped
  drop     an expression statement (a call, an assignment, ++ or --) does nothing
"""

import os
import re

import clang.cindex as ci

CK = ci.CursorKind

COMPARE = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
ARITH = {"+": "-", "-": "+", "*": "/", "/": "*", "<<": ">>", ">>": "<<", "&": "|", "|": "&",
         "&&": "||", "||": "&&", "%": "*"}
COMPOUND = {"+=": "-=", "-=": "+=", "*=": "/=", "/=": "*="}


_ARITHMETIC = {ci.TypeKind.BOOL, ci.TypeKind.CHAR_S, ci.TypeKind.SCHAR, ci.TypeKind.UCHAR, ci.TypeKind.SHORT,
               ci.TypeKind.USHORT, ci.TypeKind.INT, ci.TypeKind.UINT, ci.TypeKind.LONG, ci.TypeKind.ULONG,
               ci.TypeKind.LONGLONG, ci.TypeKind.ULONGLONG, ci.TypeKind.FLOAT, ci.TypeKind.DOUBLE}


class Fault:
    __slots__ = ("id", "kind", "line", "desc", "render")

    def __init__(self, kind, line, desc, render):
        self.id = None
        self.kind = kind
        self.line = line
        self.desc = desc
        self.render = render  # function(renderer) -> text of the faulty expression


class Node:
    """One expression range of the file with the faults planted on it."""
    __slots__ = ("start", "end", "faults", "children", "void", "boolean", "cast")

    def __init__(self, start, end):
        self.start, self.end = start, end
        self.faults = []
        self.children = []
        self.void = False
        self.boolean = False  # a condition: every branch is taken as a bool
        self.cast = None  # a number converted where it stands: the type it becomes


def _line_of(data, offset):
    return data.count(b"\n", 0, offset) + 1


def _real_literal_fault(spelling):
    m = re.fullmatch(r"([0-9.]+(?:[eE][-+]?[0-9]+)?)([fFlL]?)", spelling)
    if not m:
        return None
    value = float(m.group(1))
    faulty = 0.5 if value == 0.0 else value * 1.25
    return repr(faulty) + m.group(2)


def _int_literal_fault(spelling):
    m = re.fullmatch(r"(0[xX][0-9a-fA-F']+|[0-9']+)([uUlL]*)", spelling)
    if not m:
        return None
    digits = m.group(1).replace("'", "")
    value = int(digits, 16) if digits[:2].lower() == "0x" else int(digits, 8 if (len(digits) > 1 and digits[0] == "0") else 10)
    return str(value + 1) + m.group(2)


class FilePlanter:
    def __init__(self, path, args):
        self.path = os.path.realpath(path)
        with open(path, encoding="utf-8") as f:
            self.text = f.read()
        self.data = self.text.encode("utf-8")
        self.args = args
        self.nodes = {}
        self.constexpr_decls = []  # (keyword start, end, declaration start, end, name)
        self.constexpr_functions = []  # (start, end)
        self.fixed = []  # ranges that must stay constants

    # --- finding ---------------------------------------------------------------------

    def _offsets(self, cursor):
        ext = cursor.extent
        if ext.start.file is None or ext.end.file is None:
            return None
        if os.path.realpath(ext.start.file.name) != self.path or os.path.realpath(ext.end.file.name) != self.path:
            return None
        s, e = ext.start.offset, ext.end.offset
        if not (0 <= s < e <= len(self.data)):
            return None
        return s, e

    def _tokens(self, cursor):
        return [t for t in cursor.get_tokens()]

    def _node(self, s, e):
        n = self.nodes.get((s, e))
        if n is None:
            n = self.nodes[(s, e)] = Node(s, e)
        return n

    def _from_macro(self, cursor, s, e):
        # A cursor's tokens must spell its range: one made by a macro does not.
        toks = self._tokens(cursor)
        if not toks:
            return True
        first, last = toks[0].extent, toks[-1].extent
        return first.start.offset != s or last.end.offset != e

    def find(self):
        index = ci.Index.create()
        tu = index.parse(self.path, args=self.args,
                         options=ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD)
        errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
        if errors:
            raise RuntimeError("%s: %s" % (self.path, errors[0].spelling))
        self._walk(tu.cursor, [])
        return self

    def _walk(self, cursor, parents):
        for child in cursor.get_children():
            loc = child.location
            if loc.file is not None and os.path.realpath(loc.file.name) != self.path:
                continue
            try:
                self._visit(child, parents)
            except ValueError:
                pass
            kind = child.kind
            if kind in (CK.ENUM_DECL, CK.STATIC_ASSERT, CK.TEMPLATE_NON_TYPE_PARAMETER):
                continue
            self._walk(child, parents + [child])

    def _visit(self, c, parents):
        kind = c.kind
        parent = parents[-1] if parents else None
        if kind == CK.CASE_STMT:
            label = next(c.get_children(), None)
            if label is not None:
                self.fixed.append((label.extent.start.offset, label.extent.end.offset))
        here = c.extent.start.offset
        if any(a <= here < b for a, b in self.fixed):
            return  # a case label: only a constant will do
        if kind in (CK.INTEGER_LITERAL, CK.FLOATING_LITERAL):
            self._number(c, parent)
        elif kind == CK.BINARY_OPERATOR:
            self._binary(c)
        elif kind == CK.COMPOUND_ASSIGNMENT_OPERATOR:
            self._compound(c)
        elif kind == CK.UNARY_OPERATOR:
            self._unary(c)
        elif kind == CK.CONDITIONAL_OPERATOR:
            kids = list(c.get_children())
            if kids:
                self._negate(kids[0])
        if kind == CK.VAR_DECL:
            self._constexpr(c)
        if kind in (CK.FUNCTION_DECL, CK.CXX_METHOD, CK.CONSTRUCTOR) and c.is_definition():
            off = self._offsets(c)
            if off and any(t.spelling == "constexpr" for t in list(self._tokens(c))[:8]):
                self.constexpr_functions.append(off)
        if kind in (CK.IF_STMT, CK.WHILE_STMT):
            kids = list(c.get_children())
            if kids and kids[0].kind.is_expression():
                self._negate(kids[0])
        if parent is not None and self._is_statement_position(c, parent):
            self._drop(c)

    def _constexpr(self, c):
        off = self._offsets(c)
        if not off:
            return
        for t in self._tokens(c):
            if t.spelling == "constexpr":
                self.constexpr_decls.append((t.extent.start.offset, t.extent.end.offset, off[0], off[1], c.spelling))
                return
            if t.spelling in ("=", "{", "("):
                return

    def _number(self, c, parent):
        off = self._offsets(c)
        if not off or self._from_macro(c, *off):
            return
        s, e = off
        spelling = self.data[s:e].decode()
        # An array's size stays a constant.
        if self.data[:s].rstrip().endswith(b"[") and self.data[e:].lstrip().startswith(b"]") and \
                parent is not None and parent.kind in (CK.VAR_DECL, CK.FIELD_DECL):
            return
        faulty = _int_literal_fault(spelling) if c.kind == CK.INTEGER_LITERAL else _real_literal_fault(spelling)
        if faulty is None:
            return
        n = self._node(s, e)
        # In a braced list a number that is no longer a constant would be a narrowing
        # conversion; the conversion the compiler made is written out instead.
        if parent is not None and parent.kind == CK.UNEXPOSED_EXPR:
            poff = self._offsets(parent)
            target = parent.type.get_canonical()
            if poff == (s, e) and target.kind in _ARITHMETIC and target.spelling != c.type.get_canonical().spelling:
                n.cast = target.spelling
        n.faults.append(
            Fault("number", _line_of(self.data, s), "%s -> %s" % (spelling, faulty), lambda r, t=faulty: t))

    def _operator_token(self, c):
        kids = list(c.get_children())
        if len(kids) != 2:
            return None
        lhs_end = kids[0].extent.end.offset
        for t in self._tokens(c):
            if t.extent.start.offset >= lhs_end and t.kind == ci.TokenKind.PUNCTUATION:
                return t
        return None

    def _binary(self, c):
        off = self._offsets(c)
        if not off or self._from_macro(c, *off):
            return
        tok = self._operator_token(c)
        if tok is None:
            return
        op = tok.spelling
        table, kind = (COMPARE, "compare") if op in COMPARE else (ARITH, "arith")
        if op not in table:
            return
        s, e = off
        os_, oe = tok.extent.start.offset, tok.extent.end.offset
        swapped = table[op]
        self._node(s, e).faults.append(Fault(
            kind, _line_of(self.data, os_), "%s -> %s" % (op, swapped),
            lambda r, s=s, e=e, os_=os_, oe=oe, sw=swapped: r.span(s, os_) + sw + r.span(oe, e)))

    def _compound(self, c):
        off = self._offsets(c)
        if not off or self._from_macro(c, *off):
            return
        tok = self._operator_token(c)
        if tok is None or tok.spelling not in COMPOUND:
            return
        s, e = off
        os_, oe = tok.extent.start.offset, tok.extent.end.offset
        swapped = COMPOUND[tok.spelling]
        self._node(s, e).faults.append(Fault(
            "arith", _line_of(self.data, os_), "%s -> %s" % (tok.spelling, swapped),
            lambda r, s=s, e=e, os_=os_, oe=oe, sw=swapped: r.span(s, os_) + sw + r.span(oe, e)))

    def _unary(self, c):
        off = self._offsets(c)
        if not off or self._from_macro(c, *off):
            return
        s, e = off
        toks = self._tokens(c)
        first = toks[0]
        if first.spelling == "-" and first.extent.start.offset == s:
            oe = first.extent.end.offset
            self._node(s, e).faults.append(Fault(
                "sign", _line_of(self.data, s), "-x -> x", lambda r, oe=oe, e=e: r.span(oe, e)))
        elif first.spelling == "!" and first.extent.start.offset == s:
            oe = first.extent.end.offset
            n = self._node(s, e)
            n.boolean = True
            n.faults.append(Fault(
                "negate", _line_of(self.data, s), "!x -> x", lambda r, oe=oe, e=e: r.span(oe, e)))

    def _negate(self, cond):
        off = self._offsets(cond)
        if not off or self._from_macro(cond, *off):
            return
        s, e = off
        n = self._node(s, e)
        n.boolean = True
        n.faults.append(Fault(
            "negate", _line_of(self.data, s), "condition negated",
            lambda r, s=s, e=e: "!(" + r.span(s, e) + ")"))

    def _is_statement_position(self, c, parent):
        if not c.kind.is_expression():
            return False
        if c.kind == CK.CALL_EXPR:
            pass
        elif c.kind == CK.BINARY_OPERATOR:
            tok = self._operator_token(c)
            if tok is None or tok.spelling != "=":
                return False
        elif c.kind == CK.COMPOUND_ASSIGNMENT_OPERATOR:
            pass
        elif c.kind == CK.UNARY_OPERATOR:
            toks = self._tokens(c)
            if not toks or not ({toks[0].spelling, toks[-1].spelling} & {"++", "--"}):
                return False
        else:
            return False
        if parent.kind == CK.COMPOUND_STMT:
            return True
        kids = list(parent.get_children())
        if parent.kind == CK.IF_STMT:
            return c in kids[1:]
        if parent.kind in (CK.WHILE_STMT, CK.FOR_STMT, CK.CASE_STMT, CK.DEFAULT_STMT):
            return bool(kids) and kids[-1] == c
        return False

    def _drop(self, c):
        off = self._offsets(c)
        if not off or self._from_macro(c, *off):
            return
        s, e = off
        n = self._node(s, e)
        n.void = True
        n.faults.append(Fault("drop", _line_of(self.data, s), "statement dropped", lambda r: "(void)0"))

    # --- numbering and writing -----------------------------------------------------------

    def faults(self):
        out = []
        for key in sorted(self.nodes):
            out.extend(self.nodes[key].faults)
        return out

    def number(self, first_id):
        next_id = first_id
        for f in self.faults():
            f.id = next_id
            next_id += 1
        return next_id

    def keep_only(self, ids):
        """Leaves planted only the faults numbered in ids."""
        for key, n in list(self.nodes.items()):
            n.faults = [f for f in n.faults if f.id in ids]
            if not n.faults:
                del self.nodes[key]

    def drop_lines(self, lines):
        """Takes out every fault planted on a node that starts on one of these lines; for a
        line where none starts, the innermost node that spans it."""
        gone = []
        text_lines = self.data.split(b"\n")
        for line in lines:
            # A constant that was made a run-time value by its fault, used where only a
            # constant will do: it stays a constant, with no fault in it.
            said = text_lines[line - 1].decode("utf-8", "replace") if 0 < line <= len(text_lines) else ""
            for (_, _, ds, de, name) in self.constexpr_decls:
                if _line_of(self.data, ds) <= line <= _line_of(self.data, de):
                    continue  # its own declaration, not a use
                if name and re.search(r"\b%s\b" % re.escape(name), said):
                    for k in [k for k, n in self.nodes.items() if ds <= n.start and n.end <= de]:
                        gone.extend(self.nodes.pop(k).faults)
            # A function the compiler runs at compile time takes no fault at all.
            for (fs, fe) in self.constexpr_functions:
                if _line_of(self.data, fs) <= line <= _line_of(self.data, fe):
                    for k in [k for k, n in self.nodes.items() if fs <= n.start and n.end <= fe]:
                        gone.extend(self.nodes.pop(k).faults)
            here = [k for k, n in self.nodes.items() if _line_of(self.data, n.start) == line]
            if not here:
                spanning = [k for k, n in self.nodes.items()
                            if _line_of(self.data, n.start) <= line <= _line_of(self.data, n.end)]
                spanning.sort(key=lambda k: k[1] - k[0])
                here = spanning[:1]
            for k in here:
                gone.extend(self.nodes.pop(k).faults)
        return gone

    def render(self):
        """The file with every fault compiled in; lines stay where they were."""
        nodes = sorted((n for n in self.nodes.values() if n.faults), key=lambda n: (n.start, -n.end))
        for n in nodes:
            n.children = []
        roots, stack = [], []
        for n in nodes:
            while stack and not (stack[-1].start <= n.start and n.end <= stack[-1].end):
                stack.pop()
            (stack[-1].children if stack else roots).append(n)
            stack.append(n)
        data = bytearray(self.data)
        # A constant whose value a fault may change can no longer be known at compile time.
        for (ks, ke, ds, de, _) in self.constexpr_decls:
            if any(ds <= n.start and n.end <= de for n in nodes):
                data[ks:ke] = b"const    "
        return _Renderer(bytes(data), roots).text()


_COMMENT_OR_LITERAL = re.compile(r'("(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\')|//[^\n]*|/\*.*?\*/', re.S)


def _one_line(text):
    """A copy of an expression on one line (its comments gone), so that the original, which
    follows it, keeps its line numbers."""
    return _COMMENT_OR_LITERAL.sub(lambda m: m.group(1) or " ", text).replace("\n", " ")


class _Renderer:
    def __init__(self, data, roots):
        self.data = data
        self.roots = roots
        self.current = None

    def text(self):
        return self.span(0, len(self.data))

    def span(self, a, b):
        """The text of [a, b) with every node below the current one inside it rewritten."""
        out, pos = [], a
        for n in (self.current.children if self.current else self.roots):
            if n.start >= a and n.end <= b:
                out.append(self.data[pos:n.start].decode("utf-8"))
                out.append(self.node(n))
                pos = n.end
        out.append(self.data[pos:b].decode("utf-8"))
        return "".join(out)

    def node(self, n):
        outer, self.current = self.current, n
        if n.void:
            wrap = lambda t: "(void)(" + t + ")"  # noqa: E731
        elif n.boolean:
            wrap = lambda t: "static_cast<bool>(" + t + ")"  # noqa: E731
        else:
            wrap = lambda t: "(" + t + ")"  # noqa: E731
        text = wrap(self.span(n.start, n.end))
        for f in reversed(n.faults):
            faulty = "(void)0" if f.kind == "drop" else _one_line(wrap(f.render(self)))
            text = "(korvane_mutant::On(%d) ? %s : %s)" % (f.id, faulty, text)
        self.current = outer
        return "static_cast<%s>(%s)" % (n.cast, text) if n.cast else text

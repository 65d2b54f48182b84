#!/usr/bin/env python3
"""Writes c.cfg, the highlighting configuration for C, to standard output.

Keywords are found by a tree of states, one per keyword prefix, whose bytes
are blue. A word that turns out not to be a keyword is coloured again:
the automaton steps back over its letters with a negative advance and
paints them black (states B1..B9), then reads the rest of the word as a
name. Every line starts in state 0; comments and strings end at the line's
end."""

KEYWORDS = sorted("""auto break case char const continue default do double else enum extern
float for goto if inline int long register restrict return short signed sizeof static struct
switch typedef union unsigned void volatile while""".split())

IDENT = set(range(ord('a'), ord('z') + 1)) | set(range(ord('A'), ord('Z') + 1)) | \
    set(range(ord('0'), ord('9') + 1)) | {ord('_')}
ALL = set(range(1, 256))


def element(b):
    return "_%d" % b


def byte_set(bytes_):
    """A set in the configuration language, as ranges of byte codes."""
    items, run = [], []
    for b in sorted(bytes_):
        if run and b == run[-1] + 1:
            run.append(b)
            continue
        if run:
            items.append(run)
        run = [b]
    if run:
        items.append(run)
    parts = [element(r[0]) if len(r) == 1 else "%s..%s" % (element(r[0]), element(r[-1])) for r in items]
    return "{" + ", ".join(parts) + "}"


states = []   # (number, text colour, comment)
trans = []    # (from, bytes, to, advance)


def state(colour, comment):
    states.append((len(states), colour, comment))
    return len(states) - 1


TEXT = state("black", "text")
NAME = state("black", "a name that is no keyword")
NUMBER = state("darkcyan", "a number")
STRING = state("darkred", "a string")
STRING_ESCAPE = state("darkred", "the byte after a backslash in a string")
STRING_END = state("darkred", "the closing quote")
CHAR = state("darkred", "a character constant")
CHAR_ESCAPE = state("darkred", "the byte after a backslash in a character constant")
CHAR_END = state("darkred", "the closing quote")
SLASH = state("black", "a slash")
LINE_COMMENT = state("darkgreen", "a comment to the end of the line")
BLOCK_COMMENT = state("darkgreen", "a comment in slashes and stars")
BLOCK_STAR = state("darkgreen", "a star in a comment")
BLOCK_END = state("darkgreen", "the comment's closing slash")
PREPROCESSOR = state("darkpink", "a preprocessor line")
LONGEST = max(len(k) for k in KEYWORDS)
# B[n]: n more bytes to paint black, then the rest of the name.
BLACK = [None] + [state("black", "recolouring a name: %d more" % n) for n in range(1, LONGEST + 1)]

nodes = {"": TEXT}
for k in KEYWORDS:
    for i in range(1, len(k) + 1):
        if k[:i] not in nodes:
            nodes[k[:i]] = state("blue", "keyword prefix " + k[:i])

# Text.
roots = {ord(p[0]) for p in nodes if len(p) == 1}
trans.append((TEXT, roots, None, 1))  # filled in below per root
trans.pop()
for prefix, number in nodes.items():
    if prefix == "":
        continue
    parent = nodes[prefix[:-1]]
    trans.append((parent, {ord(prefix[-1])}, number, 1))
trans.append((TEXT, (IDENT - set(range(ord('0'), ord('9') + 1))) - roots, NAME, 1))
trans.append((TEXT, set(range(ord('0'), ord('9') + 1)), NUMBER, 1))
trans.append((TEXT, {ord('"')}, STRING, 1))
trans.append((TEXT, {ord("'")}, CHAR, 1))
trans.append((TEXT, {ord('/')}, SLASH, 1))
trans.append((TEXT, {ord('#')}, PREPROCESSOR, 1))

# Keyword prefixes: a byte that ends a word keeps a whole keyword blue and
# paints anything else black; a name byte that leaves the tree paints the
# word black and goes on as a name.
for prefix, number in nodes.items():
    if prefix == "":
        continue
    children = {ord(p[-1]) for p in nodes if len(p) == len(prefix) + 1 and p.startswith(prefix)}
    leaving = IDENT - children
    trans.append((number, leaving, BLACK[len(prefix)], -len(prefix)))
    ends = ALL - IDENT
    if prefix in KEYWORDS:
        trans.append((number, ends, TEXT, 0))
    else:
        trans.append((number, ends, BLACK[len(prefix)], -len(prefix)))
for n in range(2, LONGEST + 1):
    trans.append((BLACK[n], ALL, BLACK[n - 1], 1))
trans.append((BLACK[1], ALL, NAME, 1))

trans.append((NAME, IDENT, NAME, 1))
trans.append((NAME, ALL - IDENT, TEXT, 0))
trans.append((NUMBER, IDENT | {ord('.')}, NUMBER, 1))
trans.append((NUMBER, ALL - IDENT - {ord('.')}, TEXT, 0))

trans.append((STRING, ALL - {ord('"'), ord('\\')}, STRING, 1))
trans.append((STRING, {ord('\\')}, STRING_ESCAPE, 1))
trans.append((STRING, {ord('"')}, STRING_END, 1))
trans.append((STRING_ESCAPE, ALL, STRING, 1))
trans.append((STRING_END, ALL, TEXT, 0))
trans.append((CHAR, ALL - {ord("'"), ord('\\')}, CHAR, 1))
trans.append((CHAR, {ord('\\')}, CHAR_ESCAPE, 1))
trans.append((CHAR, {ord("'")}, CHAR_END, 1))
trans.append((CHAR_ESCAPE, ALL, CHAR, 1))
trans.append((CHAR_END, ALL, TEXT, 0))

# A second slash or a star makes the first slash part of a comment.
trans.append((SLASH, {ord('/')}, LINE_COMMENT, -1))
trans.append((SLASH, {ord('*')}, BLOCK_COMMENT, -1))
trans.append((SLASH, ALL - {ord('/'), ord('*')}, TEXT, 0))
trans.append((LINE_COMMENT, ALL, LINE_COMMENT, 1))
trans.append((BLOCK_COMMENT, ALL - {ord('*')}, BLOCK_COMMENT, 1))
trans.append((BLOCK_COMMENT, {ord('*')}, BLOCK_STAR, 1))
trans.append((BLOCK_STAR, {ord('/')}, BLOCK_END, 1))
trans.append((BLOCK_STAR, {ord('*')}, BLOCK_STAR, 1))
trans.append((BLOCK_STAR, ALL - {ord('/'), ord('*')}, BLOCK_COMMENT, 1))
trans.append((BLOCK_END, ALL, TEXT, 0))
trans.append((PREPROCESSOR, ALL, PREPROCESSOR, 1))

assert len(states) <= 256
print("; Highlighting for C: keywords blue, comments green, strings and character")
print("; constants dark red, numbers dark cyan, preprocessor lines dark pink.")
print("; Written by make-c-cfg.py; change that and run it again.")
print()
for number, colour, comment in states:
    print("state (%d, %s, white) ; %s" % (number, colour, comment))
print()
for source, bytes_, target, advance in trans:
    if bytes_:
        print("trans (%d, %s, %d, %d)" % (source, byte_set(bytes_), target, advance))
print()
print("mark (white, darkblue)")
print("back (white)")

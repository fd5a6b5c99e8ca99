#!/usr/bin/env python3
"""Manual pages from a small markdown-like source and the programs' own --help texts.

    manpage.py render SOURCE OUTPUT --program NAME=PATH... [--version V] [--date YYYY-MM-DD]
    manpage.py check PAGE --program NAME=PATH...

The source holds the prose; the options and commands come from the help texts, which are the
source of truth, through directives on lines of their own:

    @options NAME            the global options of `NAME --help`, as a list of terms
    @command NAME COMMAND    a subsection for COMMAND: its usage line, its summary and the body of
                             `NAME COMMAND --help`; the prose after it belongs to that subsection

Source lines:
    % NAME SECTION TITLE      the page header (once, first)
    # HEADING                 a section;  ## HEADING  a subsection
    `term`                    followed by ": text" lines: a tagged paragraph (an option, a file)
    - text                    a bullet item (continued by lines indented by two blanks)
        text                  (four blanks) a literal block: examples
    other lines               paragraphs, separated by empty lines; `code`, **bold**, *italic*

`check` fails (exit 1) when an option appears in a help text and not in the page, or in the page and
not in any help text, or when a command of `NAME --help` has no subsection or a subsection names no
command.
"""
import argparse
import datetime
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9]*(?:-[a-z0-9]+)*")


def run_help(program, *args):
    env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", LANGUAGE="")
    out = subprocess.run([program, *args, "--help"], capture_output=True, text=True, env=env)
    if out.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} --help: exit status {out.returncode}\n{out.stderr}")
    return out.stdout


# ---- help texts -------------------------------------------------------------------------------

def split_usage(text):
    """(usage, summary, body) of a help text beginning with "Usage: ...", then the summary lines."""
    lines = text.splitlines()
    usage = lines[0][len("Usage: "):] if lines and lines[0].startswith("Usage: ") else ""
    i = 1
    summary = []
    while i < len(lines) and lines[i].strip():
        summary.append(lines[i].strip())
        i += 1
    return usage, " ".join(summary), "\n".join(lines[i:])


def parse_body(body):
    """Blocks of a help body: ("text", str) paragraphs and ("option", term, description) entries.

    An option entry starts with two blanks and a dash; deeper-indented lines continue it. A term
    and its description are two blanks apart, or the description starts at the column the
    continuation lines start at.
    """
    lines = body.splitlines()
    items = []
    text = []

    def flush_text():
        if text:
            items.append(["text", " ".join(text)])
            text.clear()

    for n, line in enumerate(lines):
        if not line.strip():
            flush_text()
            continue
        indent = len(line) - len(line.lstrip(" "))
        if indent == 2 and line.lstrip().startswith("-"):
            flush_text()
            rest = line[2:]
            m = re.search(r"\S\s{2,}(\S)", rest)
            if m:
                term, desc = rest[:m.start(1)].rstrip(), rest[m.start(1):]
            else:
                column = None
                if n + 1 < len(lines):
                    nxt = lines[n + 1]
                    ni = len(nxt) - len(nxt.lstrip(" "))
                    if ni > 2 and nxt.strip():
                        column = ni
                if column and len(line) > column and line[column - 1] == " ":
                    term, desc = line[2:column].rstrip(), line[column:]
                else:
                    term, desc = rest.rstrip(), ""
            items.append(["option", term, desc.strip()])
        elif indent > 2 and items and items[-1][0] == "option" and not text:
            items[-1][2] = (items[-1][2] + " " + line.strip()).strip()
        else:
            text.append(line.strip())
    flush_text()
    return items


def global_help(program):
    """(global option entries, [(command, usage, summary)]) of `program --help`."""
    text = run_help(program)
    usage, summary, body = split_usage(text)
    options, commands = [], []
    section = None
    for block in re.split(r"\n(?=\S)", body):
        head, _, rest = block.partition("\n")
        if head.strip().endswith("options:") or head.strip() == "Options:":
            options = [i for i in parse_body(rest) if i[0] == "option"]
        elif head.strip() == "Commands:":
            section = rest
        elif not head.strip() and re.match(r"\s+-", rest or ""):
            options += [i for i in parse_body(rest) if i[0] == "option"]
    if section:
        for line in section.splitlines():
            if line.startswith("  ") and not line.startswith("   ") and line.strip():
                name = line.split()[0]
                commands.append(name)
    if not options:  # a program whose help lists its options without a heading
        options = [i for i in parse_body(body) if i[0] == "option"]
    return usage, summary, options, commands


# ---- troff ------------------------------------------------------------------------------------

def esc(text, code=False):
    """Troff text: backslashes kept, option dashes and leading minus signs as minus signs."""
    text = text.replace("\\", "\\e")
    if code:
        return text.replace("-", "\\-")
    text = OPTION.sub(lambda m: m.group(0).replace("-", "\\-"), text)
    return re.sub(r"(?<![A-Za-z0-9\\])-", r"\\-", text)


def inline(text):
    out = []
    for piece in re.split(r"(`[^`]+`|\*\*[^*]+\*\*|\*[^*\s][^*]*\*)", text):
        if piece.startswith("`") and piece.endswith("`") and len(piece) > 1:
            out.append("\\fB" + esc(piece[1:-1], code=True) + "\\fR")
        elif piece.startswith("**"):
            out.append("\\fB" + esc(piece[2:-2]) + "\\fR")
        elif piece.startswith("*") and len(piece) > 2:
            out.append("\\fI" + esc(piece[1:-1]) + "\\fR")
        else:
            out.append(esc(piece))
    return "".join(out)


def line_safe(s):
    return "\\&" + s if s[:1] in (".", "'") else s


def term_troff(term):
    """An option term: the option names bold, their values italic."""
    words = []
    for w in term.split(" "):
        if w.startswith("-"):
            core = w.rstrip(",")
            words.append("\\fB" + esc(core, code=True) + "\\fR" + w[len(core):])
        elif w:
            words.append("\\fI" + esc(w) + "\\fR")
    return " ".join(words)


def help_items_troff(items, out):
    for item in items:
        if item[0] == "text":
            out += [".PP", line_safe(esc(item[1]))]
        else:
            out += [".TP", line_safe(term_troff(item[1]))]
            if item[2]:
                out.append(line_safe(esc(item[2])))


def render(source, programs, version, date):
    out = []
    lines = open(source, encoding="utf-8").read().splitlines()
    i = 0
    paragraph = []

    def flush():
        if paragraph:
            out.append(".PP")
            out.append(line_safe(inline(" ".join(paragraph))))
            paragraph.clear()

    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if line.startswith("% "):
            flush()
            name, section, *title = line[2:].split(" ", 2)
            out.append(f'.TH "{name.upper()}" "{section}" "{date}" "Pelorin {version}" '
                       f'"{title[0] if title else "User Commands"}"')
            out += [".nh", ".ad l"]  # option names are neither hyphenated nor stretched
        elif line.startswith("## "):
            flush()
            out.append('.SS "' + esc(line[3:].strip()) + '"')
        elif line.startswith("# "):
            flush()
            out.append('.SH "' + esc(line[2:].strip().upper()) + '"')
        elif line.startswith("@options "):
            flush()
            program = programs[line.split()[1]]
            _, _, options, _ = global_help(program)
            help_items_troff(options, out)
        elif line.startswith("@command "):
            flush()
            _, name, command = line.split()
            usage, summary, body = split_usage(run_help(programs[name], command))
            program_word, _, rest = usage.partition(" ")
            command_word, _, rest = rest.partition(" ")
            out += ['.SS "' + esc(command) + '"', ".PP",
                    line_safe(f"\\fB{esc(program_word, code=True)} {esc(command_word, code=True)}\\fR {esc(rest)}"),
                    ".PP", line_safe(esc(summary[:1].upper() + summary[1:] + ("" if summary.endswith(".") else ".")))]
            help_items_troff(parse_body(body), out)
        elif line.startswith("    "):
            flush()
            out += [".PP", ".RS 4", ".nf"]
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                if not lines[i].strip() and not (i + 1 < len(lines) and lines[i + 1].startswith("    ")):
                    break
                out.append(line_safe(esc(lines[i][4:], code=True)))
                i += 1
            out += [".fi", ".RE"]
            continue
        elif line.startswith("- "):
            flush()
            item = [line[2:].strip()]
            while i + 1 < len(lines) and lines[i + 1].startswith("  ") and not lines[i + 1].startswith("    "):
                i += 1
                item.append(lines[i].strip())
            out += [".IP \\(bu 2", line_safe(inline(" ".join(item)))]
        elif i + 1 < len(lines) and lines[i + 1].startswith(": ") and stripped:
            flush()
            out += [".TP", line_safe(inline(stripped))]
            desc = []
            while i + 1 < len(lines) and (lines[i + 1].startswith(": ") or lines[i + 1].startswith("  ")) \
                    and lines[i + 1].strip():
                i += 1
                desc.append(lines[i][2:].strip())
            out.append(line_safe(inline(" ".join(desc))))
        elif not stripped:
            flush()
        else:
            paragraph.append(stripped)
        i += 1
    flush()
    return "\n".join(out) + "\n"


# ---- check ------------------------------------------------------------------------------------

def page_text(troff):
    """The page's words as a reader sees them, split by subsection: {heading: text}."""
    parts = {"": []}
    current = ""
    lines = troff.splitlines()
    for n, line in enumerate(lines):
        if line.startswith((".SS ", ".SH ")):
            current = line[4:].strip().strip('"')
            parts.setdefault(current, [])
            continue
        parts[current].append(line)
    return {k: re.sub(r"\\f[BIRP]|\\&", "", "\n".join(v)).replace("\\-", "-").replace("\\e", "\\")
            for k, v in parts.items()}


def options_in(text):
    return set(OPTION.findall(text))


def with_twins(options, text):
    """A help text that says each --from-... option has a --to-... twin documents both."""
    if "--to-... twin" not in text:
        return set(options)
    return set(options) | {"--to-" + o[len("--from-"):] for o in options if o.startswith("--from-")}


def check(page, programs):
    parts = page_text(open(page, encoding="utf-8").read())
    whole = "\n".join(parts.values())
    faults = []
    known = set()
    for name, program in programs.items():
        text = run_help(program)
        usage, _, options, commands = global_help(program)
        global_options = options_in(usage) | {i[1].split()[0].rstrip(",") for i in options}
        known |= global_options
        section = next((v for k, v in parts.items() if k.upper() == "OPTIONS"), "")
        for o in sorted({i[1].split()[0].rstrip(",") for i in options} - options_in(section)):
            faults.append(f"{name} --help lists {o}, the OPTIONS section of the page does not")
        for command in commands:
            help_text = run_help(program, command)
            in_help = options_in(help_text)
            allowed = with_twins(in_help, help_text)
            known |= allowed
            if command not in parts:
                faults.append(f"{name} --help lists the command {command}, the page has no subsection for it")
                continue
            in_page = options_in(parts[command])
            for o in sorted(in_help - in_page):
                faults.append(f"{name} {command} --help documents {o}, the page's {command} subsection does not")
            for o in sorted(in_page - allowed - global_options):
                faults.append(f"the page's {command} subsection documents {o}, {name} {command} --help does not")
        for heading in parts:
            if heading and heading == heading.lower() and heading not in commands:
                faults.append(f"the page has a subsection for {heading}, which {name} --help does not list")
    for o in sorted(options_in(whole) - known):
        faults.append(f"the page documents {o}, no help text does")
    for f in faults:
        print(f"{page}: {f}", file=sys.stderr)
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("action", choices=["render", "check"])
    parser.add_argument("input")
    parser.add_argument("output", nargs="?")
    parser.add_argument("--program", action="append", default=[], metavar="NAME=PATH")
    parser.add_argument("--version", default="")
    parser.add_argument("--date", default="")
    a = parser.parse_args()
    programs = dict(p.split("=", 1) for p in a.program)
    if a.action == "check":
        return check(a.input, programs)
    date = a.date
    if not date:
        epoch = os.environ.get("SOURCE_DATE_EPOCH")
        moment = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch \
            else datetime.datetime.now(datetime.timezone.utc)
        date = moment.strftime("%Y-%m-%d")
    text = render(a.input, programs, a.version, date)
    tmp = a.output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, a.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())

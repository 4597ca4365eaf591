"""The README, the man pages, the package description and the AppStream metadata say the
same as the programs: every option a program's --help lists is in its README synopsis, its
man page's synopsis and its man page's OPTIONS, and no other; the language list and the
sentence on what saving keeps are the same everywhere they stand.

  docs_in_step.py SOURCE_DIR BUILD_DIR QUILLMERE QUILLMERE_HIGHLIGHT
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*|--)(?![\w-])")


def help_options(program):
    """Options of the lines of --help that start with one (after blanks)."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    text = subprocess.run([program, "--help"], capture_output=True, text=True, env=env,
                          check=True).stdout
    found = set()
    for line in text.splitlines():
        match = re.match(r"\s+((?:--?[a-z-]*,?\s?)+)", line)
        if match:
            found |= set(OPTION.findall(match.group(1)))
    return found


def man_sections(path):
    sections = {}
    name = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(".SH "):
                name = line[4:].strip('"')
                sections[name] = []
            elif name:
                sections[name].append(line)
    return sections


def man_text(lines):
    text = "\n".join(l for l in lines if not l.startswith((".TP", ".PP", ".br")))
    text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-")
    return re.sub(r"^\.B[IR]?\s+", "", text, flags=re.M)


def man_options(path):
    sections = man_sections(path)
    synopsis = set(OPTION.findall(man_text(sections["SYNOPSIS"])))
    # In OPTIONS, the tag lines: the line after each .TP.
    lines = sections["OPTIONS"]
    tags = [lines[i + 1] for i, l in enumerate(lines[:-1]) if l.startswith(".TP")]
    options = set()
    for tag in tags:
        options |= set(OPTION.findall(man_text([tag])))
    return synopsis, options


def readme_section(readme, title):
    match = re.search(r"^## " + re.escape(title) + r"\n(.*?)(?=^## |\Z)", readme, re.M | re.S)
    if not match:
        raise SystemExit(f"README.md has no section '## {title}'")
    return match.group(1)


def readme_synopsis(section, program):
    lines = [l.strip() for l in section.splitlines() if l.startswith("    " + program)]
    return set(OPTION.findall(" ".join(l[len(program):] for l in lines)))


def flat(text):
    return " ".join(text.split())


def main(source, build, quillmere, highlight):
    failures = []

    def same(what, sets):
        names = list(sets)
        first = sets[names[0]]
        for name in names[1:]:
            if sets[name] != first:
                failures.append(f"{what}: {names[0]} has {sorted(first)}, {name} has "
                                f"{sorted(sets[name])}")

    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    for program, title, binary in (("quillmere", "quillmere", quillmere),
                                   ("quillmere-highlight", "quillmere-highlight", highlight)):
        page = os.path.join(source, "packaging", program + ".1")
        synopsis, options = man_options(page)
        same(program + " options", {
            "--help": help_options(binary),
            "README.md": readme_synopsis(readme_section(readme, title), program),
            f"{program}.1 SYNOPSIS": synopsis,
            f"{program}.1 OPTIONS": options,
        })

    # The package description as CPack writes it into the control file.
    with open(os.path.join(build, "CPackConfig.cmake"), encoding="utf-8") as f:
        match = re.search(r'set\(CPACK_PACKAGE_DESCRIPTION "(.*?)"\)', f.read(), re.S)
    description = match.group(1).replace("\\n", "\n") if match else ""
    page = man_text(man_sections(os.path.join(source, "packaging", "quillmere.1"))["DESCRIPTION"])
    metainfo = ""
    folder = os.path.join(build, "packaging")
    for name in os.listdir(folder):
        if name.endswith(".metainfo.xml"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                metainfo = f.read()
    texts = {"README.md": readme, "quillmere.1": page, "package description": description,
             "AppStream metadata": metainfo}
    languages = "ASP, C/C++, CSS, HTML, Java, JavaScript, Perl, PHP, SQL, VBScript and XML"
    saving = ("Files are kept byte for byte, except that saving adds a line break after the "
              "last line where it is missing and writes a file that mixed line-break styles "
              "with one style throughout.")
    for name, text in texts.items():
        if languages not in flat(text):
            failures.append(f"{name} does not list the languages as: {languages}")
        if name != "AppStream metadata" and saving not in flat(text):
            failures.append(f"{name} does not say: {saving}")
    for line in description.splitlines():
        if len(line) > 80:
            failures.append(f"package description line of {len(line)} characters: {line}")

    for failure in failures:
        print("FAIL", failure)
    if not failures:
        print("ok")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))

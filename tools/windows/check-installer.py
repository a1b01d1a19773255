#!/usr/bin/env python3
"""Runs the Windows installer as a player would, under wine, and undoes it the way Apps & features
does: a silent install into a folder whose name has a space and a non-ASCII letter; the files are
the unpacked zip's plus the uninstaller; the Start-menu shortcut starts the installed exe in its
folder with its icon; the uninstall entry names the version and the uninstaller; the installed
exe, started from elsewhere, finds its data beside itself (a windowed start screen that must be
REFERENCE_PNG byte for byte) and keeps a system in %APPDATA%\\Skyloom; the uninstall entry's
command then removes what was installed, the shortcut and the keys, and leaves the player's data
and a file of the player's own in the chosen folder.

  check-installer.py SETUP_EXE ZIP_FOLDER VERSION REFERENCE_PNG
WINEPREFIX names a prepared prefix of its own. Exits 1 with the first fault."""
import functools
import os
import shutil
import struct
import subprocess
import sys
import tempfile

print = functools.partial(print, flush=True)  # in order with the wine output around it

TARGET = "C:\\Games\\Sky loom Zoë"
UNINSTALL_KEY = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Skyloom"
OWN_KEY = "HKEY_LOCAL_MACHINE\\Software\\Skyloom"
SHORTCUT = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Skyloom.lnk"


class Fault(Exception):
    pass


def wine(*args, cwd=None, display=False, check=True, settle=False):
    cmd = ["wine", *args]
    if display:
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", *cmd]
    done = subprocess.run(cmd, cwd=cwd, capture_output=True, timeout=300)
    if settle:  # an NSIS uninstaller returns at once and goes on from a copy of itself
        subprocess.run(["wineserver", "-w"], timeout=300)
    if check and done.returncode != 0:
        raise Fault(f"wine {' '.join(args)} ended with {done.returncode}: {done.stderr.decode(errors='replace')[-400:]}")
    return done.stdout.decode("utf-8", errors="replace").replace("\r", "")


def unix(path):
    """The prefix's file behind a Windows path."""
    return wine("winepath", "-u", path).strip()


def shortcut_fields(data):
    """Target, working folder and icon of a shell link (.lnk), read as the shell reads them."""
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise Fault("the shortcut is no shell link")
    flags = struct.unpack_from("<I", data, 20)[0]
    unicode = bool(flags & 0x80)
    at = 76
    if flags & 0x01:  # a target ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x02:  # link info: the target's local path
        size, header = struct.unpack_from("<II", data, at)
        base, suffix = struct.unpack_from("<I", data, at + 16)[0], struct.unpack_from("<I", data, at + 24)[0]
        if header >= 0x24:
            wide_base = struct.unpack_from("<I", data, at + 28)[0]
            end = data.index(b"\0\0", at + wide_base)
            end += (end - (at + wide_base)) % 2  # the UTF-16 pair that ends it
            target = data[at + wide_base:end].decode("utf-16-le")
        else:
            target = data[at + base:data.index(b"\0", at + base)].decode("cp1252")
            target += data[at + suffix:data.index(b"\0", at + suffix)].decode("cp1252")
        at += size
    fields = {"target": target}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            # Some writers count the closing NUL too.
            fields[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
            at += 2 + count * width
    return fields


def registry(key, work):
    """The values of one key as {name: text}; None when the key is not there."""
    out = os.path.join(work, "key.reg")
    if os.path.exists(out):
        os.remove(out)
    wine("regedit", "/E", "Z:" + out.replace("/", "\\"), key, check=False)
    if not os.path.exists(out):
        return None
    raw = open(out, "rb").read()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8")
    values = {}
    for line in text.splitlines():
        if line.startswith('"') and '"="' in line:
            name, value = line[1:-1].split('"="', 1)
            values[name] = value.replace('\\"', '"').replace("\\\\", "\\")
        elif line.startswith('"') and '"=dword:' in line:
            name, value = line[1:].split('"=dword:', 1)
            values[name] = int(value, 16)
    return values


def listing(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def check(setup, stage, version, reference, work):
    # NSIS takes /D= raw, unquoted and last; wine would quote one word with spaces, so the path
    # goes as words that wine joins with single spaces.
    installed = unix(TARGET)
    # A file of the player's own in the chosen folder: the uninstaller must leave it.
    own = os.path.join("data", "mine.txt")
    os.makedirs(os.path.join(installed, "data"))
    open(os.path.join(installed, own), "w").write("mine\n")
    wine(setup, "/S", *("/D=" + TARGET).split(" "), settle=True)
    if not os.path.isfile(os.path.join(installed, "skyloom.exe")):
        raise Fault(f"nothing was installed in {TARGET}")
    missing = listing(stage) - listing(installed)
    extra = listing(installed) - listing(stage) - {"Uninstall.exe", own}
    if missing or extra:
        raise Fault(f"the installed files differ from the zip's: missing {sorted(missing)[:5]}, extra {sorted(extra)[:5]}")
    for name in ("skyloom.exe", os.path.join("data", "scene.json")):
        if open(os.path.join(stage, name), "rb").read() != open(os.path.join(installed, name), "rb").read():
            raise Fault(f"the installed {name} is not the zip's")
    print(f"installer: {len(listing(installed))} entries in {TARGET}, the zip's and Uninstall.exe")

    link = unix(SHORTCUT)
    if not os.path.isfile(link):
        raise Fault(f"no Start-menu shortcut at {SHORTCUT}")
    fields = shortcut_fields(open(link, "rb").read())
    exe = TARGET + "\\skyloom.exe"
    if fields.get("target") != exe or fields.get("folder") != TARGET or fields.get("icon") != exe:
        raise Fault(f"the shortcut is {fields}, not {exe} in its own folder with its icon")
    print(f"installer: the Start-menu shortcut starts {fields['target']} in its folder")

    entry = registry(UNINSTALL_KEY, work)
    uninstaller = f'"{TARGET}\\Uninstall.exe"'
    if not entry or entry.get("DisplayName") != "Skyloom" or entry.get("DisplayVersion") != version or \
            entry.get("UninstallString") != uninstaller or entry.get("InstallLocation") != TARGET:
        raise Fault(f"the uninstall entry is {entry}")
    print(f"installer: listed as Skyloom {version}, uninstalled by {entry['UninstallString']}")

    # The player's own start: from another folder, the data beside the exe, the rest in the profile.
    shot = os.path.join(work, "start.png")
    fresh = os.path.join(work, "fresh")
    wine(exe, "--seed", "7", "--frames", "30", "--data", "Z:" + fresh.replace("/", "\\"),
         "--screenshot", "Z:" + shot.replace("/", "\\"), cwd=work, display=True)
    if not os.path.exists(shot) or open(shot, "rb").read() != open(reference, "rb").read():
        raise Fault("the installed exe's start screen is not the Linux one")
    script = os.path.join(work, "keep.txt")
    with open(script, "w") as f:
        f.write("10 key 0 down\n11 key 0 up\n60 key s down\n61 key s up\n90 quit\n")
    wine(exe, "--headless", "--seed", "7", "--script", "Z:" + script.replace("/", "\\"), cwd=work)
    appdata = unix(wine("cmd", "/c", "echo %APPDATA%").strip() + "\\Skyloom")
    kept = os.listdir(os.path.join(appdata, "galaxies")) if os.path.isdir(os.path.join(appdata, "galaxies")) else []
    if not kept:
        raise Fault(f"the installed exe kept no system in {appdata}")
    print(f"installer: the installed exe drew the Linux start screen and kept {kept[0]} in %APPDATA%\\Skyloom")

    # As Apps & features does: the entry's own command, here made silent.
    wine(entry["UninstallString"].strip('"'), "/S", settle=True)
    if os.path.exists(link):
        raise Fault("the uninstaller left the shortcut")
    if listing(installed) != {"data", own}:
        raise Fault(f"the uninstaller should leave only {own} in {TARGET}; it left {sorted(listing(installed))[:8]}")
    for key in (UNINSTALL_KEY, OWN_KEY):
        if registry(key, work) is not None:
            raise Fault(f"the uninstaller left {key}")
    if not os.path.isdir(os.path.join(appdata, "galaxies")):
        raise Fault("the uninstaller took the player's data with it")
    print(f"installer: the uninstaller removed its files, the shortcut and the keys; {own} and the player's data stay")


def main():
    if len(sys.argv) != 5 or "WINEPREFIX" not in os.environ:
        sys.exit(__doc__)
    setup, stage, version, reference = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="skyloom-installer-")
    try:
        check(os.path.abspath(setup), os.path.abspath(stage), version, os.path.abspath(reference), work)
    except Fault as e:
        sys.exit(f"check-installer: {e}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

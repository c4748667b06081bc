#!/usr/bin/env bash
# The release files as they leave the build machine: what the zip holds, the checksums, and the
# tables of both Windows Installer packages (this version and the next), read with msitools.
# The expected values come from the build settings in the environment (see CMakeLists.txt).
set -uo pipefail
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
check_eq() {  # what, expected, actual
  if [ "$2" != "$3" ]; then fail "$1: expected [$2], got [$3]"; fi
}

zip="$OPTIVANE_DIST/Optivane-$OPTIVANE_VERSION-portable.zip"
msi="$OPTIVANE_MSI"
next_msi="$OPTIVANE_NEXT_MSI"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- the portable zip: exactly these files, in the one folder Optivane-<version>, and the build's
# program byte for byte
folder="Optivane-$OPTIVANE_VERSION"
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
check_eq "files in the zip" \
  "$folder/LICENSE-MinGW-w64-runtime.txt $folder/LICENSE.txt $folder/Optivane.exe $folder/README.txt " "$listing"
unzip -q "$zip" -d "$work/unpacked" || fail "the zip does not unpack"
check_eq "what the zip unpacks into" "$folder" "$(ls "$work/unpacked")"
ln -s "$work/unpacked/$folder" "$work/zip"
cmp -s "$work/zip/Optivane.exe" "$OPTIVANE_EXE" || fail "Optivane.exe in the zip differs from the build's"

# README.txt: for Windows (CRLF line ends), naming this version and how to make the copy portable.
readme="$work/zip/README.txt"
head -n1 "$readme" | grep -q "^Optivane $OPTIVANE_VERSION " || fail "README.txt does not start with the version"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt has lines without CRLF"
grep -q 'empty file named Optivane.ini beside Optivane.exe' "$readme" || fail "README.txt says nothing of the portable use"
grep -q '%APPDATA%\\Optivane\\Optivane.ini' "$readme" || fail "README.txt does not say where the settings live"

# The licence texts hold the program's notice and every runtime statement unchanged (line ends aside).
strip_cr() { tr -d '\r' <"$1"; }
check_eq "LICENSE.txt" "$(cat "$OPTIVANE_LEGAL")" "$(strip_cr "$work/zip/LICENSE.txt")"
check_eq "the repository's LICENSE" "$(cat "$OPTIVANE_LEGAL")" "$(cat "$OPTIVANE_SOURCE/LICENSE")"
runtime=$(strip_cr "$work/zip/LICENSE-MinGW-w64-runtime.txt")
IFS=: read -r -a statements <<<"$OPTIVANE_RUNTIME_COPYRIGHTS"
for statement in "${statements[@]}"; do
  [[ "$runtime" == *"$(cat "$statement")"* ]] || fail "LICENSE-MinGW-w64-runtime.txt lacks the text of $statement"
done
[[ "$runtime" == *"GCC RUNTIME LIBRARY EXCEPTION"* ]] || fail "the runtime licences lack the GCC runtime library exception"

# --- SHA256SUMS: both files, by name, with the right sums
(cd "$OPTIVANE_DIST" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
check_eq "files in SHA256SUMS" \
  "Optivane-$OPTIVANE_VERSION-portable.zip Optivane-$OPTIVANE_VERSION-x64.msi " \
  "$(awk '{print $2}' "$OPTIVANE_DIST/SHA256SUMS" | sed 's/^\*//' | LC_ALL=C sort | tr '\n' ' ')"

# --- the packages' tables
property() {  # package, name: the value in the Property table, or <absent>
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2; found = 1 } END { if (!found) print "<absent>" }'
}
file_version() { msiinfo export "$1" File | tr -d '\r' | awk -F'\t' '$1 == "OptivaneExe" { print $5 }'; }
for row in "$msi:$OPTIVANE_VERSION" "$next_msi:$OPTIVANE_NEXT_VERSION"; do
  package=${row%:*} version=${row##*:}
  name=$(basename "$package")
  check_eq "$name ProductName" "Optivane" "$(property "$package" ProductName)"
  check_eq "$name ProductVersion" "$version" "$(property "$package" ProductVersion)"
  check_eq "$name Manufacturer" "$OPTIVANE_PUBLISHER" "$(property "$package" Manufacturer)"
  check_eq "$name UpgradeCode" "{$OPTIVANE_UPGRADE_CODE}" "$(property "$package" UpgradeCode)"
  check_eq "$name ARPPRODUCTICON" "Optivane.ico" "$(property "$package" ARPPRODUCTICON)"
  # The size in "Apps & features" is Windows Installer's own reckoning.
  check_eq "$name ARPSIZE" "<absent>" "$(property "$package" ARPSIZE)"
  # Per-user: no ALLUSERS at all (not even 2, which would let the installer choose the machine).
  check_eq "$name ALLUSERS" "<absent>" "$(property "$package" ALLUSERS)"
  check_eq "$name MSIINSTALLPERUSER" "<absent>" "$(property "$package" MSIINSTALLPERUSER)"
  check_eq "$name file version of Optivane.exe" "$version.0" "$(file_version "$package")"
  summary=$(msiinfo suminfo "$package")
  # Word count (msiinfo calls it "Source"): 2 = compressed, 8 = no elevation needed.
  words=$(sed -n 's/^Source: \([0-9]*\).*/\1/p' <<<"$summary")
  [ -n "$words" ] && [ $((words & 8)) -eq 8 ] || fail "$name: the summary asks for elevation (word count [$words])"
  grep -q '^Template: x64;1033$' <<<"$summary" || fail "$name: not a 64-bit package"
  # The icon of the Apps & features entry is the program's icon.
  msiinfo extract "$package" Icon.Optivane.ico >"$work/icon" || fail "$name: no icon"
  cmp -s "$work/icon" "$OPTIVANE_ICON" || fail "$name: the icon is not the program's"
  # The installed files: the program with its README.txt and licences.
  check_eq "$name installed files" "LICENSE-MinGW-w64-runtime.txt LICENSE.txt Optivane.exe README.txt " \
    "$(msiinfo export "$package" File | tr -d '\r' | awk -F'\t' 'NR > 3 && $2 == "Program" { print $3 }' |
      LC_ALL=C sort | tr '\n' ' ')"
  # Windows Installer's validation rules that the tables show:
  # - ICE50: an icon's name ends in .ico or .exe, as the file that Windows Installer makes of it;
  # - ICE64: every folder of the package in the user's profile that is not a system folder itself
  #   has a row in RemoveFile, so that a removal takes it away;
  # - the folder's own name comes from the Directory table (Id, parent, name).
  for table in Icon Directory RemoveFile; do
    # (run in the work folder: msiinfo writes a table's binary streams into a folder beside it)
    (cd "$work" && msiinfo export "$package" $table) | tr -d '\r' | tail -n +4 >"$work/$table"
  done
  python3 - "$work" <<'PYTHON' || fail "$name: the tables break Windows Installer's validation rules"
import os, sys
work = sys.argv[1]
def rows(table):
    with open(os.path.join(work, table), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]
failed = False
for icon in rows("Icon"):
    if not icon[0].lower().endswith((".ico", ".exe")):
        print(f"FAILED: ICE50: the icon {icon[0]} has no .ico or .exe ending")
        failed = True
# The per-user folders that Windows Installer knows by name (they need no row of their own).
profile = {"AppDataFolder", "LocalAppDataFolder", "PersonalFolder", "ProgramMenuFolder", "StartMenuFolder",
           "StartupFolder", "DesktopFolder", "FavoritesFolder", "SendToFolder", "TemplateFolder",
           "MyPicturesFolder", "NetHoodFolder", "PrintHoodFolder", "RecentFolder"}
parent = {row[0]: row[1] for row in rows("Directory")}
removed = {row[3] for row in rows("RemoveFile")}
for folder in parent:
    if folder in profile:
        continue
    up = parent.get(folder)
    while up and up not in profile:
        up = parent.get(up)
    if up in profile and folder not in removed:
        print(f"FAILED: ICE64: the profile folder {folder} is in no row of RemoveFile")
        failed = True
sys.exit(1 if failed else 0)
PYTHON
done
a=$(property "$msi" ProductCode) b=$(property "$next_msi" ProductCode)
[ "$a" != "$b" ] || fail "both versions have the product code $a"

# --- the winget manifest: three files that the official JSON schemas of the manifest version they
# declare accept (kept in packaging/winget-schema), with the values that must match the package (read
# from the package itself), the package's SHA-256, and the release notes of CHANGELOG.md
winget="$OPTIVANE_DIST/winget"
check_eq "files of the winget manifest" \
  "Optivane.Optivane.installer.yaml Optivane.Optivane.locale.en-US.yaml Optivane.Optivane.yaml " \
  "$(ls "$winget" 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')"
python3 - "$winget" "$(basename "$msi")" "$(sha256sum "$msi" | cut -d' ' -f1)" "$(property "$msi" ProductCode)" \
  "$(property "$msi" UpgradeCode)" "$(property "$msi" ProductVersion)" "$(property "$msi" Manufacturer)" \
  "$(property "$msi" ProductName)" "$OPTIVANE_WINGET_SCHEMAS" "$OPTIVANE_SOURCE/CHANGELOG.md" <<'PYTHON' || fail "the winget manifest does not match the package"
import json, os, re, sys, yaml, jsonschema
folder, msi_name, sha256, product, upgrade, version, publisher, name, schemas, changelog = sys.argv[1:]
failed = False
def expect(what, expected, actual):
    global failed
    if expected != actual:
        print(f"FAILED: winget {what}: expected [{expected}], got [{actual}]")
        failed = True
def load(file):
    with open(os.path.join(folder, file), encoding="utf-8") as f:
        return yaml.safe_load(f)
version_file = load("Optivane.Optivane.yaml")
locale = load("Optivane.Optivane.locale.en-US.yaml")
installer = load("Optivane.Optivane.installer.yaml")
for manifest, kind in ((version_file, "version"), (locale, "defaultLocale"), (installer, "installer")):
    declared = str(manifest.get("ManifestVersion"))
    schema_file = os.path.join(schemas, f"manifest.{kind}.{declared}.json")
    if not os.path.exists(schema_file):
        expect(f"{kind}: a schema of the declared version", schema_file, None)
        continue
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    for error in jsonschema.Draft7Validator(schema).iter_errors(manifest):
        where = "/".join(str(part) for part in error.absolute_path) or "(the manifest)"
        expect(f"{kind} schema {declared} at {where}", "valid", error.message)
    expect(f"{kind} ManifestType", kind, manifest.get("ManifestType"))
    expect(f"{kind} PackageIdentifier", "Optivane.Optivane", manifest.get("PackageIdentifier"))
    expect(f"{kind} PackageVersion", version, str(manifest.get("PackageVersion")))
    expect(f"{kind} ManifestVersion", "1.12.0", str(manifest.get("ManifestVersion")))
expect("DefaultLocale", "en-US", version_file.get("DefaultLocale"))
expect("PackageLocale", "en-US", locale.get("PackageLocale"))
expect("Publisher", publisher, locale.get("Publisher"))
expect("PackageName", name, locale.get("PackageName"))
for key in ("License", "ShortDescription"):
    expect(f"{key} given", True, bool(locale.get(key)))
expect("InstallerType", "msi", installer.get("InstallerType"))
expect("Scope", "user", installer.get("Scope"))
expect("ProductCode", product, installer.get("ProductCode"))
entries = installer.get("AppsAndFeaturesEntries") or [{}]
expect("entries", 1, len(entries))
expect("entry ProductCode", product, entries[0].get("ProductCode"))
expect("entry UpgradeCode", upgrade, entries[0].get("UpgradeCode"))
# winget-pkgs: DisplayVersion only where it differs from PackageVersion.
expect("entry DisplayVersion", None, entries[0].get("DisplayVersion"))
# --location reaches the package's folder property.
expect("InstallLocation switch", 'INSTALLDIR="<INSTALLPATH>"', (installer.get("InstallerSwitches") or {}).get("InstallLocation"))
for key in ("LicenseUrl", "ReleaseNotesUrl"):
    expect(f"{key} an address", True, str(locale.get(key)).startswith("https://"))
with open(changelog, encoding="utf-8") as f:
    entry = re.search(r"^## \[" + re.escape(version) + r"\](?: - [^\n]*)?\n(.*?)(?=^## |\Z)", f.read(), re.M | re.S)
expect("ReleaseNotes: the CHANGELOG.md entry", entry.group(1).strip() if entry else "<no entry>", locale.get("ReleaseNotes"))
expect("entry Publisher", publisher, entries[0].get("Publisher"))
installers = installer.get("Installers") or [{}]
expect("installers", 1, len(installers))
expect("Architecture", "x64", installers[0].get("Architecture"))
expect("InstallerSha256", sha256.upper(), installers[0].get("InstallerSha256"))
url = str(installers[0].get("InstallerUrl"))
expect("InstallerUrl", True, url.startswith("https://") and url.endswith("/" + msi_name))
sys.exit(1 if failed else 0)
PYTHON

[ $failures -eq 0 ] && echo "packaging files: all checks passed"
exit $((failures > 0))

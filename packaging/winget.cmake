# Writes the Windows Package Manager (winget) manifest of the package into OUT: the three files of a
# multi-file manifest, version, default locale and installer, named after the package identifier.
# Called by the build with MSI (the package, for its SHA-256), OUT, VERSION, PUBLISHER, HOMEPAGE,
# DOWNLOAD_URL (the address the package is published under, ending in "/"), LICENSE_URL,
# RELEASE_NOTES_URL, PRODUCT_CODE, UPGRADE_CODE and CHANGELOG (CHANGELOG.md, whose entry of the version
# gives the release notes; a version without one, a build between releases, has none). Every value
# comes from the build settings, as in the package itself.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
set(id "Optivane.Optivane")
set(schema "1.12.0")
file(SHA256 ${MSI} sha256)
string(TOUPPER ${sha256} sha256)
get_filename_component(msi_name ${MSI} NAME)

# The release notes as a literal block, each line indented.
changelog_entry(${CHANGELOG} ${VERSION} notes)
set(release_notes "")
if(NOT notes STREQUAL "")
  string(REPLACE "\n" "\n  " notes "${notes}")
  string(REGEX REPLACE "\n  \n" "\n\n" notes "${notes}")
  string(REGEX REPLACE "\n  \n" "\n\n" notes "${notes}")
  set(release_notes "ReleaseNotes: |-\n  ${notes}\n")
endif()

function(manifest name type body)
  file(WRITE ${OUT}/${name}
"# yaml-language-server: $schema=https://aka.ms/winget-manifest.${type}.${schema}.schema.json

PackageIdentifier: ${id}
PackageVersion: ${VERSION}
${body}ManifestType: ${type}
ManifestVersion: ${schema}
")
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
manifest(${id}.yaml version "DefaultLocale: en-US
")
manifest(${id}.locale.en-US.yaml defaultLocale "PackageLocale: en-US
Publisher: ${PUBLISHER}
PublisherUrl: ${HOMEPAGE}
PackageName: Optivane
PackageUrl: ${HOMEPAGE}
License: Freeware
LicenseUrl: ${LICENSE_URL}
Copyright: Copyright (c) the Optivane developers
ShortDescription: Screen magnifier with a lens that follows the mouse pointer, or covers the whole screen.
Moniker: optivane
Tags:
- accessibility
- low-vision
- magnifier
- zoom
${release_notes}ReleaseNotesUrl: ${RELEASE_NOTES_URL}
")
# InstallLocation: winget's --location goes to INSTALLDIR, the package's program folder.
manifest(${id}.installer.yaml installer "InstallerType: msi
Scope: user
InstallModes:
- interactive
- silent
- silentWithProgress
InstallerSwitches:
  InstallLocation: INSTALLDIR=\"<INSTALLPATH>\"
UpgradeBehavior: install
ProductCode: '{${PRODUCT_CODE}}'
AppsAndFeaturesEntries:
- DisplayName: Optivane
  Publisher: ${PUBLISHER}
  ProductCode: '{${PRODUCT_CODE}}'
  UpgradeCode: '{${UPGRADE_CODE}}'
Installers:
- Architecture: x64
  InstallerUrl: ${DOWNLOAD_URL}${msi_name}
  InstallerSha256: ${sha256}
")

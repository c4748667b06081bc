# Writes the Windows Package Manager (winget) manifest of the package into OUT: the three files of a
# multi-file manifest, version, default locale and installer, named after the package identifier.
# Called by the build with MSI (the package, for its SHA-256), OUT, VERSION, PUBLISHER, HOMEPAGE,
# DOWNLOAD_URL (the address the package is published under, ending in "/"), PRODUCT_CODE and
# UPGRADE_CODE. Every value comes from the build settings, as in the package itself.
set(id "Optivane.Optivane")
set(schema "1.12.0")
file(SHA256 ${MSI} sha256)
string(TOUPPER ${sha256} sha256)
get_filename_component(msi_name ${MSI} NAME)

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
Copyright: Copyright (c) the Optivane developers
ShortDescription: Screen magnifier with a lens that follows the mouse pointer, or covers the whole screen.
Moniker: optivane
Tags:
- accessibility
- low-vision
- magnifier
- zoom
")
manifest(${id}.installer.yaml installer "InstallerType: msi
Scope: user
InstallModes:
- interactive
- silent
- silentWithProgress
UpgradeBehavior: install
ProductCode: '{${PRODUCT_CODE}}'
AppsAndFeaturesEntries:
- DisplayName: Optivane
  Publisher: ${PUBLISHER}
  DisplayVersion: ${VERSION}
  ProductCode: '{${PRODUCT_CODE}}'
  UpgradeCode: '{${UPGRADE_CODE}}'
Installers:
- Architecture: x64
  InstallerUrl: ${DOWNLOAD_URL}${msi_name}
  InstallerSha256: ${sha256}
")

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a temporary prefix and starts the command-line tool
# from there with a program folder it cannot write: its settings must land in
# the per-user folder, seeded from the installed default profile.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
program_dir="$work/prefix/lib/velka-r24"
for file in bin/velka-r24 bin/velka-r24-cli lib/velka-r24/modules/setting/pD.bin lib/udev/rules.d/70-velka-r24.rules \
            share/applications/net.velka_r24.Configurator.desktop share/metainfo/net.velka_r24.Configurator.metainfo.xml \
            share/icons/hicolor/scalable/apps/net.velka_r24.Configurator.svg; do
    [ -e "$work/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done

home="$work/home"
mkdir -p "$home"
if [ "$(id -u)" -eq 0 ]; then
    # root writes anywhere; an ordinary user cannot write the installed folder.
    chown nobody "$home"
    as_user() { runuser -u nobody -- env -u XDG_DATA_HOME HOME="$home" GSETTINGS_BACKEND=memory "$@"; }
else
    chmod -R a-w "$program_dir"
    as_user() { env -u XDG_DATA_HOME HOME="$home" GSETTINGS_BACKEND=memory "$@"; }
fi

as_user "$work/prefix/bin/velka-r24-cli" --emulate profile list > /dev/null
user_settings="$home/.local/share/velka-r24/modules/setting"
[ -f "$user_settings/p1.bin" ] || { echo "no per-user profile in $user_settings"; exit 1; }
cmp -s "$user_settings/p1.bin" "$program_dir/modules/setting/pD.bin" || { echo "p1.bin is not the default profile"; exit 1; }
[ ! -e "$program_dir/modules/setting/p1.bin" ] || { echo "wrote into the installed folder"; exit 1; }
as_user "$work/prefix/bin/velka-r24-cli" --emulate set cursor-speed 7
grep -q 'cursorSpeed_J2=7' "$user_settings/p1.bin" || { echo "setting not kept in the per-user profile"; exit 1; }
echo "installed layout works from a read-only program folder"

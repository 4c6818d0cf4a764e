#!/usr/bin/env bash
# install|uninstall the built VST3 and LV2 bundles: to ~/.vst3 and ~/.lv2, or under PREFIX
# (PREFIX/lib/vst3 and PREFIX/lib/lv2). Uninstall removes exactly the two bundles.
set -euo pipefail
action="$1"
artefacts="$2"
prefix="${3:-}"

if [ -n "$prefix" ]; then
    vst3_dir="$prefix/lib/vst3"
    lv2_dir="$prefix/lib/lv2"
else
    vst3_dir="$HOME/.vst3"
    lv2_dir="$HOME/.lv2"
fi
vst3="Morrowglade.vst3"
lv2="Morrowglade.lv2"

case "$action" in
    install)
        for bundle in "$artefacts/VST3/$vst3" "$artefacts/LV2/$lv2"; do
            [ -d "$bundle" ] || { echo "missing $bundle: build first (make build)" >&2; exit 1; }
        done
        mkdir -p "$vst3_dir" "$lv2_dir"
        rm -rf "${vst3_dir:?}/$vst3" "${lv2_dir:?}/$lv2"
        cp -R "$artefacts/VST3/$vst3" "$vst3_dir/"
        cp -R "$artefacts/LV2/$lv2" "$lv2_dir/"
        echo "Installed $vst3_dir/$vst3"
        echo "Installed $lv2_dir/$lv2"
        ;;
    uninstall)
        rm -rf "${vst3_dir:?}/$vst3" "${lv2_dir:?}/$lv2"
        echo "Removed $vst3_dir/$vst3 and $lv2_dir/$lv2"
        ;;
    *)
        echo "usage: $0 install|uninstall <artefacts folder> [prefix]" >&2
        exit 1
        ;;
esac

#!/bin/sh
# Enlarged previews of the generated artwork (8x, no smoothing) for review: every icon image
# on white (how the handset shows them) and on a checkerboard (to check transparency).
# usage: preview.sh ARTWORK_ROOT PREVIEW_DIR
set -eu
root=$1
out=$2
mkdir -p "$out"

checker() { # WIDTH HEIGHT
    convert -size "$1x$2" pattern:checkerboard -fill '#b0b0b0' -opaque black -fill '#e8e8e8' -opaque white png:-
}

for ico in "$root"/powerprops/res/*.ico "$root"/todayplug/res/*.ico; do
    name=$(basename "$ico" .ico)
    count=$(identify "$ico" | wc -l)
    rows=""
    i=0
    while [ "$i" -lt "$count" ]; do
        convert "$ico[$i]" -scale 800% "$out/.frame$i.png"
        size=$(identify -format '%wx%h' "$out/.frame$i.png")
        convert "$out/.frame$i.png" -background white -alpha remove -alpha off "$out/.white$i.png"
        checker "${size%x*}" "${size#*x}" | convert - "$out/.frame$i.png" -composite "$out/.check$i.png"
        convert "$out/.white$i.png" "$out/.check$i.png" -background white -splice 0x8 -append "$out/.col$i.png"
        rows="$rows $out/.col$i.png"
        i=$((i + 1))
    done
    # shellcheck disable=SC2086
    convert $rows -background white -gravity northwest -splice 16x0 +append "$out/$name.png"
    rm -f "$out"/.frame* "$out"/.white* "$out"/.check* "$out"/.col*
done

for bmp in "$root"/powerprops/res/*.bmp; do
    convert "$bmp" -scale 400% "$out/$(basename "$bmp" .bmp).png"
done

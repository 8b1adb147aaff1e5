#!/bin/sh
# Prints the sizes of the nine DOS executables against their goals, as the
# README's table shows them.  Usage: tools/dos-sizes.sh [build/dos/bin-dos]
bin=${1:-build/dos/bin-dos}
printf '| Executable | Bytes | Goal | Meets it |\n|---|---|---|---|\n'
for entry in ROMPROBE.COM:2048 CPUSTEP.COM:2048 TONEA.COM:2048 TONEB.COM:2048 \
             FILEVER.COM:16384 FLASHINV.COM:16384 LVLSHOW.COM:16384 UCLOAD.EXE:16384 \
             IMGBUILD.COM:32768; do
    name=${entry%%:*} goal=${entry#*:}
    size=$(stat -c %s "$bin/$name" 2>/dev/null) || { echo "| $name | missing | | |"; continue; }
    [ "$size" -le "$goal" ] && ok=yes || ok=no
    printf '| `%s` | %s | %s KB | %s |\n' "$name" "$size" $((goal / 1024)) "$ok"
done

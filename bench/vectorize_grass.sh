#!/usr/bin/env bash
# The vectorizer beside GRASS GIS on the same synthetic contour sheet: GRASS's r.thin and
# r.to.vect on the ink picked by r.mapcalc (an RGB distance from the contours' colour), and
# travik-cli vectorize; the figures of both against the sheet's truth, and the time of each.
#   bench/vectorize_grass.sh BUILD_DIR [WORK_DIR] [RGB_DISTANCE]
# Needs grass-core (Debian) and python3; the program itself never calls GRASS.
set -euo pipefail
build=$(cd "${1:?usage: vectorize_grass.sh BUILD_DIR [WORK_DIR] [RGB_DISTANCE]}" && pwd)
work=${2:-$(mktemp -d)}
dist=${3:-90}
mkdir -p "$work"
cd "$work"
bin=$build/bin
[ -f sheet.jpg ] || "$bin/travik-contour-sheet" make sheet.jpg
ink=$(python3 -c 'import json;print(json.load(open("sheet.jpg.truth.json"))["Ink"])')
height=$(python3 -c 'import json;print(json.load(open("sheet.jpg.truth.json"))["Height"])')
r=$((16#${ink:0:2})) g=$((16#${ink:2:2})) b=$((16#${ink:4:2}))

now() { date +%s.%N; }
t0=$(now)
"$bin/travik-cli" vectorize sheet.jpg --colour "$ink" --json > travik.json
t1=$(now)
echo "travik-cli vectorize: $(echo "$t1 - $t0" | bc) s (JPEG decoding included)"
echo -n "travik: "; "$bin/travik-contour-sheet" score sheet.jpg.truth.json travik.json

cat > grass-steps.sh <<STEPS
set -e
r.in.gdal -o --quiet input=sheet.jpg output=sheet
g.region raster=sheet.red
s=\$(date +%s.%N)
r.mapcalc --quiet expression="ink = if(sqrt((sheet.red - $r)^2 + (sheet.green - $g)^2 + (sheet.blue - $b)^2) < $dist, 1, null())"
m=\$(date +%s.%N)
r.thin --quiet input=ink output=thin
t=\$(date +%s.%N)
r.to.vect --quiet input=thin output=lines type=line
v=\$(date +%s.%N)
v.out.ogr --quiet input=lines output=grass.geojson format=GeoJSON
echo "GRASS r.mapcalc: \$(echo "\$m - \$s" | bc) s, r.thin: \$(echo "\$t - \$m" | bc) s, r.to.vect: \$(echo "\$v - \$t" | bc) s"
STEPS
rm -f grass.geojson
grass --tmp-location XY --exec bash grass-steps.sh
# GRASS puts the image's rows upward from its bottom edge; raster pixels count down from the
# top, a pixel's centre at whole values.
python3 - "$height" <<'PY'
import json, sys
h = float(sys.argv[1])
g = json.load(open("grass.geojson"))
lines = []
for f in g["features"]:
    geom = f["geometry"]
    parts = [geom["coordinates"]] if geom["type"] == "LineString" else geom["coordinates"]
    for p in parts:
        lines.append([[x - 0.5, h - y - 0.5] for x, y in p])
json.dump({"Lines": lines}, open("grass.json", "w"))
PY
echo -n "GRASS:  "; "$bin/travik-contour-sheet" score sheet.jpg.truth.json grass.json

# QGIS opens a GeoPackage the export wrote and draws it with the styles the GeoPackage holds.
# Prints one line per fact checked; exits non-zero when QGIS draws the map otherwise.
# Usage: python3 qgis_style_check.py FILE.gpkg
import base64
import os
import re
import sys

from qgis.core import (QgsApplication, QgsMapRendererParallelJob, QgsMapSettings,
                       QgsPalLayerSettings, QgsPointXY, QgsRectangle, QgsVectorLayer)
from qgis.PyQt.QtCore import QSize
from qgis.PyQt.QtGui import QColor

app = QgsApplication([], False)
app.initQgis()
path = sys.argv[1]
failed = []

layers = {}
for name in ["points", "lines", "areas", "names"]:
    layer = QgsVectorLayer(f"{path}|layername={name}", name, "ogr")
    if not layer.isValid():
        failed.append(f"{name} not opened")
        continue
    layers[name] = layer
    kind = layer.renderer().type()
    if name == "names":
        curved = (layer.labelsEnabled() and
                  layer.labeling().settings().placement == QgsPalLayerSettings.Curved)
        print(f"names {kind} labels {'curved' if curved else 'not curved'}")
    else:
        print(f"{name} {kind}")

extent = QgsRectangle()
for layer in layers.values():
    extent.combineExtentWith(layer.extent())
width = 1600
height = int(width * extent.height() / extent.width())


def render(names):
    ms = QgsMapSettings()
    ms.setLayers([layers[n] for n in names])
    ms.setExtent(extent)
    ms.setOutputSize(QSize(width, height))
    ms.setDestinationCrs(layers["areas"].crs())
    ms.setBackgroundColor(QColor(255, 255, 255))
    job = QgsMapRendererParallelJob(ms)
    job.start()
    job.waitForFinished()
    return job.renderedImage(), ms.mapToPixel()


def colours_near(image, x, y, r):
    seen = set()
    for dx in range(-r, r + 1):
        for dy in range(-r, r + 1):
            if 0 <= x + dx < image.width() and 0 <= y + dy < image.height():
                seen.add(image.pixelColor(x + dx, y + dy).name().upper())
    return seen


# Filled areas: the inside of every solid area shows its own fill colour.
image, m2p = render(["areas"])
fills = 0
for f in layers["areas"].getFeatures():
    if f["fill_style"] != 0:
        continue
    inside = f.geometry().pointOnSurface().asPoint()
    p = m2p.transform(QgsPointXY(inside))
    if f["fill_color"].upper() in colours_near(image, int(p.x()), int(p.y()), 1):
        fills += 1
    else:
        failed.append(f"area {f['number']}: not {f['fill_color']} inside")
print("fills ok" if fills and not any(s.startswith("area") for s in failed) else "fills wrong")

# Point signs: the colour of each code's picture appears around its points.
sign_colour = {}
for rule in layers["points"].renderer().rootRule().descendants():
    if rule.symbol() is None:
        continue
    code = re.search(r'"code" = (-?\d+)', rule.parent().filterExpression() or "")
    sl = rule.symbol().symbolLayer(0)
    if code and sl.layerType() == "SvgMarker" and sl.path().startswith("base64:"):
        svg = base64.b64decode(sl.path()[7:]).decode()
        sign_colour[int(code.group(1))] = re.search(r'fill="(#[0-9A-F]{6})"', svg).group(1)
image, m2p = render(["points"])
signs = 0
for f in layers["points"].getFeatures():
    colour = sign_colour.get(f["code"])
    if colour is None:
        continue
    for part in f.geometry().asMultiPoint():
        p = m2p.transform(QgsPointXY(part))
        if colour in colours_near(image, int(p.x()), int(p.y()), 12):
            signs += 1
        else:
            failed.append(f"point {f['number']}: no {colour} around it")
print("signs ok" if signs and not any(s.startswith("point") for s in failed) else "signs wrong")

# Names: letters drawn along the middle of each name's line.
image, m2p = render(["names"])
labels = 0
for f in layers["names"].getFeatures():
    if f.geometry().isEmpty():
        continue
    middle = f.geometry().interpolate(f.geometry().length() / 2).asPoint()
    p = m2p.transform(QgsPointXY(middle))
    if colours_near(image, int(p.x()), int(p.y()), 15) - {"#FFFFFF"}:
        labels += 1
    else:
        failed.append(f"name {f['text']}: no letters on its line")
print("labels ok" if labels and not any(s.startswith("name") for s in failed) else "labels wrong")

for line in failed:
    print("fault:", line)
sys.stdout.flush()
# Leaving through QGIS's own exit with layers alive crashes some QGIS builds: the verdict is
# printed, the process ends here.
os._exit(1 if failed else 0)

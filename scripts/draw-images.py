#!/usr/bin/env python3
"""Draws the bundle's two small pictures as PNG files, with nothing but the standard library.

calendar.png           16 x 16: a leaf of a desk calendar, red binding on top, a grid of days.
TB_DeferroTemplate.png 32 x 32: a template for the toolbar (black on transparent), a clock face
                       with its hands at ten past ten and an arrow that points on, to later.

Run from the repository's root; it rewrites both files in plugin/resources/Resources/.
"""
import math
from pathlib import Path

from png_image import png

RESOURCES = Path(__file__).resolve().parent.parent / "plugin" / "resources" / "Resources"


def calendar(x, y):
    if x in (0, 15) or y in (0, 15):
        return (90, 90, 90, 255)            # the leaf's edge
    if y < 5:
        return (200, 40, 40, 255)           # the binding
    if (x - 1) % 3 == 0 or (y - 5) % 3 == 1:
        return (180, 180, 180, 255)         # the grid between the days
    return (255, 255, 255, 255)


def near_segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= width


def deferro_template(x, y):
    cx, cy = 14.5, 16.5
    px, py = x + 0.5, y + 0.5
    r = math.hypot(px - cx, py - cy)
    ring = 9.5 <= r <= 12.0
    hour = near_segment(px, py, cx, cy, cx - 4.5, cy - 3.0, 1.2)
    minute = near_segment(px, py, cx, cy, cx + 5.0, cy - 5.5, 1.0)
    # The arrow to the right of the face: a shaft and a head.
    shaft = 27.0 <= px <= 30.5 and 15.5 <= py <= 17.5
    head = 28.0 <= px <= 31.5 and abs(py - 16.5) <= (31.5 - px) * 0.9
    on = ring or hour or minute or shaft or head
    return (0, 0, 0, 255 if on else 0)


if __name__ == "__main__":
    (RESOURCES / "calendar.png").write_bytes(png(16, 16, calendar))
    (RESOURCES / "TB_DeferroTemplate.png").write_bytes(png(32, 32, deferro_template))

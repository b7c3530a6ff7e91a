#!/usr/bin/env python3
"""Draws the host's toolbar picture as PNG files, with nothing but the standard library.

SendTemplate.png    32 x 32 (and SendTemplate@2x.png, 64 x 64): a template for the compose
                    window's Send item (black on transparent), a paper plane flying up and to
                    the right, its fold a gap between the two wings.

Run from the repository's root; it rewrites both files in host/resources/.
"""
from pathlib import Path

from png_image import png

RESOURCES = Path(__file__).resolve().parent.parent / "host" / "resources"

# The plane in a 32-point square, y down: the nose, the tail's two tips and the fold's end.
NOSE = (29.0, 4.0)
LEFT = (3.0, 14.0)
RIGHT = (17.0, 28.0)
FOLD = (13.5, 18.5)


def side(p, a, b):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])


def inside(p, a, b, c):
    s1, s2, s3 = side(p, a, b), side(p, b, c), side(p, c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def on_plane(px, py):
    p = (px, py)
    # Two wings meeting along the fold, with a thin gap between them so the fold shows.
    left_wing = inside(p, NOSE, LEFT, FOLD)
    right_wing = inside(p, NOSE, FOLD, RIGHT)
    fold = abs(side(p, NOSE, FOLD)) / 19.2 < 0.9 and px > FOLD[0] - 0.5
    return (left_wing or right_wing) and not fold


def template(size):
    scale = 32.0 / size
    samples = 4

    def pixel(x, y):
        covered = 0
        for i in range(samples):
            for j in range(samples):
                px = (x + (i + 0.5) / samples) * scale
                py = (y + (j + 0.5) / samples) * scale
                covered += on_plane(px, py)
        return (0, 0, 0, round(255 * covered / (samples * samples)))

    return pixel


if __name__ == "__main__":
    RESOURCES.mkdir(parents=True, exist_ok=True)
    (RESOURCES / "SendTemplate.png").write_bytes(png(32, 32, template(32)))
    (RESOURCES / "SendTemplate@2x.png").write_bytes(png(64, 64, template(64)))

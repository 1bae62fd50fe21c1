#!/usr/bin/env python3
"""Drafts the built-in levels as text (assets/levels/levelNN.txt).

The committed level texts are the source of the built-in set; this script made their drafts and
can make them again (python3 tools/levelgen/levelgen.py assets/levels), or print the figures of
the texts already there (--report DIR).

Every level names its own maze style in the table at the bottom: islands of wall between
corridors, corridors that keep to no lattice, open halls with pillars, caves, rooms, rings, a
spiral, combs, diagonal stairs, a walled keep, a colonnade, mixed halves, and three drawn by hand.
A style makes only walls; the level's entry then puts its starts, power dots, spawners,
teleporters and tunnels near the cells it names, and its ghosts far from the starts. Across the set the dots, ghosts and spawners grow and the power dots thin out.

No two levels may share more than half their walls (the walls both have, over the walls of the
one with fewer), and only a few may be mirror images of themselves; a level whose draft breaks
that is drafted again with the next seed.
"""
import itertools
import os
import random
import sys
from collections import deque

W, H = 23, 17
INTERIOR = [(c, r) for c in range(1, W - 1) for r in range(1, H - 1)]

LEGEND = [
    ("#", "Block"), ("_", "Blank"), (".", "Ball"), ("o", "PowerBall"), ("S", "Ghost Spawner"),
    ("T", "Teleporter"), ("=", "Horizontal WarpTube"), ("|", "Vertical WarpTube"),
    ("b", "Blue Ghost"), ("g", "Green Ghost"), ("k", "Khaki Ghost"), ("r", "Red Ghost"),
    ("y", "Yellow Ghost"), ("1", "Player 1 Start"), ("2", "Player 2 Start"),
]
GHOSTS = "bgkry"
DIRS = ((0, -1), (1, 0), (0, 1), (-1, 0))

# Two levels may share at most this part of their walls; drafts keep a margin below the test's
# limit of one half. A level counts as a mirror image of itself from this share on.
SHARE_LIMIT = 0.49
MIRROR_SHARE = 0.9


def walled():
    return [["#"] * H for _ in range(W)]


def opened():
    g = walled()
    for c, r in INTERIOR:
        g[c][r] = "."
    return g


def inside(c, r):
    return 1 <= c <= W - 2 and 1 <= r <= H - 2


def is_open(g, c, r):
    return g[c][r] != "#"


def open_neighbours(g, c, r):
    return [(c + dc, r + dr) for dc, dr in DIRS if inside(c + dc, r + dr) and is_open(g, c + dc, r + dr)]


def distances(g, starts):
    d = {s: 0 for s in starts}
    q = deque(starts)
    while q:
        c, r = q.popleft()
        for n in open_neighbours(g, c, r):
            if n not in d:
                d[n] = d[(c, r)] + 1
                q.append(n)
    return d


def components(g):
    seen, out = set(), []
    for cell in INTERIOR:
        if is_open(g, *cell) and cell not in seen:
            comp = set(distances(g, [cell]))
            seen |= comp
            out.append(comp)
    return out


# --- symmetry -----------------------------------------------------------------------------------

def images(c, r, sym):
    """The cells that a change of (c, r) must also make under the symmetry."""
    out = {(c, r)}
    if sym in ("lr", "quad"):
        out |= {(W - 1 - x, y) for x, y in out}
    if sym in ("tb", "quad"):
        out |= {(x, H - 1 - y) for x, y in out}
    if sym == "pt":
        out.add((W - 1 - c, H - 1 - r))
    return out


def symmetrise(g, sym):
    if not sym:
        return g
    out = [col[:] for col in g]
    for c, r in INTERIOR:
        first = {"lr": c <= 11, "tb": r <= 8, "quad": c <= 11 and r <= 8, "pt": c < 11 or (c == 11 and r <= 8)}[sym]
        if first:
            for x, y in images(c, r, sym):
                out[x][y] = g[c][r]
    return out


def connect(g, rng, sym=None):
    """Joins every open region to the largest one by the shortest way through walls."""
    while True:
        comps = components(g)
        if len(comps) <= 1:
            return g
        comps.sort(key=len)
        small = comps[0]
        # 0-1 search from the small region through walls to any other open cell.
        best = {cell: 0 for cell in small}
        prev = {}
        dq = deque(small)
        target = None
        while dq:
            c, r = dq.popleft()
            if is_open(g, c, r) and (c, r) not in small:
                target = (c, r)
                break
            opts = list(DIRS)
            rng.shuffle(opts)
            for dc, dr in opts:
                n = (c + dc, r + dr)
                if not inside(*n):
                    continue
                cost = best[(c, r)] + (0 if is_open(g, *n) else 1)
                if n not in best or cost < best[n]:
                    best[n] = cost
                    prev[n] = (c, r)
                    if is_open(g, *n):
                        dq.appendleft(n)
                    else:
                        dq.append(n)
        cell = target
        while cell in prev:
            for x, y in images(*cell, sym):
                g[x][y] = "."
            cell = prev[cell]


def braid(g, rng, keep=0.0, sym=None):
    """Opens the end wall of dead ends (all but about the given part of them)."""
    for _ in range(3):
        for c, r in INTERIOR:
            if not is_open(g, c, r) or len(open_neighbours(g, c, r)) != 1 or rng.random() < keep:
                continue
            (pc, pr), = open_neighbours(g, c, r)
            ahead = (2 * c - pc, 2 * r - pr)
            opts = []
            for dc, dr in DIRS:
                w = (c + dc, r + dr)
                beyond = (c + 2 * dc, r + 2 * dr)
                if inside(*w) and not is_open(g, *w) and inside(*beyond) and is_open(g, *beyond):
                    opts.append((0 if w == ahead else 1, w))
            if opts:
                opts.sort()
                w = opts[0][1] if rng.random() < 0.6 else rng.choice(opts)[1]
                for x, y in images(*w, sym):
                    g[x][y] = "."
    return g


# --- maze styles: each returns a grid of walls ('#') and open cells ('.') -----------------------

def lattice(rng, xs, ys, cut=0.35, min_deg=2, plazas=0, sym=None):
    """Corridors along the given columns and rows with islands of wall between them; some
    corridor pieces are walled up to join islands into longer shapes."""
    nodes = [(i, j) for i in range(len(xs)) for j in range(len(ys))]
    edges = set()
    for i, j in nodes:
        if i + 1 < len(xs):
            edges.add(((i, j), (i + 1, j)))
        if j + 1 < len(ys):
            edges.add(((i, j), (i, j + 1)))

    def degree(n):
        return sum(1 for e in edges if n in e)

    def connected():
        adj = {n: [] for n in nodes}
        for a, b in edges:
            adj[a].append(b)
            adj[b].append(a)
        seen, stack = {nodes[0]}, [nodes[0]]
        while stack:
            for m in adj[stack.pop()]:
                if m not in seen:
                    seen.add(m)
                    stack.append(m)
        return len(seen) == len(nodes)

    order = sorted(edges)
    rng.shuffle(order)
    target = int(len(order) * cut)
    removed = 0
    for e in order:
        if removed >= target:
            break
        if e not in edges:
            continue
        a, b = e
        if degree(a) <= min_deg or degree(b) <= min_deg:
            continue
        edges.discard(e)
        if not connected():
            edges.add(e)
            continue
        removed += 1
    g = walled()
    for a, b in edges:
        (i1, j1), (i2, j2) = a, b
        for x in range(xs[i1], xs[i2] + 1):
            for y in range(ys[j1], ys[j2] + 1):
                g[x][y] = "."
    for _ in range(plazas):
        i = rng.randrange(len(xs) - 1)
        j = rng.randrange(len(ys) - 1)
        for x in range(xs[i], xs[i + 1] + 1):
            for y in range(ys[j], ys[j + 1] + 1):
                g[x][y] = "."
    return symmetrise(g, sym)


def organic(rng, straight=0.6, start=None, sym=None):
    """Corridors one cell wide that grow from one cell, turning where they like: a maze that
    keeps to no lattice. No open square of two by two is made."""
    g = walled()
    c, r = start or (rng.randint(2, W - 3), rng.randint(2, H - 3))
    g[c][r] = "."
    tips = [(c, r, rng.randrange(4))]

    def can_open(x, y):
        if not inside(x, y) or is_open(g, x, y):
            return False
        for a in (-1, 0):
            for b in (-1, 0):
                if all(is_open(g, x + a + i, y + b + j) or (x + a + i, y + b + j) == (x, y)
                       for i in (0, 1) for j in (0, 1)):
                    return False
        return len(open_neighbours(g, x, y)) == 1

    while tips:
        i = len(tips) - 1 if rng.random() < 0.7 else rng.randrange(len(tips))
        c, r, d = tips[i]
        order = [d] if rng.random() < straight else []
        rest = [k for k in range(4) if k not in order]
        rng.shuffle(rest)
        for k in order + rest:
            x, y = c + DIRS[k][0], r + DIRS[k][1]
            if can_open(x, y):
                g[x][y] = "."
                tips.append((x, y, k))
                break
        else:
            tips.pop(i)
    return symmetrise(g, sym)


def random_lines(rng, lo, hi, gaps=(2, 3, 4)):
    """Corridor positions from lo to hi with gaps chosen at random."""
    out = [lo]
    while True:
        nxt = out[-1] + rng.choice(gaps)
        if nxt > hi - 2:
            break
        out.append(nxt)
    out.append(hi)
    return out


PIECES = {
    "dot": [(0, 0)],
    "h2": [(0, 0), (1, 0)], "h3": [(0, 0), (1, 0), (2, 0)], "h4": [(0, 0), (1, 0), (2, 0), (3, 0)],
    "v2": [(0, 0), (0, 1)], "v3": [(0, 0), (0, 1), (0, 2)],
    "sq": [(0, 0), (1, 0), (0, 1), (1, 1)], "sq3": [(a, b) for a in range(3) for b in range(3)],
    "L": [(0, 0), (0, 1), (1, 1)], "J": [(1, 0), (1, 1), (0, 1)], "r": [(0, 0), (1, 0), (0, 1)],
    "7": [(0, 0), (1, 0), (1, 1)],
    "T": [(0, 0), (1, 0), (2, 0), (1, 1)], "plus": [(1, 0), (0, 1), (1, 1), (2, 1), (1, 2)],
    "Lbig": [(0, 0), (0, 1), (0, 2), (1, 2), (2, 2)], "U": [(0, 0), (0, 1), (1, 1), (2, 1), (2, 0)],
    "S": [(1, 0), (2, 0), (0, 1), (1, 1)], "Z": [(0, 0), (1, 0), (1, 1), (2, 1)],
}


def pillars(rng, density, shapes, sym=None, margin=1, region=None, g=None, tries=4000):
    """Scattered wall pieces that never touch each other, not even at a corner."""
    g = g or opened()
    region = region or (1, 1, W - 2, H - 2)
    x0, y0, x1, y1 = region
    area = (x1 - x0 + 1) * (y1 - y0 + 1)
    walls = 0
    for _ in range(tries):
        if walls >= density * area:
            break
        piece = PIECES[rng.choice(shapes)]
        ox = rng.randint(x0 + margin, x1 - margin)
        oy = rng.randint(y0 + margin, y1 - margin)
        cells = set()
        for dx, dy in piece:
            cells |= images(ox + dx, oy + dy, sym)
        if not all(x0 + margin <= x <= x1 - margin and y0 + margin <= y <= y1 - margin for x, y in cells):
            continue
        ring = {(x + a, y + b) for x, y in cells for a in (-1, 0, 1) for b in (-1, 0, 1)} - cells
        if any(inside(x, y) and not is_open(g, x, y) for x, y in ring | cells):
            continue
        for x, y in cells:
            g[x][y] = "#"
        walls += len(cells)
    return g


def cave(rng, fill=0.44, steps=4, sym=None):
    g = opened()
    for c, r in INTERIOR:
        if rng.random() < fill:
            g[c][r] = "#"
    for _ in range(steps):
        nxt = [col[:] for col in g]
        for c, r in INTERIOR:
            n = sum(1 for a in (-1, 0, 1) for b in (-1, 0, 1) if (a or b) and g[c + a][r + b] == "#")
            nxt[c][r] = "#" if n >= 5 or (g[c][r] == "#" and n >= 4) else "."
        g = nxt
    # Keep the border ring mostly clear so the cave has a way round.
    for c, r in INTERIOR:
        if (c in (1, W - 2) or r in (1, H - 2)) and rng.random() < 0.75:
            g[c][r] = "."
    g = symmetrise(g, sym)
    thin_blobs(g, rng, sym)
    return g


def thin_blobs(g, rng, sym=None):
    """Opens open squares of 3 by 3 a little less: a lone pillar in the middle of each."""
    for c in range(2, W - 3):
        for r in range(2, H - 3):
            if all(is_open(g, c + a, r + b) for a in (-1, 0, 1) for b in (-1, 0, 1)):
                if all(is_open(g, c + a, r + b) for a in (-2, -1, 0, 1, 2) for b in (-2, -1, 0, 1, 2)
                       if inside(c + a, r + b)) and rng.random() < 0.7:
                    for x, y in images(c, r, sym):
                        g[x][y] = "#"


def rings(rng, centre=(11, 8), step=2, gaps=(2, 3), spokes=2, sym=None, inset=2):
    """Rectangles one inside the other round a centre, each with a few doors, and spokes that
    wall up the corridors between them here and there."""
    g = opened()
    rects = []
    steps = step if isinstance(step, tuple) else (step,)
    x0, y0, x1, y1 = inset, inset, W - 1 - inset, H - 1 - inset
    # Uneven rings drift towards the centre cell asked for.
    while x1 - x0 >= 2 and y1 - y0 >= 2:
        rects.append((x0, y0, x1, y1))
        sx = [rng.choice(steps), rng.choice(steps)]
        sy = [rng.choice(steps), rng.choice(steps)]
        if centre[0] < (x0 + x1) / 2:
            sx.sort()
        elif centre[0] > (x0 + x1) / 2:
            sx.sort(reverse=True)
        if centre[1] < (y0 + y1) / 2:
            sy.sort()
        elif centre[1] > (y0 + y1) / 2:
            sy.sort(reverse=True)
        x0, x1, y0, y1 = x0 + sx[0], x1 - sx[1], y0 + sy[0], y1 - sy[1]
    for i, (x0, y0, x1, y1) in enumerate(rects):
        per = [(x, y0) for x in range(x0, x1 + 1)] + [(x1, y) for y in range(y0 + 1, y1 + 1)] + \
              [(x, y1) for x in range(x1 - 1, x0 - 1, -1)] + [(x0, y) for y in range(y1 - 1, y0, -1)]
        for x, y in per:
            g[x][y] = "#"
        corners = {(x0, y0), (x1, y0), (x0, y1), (x1, y1)}
        sides = [p for p in per if p not in corners]
        n = rng.choice(gaps)
        start = rng.randrange(len(sides))
        for j in range(n):
            x, y = sides[(start + j * len(sides) // n + rng.randrange(-2, 3)) % len(sides)]
            g[x][y] = "."
    for _ in range(spokes):
        i = rng.randrange(len(rects))
        x0, y0, x1, y1 = rects[i]
        side = rng.randrange(4)
        # A wall from this ring out to the next ring (or the border).
        if side == 0:
            x = rng.randint(x0 + 1, x1 - 1)
            cells = [(x, y0 - 1)]
        elif side == 2:
            x = rng.randint(x0 + 1, x1 - 1)
            cells = [(x, y1 + 1)]
        elif side == 1:
            y = rng.randint(y0 + 1, y1 - 1)
            cells = [(x1 + 1, y)]
        else:
            y = rng.randint(y0 + 1, y1 - 1)
            cells = [(x0 - 1, y)]
        for x, y in cells:
            if inside(x, y):
                g[x][y] = "#"
    return symmetrise(g, sym)


def spiral(rng, shortcuts=4, mirror=False, flip=False, inset=2, steps=(2, 2, 3)):
    """One wall line running round and round inwards: the longest way to the middle. Each side
    moves in by two or three cells, so the turns are uneven."""
    g = opened()
    x0, y0, x1, y1 = inset, inset, W - 1 - inset, H - 1 - inset
    path = []
    bottom = y1
    while True:
        path += [(x0, yy) for yy in range(bottom, y0 - 1, -1)]
        path += [(xx, y0) for xx in range(x0 + 1, x1 + 1)]
        path += [(x1, yy) for yy in range(y0 + 1, y1 + 1)]
        nx0, ny0 = x0 + rng.choice(steps), y0 + rng.choice(steps)
        nx1, ny1 = x1 - rng.choice(steps), y1 - rng.choice(steps)
        if nx1 - nx0 < 2 or ny1 - ny0 < 2:
            path += [(xx, y1) for xx in range(x1 - 1, x0 + 1, -1)]
            break
        path += [(xx, y1) for xx in range(x1 - 1, nx0 - 1, -1)]
        bottom = y1
        x0, y0, x1, y1 = nx0, ny0, nx1, ny1
    for x, y in path:
        g[x][y] = "#"
    g[path[0][0]][path[0][1]] = "."
    for _ in range(shortcuts):
        x, y = rng.choice(path[10:-8])
        g[x][y] = "."
    if mirror:
        g = [g[W - 1 - c] for c in range(W)]
    if flip:
        g = [col[::-1] for col in g]
    return g


def teeth(g, rng, count, length=(1, 3), sym=None):
    """Walls that grow inwards from the border."""
    for _ in range(count):
        side = rng.randrange(4)
        n = rng.randint(*length)
        if side in (0, 2):
            x = rng.randint(2, W - 3)
            cells = [(x, 1 + i) if side == 0 else (x, H - 2 - i) for i in range(n)]
        else:
            y = rng.randint(2, H - 3)
            cells = [(1 + i, y) if side == 3 else (W - 2 - i, y) for i in range(n)]
        for c, r in cells:
            for x, y in images(c, r, sym):
                g[x][y] = "#"
    return g


def comb(rng, vertical=False, spacing=2, offset=0, extra=(0, 1, 1, 2), span=None, ragged=4):
    """Long walls across the maze, open at alternate ends: a snake with a few shortcuts. Each
    wall stops short of the far side by a ragged amount, so no two bends line up."""
    g = opened()
    n, m = (W, H) if vertical else (H, W)
    lo, hi = span or (1, m - 2)
    spacing = spacing if isinstance(spacing, tuple) else (spacing,)
    lines = [2 + offset]
    while lines[-1] + max(spacing) < n - 2 or lines[-1] + min(spacing) < n - 2 and len(lines) < 2:
        lines.append(lines[-1] + rng.choice(spacing))
    lines = [a for a in lines if a < n - 2]
    for i, a in enumerate(lines):
        short = rng.randint(1, ragged)
        b0, b1 = (lo + short, hi) if i % 2 == 0 else (lo, hi - short)
        cells = [(a, b) if vertical else (b, a) for b in range(b0, b1 + 1)]
        for x, y in cells:
            g[x][y] = "#"
        for _ in range(rng.choice(extra)):
            x, y = cells[rng.randrange(2, len(cells) - 2)]
            g[x][y] = "."
    return g


def diagonal(rng, period=4, cross=False, gap=0.18, sym=None):
    """Diagonal lines of wall cells: stairs that make the way zig and zag."""
    g = opened()
    phase = rng.randrange(period)
    phase2 = rng.randrange(period)
    for c, r in INTERIOR:
        on = (c + r + phase) % period == 0
        on2 = cross and (c - r + phase2) % (period + 2) == 0
        if (on or on2) and rng.random() > gap:
            g[c][r] = "#"
    for c, r in INTERIOR:
        if c in (1, W - 2) or r in (1, H - 2):
            g[c][r] = "."
    return symmetrise(g, sym)


def fortress(rng, box=(6, 4, 16, 12), gates=3, outside=0.22):
    """A walled keep in the middle, gates in its wall, and scattered cover round it."""
    g = opened()
    x0, y0, x1, y1 = box
    for c, r in INTERIOR:
        if (c in (x0, x1) and y0 <= r <= y1) or (r in (y0, y1) and x0 <= c <= x1):
            g[c][r] = "#"
    wall = [(c, r) for c, r in INTERIOR if g[c][r] == "#" and (c, r) not in
            {(x0, y0), (x0, y1), (x1, y0), (x1, y1)}]
    for c, r in rng.sample(wall, gates):
        g[c][r] = "."
    # An inner wall splits the keep in two halls.
    mid = (x0 + x1) // 2 + rng.randint(-1, 1)
    for r in range(y0 + 1, y1):
        g[mid][r] = "#"
    g[mid][rng.randint(y0 + 1, y1 - 1)] = "."
    keep_out = {(c, r) for c in range(x0 - 1, x1 + 2) for r in range(y0 - 1, y1 + 2)}
    free = [cell for cell in INTERIOR if cell not in keep_out]
    cover = opened()
    pillars(rng, outside, ["dot", "h2", "v2", "L", "J"], g=cover)
    for c, r in free:
        if cover[c][r] == "#":
            g[c][r] = "#"
    return g


def colonnade(rng, sym="tb"):
    """Rows of columns down a long hall, chapels off its sides."""
    g = opened()
    step = rng.choice((2, 3))
    first = rng.choice((2, 3))
    rows = rng.choice(((3, 6), (4, 6), (3, 5), (2, 5)))
    for c in range(first, W - 2, step):
        for r in rows:
            g[c][r] = "#"
    # Chapels: short walls from the side walls, between the columns.
    for c in range(first + 1, W - 3, rng.choice((3, 4))):
        for r in range(1, min(rows)):
            g[c][r] = "#"
    # The altar at one end.
    end = rng.choice((2, W - 3))
    for r in range(7, 10):
        g[end][r] = "#"
    return symmetrise(g, sym)


def rooms(rng, min_room=4, door_extra=0.4, region=(1, 1, W - 2, H - 2), g=None):
    """Rooms split by one-cell walls, each wall with a door or two."""
    g = g or opened()

    def split(x0, y0, x1, y1, depth):
        w, h = x1 - x0 + 1, y1 - y0 + 1
        can_v, can_h = w >= 2 * min_room + 1, h >= 2 * min_room + 1
        if not (can_v or can_h) or (depth > 1 and rng.random() < 0.15):
            return
        vert = can_v and (not can_h or (w > h if rng.random() < 0.8 else rng.random() < 0.5))
        if vert:
            at = rng.randint(x0 + min_room, x1 - min_room)
            line = [(at, y) for y in range(y0, y1 + 1)]
            parts = ((x0, y0, at - 1, y1), (at + 1, y0, x1, y1))
        else:
            at = rng.randint(y0 + min_room, y1 - min_room)
            line = [(x, at) for x in range(x0, x1 + 1)]
            parts = ((x0, y0, x1, at - 1), (x0, at + 1, x1, y1))
        for x, y in line:
            g[x][y] = "#"
        doors = [rng.choice(line)]
        if rng.random() < door_extra:
            doors.append(rng.choice(line))
        for x, y in doors:
            g[x][y] = "."
        for part in parts:
            split(*part, depth + 1)

    split(*region, 0)
    return g


def halves(rng, left, right, split=11, vertical=True):
    """Two styles side by side (or one above the other), joined afterwards."""
    a, b = left(rng), right(rng)
    g = walled()
    for c, r in INTERIOR:
        first = c < split if vertical else r < split
        g[c][r] = a[c][r] if first else b[c][r]
    # A corridor along the seam keeps the two halves from meeting wall to wall everywhere.
    for c, r in INTERIOR:
        if (vertical and c == split) or (not vertical and r == split):
            g[c][r] = "." if rng.random() < 0.7 else "#"
    return g


def drawn(rows):
    """A maze drawn by hand: 15 rows of 21 interior characters, '#' wall, anything else open."""
    assert len(rows) == H - 2 and all(len(x) == W - 2 for x in rows), rows
    g = walled()
    for r, line in enumerate(rows, 1):
        for c, ch in enumerate(line, 1):
            g[c][r] = "#" if ch == "#" else "."
    return g


# --- furniture -----------------------------------------------------------------------------------

class Placement(Exception):
    pass


def nearest(g, want, ok, used):
    """The cell nearest the wanted one that is a plain dot cell and passes ok."""
    wc, wr = want
    cands = [(abs(c - wc) * 1.0 + abs(r - wr) * 1.15, c, r) for c, r in INTERIOR
             if g[c][r] in "._" and (c, r) not in used and ok(c, r)]
    if not cands:
        raise Placement(f"nothing near {want}")
    _, c, r = min(cands)
    return c, r


def far_from(dist, n):
    return lambda c, r: dist.get((c, r), 0) >= n


def spaced(cells, n):
    return lambda c, r: all(abs(c - x) + abs(r - y) >= n for x, y in cells)


def both(*fs):
    return lambda c, r: all(f(c, r) for f in fs)


def tunnel(g, side, at):
    """A warp tunnel: the pair of border cells and a straight corridor to the maze on each side."""
    if side == "h":
        g[0][at] = g[W - 1][at] = "="
        ways = [[(c, at) for c in range(1, W - 1)], [(c, at) for c in range(W - 2, 0, -1)]]
    else:
        g[at][0] = g[at][H - 1] = "|"
        ways = [[(at, r) for r in range(1, H - 1)], [(at, r) for r in range(H - 2, 0, -1)]]
    for way in ways:
        for c, r in way:
            if is_open(g, c, r):
                break
            g[c][r] = "."


def furnish(g, p, rng):
    used = set()
    for c, r in p.get("tunnels", []):
        tunnel(g, c, r)
    s1 = nearest(g, p["p1"], lambda c, r: len(open_neighbours(g, c, r)) >= 2, used)
    used.add(s1)
    s2 = nearest(g, p["p2"], lambda c, r: len(open_neighbours(g, c, r)) >= 2, used)
    used.add(s2)
    g[s1[0]][s1[1]], g[s2[0]][s2[1]] = "1", "2"
    dist = distances(g, [s1, s2])

    for want in p.get("power", []):
        cell = nearest(g, want, spaced([x for x in used if g[x[0]][x[1]] == "o"], 4), used)
        g[cell[0]][cell[1]] = "o"
        used.add(cell)

    for want in p.get("teleporters", []):
        cell = nearest(g, want, both(far_from(dist, 4), spaced([x for x in used if g[x[0]][x[1]] == "T"], 5)), used)
        g[cell[0]][cell[1]] = "T"
        used.add(cell)

    def placed(pick, wish, least):
        """The pick with the cells far from the starts as wished, or as far as the maze allows."""
        for far in range(wish, least - 1, -1):
            try:
                return pick(far)
            except Placement:
                pass
        raise Placement("too near the starts")

    spawners = []
    for want in p.get("spawners", []):
        cell = placed(lambda far: nearest(g, want, both(far_from(dist, far), spaced(spawners, 5),
                                                        lambda c, r: len(open_neighbours(g, c, r)) >= 1), used),
                      p.get("spawn_far", 12), 9)
        g[cell[0]][cell[1]] = "S"
        used.add(cell)
        spawners.append(cell)
        for n in open_neighbours(g, *cell):
            if g[n[0]][n[1]] == ".":
                g[n[0]][n[1]] = "_"

    # A ghost needs half as long again as the Gubman for a cell and sets off at once: the first
    # levels give the player more room.
    ghost_far = p.get("ghost_far", 16 if p["n"] <= 10 else 14)
    spots = list(p.get("ghost_at", []))
    cells = []

    def free_cell(far):
        for gap in (5, 3):
            cand = [x for x in INTERIOR if g[x[0]][x[1]] == "." and dist.get(x, 0) >= far and x not in used
                    and spaced(cells, gap)(*x)]
            if cand:
                # Among the farther half of the cells that fit.
                cand.sort(key=lambda x: dist[x])
                return rng.choice(cand[len(cand) // 2:])
        raise Placement("no room for the ghosts")

    for i in range(p.get("ghosts", 0)):
        if i < len(spots):
            cell = placed(lambda far: nearest(g, spots[i], both(far_from(dist, far), spaced(cells, 3)), used),
                          ghost_far, 12)
        else:
            cell = placed(free_cell, ghost_far, 12)
        cells.append(cell)
        used.add(cell)
    off = p["n"] % len(GHOSTS)
    for i, (c, r) in enumerate(cells):
        g[c][r] = GHOSTS[(i + off) % len(GHOSTS)]

    for c, r in p.get("blank", []):
        if g[c][r] == ".":
            g[c][r] = "_"
    if p.get("blank_rows"):
        for r in p["blank_rows"]:
            for c in range(1, W - 1):
                if g[c][r] == ".":
                    g[c][r] = "_"
    if p.get("blank_cols"):
        for c in p["blank_cols"]:
            for r in range(1, H - 1):
                if g[c][r] == ".":
                    g[c][r] = "_"
    thin_dots(g, p.get("dots", dot_target(p["n"])), rng)
    return g


def dot_target(n):
    """Most dots a level may hold: the set grows from some two hundred and fifty dots to five hundred."""
    return 250 + 11 * (n - 1) // 2


def thin_dots(g, target, rng):
    """Sweeps the longest straight runs of corridor clear of dots, the outer ones first, until the
    level has few enough: lanes without dots rather than a scatter of gaps."""
    runs = []
    for vertical in (False, True):
        for a in range(1, (W if vertical else H) - 1):
            run = []
            for b in range(1, (H if vertical else W)):
                c, r = (a, b) if vertical else (b, a)
                if b < (H if vertical else W) - 1 and g[c][r] == ".":
                    run.append((c, r))
                    continue
                if len(run) >= 4:
                    outer = a in (1, (W if vertical else H) - 2)
                    runs.append((len(run) + (6 if outer else 0) + rng.random() * 3, run))
                run = []
    runs.sort(reverse=True)
    for _, run in runs:
        if dot_count(g) <= target:
            break
        for c, r in run:
            if g[c][r] == ".":
                g[c][r] = "_"


# --- checks shared with the tests -----------------------------------------------------------------

def wall_set(g):
    return {(c, r) for c, r in INTERIOR if g[c][r] == "#"}


def share(a, b):
    return len(a & b) / max(1, min(len(a), len(b)))


def bits(w):
    return sum(1 << (c * H + r) for c, r in w)


def bit_share(a, b):
    return bin(a & b).count("1") / max(1, min(bin(a).count("1"), bin(b).count("1")))


def mirror_share(w):
    lr = {(W - 1 - c, r) for c, r in w}
    tb = {(c, H - 1 - r) for c, r in w}
    return max(share(w, lr), share(w, tb))


def dot_count(g):
    def dot(c, r):
        return g[c][r] in ".o12"
    n = 0
    for c, r in INTERIOR:
        if dot(c, r):
            n += 1 + dot(c + 1, r) + dot(c, r + 1)
    return n


def problems(g):
    out = []
    if len(components(g)) != 1:
        out.append("open cells not all joined")
    flat = "".join("".join(col) for col in g)
    for ch in "12":
        if flat.count(ch) != 1:
            out.append(f"start {ch} count {flat.count(ch)}")
    return out


# --- the set ---------------------------------------------------------------------------------------

def make(p, seed):
    rng = random.Random(p["n"] * 1009 + seed * 7919)
    for attempt in range(60):
        g = [col[:] for col in p["style"](rng)]
        g = connect(g, rng, p.get("sym"))
        if p.get("braid") is not None:
            g = braid(g, rng, p["braid"], p.get("sym"))
        try:
            g = furnish(g, p, rng)
        except Placement:
            continue
        if not problems(g):
            return g
    raise SystemExit(f"level {p['n']}: no draft fits")


def draft_all(table, limit=SHARE_LIMIT, tries=150, rounds=80):
    """Drafts every level, the fixed and the densest first, then drafts again any level that
    shares too many walls with another, until no pair does."""
    drafts = {}
    byn = {p["n"]: p for p in table}

    def draft(p, others, first_seed):
        best = None
        for seed in range(first_seed, first_seed + tries):
            g = make(p, seed)
            w = wall_set(g)
            if not p.get("sym") and mirror_share(w) >= MIRROR_SHARE:
                continue
            w = bits(w)
            worst = max((bit_share(w, o[2]) for o in others), default=0)
            if best is None or worst < best[0]:
                best = (worst, seed, g, w)
            if worst <= limit or p.get("fixed"):
                break
        if best is None:
            raise SystemExit(f"level {p['n']} ({p['name']}): every draft is its own mirror image")
        return best

    order = sorted(table, key=lambda p: (not p.get("fixed"), -len(wall_set(make(p, 0)))))
    for p in order:
        worst, seed, g, w = draft(p, list(drafts.values()), 0)
        drafts[p["n"]] = (seed, g, w)
        print(f"level {p['n']:2d} {p['name']:18s} seed {seed:3d} shares {worst:.2f}", file=sys.stderr)
    redrafts = {}
    for _ in range(rounds):
        bad = [(a, b) for a, b in itertools.combinations(sorted(drafts), 2)
               if bit_share(drafts[a][2], drafts[b][2]) > limit]
        if not bad:
            break
        # Redraft a level of the bad pairs, the one redrafted least so far.
        cands = {n for pair in bad for n in pair if not byn[n].get("fixed")}
        n = min(cands, key=lambda k: (redrafts.get(k, 0), -sum(k in pair for pair in bad), k))
        redrafts[n] = redrafts.get(n, 0) + 1
        others = [d for k, d in drafts.items() if k != n]
        worst, seed, g, w = draft(byn[n], others, drafts[n][0] + 1)
        drafts[n] = (seed, g, w)
        print(f"redraft {n:2d} seed {seed:3d} shares {worst:.2f} ({len(bad)} pairs over)", file=sys.stderr)
    return [drafts[p["n"]][1] for p in table]


def text_of(n, name, g):
    lines = [f"; Zorbin 2 built-in level {n}: {name}",
             "; One character per cell, 17 rows of 23 columns; the legend maps each character",
             "; to its cell kind.",
             f"title {name}"]
    lines += [f"key {ch} {kind}" for ch, kind in LEGEND]
    lines.append("map")
    lines += ["".join(g[c][r] for c in range(W)) for r in range(H)]
    return "\n".join(lines) + "\n"


def read_text(path):
    rows, title, inmap = [], "", False
    for line in open(path):
        line = line.rstrip("\n")
        if inmap:
            rows.append(line)
        elif line.startswith("title "):
            title = line[6:]
        elif line == "map":
            inmap = True
    return title, [[rows[r][c] for r in range(H)] for c in range(W)]


def report(levels):
    sym = 0
    for n, (name, g) in enumerate(levels, 1):
        flat = "".join("".join(col) for col in g)
        w = wall_set(g)
        ms = mirror_share(w)
        sym += ms >= MIRROR_SHARE
        print(f"{n:2d} {name:18s} walls {len(w):3d} dots {dot_count(g):3d} power {flat.count('o')} "
              f"ghosts {sum(flat.count(x) for x in GHOSTS):2d} spawners {flat.count('S')} "
              f"teleporters {flat.count('T')} tunnels {(flat.count('=') + flat.count('|')) // 2} "
              f"mirror {ms:.2f}")
    worst = max((share(wall_set(a[1]), wall_set(b[1])), i + 1, j + 1)
                for (i, a), (j, b) in itertools.combinations(enumerate(levels), 2))
    print(f"mirror images of themselves: {sym}; most shared walls: {worst[0]:.2f} (levels {worst[1]}, {worst[2]})")


PORTRAIT = drawn([
    ".....................",
    "......###.###........",
    "....##.......##......",
    "...#...........#..#..",
    "..#......##...#......",
    "..#......##..#.......",
    ".#..........#........",
    "...........#.........",
    ".#..........#........",
    "..#..........#.......",
    "..#...........#......",
    "...#...........#..#..",
    "....##.......##......",
    "......###.###........",
    ".....................",
])


PHANTOM = drawn([
    ".....................",
    "......#########......",
    "....##.........##....",
    "...#.............#...",
    "..#....##...##....#..",
    "..#...####.####...#..",
    "..#....##...##....#..",
    ".....................",
    "..#...............#..",
    "..#...#.#.#.#.#...#..",
    "..#...............#..",
    "..#...............#..",
    "..#.###.###.###.###..",
    ".....#...#...#...#...",
    ".....................",
])

THE_END = drawn([
    ".....................",
    ".##......###......##.",
    ".....................",
    ".....................",
    "..#####.#...#.####...",
    "..#.....##..#.#...#..",
    "..#.....#.#.#.#...#..",
    "..####..#.#.#.#......",
    "..#.....#.#.#.#...#..",
    "..#.....#..##.#...#..",
    "..#####.#...#.####...",
    ".....................",
    ".....................",
    ".##......###......##.",
    ".....................",
])


TABLE = []


def L(name, style, **kw):
    kw.update(name=name, style=style, n=len(TABLE) + 1)
    TABLE.append(kw)


def lat(cols=1, rows=1, gaps=(2,), cut=0.25, plazas=0, min_deg=2, sym=None):
    """A lattice whose corridors start on column and row 1 or 2."""
    return lambda rng: lattice(rng, random_lines(rng, cols, W - 1 - cols, gaps),
                               random_lines(rng, rows, H - 1 - rows, gaps), cut, min_deg, plazas, sym)


def pil(density, shapes, sym=None, margin=1, teeth_count=0):
    def style(rng):
        g = pillars(rng, density, shapes, sym, margin)
        return teeth(g, rng, teeth_count, sym=sym) if teeth_count else g
    return style


def cav(fill=0.44, teeth_count=0, sym=None):
    def style(rng):
        g = cave(rng, fill, sym=sym)
        return teeth(g, rng, teeth_count, sym=sym) if teeth_count else g
    return style


def both_halves(a, b, split=11, vertical=True):
    return lambda rng: halves(rng, a, b, split, vertical)


CORNERS = [(1, 1), (21, 1), (1, 15), (21, 15)]
SIDES = [(1, 8), (21, 8), (11, 1), (11, 15)]

# name, maze style, then where things go: the two starts, power dots, teleporters, spawners (cells
# wanted; the nearest fitting cell is taken), ghosts (how many, far from the starts), tunnels.
L("First Steps", lat(sym="lr"), sym="lr", p1=(9, 13), p2=(13, 13), power=CORNERS, ghosts=2,
  ghost_at=[(5, 3), (17, 3)])
L("Open House", pil(0.26, ["sq", "h2", "v2", "dot"], sym="lr"), sym="lr", p1=(10, 14), p2=(12, 14),
  power=SIDES, ghosts=2, ghost_at=[(3, 2), (19, 14)], tunnels=[("h", 8)])
L("Side Doors", lat(cols=2, rows=1), p1=(4, 9), p2=(6, 9),
  power=[(2, 2), (20, 3), (3, 14), (19, 13)], ghosts=3, tunnels=[("h", 4), ("h", 12)])
L("Stairway", lambda rng: diagonal(rng, 5, gap=0.3, sym="pt"), p1=(10, 8), p2=(12, 8),
  power=[(2, 14), (20, 2), (11, 2), (11, 14)], teleporters=[(4, 4), (18, 12)], ghosts=3)
L("The Nest", lambda rng: rings(rng, step=3, gaps=(3, 4), sym="lr", inset=2), sym="lr", p1=(8, 15),
  p2=(14, 15), power=CORNERS, spawners=[(11, 8)], ghosts=2, ghost_at=[(2, 2), (20, 2)])
L("Caverns", cav(), p1=(3, 2), p2=(5, 2), power=[(20, 2), (2, 14), (20, 14), (11, 8)], ghosts=3,
  tunnels=[("v", 11)])
L("Ladders", lambda rng: comb(rng, vertical=True, spacing=(2, 3), extra=(1, 2)), p1=(2, 8),
  p2=(20, 8), power=[(6, 1), (16, 15), (11, 1), (11, 15)], teleporters=[(6, 8), (16, 8)], ghosts=3)
L("Courtyards", lambda rng: rooms(rng, 4), p1=(11, 13), p2=(13, 13),
  power=[(2, 2), (20, 2), (11, 5)], ghosts=4)
L("Blink", lat(cols=1, rows=2, gaps=(2, 2, 3), cut=0.06), p1=(10, 12), p2=(12, 12),
  power=[(3, 3), (19, 3), (11, 8)], teleporters=[(2, 2), (20, 2), (2, 14), (20, 14)], ghosts=4)
L("Crossroads", both_halves(lat(gaps=(2, 3)), pil(0.28, ["sq", "L", "T", "h3"])), p1=(5, 12),
  p2=(7, 12), power=[(2, 2), (20, 14), (11, 8)], spawners=[(17, 4)], ghosts=3,
  tunnels=[("h", 8), ("v", 11)])
L("Diamonds", lambda rng: diagonal(rng, 4, cross=True, gap=0.08, sym="tb"), sym="tb", p1=(10, 8),
  p2=(12, 8), power=[(2, 2), (20, 14), (2, 14)], ghosts=4)
L("Snake Pit", lambda rng: comb(rng, spacing=(2, 2, 3), extra=(0, 1)), p1=(2, 15), p2=(4, 15),
  power=[(21, 3), (1, 7), (21, 11)], spawners=[(18, 1)], ghosts=3)
L("Chessboard", lat(cols=2, rows=2, cut=0.04, plazas=1, sym="quad"), sym="quad", p1=(10, 8),
  p2=(12, 8), power=[(2, 2), (20, 14), (20, 2)], ghosts=5)
L("Orchard", pil(0.2, ["dot", "dot", "h2", "v2"], margin=0), p1=(11, 14), p2=(13, 14),
  power=[(2, 2), (20, 2), (11, 2)], teleporters=[(2, 14), (20, 8)], spawners=[(16, 5)], ghosts=4)
L("Whirlpool", lambda rng: spiral(rng, 4, inset=3, steps=(3, 3, 2)), p1=(2, 15), p2=(4, 15),
  power=[(21, 1), (11, 8), (1, 1)], spawners=[(12, 8)], teleporters=[(10, 8)], ghosts=3)
L("Grotto", cav(0.46, 6), p1=(11, 8), p2=(12, 8), power=[(2, 2), (20, 14), (20, 2)],
  spawners=[(2, 14)], ghosts=5, tunnels=[("h", 5)])
L("Terraces",
  both_halves(lambda rng: comb(rng, spacing=(2, 3), offset=1), lat(), split=8, vertical=False),
  p1=(3, 12), p2=(19, 12), power=[(2, 2), (20, 2), (11, 14)], ghosts=5)
L("Warrens", lambda rng: rooms(rng, 3, 0.7), braid=0.2, p1=(4, 12), p2=(6, 12),
  power=[(20, 2), (11, 8), (2, 2)], spawners=[(18, 13)], ghosts=5)
L("Keep", lambda rng: fortress(rng), p1=(2, 2), p2=(4, 2), power=[(21, 15), (1, 15)],
  spawners=[(13, 9), (20, 3)], ghosts=4)
L("Ribbons", lambda rng: diagonal(rng, 5, sym="pt", gap=0.12), p1=(3, 8), p2=(19, 8),
  power=[(11, 1), (11, 15), (21, 1)], spawners=[(11, 8)], teleporters=[(2, 2), (20, 14)], ghosts=5)
L("Hive", lambda rng: organic(rng, 0.8), braid=0.1, p1=(11, 15), p2=(13, 15),
  power=[(2, 2), (20, 2), (11, 7)], spawners=[(5, 5), (17, 5)], ghosts=5)
L("Draughty", pil(0.27, ["h3", "v3", "L", "J", "T"]), p1=(11, 8), p2=(11, 10),
  power=[(1, 1), (21, 15), (21, 1)], ghosts=6, tunnels=[("h", 3), ("h", 13), ("v", 7)])
L("Jumpers", cav(0.45, 4), p1=(3, 13), p2=(5, 13), power=[(20, 2), (11, 8), (2, 2)],
  teleporters=[(2, 8), (20, 8), (11, 2), (11, 14)], spawners=[(17, 12)], ghosts=5)
L("Twin Houses", lambda rng: symmetrise(rooms(rng, 4), "lr"), sym="lr", p1=(10, 14), p2=(12, 14),
  power=[(2, 2), (20, 2), (11, 2)], spawners=[(5, 6), (17, 6)], ghosts=5)
L("Plazas", pil(0.32, ["sq3", "sq", "h3", "v3"], margin=0), p1=(11, 8), p2=(13, 8),
  power=[(1, 1), (21, 15), (1, 15)], ghosts=6)
L("Switchback", lambda rng: comb(rng, spacing=(3,), offset=1, span=(2, 20)), p1=(1, 8), p2=(21, 8),
  power=[(11, 1), (11, 15), (3, 1)], spawners=[(11, 8)], teleporters=[(5, 14), (17, 2)], ghosts=5)
L("Cathedral", lambda rng: colonnade(rng), sym="tb", p1=(3, 8), p2=(19, 8),
  power=[(11, 1), (11, 15), (11, 8)], spawners=[(6, 3), (6, 13)], ghosts=6)
L("Quarry", cav(0.42, 8), p1=(20, 14), p2=(18, 14), power=[(2, 2), (11, 8)],
  spawners=[(3, 13), (19, 3)], ghosts=6)
L("Skylights", lambda rng: organic(rng, 0.9), braid=0.0, p1=(11, 14), p2=(13, 14),
  power=[(2, 2), (20, 2)], teleporters=[(2, 14), (20, 14)], ghosts=6,
  tunnels=[("v", 5), ("v", 11), ("v", 17)])
L("Crosswind", pil(0.28, ["plus", "plus", "T", "sq"]), p1=(10, 8), p2=(12, 8),
  power=[(1, 1), (21, 15)], spawners=[(18, 4)], teleporters=[(3, 13), (19, 13)], ghosts=6,
  tunnels=[("h", 4), ("h", 12), ("v", 6), ("v", 16)])
L("Factory", both_halves(lambda rng: rooms(rng, 3), lambda rng: comb(rng, vertical=True, offset=1)),
  p1=(5, 14), p2=(7, 14), power=[(2, 2), (20, 14)], spawners=[(4, 4), (17, 8)],
  teleporters=[(11, 2), (11, 14)], ghosts=6)
L("Corridors", lambda rng: organic(rng, 0.85), braid=0.5, p1=(11, 8), p2=(9, 8),
  power=[(2, 2), (20, 14)], ghosts=7)
L("Spine",
  both_halves(lambda rng: comb(rng, spacing=(2, 3)), lambda rng: comb(rng, spacing=(2, 3), offset=1)),
  p1=(11, 14), p2=(11, 12), power=[(1, 1), (21, 1), (11, 8)], spawners=[(3, 8), (19, 8)], ghosts=6)
L("Relay", lambda rng: diagonal(rng, 5, cross=True, gap=0.1), p1=(11, 8), p2=(11, 9),
  power=[(1, 15), (21, 1)], teleporters=[(3, 3), (19, 3), (3, 13), (19, 13)], ghosts=7)
L("Gauntlet",
  both_halves(lambda rng: organic(rng, 0.8), lambda rng: comb(rng, vertical=True, spacing=(2, 3)), split=8),
  p1=(2, 8), p2=(4, 8), power=[(20, 2), (20, 14)], spawners=[(16, 8)], ghosts=7)
L("Mirror Hall", pil(0.3, ["sq", "h3", "v3", "L"], sym="quad"), sym="quad", p1=(10, 8), p2=(12, 8),
  power=[(1, 1), (21, 15)], spawners=[(4, 3), (18, 13)], ghosts=7)
L("Wide Open", lambda rng: rooms(rng, 6, 1.0), p1=(11, 8), p2=(12, 9), power=[(2, 2), (20, 14)],
  spawners=[(3, 13), (19, 3)], teleporters=[(3, 3), (19, 13)], ghosts=8)
L("Self Portrait", lambda rng: PORTRAIT, fixed=True, sym="tb", dots=520, p1=(3, 15), p2=(5, 15),
  power=[(17, 8), (6, 4)], spawners=[(7, 9), (10, 12)], ghosts=6)
L("Three Doors", lambda rng: rooms(rng, 5, 0.0), p1=(20, 14), p2=(18, 14), power=[(9, 7), (1, 1)],
  spawners=[(5, 12), (16, 3), (9, 7)], ghosts=7)
L("Armoury", lambda rng: organic(rng, 0.7), braid=0.3, p1=(11, 8), p2=(13, 8),
  power=[(1, 1), (21, 15)], spawners=[(4, 13), (18, 3)], teleporters=[(3, 3), (19, 13)], ghosts=8)
L("Storm Drain", lambda rng: comb(rng, vertical=True, offset=1, spacing=3), p1=(11, 8), p2=(11, 10),
  power=[(1, 1), (21, 15)], spawners=[(5, 2), (17, 14)], teleporters=[(2, 15), (20, 1)], ghosts=8,
  tunnels=[("h", 3), ("h", 8), ("h", 13), ("v", 4), ("v", 18)])
L("Lights Out", cav(0.43, 6), p1=(11, 8), p2=(12, 8), power=[], spawners=[(3, 3), (19, 13)],
  ghosts=4)
L("Honeycomb", lambda rng: diagonal(rng, 3, cross=True, gap=0.2), p1=(11, 14), p2=(13, 14),
  power=[(1, 1), (21, 1)], spawners=[(5, 5), (17, 5)], ghosts=9)
L("Feast", pil(0.24, ["sq", "dot", "h2"]), p1=(11, 8), p2=(12, 8),
  power=[(1, 1), (6, 1), (11, 1), (16, 1), (21, 1), (1, 8), (21, 8),
         (1, 15), (6, 15), (11, 15), (16, 15), (21, 15)],
  spawners=[(5, 5), (17, 5), (11, 12)], ghosts=9)
L("Phantom", lambda rng: PHANTOM, fixed=True, dots=999, p1=(2, 15), p2=(20, 15),
  power=[(11, 6), (11, 1)], spawners=[(6, 11), (16, 11), (11, 4)], ghosts=6,
  ghost_at=[(6, 9), (16, 9), (11, 12)])
L("Switchboard", lambda rng: rooms(rng, 3, 0.9), p1=(11, 8), p2=(13, 8), power=[(1, 15)],
  teleporters=[(2, 2), (8, 2), (14, 2), (20, 2), (2, 14), (8, 14), (14, 14), (20, 14)],
  spawners=[(5, 8), (17, 8)], ghosts=8)
L("Labyrinth", lambda rng: organic(rng, 0.92), braid=0.7, p1=(20, 1), p2=(18, 1), power=[(11, 8)],
  spawners=[(10, 8), (12, 8), (11, 4)], ghosts=6)
L("Ghost Town", lambda rng: rooms(rng, 4, 0.8), p1=(11, 8), p2=(12, 8), power=[(1, 1), (21, 15)],
  spawners=[(2, 2), (20, 2), (2, 14), (20, 14), (11, 2)], ghosts=0)
L("Split Up", both_halves(cav(0.45), lambda rng: organic(rng, 0.85)), p1=(1, 1), p2=(21, 15),
  power=[(11, 8)], spawners=[(6, 12), (16, 4), (11, 8)], ghosts=10,
  tunnels=[("h", 3), ("h", 8), ("h", 13), ("v", 5), ("v", 11), ("v", 17)])
L("The End", lambda rng: THE_END, fixed=True, sym="tb", dots=999, p1=(9, 15), p2=(13, 15),
  power=[(1, 1), (21, 1)], spawners=[(17, 8), (11, 5), (5, 6), (10, 11)], ghosts=10)


def main(argv):
    if len(argv) > 2 and argv[1] == "--report":
        report([read_text(os.path.join(argv[2], f"level{n:02d}.txt")) for n in range(1, 51)])
        return
    outdir = argv[1] if len(argv) > 1 else "assets/levels"
    levels = draft_all(TABLE)
    os.makedirs(outdir, exist_ok=True)
    for p, g in zip(TABLE, levels):
        with open(os.path.join(outdir, f"level{p['n']:02d}.txt"), "w") as f:
            f.write(text_of(p["n"], p["name"], g))
    report([(p["name"], g) for p, g in zip(TABLE, levels)])


if __name__ == "__main__":
    main(sys.argv)

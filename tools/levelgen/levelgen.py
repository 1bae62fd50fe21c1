#!/usr/bin/env python3
"""Drafts the built-in levels as text (assets/levels/levelNN.txt).

The committed level texts are the source of the built-in set; this script only made their first
drafts and can make them again (python3 tools/levelgen/levelgen.py assets/levels). Each level is a
corridor maze on a lattice of junction columns and rows: a random spanning tree joins the
junctions, extra links remove the dead ends, and the maze is mirrored left to right (sometimes
also top to bottom). The per-level table below sets the lattice, the actors and the dots, so the
set starts gentle and grows harder.
"""
import os
import random
import sys
from collections import deque

W, H = 23, 17

LEGEND = [
    ("#", "Block"), ("_", "Blank"), (".", "Ball"), ("o", "PowerBall"), ("S", "Ghost Spawner"),
    ("T", "Teleporter"), ("=", "Horizontal WarpTube"), ("|", "Vertical WarpTube"),
    ("b", "Blue Ghost"), ("g", "Green Ghost"), ("k", "Khaki Ghost"), ("r", "Red Ghost"),
    ("y", "Yellow Ghost"), ("1", "Player 1 Start"), ("2", "Player 2 Start"),
]

COLS = {
    "fine": [1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21],
    "wide": [1, 4, 7, 11, 15, 18, 21],
    "mixed": [1, 3, 6, 9, 11, 13, 16, 19, 21],
    "broad": [1, 5, 8, 11, 14, 17, 21],
    "halls": [1, 3, 7, 11, 15, 19, 21],
    "ribs": [1, 4, 6, 8, 11, 14, 16, 18, 21],
}
ROWS = {
    "fine": [1, 3, 5, 7, 9, 11, 13, 15],
    "even": [1, 3, 5, 8, 11, 13, 15],
    "tall": [1, 4, 8, 12, 15],
    "wide": [1, 5, 8, 11, 15],
    "steps": [1, 3, 6, 9, 12, 15],
    "bands": [1, 4, 7, 10, 13, 15],
}


class Maze:
    def __init__(self, cols, rows, rng, vmirror):
        self.cols, self.rows, self.rng, self.vmirror = cols, rows, rng, vmirror
        self.nc, self.nr = len(cols), len(rows)
        self.edges = set()  # frozenset of two (ci, ri) nodes

    def mirror_node(self, n):
        return (self.nc - 1 - n[0], n[1])

    def vmirror_node(self, n):
        return (n[0], self.nr - 1 - n[1])

    def images(self, a, b):
        out = {frozenset((a, b)), frozenset((self.mirror_node(a), self.mirror_node(b)))}
        if self.vmirror:
            out |= {frozenset((self.vmirror_node(x), self.vmirror_node(y))) for x, y in
                    [tuple(e) for e in list(out)]}
        return out

    def link(self, a, b):
        self.edges |= self.images(a, b)

    def neighbours(self, n):
        ci, ri = n
        for dc, dr in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            m = (ci + dc, ri + dr)
            if 0 <= m[0] < self.nc and 0 <= m[1] < self.nr:
                yield m

    def degree(self, n):
        return sum(1 for m in self.neighbours(n) if frozenset((n, m)) in self.edges)

    def build(self, extra, keep_dead=()):
        mid = self.nc // 2
        rmid = self.nr // 2 if self.vmirror else self.nr - 1
        half = [(c, r) for c in range(mid + 1) for r in range(rmid + 1)]
        start = self.rng.choice(half)
        seen, stack = {start}, [start]
        while stack:  # random depth-first tree over the left (upper) part
            n = stack[-1]
            opts = [m for m in self.neighbours(n) if m in half and m not in seen]
            if not opts:
                stack.pop()
                continue
            m = self.rng.choice(opts)
            self.link(n, m)
            seen.add(m)
            stack.append(m)
        allnodes = [(c, r) for c in range(self.nc) for r in range(self.nr)]
        for _ in range(extra):  # a few loops more than braiding alone gives
            n = self.rng.choice(allnodes)
            m = self.rng.choice(list(self.neighbours(n)))
            self.link(n, m)
        for _ in range(4):  # braid: no dead ends except the ones kept for furniture
            for n in allnodes:
                if n in keep_dead or self.degree(n) != 1:
                    continue
                opts = [m for m in self.neighbours(n) if frozenset((n, m)) not in self.edges]
                dead = [m for m in opts if self.degree(m) == 1 and m not in keep_dead]
                if opts:
                    self.link(n, self.rng.choice(dead or opts))

    def carve(self):
        g = [["#"] * H for _ in range(W)]
        for c in self.cols:
            for r in self.rows:
                g[c][r] = "."
        for e in self.edges:
            (c1, r1), (c2, r2) = sorted(e)
            x1, y1, x2, y2 = self.cols[c1], self.rows[r1], self.cols[c2], self.rows[r2]
            for x in range(min(x1, x2), max(x1, x2) + 1):
                for y in range(min(y1, y2), max(y1, y2) + 1):
                    g[x][y] = "."
        return g


def reach(g, sx, sy):
    d = {(sx, sy): 0}
    q = deque([(sx, sy)])
    while q:
        x, y = q.popleft()
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and g[nx][ny] != "#" and (nx, ny) not in d:
                d[(nx, ny)] = d[(x, y)] + 1
                q.append((nx, ny))
    return d


def open_rooms(g, maze, count, rng):
    """Knocks out whole wall blocks between four junctions, mirrored, to make small halls."""
    cols, rows = maze.cols, maze.rows
    mid = len(cols) // 2
    for _ in range(count):
        ci = rng.randrange(0, mid)
        ri = rng.randrange(0, len(rows) - 1)
        for cc in (ci, len(cols) - 2 - ci):
            for x in range(cols[cc], cols[cc + 1] + 1):
                for y in range(rows[ri], rows[ri + 1] + 1):
                    g[x][y] = "."


def make_level(n, p):
    rng = random.Random(1000 + n * 7919 + p.get("seed", 0))
    cols, rows = COLS[p["cols"]], ROWS[p["rows"]]
    vm = p.get("vmirror", False)
    for attempt in range(200):
        maze = Maze(cols, rows, rng, vm)
        keep = set()
        nsp = p.get("spawners", 0)
        maze.build(p.get("extra", 2), keep)
        g = maze.carve()
        if p.get("rooms"):
            open_rooms(g, maze, p["rooms"], rng)
        ok = place(n, g, maze, p, rng)
        if ok:
            return g
    raise SystemExit(f"level {n}: no layout fits")


def nodes_of(maze):
    return [(c, r) for c in maze.cols for r in maze.rows]


def place(n, g, maze, p, rng):
    cols, rows = maze.cols, maze.rows
    # Player starts: a mirrored pair on the lowest junction row but one, near the middle.
    sr = rows[-2] if p.get("start", "low") == "low" else rows[len(rows) // 2]
    left = [c for c in cols if c < 11]
    sc = left[-1] if p.get("startnear", True) else left[-2]
    if g[sc][sr] == "#" or g[22 - sc][sr] == "#":
        return False
    g[sc][sr], g[22 - sc][sr] = "1", "2"
    d1, d2 = reach(g, sc, sr), reach(g, 22 - sc, sr)
    dist = {xy: min(d, d2[xy]) for xy, d in d1.items()}  # from the nearer of the two starts
    far = sorted((d, xy) for xy, d in dist.items() if g[xy[0]][xy[1]] == ".")
    nodes = [xy for xy in nodes_of(maze) if g[xy[0]][xy[1]] == "."]

    def mirrored_pairs(cands):
        out = []
        for (x, y) in cands:
            if x < 11 and g[22 - x][y] == ".":
                out.append(((x, y), (22 - x, y)))
        return out

    # Power dots in mirrored pairs, as far from the start as the corners allow.
    npow = p.get("power", 4)
    corners = sorted(nodes, key=lambda xy: -(abs(xy[0] - 11) + abs(xy[1] - 8)))
    placed = 0
    for a, b in mirrored_pairs(corners):
        if placed + 2 > npow:
            break
        if g[a[0]][a[1]] == "." and g[b[0]][b[1]] == ".":
            if any(abs(a[0] - x) + abs(a[1] - y) < 5 for x in range(W) for y in range(H) if g[x][y] == "o"):
                continue
            g[a[0]][a[1]] = g[b[0]][b[1]] = "o"
            placed += 2
    if npow % 2 == 1:
        for x in (11,):
            for y in sorted(rows, key=lambda r: abs(r - 8)):
                if g[x][y] == "." and dist.get((x, y), 0) > 6:
                    g[x][y] = "o"
                    placed += 1
                    break
            if placed == npow:
                break
    if placed != npow:
        return False

    # Warp tunnels: horizontal on junction rows, vertical on junction columns.
    hrows = [r for r in rows if r not in (rows[0], rows[-1])]
    for r in rng.sample(hrows, min(p.get("htubes", 0), len(hrows))):
        g[0][r] = g[22][r] = "="
    for k in range(p.get("vtubes", 0)):
        cand = [c for c in cols if 3 <= c <= 19 and c not in (sc, 22 - sc)]
        pairs = [c for c in cand if c < 11] if k % 2 == 0 else [11]
        c = rng.choice(pairs) if pairs else 11
        for cc in ({c, 22 - c} if c != 11 else {11}):
            g[cc][0] = g[cc][16] = "|"

    # Teleporters: mirrored junctions on the sides, halfway up.
    ntel = p.get("teleporters", 0)
    side = sorted([xy for xy in nodes if xy[0] < 9 and g[xy[0]][xy[1]] == "."],
                  key=lambda xy: (abs(xy[1] - 8) + abs(xy[0] - 3), xy))
    t = 0
    for a in side:
        if t >= ntel:
            break
        b = (22 - a[0], a[1])
        if g[b[0]][b[1]] != ".":
            continue
        if any(g[x][y] == "T" and abs(a[0] - x) + abs(a[1] - y) < 6 for x in range(W) for y in range(H)):
            continue
        g[a[0]][a[1]] = g[b[0]][b[1]] = "T"
        t += 2
    if t < ntel:
        return False

    # Ghost spawners: top-most junctions away from the start, in front of them Blank cells.
    nsp = p.get("spawners", 0)
    cand = sorted([xy for xy in nodes if g[xy[0]][xy[1]] == "." and dist[xy] > 8],
                  key=lambda xy: (xy[1], abs(xy[0] - 11)))
    spots = []
    if nsp % 2 == 1:
        mids = [xy for xy in cand if xy[0] == 11]
        if not mids:
            return False
        spots.append(mids[0])
    pairs = [xy for xy in cand if xy[0] < 11 and g[22 - xy[0]][xy[1]] == "." and xy[0] >= 3]
    pairs.sort(key=lambda xy: (abs(xy[1] - p.get("sprow", 3)), -abs(xy[0] - 11)))
    for xy in pairs:
        if len(spots) >= nsp:
            break
        if all(abs(xy[0] - s[0]) + abs(xy[1] - s[1]) >= 6 for s in spots):
            spots += [xy, (22 - xy[0], xy[1])]
    if len(spots) < nsp:
        return False
    for (x, y) in spots[:nsp]:
        g[x][y] = "S"
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            if g[x + dx][y + dy] == ".":
                g[x + dx][y + dy] = "_"

    # Ghosts: far from the start, spread over the maze, colours in turn.
    ng = p.get("ghosts", 2)
    colours = "rbgky"
    far_cells = [xy for d, xy in far if d >= max(8, far[-1][0] // 2) and g[xy[0]][xy[1]] == "."]
    rng.shuffle(far_cells)
    chosen = []
    for xy in far_cells:
        if len(chosen) >= ng:
            break
        if all(abs(xy[0] - c[0]) + abs(xy[1] - c[1]) >= 4 for c in chosen):
            chosen.append(xy)
    if len(chosen) < ng:
        return False
    off = n % 5
    for i, (x, y) in enumerate(chosen):
        g[x][y] = colours[(i + off) % 5]

    # Blank rows in front of the starts for the first levels: a moment to get going.
    if p.get("blankstart"):
        for x in range(sc, 22 - sc + 1):
            if g[x][sr] == ".":
                g[x][sr] = "_"
    return True


# Level table: lattice, loops, dots and actors, gentle first.
P = []


def L(**kw):
    P.append(kw)


L(cols="wide", rows="wide", ghosts=2, power=4, extra=4, blankstart=True, name="First Steps")
L(cols="broad", rows="tall", ghosts=2, power=4, extra=3, name="Open House")
L(cols="halls", rows="even", ghosts=3, power=4, extra=3, htubes=1, name="Side Doors")
L(cols="mixed", rows="steps", ghosts=3, power=4, extra=3, htubes=1, name="Stairway")
L(cols="wide", rows="bands", ghosts=3, power=4, extra=3, vtubes=1, htubes=1, name="Chimneys")
L(cols="ribs", rows="wide", ghosts=3, power=4, extra=2, name="Ribcage")
L(cols="broad", rows="even", ghosts=3, power=4, teleporters=2, extra=3, name="Blink")
L(cols="fine", rows="tall", ghosts=4, power=4, extra=4, htubes=2, vmirror=True, name="Comb")
L(cols="halls", rows="steps", ghosts=3, power=4, spawners=1, extra=2, name="The Nest")
L(cols="mixed", rows="wide", ghosts=4, power=4, htubes=1, vtubes=1, teleporters=2, vmirror=True, rooms=1, name="Crossroads")
L(cols="wide", rows="fine", ghosts=4, power=4, extra=3, htubes=1, name="Ladders")
L(cols="fine", rows="steps", ghosts=4, power=4, extra=2, rooms=2, name="Courtyards")
L(cols="broad", rows="bands", ghosts=4, power=4, spawners=1, htubes=1, name="Burrow")
L(cols="ribs", rows="even", ghosts=4, power=4, teleporters=2, vmirror=True, name="Mirror Hall")
L(cols="halls", rows="tall", ghosts=5, power=4, vtubes=2, extra=3, name="Wells")
L(cols="fine", rows="fine", ghosts=4, power=4, extra=5, htubes=1, vmirror=True, name="Labyrinth")
L(cols="mixed", rows="bands", ghosts=4, power=3, spawners=1, teleporters=2, name="Warp Nest")
L(cols="wide", rows="steps", ghosts=5, power=4, htubes=2, rooms=1, name="Terraces")
L(cols="broad", rows="wide", ghosts=5, power=3, spawners=1, vtubes=1, vmirror=True, name="Keep")
L(cols="ribs", rows="tall", ghosts=5, power=4, htubes=1, teleporters=2, extra=3, name="Ribbons")
L(cols="fine", rows="even", ghosts=5, power=3, spawners=1, htubes=1, vmirror=True, name="Hive")
L(cols="halls", rows="bands", ghosts=5, power=4, htubes=2, vtubes=1, name="Draughty")
L(cols="mixed", rows="fine", ghosts=5, power=3, teleporters=4, extra=3, name="Jumpers")
L(cols="wide", rows="even", ghosts=5, power=3, spawners=2, vmirror=True, name="Twin Houses")
L(cols="broad", rows="steps", ghosts=6, power=3, htubes=1, vtubes=1, rooms=2, name="Plazas")
L(cols="fine", rows="bands", ghosts=5, power=3, spawners=1, teleporters=2, htubes=1, name="Switchback")
L(cols="ribs", rows="fine", ghosts=6, power=3, htubes=2, extra=4, name="Grille")
L(cols="halls", rows="wide", ghosts=6, power=3, spawners=2, vmirror=True, name="Barracks")
L(cols="mixed", rows="tall", ghosts=6, power=2, teleporters=2, vtubes=2, name="Skylights")
L(cols="fine", rows="steps", ghosts=6, power=3, spawners=1, htubes=2, vtubes=1, name="Crosswind")
L(cols="wide", rows="bands", ghosts=6, power=3, spawners=2, teleporters=2, name="Factory")
L(cols="broad", rows="fine", ghosts=7, power=2, htubes=1, extra=3, name="Corridors")
L(cols="ribs", rows="steps", ghosts=6, power=3, spawners=2, htubes=1, vmirror=False, name="Spine")
L(cols="fine", rows="wide", ghosts=7, power=2, teleporters=4, vtubes=1, vmirror=True, name="Relay")
L(cols="halls", rows="fine", ghosts=7, power=2, spawners=1, htubes=2, name="Gauntlet")
L(cols="mixed", rows="even", ghosts=7, power=3, spawners=2, vtubes=2, vmirror=True, name="Cathedral")
L(cols="wide", rows="tall", ghosts=7, power=2, spawners=2, teleporters=2, htubes=1, name="Wide Open")
L(cols="fine", rows="fine", ghosts=8, power=2, extra=3, htubes=2, vtubes=1, name="Maze Runner")
L(cols="broad", rows="bands", ghosts=7, power=2, spawners=3, name="Three Doors")
L(cols="ribs", rows="even", ghosts=8, power=2, spawners=2, teleporters=2, vmirror=True, name="Armoury")
L(cols="halls", rows="steps", ghosts=8, power=2, spawners=2, htubes=2, vtubes=1, name="Storm Drain")
L(cols="mixed", rows="fine", ghosts=8, power=2, spawners=2, teleporters=4, name="Scramble")
L(cols="fine", rows="even", ghosts=9, power=2, spawners=2, htubes=1, vmirror=True, name="Honeycomb")
L(cols="wide", rows="wide", ghosts=9, power=1, spawners=3, vtubes=1, rooms=1, name="Arena")
L(cols="broad", rows="tall", ghosts=9, power=2, spawners=2, teleporters=2, htubes=2, name="Outpost")
L(cols="ribs", rows="bands", ghosts=9, power=1, spawners=3, htubes=1, name="Foundry")
L(cols="fine", rows="steps", ghosts=10, power=2, spawners=2, teleporters=2, vtubes=2, name="Quicksand")
L(cols="halls", rows="even", ghosts=10, power=1, spawners=3, htubes=2, vmirror=True, name="Fortress")
L(cols="mixed", rows="bands", ghosts=10, power=1, spawners=3, teleporters=2, htubes=1, vtubes=1, name="Last Stand")
L(cols="fine", rows="fine", ghosts=10, power=2, spawners=3, teleporters=2, htubes=2, vtubes=1, vmirror=True, name="The End")


def write(outdir):
    os.makedirs(outdir, exist_ok=True)
    for i, p in enumerate(P, 1):
        g = make_level(i, p)
        lines = [f"; Zorbin 2 built-in level {i}: {p['name']}",
                 "; One character per cell, 17 rows of 23 columns; the legend maps each character",
                 "; to its cell kind.",
                 f"title {p['name']}"]
        lines += [f"key {ch} {name}" for ch, name in LEGEND]
        lines.append("map")
        for y in range(H):
            lines.append("".join(g[x][y] for x in range(W)))
        with open(os.path.join(outdir, f"level{i:02d}.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else "assets/levels")

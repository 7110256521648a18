#!/usr/bin/python3
"""Finds the knot exteriors among the records of the internal atom table and
writes their Type3 Next lines.

    /usr/bin/python3 tools/next_lines_generator.py [--build-dir DIR]
        [--max-crossings N] [--jobs N] [--out FILE] [--verbose]

A development tool, run by hand: it needs Regina's Python module (Debian's
regina-normal, with /usr/bin/python3), which neither the program nor CI
needs. Its output is committed as tests/data/census/knot-exteriors.tsv, and
tools/atom_table_generator.cpp copies the lines into the table.

What a Type3 line says. "%Next={Type3| K5_2: Free (a b) (c d)}" under record
Q3_6 says that Q3_6 is the exterior of the knot 5_2 and that the matrix
M = (a b; c d) takes a slope in the record's torus coordinates (the basis
curves the coordinate rule draws on the boundary torus of the record's
spine; Dehn filling Q3_6(x,y) is the filling along x c1 + y c2) to the same
slope in the knot's coordinates, p meridians and q longitudes, so that
Dehn filling Q3_6(x,y) is p/q surgery on the knot for (p,q) = M (x,y).

How each line is found, for every hyperbolic knot of Regina's knot census up
to the given crossing number:
 1. The knot's name in Rolfsen's table: the complement of the diagram,
    retriangulated, is looked up in Christy's census of knot and link
    complements that Regina ships (a name L1ccNNN is the knot cc_NNN; a knot
    complement determines the knot). A knot left unnamed is named when it is
    the only unnamed knot of its crossing number and one name is left.
 2. The record: `sorvelin recognize` on the diagram (as a `link` text) names
    the table record of the exterior; the peer's volume and homology of the
    complement must equal those of the record's census triangulation.
 3. Pairs of fillings: for a handful of slopes p/q the peer (SnapPea, which
    knows the diagram's meridian and longitude) computes the volume and H_1
    of p/q surgery; `sorvelin recognize` on the same diagram with
    `framing p/q` must give the same volume and H_1 and names the filling of
    the record, Dehn filling Q(x,y), in the record's coordinates.
 4. The matrix: recognition normalises a slope over the self-maps of the
    record's spine (sorvelin_atom_filling_probe lists them), so (x,y) is the
    simplest slope of the orbit of A (p,q), A the matrix from the knot's
    coordinates to the record's. Every unimodular A that two pairs allow is
    tried on all pairs; those that fit every pair differ by self-maps of the
    exterior, and the least M = A^-1 (small entries first) is written.
 5. Checks on the matrix: the meridian A (1,0) fills the record to a trivial
    group and the peer fills the meridian to S^3; the longitude gives Z; p/q
    surgery gives Z_|p| (FillingHomology of the record) for every p/q with
    1 <= p <= 9, |q| <= 4. A knot that fails any check gets no line and is
    reported.
"""
import argparse
import concurrent.futures
import itertools
import math
import os
import re
import subprocess
import sys

import regina

KNOT_CENSUS = '/usr/share/regina-normal/examples/knot-census.rga'
CHRISTY = '/usr/share/regina-normal/data/census/christy-knots-links.tdb'
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CENSUS_TSV = os.path.join(ROOT, 'tests', 'data', 'census', 'cusped-census-8.tsv')
# Slopes whose surgeries are compared: away from the exceptional ones (which
# lie within |p| <= 4 for hyperbolic knots), and two of them independent.
SLOPES = [(5, 1), (-5, 1), (7, 2), (-7, 2), (6, 1), (-6, 1), (9, 2), (-9, 2)]
# Hyperbolic knots of Rolfsen's table per crossing number (torus knots left out).
ROLFSEN_COUNT = {4: 1, 5: 2, 6: 3, 7: 7, 8: 21, 9: 49, 10: 165}
TORUS_KNOTS = {(5, 1), (7, 1), (8, 19), (9, 1), (10, 124)}
VOLUME_TOLERANCE = 1e-8


def log(args, *words):
    if args.verbose:
        print(*words, file=sys.stderr, flush=True)


def read_census():
    by_name, by_sig = {}, {}
    with open(CENSUS_TSV) as f:
        for line in f:
            w = line.rstrip('\n').split('\t')
            if w[0] == 'tetrahedra':
                continue
            by_name[w[2]] = (w[3], w[4])
            by_sig[w[3]] = w[2]
    return by_name, by_sig


def read_knots(max_crossings):
    """(label, crossing number, Link) of every hyperbolic knot of the census."""
    tree = regina.open(KNOT_CENSUS)
    knots = []

    def walk(packet, category):
        child = packet.firstChild()
        while child is not None:
            if child.countChildren() == 0 and child.typeName() == 'Link':
                if category.startswith('Hyperbolic') and child.size() <= max_crossings:
                    knots.append((child.label(), child.size(), regina.Link(child)))
            else:
                walk(child, child.label())
            child = child.nextSibling()

    walk(tree, '')
    return knots


def christy_names(link, crossings):
    """Rolfsen names (cc, n) that Christy's census gives the complement."""
    db = regina.CensusDB(CHRISTY, 'christy')
    found = set()

    def look(sig, tri):
        hits = []
        db.lookup(sig, lambda h: hits.append(h.name()))
        for name in hits:
            m = re.fullmatch(r'L1(\d\d)(\d\d\d)', name)
            if m and int(m.group(1)) == crossings:
                found.add((crossings, int(m.group(2))))
        return bool(found)

    tri = link.complement()
    tri.intelligentSimplify()
    if not look(tri.isoSig(), tri):
        tri.retriangulate(1, 1, look)
    return found


def link_text(link, slope=None):
    signs = ' '.join(str(link.crossing(i).sign()) for i in range(link.size()))
    framing = '' if slope is None else ' framing %d/%d' % slope
    return 'link crossings %d signs %s code %s%s end\n' % (link.size(), signs, link.gauss(), framing)


def recognise(args, text):
    run = subprocess.run([os.path.join(args.build_dir, 'sorvelin'), 'recognize'], input=text,
                         capture_output=True, text=True, timeout=600)
    return run.stdout


def parse_filled(output, record):
    """Volume, H_1 text and the record slopes the recognition names."""
    volume = re.search(r'Volume=([0-9.]+)', output)
    homology = re.search(r'H_1=(\S+)', output)
    slopes = [(int(x), int(y)) for x, y in re.findall(r'Dehn filling %s\((-?\d+),(-?\d+)\)' % re.escape(record), output)]
    return (float(volume.group(1)) if volume else None, homology.group(1) if homology else None, slopes)


def peer_homology_text(group):
    """Regina's abelian group in the program's notation (Z+Z_5, Z_5, 0)."""
    text = str(group)
    # Regina writes "Z_5", "Z + Z_5", "2 Z + Z_3", "0".
    words = []
    for term in text.replace(' ', '').split('+'):
        m = re.fullmatch(r'(\d*)(Z(?:_\d+)?)', term)
        if not m:
            return text
        words += [m.group(2)] * (int(m.group(1)) if m.group(1) else 1)
    return '+'.join(sorted(words, key=lambda w: (w != 'Z', w))) if words and text != '0' else '0'


def fit(maps, x, y):
    """The slope recognition keeps: over the self-maps, the least |x/y|, then x >= 1."""
    best = None
    for a, b, c, d in maps:
        u, v = a * x + b * y, c * x + d * y
        if v < 0 or (v == 0 and u < 0):
            u, v = -u, -v
        if best is None:
            best = (u, v)
            continue
        if abs(u) * abs(best[1]) < abs(best[0]) * abs(v) or (
                abs(u) * abs(best[1]) == abs(best[0]) * abs(v) and u >= 1):
            best = (u, v)
    return best


def probe(args, record, slopes=()):
    words = [os.path.join(args.build_dir, 'sorvelin_atom_filling_probe'), record]
    for x, y in slopes:
        words += [str(x), str(y)]
    run = subprocess.run(words, capture_output=True, text=True, timeout=600)
    maps, homology = [], {}
    for line in run.stdout.splitlines():
        w = line.replace(':', ' ').split()
        if w[0] == 'map':
            maps.append(tuple(int(v) for v in w[1:5]))
        elif w[0] == 'homology':
            homology[(int(w[1]), int(w[2]))] = [int(v) for v in w[3:]] if w[3] != 'unknown' else None
    return maps, homology


def solve(maps, pairs):
    """Every unimodular A with fit(A (p,q)) = (x,y) for all pairs."""
    found = set()
    images = {}
    for (p, q), r in pairs:
        images[(p, q)] = [(s * (a * r[0] + b * r[1]), s * (c * r[0] + d * r[1]))
                          for a, b, c, d in maps for s in (1, -1)]
    slopes = list(images)
    for i, j in itertools.combinations(range(len(slopes)), 2):
        (p1, q1), (p2, q2) = slopes[i], slopes[j]
        det = p1 * q2 - p2 * q1
        if det == 0:
            continue
        for r1 in images[slopes[i]]:
            for r2 in images[slopes[j]]:
                # A [p1 p2; q1 q2] = [r1 r2]
                n = [r1[0] * q2 - r2[0] * q1, -r1[0] * p2 + r2[0] * p1,
                     r1[1] * q2 - r2[1] * q1, -r1[1] * p2 + r2[1] * p1]
                if any(v % det for v in n):
                    continue
                a = tuple(v // det for v in n)
                if abs(a[0] * a[3] - a[1] * a[2]) != 1:
                    continue
                if all(fit(maps, a[0] * p + a[1] * q, a[2] * p + a[3] * q) == r for (p, q), r in pairs):
                    found.add(a)
        break
    return found


def inverse(a):
    det = a[0] * a[3] - a[1] * a[2]
    return (det * a[3], -det * a[1], -det * a[2], det * a[0])


def matrix_order(m):
    """CompareBoundaryMatrices' order: |M12|, |M11|, |M22|, |M21|, then signs."""
    a, b, c, d = m
    return (abs(b), abs(a), abs(d), abs(c), -b, -a, -d, -c)


def process_knot(args, census_by_name, label, crossings, link):
    report = {'label': label, 'crossings': crossings}
    try:
        report['names'] = christy_names(link, crossings)
        out = recognise(args, link_text(link))
        m = re.search(r"\t(Q\d+_\d+) \('(\w+)'\)", out)
        if not m:
            report['problem'] = 'the exterior is no record of the table'
            return report
        record, census = m.group(1), m.group(2)
        report['record'], report['census'] = record, census
        peer = regina.SnapPeaTriangulation(link)
        sig, homology = census_by_name[census]
        reference = regina.SnapPeaTriangulation(regina.Triangulation3.fromIsoSig(sig))
        if abs(peer.volume() - reference.volume()) > VOLUME_TOLERANCE or \
                peer_homology_text(peer.homology()) != homology:
            report['problem'] = 'the peer disagrees with the record %s (%s)' % (record, census)
            return report
        pairs = []
        for p, q in SLOPES:
            filled = regina.SnapPeaTriangulation(link)
            filled.fill(p, q, 0)
            if filled.solutionType() != regina.SnapPeaTriangulation.geometric_solution:
                continue
            volume, group, slopes = parse_filled(recognise(args, link_text(link, (p, q))), record)
            if volume is None or abs(volume - filled.volume()) > VOLUME_TOLERANCE * 100:
                continue
            if group != peer_homology_text(filled.homologyFilled()) or not slopes:
                report.setdefault('mismatch', []).append((p, q, volume, group))
                continue
            pairs.append(((p, q), slopes[0]))
        report['pairs'] = pairs
        if len(pairs) < 3:
            report['problem'] = 'only %d fillings compared' % len(pairs)
            return report
        maps, _ = probe(args, record)
        candidates = solve(maps, pairs)
        if not candidates:
            report['problem'] = 'no matrix fits the fillings %s' % pairs
            return report
        # M and -M name the same slopes; an orientation-preserving M first.
        matrices = sorted({min(inverse(a), tuple(-v for v in inverse(a)), key=matrix_order) for a in candidates},
                          key=lambda m: (m[0] * m[3] - m[1] * m[2] != 1, matrix_order(m)))
        matrix = matrices[0]
        # The others differ by self-maps of the exterior, which keep the
        # meridian (a hyperbolic knot's exterior determines it): in the
        # knot's coordinates each is diag(+-1, +-1), (p,q) -> (p,-q) for an
        # amphichiral knot. They go on continuation lines, so that a
        # surgery and its mirror image get one name.
        for other in matrices[1:]:
            a, b, c, d = other
            w, x, y, z = inverse(matrix)
            row = (a * w + b * y, a * x + b * z, c * w + d * y, c * x + d * z)
            if row[1] != 0 or row[2] != 0:
                report['problem'] = 'a self-map moves the meridian: %s' % (row,)
                return report
        report['others'] = matrices[1:]
        a = inverse(matrix)
        tested = [(1, 0), (0, 1)] + [(p, q) for p in range(1, 10) for q in range(-4, 5)
                                     if q != 0 and math.gcd(p, q) == 1]
        _, homology = probe(args, record, [(a[0] * p + a[1] * q, a[2] * p + a[3] * q) for p, q in tested])
        for p, q in tested:
            got = homology.get((a[0] * p + a[1] * q, a[2] * p + a[3] * q))
            want = [0] if p == 0 else ([1] if p == 1 else [p])
            if got != want:
                report['problem'] = 'filling %d/%d has H_1 %s' % (p, q, got)
                return report
        meridian = regina.SnapPeaTriangulation(link)
        meridian.fill(1, 0, 0)
        if not meridian.filledAll().isSphere():
            report['problem'] = 'the peer does not fill the meridian to S^3'
            return report
        report['matrix'] = matrix
        report['candidates'] = len(candidates)
    except Exception as error:  # a knot that fails is reported, not fatal
        report['problem'] = 'error: %r' % (error,)
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build-dir', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--max-crossings', type=int, default=8)
    parser.add_argument('--jobs', type=int, default=3)
    parser.add_argument('--out', default=os.path.join(ROOT, 'tests', 'data', 'census', 'knot-exteriors.tsv'))
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    census_by_name, _ = read_census()
    knots = read_knots(args.max_crossings)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        reports = list(pool.map(lambda k: process_knot(args, census_by_name, *k), knots))
    # Names by elimination: the one unnamed knot of a crossing number takes
    # the one name its crossing number has left.
    for crossings, count in ROLFSEN_COUNT.items():
        group = [r for r in reports if r['crossings'] == crossings]
        if not group:
            continue
        taken = set()
        for r in group:
            taken |= r.get('names', set())
        left = [(crossings, n) for n in range(1, count + 1)
                if (crossings, n) not in TORUS_KNOTS and (crossings, n) not in taken]
        unnamed = [r for r in group if not r.get('names')]
        if len(unnamed) == 1 and len(left) == 1:
            unnamed[0]['names'] = {left[0]}
    lines = []
    for r in reports:
        names = r.get('names', set())
        if 'matrix' in r and len(names) != 1:
            r['problem'] = 'names %s' % sorted(names)
        if 'problem' in r:
            print('%s: %s' % (r['label'], r['problem']), file=sys.stderr)
            continue
        (cc, n), = names
        lines.append((r['record'], r['census'], 'K%d_%d' % (cc, n), [r['matrix']] + r['others']))
        log(args, r['label'], r['record'], r['census'], 'K%d_%d' % (cc, n), r['matrix'], r['pairs'],
            r['candidates'])
    lines.sort(key=lambda l: (int(re.match(r'Q(\d+)', l[0]).group(1)), int(l[0].split('_')[1])))
    with open(args.out, 'w') as out:
        out.write('record\tcensus\tknot\tmatrices\n')
        for record, census, name, matrices in lines:
            out.write('%s\t%s\t%s\t%s\n' % (record, census, name, '\t'.join('%d %d %d %d' % m for m in matrices)))
    print('%d lines written to %s' % (len(lines), args.out), file=sys.stderr)


if __name__ == '__main__':
    main()

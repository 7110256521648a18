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
 1. The knot's name in Rolfsen's table: the complement of the diagram and
    every triangulation within one move of height of it (two for a knot
    whose exterior is a record and that got no name so) are looked up in
    Christy's census of knot and link complements that Regina ships (a name
    L1ccNNN is the knot cc_NNN; a knot complement determines the knot). A
    knot left unnamed is named when it is the only unnamed knot of its
    crossing number and one name is left. The peer's simplification is
    randomised, so a run may find fewer names than another: the committed
    list keeps every line any run found (the checks below hold for each).
    The census file cannot be opened by two threads at once: keep --jobs 1.
 2. The record and the matrix: build/sorvelin_link_exterior_probe on the
    diagram (as a `link` text) simplifies the exterior with the knot's
    meridian and longitude carried along and names the record the moves
    reach, with the matrix A from the knot's coordinates to the record's
    for each isomorphism onto the record's spine; the mirror image of the
    diagram (the same knot in Rolfsen's table) is taken when only it gives
    an A that keeps the orientation. The peer's volume and homology of the
    complement must equal those of the record's census triangulation. The
    matrices differ by self-maps of the exterior, and the least M = A^-1
    (small entries first) is written, the others on continuation lines.
 3. Checks on the matrix: the peer fills the meridian to S^3; the longitude
    gives Z and p/q surgery Z_|p| (FillingHomology of the record,
    sorvelin_atom_filling_probe) for every p/q with 1 <= p <= 9, |q| <= 4.
    A knot that fails any check gets no line and is reported.
"""
import argparse
import concurrent.futures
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


def christy_names(link, height=1):
    """The names (components, crossings, number) that Christy's census gives
    the complement: L<k><cc><nnn> is the link cc^k_nnn of Rolfsen's table
    (the knot cc_nnn for k = 1)."""
    db = regina.CensusDB(CHRISTY, 'christy')
    found = set()

    # One complement may have several names (twisting along a disc that an
    # unknotted component bounds keeps the complement), each stored under
    # one triangulation: every triangulation within the given height of
    # moves is looked up.
    def look(sig, tri):
        db.lookup(sig, lambda h: found.update(
            (int(m.group(1)), int(m.group(2)), int(m.group(3)))
            for m in [re.fullmatch(r'L(\d)(\d\d)(\d\d\d)', h.name())] if m))
        return False

    tri = link.complement()
    tri.intelligentSimplify()
    look(tri.isoSig(), tri)
    tri.retriangulate(height, 1, look)
    return found


def link_text(link, order=None, slopes=None):
    """The program's link text of the diagram, its components in the given
    order (all, as numbered, by default), each framed by slopes[c] (None:
    open)."""
    signs = ' '.join(str(link.crossing(i).sign()) for i in range(link.size()))
    words = []
    for c in (range(link.countComponents()) if order is None else order):
        start = s = link.component(c)
        code = []
        while True:
            i = s.crossing().index() + 1
            code.append(str(i) if s.strand() == 1 else str(-i))
            s = s.next()
            if s == start:
                break
        framing = '' if slopes is None or slopes[c] is None else ' framing %d/%d' % slopes[c]
        words.append('code ' + ' '.join(code) + framing)
    return 'link crossings %d signs %s %s end\n' % (link.size(), signs, ' '.join(words))


def run_probe(args, text):
    """The record sorvelin_link_exterior_probe names for the exterior of a
    link text, and its rows: per isomorphism onto the record's spine, one
    (record torus, has a matrix, B) per boundary torus. (None, []) when it
    names no record or several."""
    run = subprocess.run([os.path.join(args.build_dir, 'sorvelin_link_exterior_probe')], input=text,
                         capture_output=True, text=True, timeout=600)
    record, rows = None, []
    for line in run.stdout.splitlines():
        if line.startswith('record '):
            if record is not None:
                return None, []
            record = line.split()[1]
        elif line.startswith('map'):
            row = []
            for entry in line[3:].split(';'):
                m = re.fullmatch(r'\s*(\d+)(:\??)\s+(-?\d+) (-?\d+) (-?\d+) (-?\d+)\s*', entry)
                if m:
                    row.append((int(m.group(1)), m.group(2) == ':', tuple(int(m.group(k)) for k in range(3, 7))))
            rows.append(row)
    return record, rows


def census_of_record(record):
    """The census name of a record, from the table text."""
    with open(os.path.join(ROOT, 'resources', 'atoms', 'atoms.txt'), newline='') as f:
        head = False
        for line in f:
            if line.startswith('%*** ' + record + ' '):
                head = True
            elif head and line.startswith('%Name="'):
                return line.split('"')[1]
    return None


def det(m):
    return m[0] * m[3] - m[1] * m[2]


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


def probe(args, record, slopes=()):
    """The self-maps of a one-torus record and the homology of its fillings
    (sorvelin_atom_filling_probe)."""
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
        report['names'] = {(cc, n) for k, cc, n in christy_names(link) if k == 1 and cc == crossings}
        # The record and the maps from the knot's meridian and longitude to
        # the record's coordinates, in the mirror image (the same knot in
        # Rolfsen's table) whose maps keep the orientation.
        for mirror in (False, True):
            diagram = regina.Link(link)
            if mirror:
                diagram.reflect()
            record, rows = run_probe(args, link_text(diagram))
            rows = [r for r in rows if len(r) == 1 and r[0][1]]
            if record is not None and any(det(r[0][2]) == 1 for r in rows):
                break
        else:
            report['problem'] = 'the exterior is no record of the table'
            return report
        link = diagram
        census = census_of_record(record)
        report['record'], report['census'] = record, census
        if not report['names']:
            # A record's knot left unnamed: a wider search of triangulations.
            report['names'] = {(cc, n) for k, cc, n in christy_names(link, 2) if k == 1 and cc == crossings}
        peer = regina.SnapPeaTriangulation(link)
        sig, homology = census_by_name[census]
        reference = regina.SnapPeaTriangulation(regina.Triangulation3.fromIsoSig(sig))
        if abs(peer.volume() - reference.volume()) > VOLUME_TOLERANCE or \
                peer_homology_text(peer.homology()) != homology:
            report['problem'] = 'the peer disagrees with the record %s (%s)' % (record, census)
            return report
        candidates = {r[0][2] for r in rows}
        # M and -M name the same slopes; an orientation-preserving M first.
        matrices = sorted({min(inverse(a), tuple(-v for v in inverse(a)), key=matrix_order) for a in candidates},
                          key=lambda m: (det(m) != 1, matrix_order(m)))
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
    except Exception as error:  # a knot that fails is reported, not fatal
        report['problem'] = 'error: %r' % (error,)
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build-dir', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--max-crossings', type=int, default=8)
    parser.add_argument('--jobs', type=int, default=1)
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
        log(args, r['label'], r['record'], r['census'], 'K%d_%d' % (cc, n), r['matrix'])
    lines.sort(key=lambda l: (int(re.match(r'Q(\d+)', l[0]).group(1)), int(l[0].split('_')[1])))
    with open(args.out, 'w') as out:
        out.write('record\tcensus\tknot\tmatrices\n')
        for record, census, name, matrices in lines:
            out.write('%s\t%s\t%s\t%s\n' % (record, census, name, '\t'.join('%d %d %d %d' % m for m in matrices)))
    print('%d lines written to %s' % (len(lines), args.out), file=sys.stderr)


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Finds the knot exteriors among the records of the internal atom table and
writes their Type3 Next lines.

    /usr/bin/python3 tools/next_lines_generator.py [--build-dir DIR]
        [--max-crossings N] [--out FILE] [--verbose]

A development tool, run by hand; it needs only the program's own tools
(build/sorvelin, build/sorvelin_link_exterior_probe). Its output is
committed as tests/data/census/knot-exteriors.tsv, and
tools/atom_table_generator.cpp copies the lines into the table.

What a Type3 line says. "%Next={Type3| K5_2: Free (a b) (c d)}" under record
Q3_6 says that Q3_6 is the exterior of the knot 5_2, drawn as the line
"5 2 ..." of tests/data/knots/prime-knots-8.txt draws it (its Dowker code),
and that the matrix M = (a b; c d) takes a slope in the record's torus
coordinates to the same slope in the knot's coordinates, p meridians and q
longitudes, so that Dehn filling Q3_6(x,y) is p/q surgery on that diagram
(`link dowkercode ... framing p/q end`) for (p,q) = M (x,y). When the
record is the knot's exterior only with the orientation reversed, M has
determinant -1: a name is a manifold up to orientation, and the knot named
is the one the table draws, not its mirror image.

How each line is found, for every knot of the knot table up to the given
crossing number (torus knots left out):
 1. The record and the matrix: build/sorvelin_link_exterior_probe on the
    diagram simplifies the exterior with the knot's meridian and longitude
    (as the link reader draws them, oriented as its framings take them)
    carried along, and names the record the moves reach, with the matrix A
    from the knot's coordinates to the record's for each isomorphism onto
    the record's spine. The matrices differ by self-maps of the exterior;
    the least M = A^-1 (small entries first) is written, the others (for
    an amphichiral knot, the mirror symmetry) on continuation lines.
 2. Confirmation by building the surgery the line names: for every slope
    p/q of CHECK_SLOPES (both signs, hyperbolic and not), the diagram with
    `framing p/q` is recognised by build/sorvelin, which names its filling
    of the record from the spine alone ("Dehn filling Q3_6(x,y)", no Next
    line involved); the slope must be A (p,q) up to the record's self-maps,
    for every slope where recognition reaches the record. At least
    MIN_CONFIRMED slopes must be reached, and the mirror candidate
    A diag(-1, 1) must be contradicted by one of them unless the knot is
    amphichiral (a self-map takes one to the other), so that a line of the
    wrong chirality cannot pass.
A knot that fails any step gets no line and is reported.

After the table is regenerated and the program rebuilt, the test
SurgeryNames (tests/recognition/surgery_names_test.cpp) types the surgeries
on every line's diagram and requires the printed name to give the typed
slope.
"""
import argparse
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
KNOT_TABLE = os.path.join(ROOT, 'tests', 'data', 'knots', 'prime-knots-8.txt')
CENSUS_TSV = os.path.join(ROOT, 'tests', 'data', 'census', 'cusped-census-8.tsv')
TORUS_KNOTS = {(3, 1), (5, 1), (7, 1), (8, 19)}
CHECK_SLOPES = [(5, 1), (-5, 1), (7, 2), (-7, 2), (3, 1), (-3, 1), (11, 3), (-11, 3), (9, 4), (-9, 4), (1, 1),
                (-1, 1), (2, 1), (-2, 1)]
MIN_CONFIRMED = 4


def log(args, *words):
    if args.verbose:
        print(*words, file=sys.stderr, flush=True)


def read_knot_table(max_crossings):
    """(crossings, number, Dowker code text) of every knot of the table."""
    knots = []
    with open(KNOT_TABLE) as f:
        for line in f:
            w = line.split('%')[0].split()
            if len(w) > 2 and w[0].isdigit() and int(w[0]) <= max_crossings:
                knots.append((int(w[0]), int(w[1]), ' '.join(w[2:])))
    return knots


def run_probe(args, text):
    """The record sorvelin_link_exterior_probe names for the exterior of a
    link text, and its rows: per isomorphism onto the record's spine, one
    (record torus, has a matrix, B) per boundary torus in the order of the
    link's components. (None, []) when it names no record or several."""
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


def recognise(args, text):
    """build/sorvelin recognize: its report."""
    return subprocess.run([os.path.join(args.build_dir, 'sorvelin'), 'recognize'], input=text,
                          capture_output=True, text=True, timeout=600).stdout


def record_slopes(report, record):
    """The slopes of the fillings of a one-torus record that a report names."""
    return {(int(m.group(1)), int(m.group(2)))
            for m in re.finditer(r'Dehn filling %s\((-?\d+),(-?\d+)\)' % re.escape(record), report)}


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


def inverse(a):
    d = det(a)
    return (d * a[3], -d * a[1], -d * a[2], d * a[0])


def product(a, b):
    return (a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3])


def apply(m, s):
    return (m[0] * s[0] + m[1] * s[1], m[2] * s[0] + m[3] * s[1])


def slope(x, y):
    """A slope with the sign recognition prints it with: y > 0, or y = 0 and x > 0."""
    return (-x, -y) if y < 0 or (y == 0 and x < 0) else (x, y)


def matrix_order(m):
    """CompareBoundaryMatrices' order: |M12|, |M11|, |M22|, |M21|, then signs."""
    a, b, c, d = m
    return (abs(b), abs(a), abs(d), abs(c), -b, -a, -d, -c)


def least_sign(m):
    """M and -M name the same slopes: the one that orders first."""
    return min(m, tuple(-v for v in m), key=matrix_order)


def confirm(args, text_of_slope, record, to_record, symmetries):
    """Builds p/q surgery on the diagram for every slope of CHECK_SLOPES and
    compares the filling of the record that recognition finds with the one
    the matrix to_record predicts (up to the record's self-maps, given in
    the record's coordinates). Answers (problem or None, the number of
    slopes confirmed, whether the mirror candidate was contradicted)."""
    mirror = product(to_record, (-1, 0, 0, 1))
    confirmed, mirror_caught = 0, False
    for s in CHECK_SLOPES:
        found = record_slopes(recognise(args, text_of_slope(s)), record)
        if not found:
            continue
        want = {slope(*apply(g, apply(to_record, s))) for g in symmetries}
        if not found & want:
            return 'surgery %d/%d is %s of %s, the line says %s' % (s + (sorted(found), record, sorted(want))), 0, False
        confirmed += 1
        if not found & {slope(*apply(g, apply(mirror, s))) for g in symmetries}:
            mirror_caught = True
    return None, confirmed, mirror_caught


def record_self_maps(args, record):
    """The torus matrices of the self-maps of a one-torus record's spine
    (sorvelin_atom_filling_probe), the identity among them."""
    run = subprocess.run([os.path.join(args.build_dir, 'sorvelin_atom_filling_probe'), record],
                         capture_output=True, text=True, timeout=600)
    maps = [tuple(int(v) for v in line.split()[1:5]) for line in run.stdout.splitlines() if line.startswith('map')]
    return maps or [(1, 0, 0, 1)]


def process_knot(args, crossings, number, code):
    report = {'name': 'K%d_%d' % (crossings, number)}
    text = 'link dowkercode %s end\n' % code
    record, rows = run_probe(args, text)
    rows = [r for r in rows if len(r) == 1 and r[0][1]]
    if record is None or '^' in record or not rows:
        report['problem'] = 'the exterior is no one-torus record of the table'
        return report
    report['record'], report['census'] = record, census_of_record(record)
    candidates = {r[0][2] for r in rows}
    matrices = sorted({least_sign(inverse(a)) for a in candidates}, key=matrix_order)
    matrix = matrices[0]
    # The others differ by self-maps of the exterior, which keep the
    # meridian (a hyperbolic knot's exterior determines it): in the knot's
    # coordinates each is diag(+-1, +-1), (p,q) -> (p,-q) for an amphichiral
    # knot. They go on continuation lines, so that a surgery and its mirror
    # image get one name.
    for other in matrices[1:]:
        row = product(other, inverse(matrix))
        if row[1] != 0 or row[2] != 0:
            report['problem'] = 'a self-map moves the meridian: %s' % (row,)
            return report
    report['others'] = matrices[1:]
    to_record = inverse(matrix)
    symmetries = record_self_maps(args, record)
    amphichiral = any(det(product(other, inverse(matrix))) == -1 for other in matrices[1:])
    problem, confirmed, mirror_caught = confirm(
        args, lambda s: 'link dowkercode %s framing %d/%d end\n' % (code, s[0], s[1]), record, to_record, symmetries)
    if problem is not None:
        report['problem'] = problem
    elif confirmed < MIN_CONFIRMED:
        report['problem'] = 'only %d surgeries reach the record' % confirmed
    elif not mirror_caught and not amphichiral:
        report['problem'] = 'no surgery tells the knot from its mirror image'
    else:
        report['matrix'] = matrix
        log(args, report['name'], record, 'confirmed on', confirmed, 'slopes')
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build-dir', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--max-crossings', type=int, default=8)
    parser.add_argument('--out', default=os.path.join(ROOT, 'tests', 'data', 'census', 'knot-exteriors.tsv'))
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    lines = []
    for crossings, number, code in read_knot_table(args.max_crossings):
        if (crossings, number) in TORUS_KNOTS:
            continue
        r = process_knot(args, crossings, number, code)
        if 'problem' in r:
            print('%s: %s' % (r['name'], r['problem']), file=sys.stderr)
            continue
        lines.append((r['record'], r['census'], r['name'], [r['matrix']] + r['others']))
    lines.sort(key=lambda l: (int(re.match(r'Q(\d+)', l[0]).group(1)), int(l[0].split('_')[1])))
    with open(args.out, 'w') as out:
        out.write('record\tcensus\tknot\tmatrices\n')
        for record, census, name, matrices in lines:
            out.write('%s\t%s\t%s\t%s\n' % (record, census, name, '\t'.join('%d %d %d %d' % m for m in matrices)))
    print('%d lines written to %s' % (len(lines), args.out), file=sys.stderr)


if __name__ == '__main__':
    main()

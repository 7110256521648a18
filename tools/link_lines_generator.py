#!/usr/bin/python3
"""Finds link exteriors among the records of the internal atom table, and
one-cusped records that are fillings of them, and writes their Type4 and
Type2 Next lines.

    /usr/bin/python3 tools/link_lines_generator.py [--build-dir DIR]
        [--out FILE] [--verbose]

A development tool, run by hand, like tools/next_lines_generator.py: it
needs Regina's Python module (Debian's regina-normal), which neither the
program nor CI needs. Its output is committed as
tests/data/census/next-lines.tsv, and tools/atom_table_generator.cpp copies
the lines into the table (--next-lines).

How the lines are found. The program's own link reader draws on the
boundary torus of every unframed component the component's meridian and
longitude; the moves carry these curves along, and on the record's spine
(reached by the default moves and, where they stop short, by 2-3 and 3-2
moves of the dual triangulation) they are written in the record's torus
coordinates. build/sorvelin_link_exterior_probe prints the record and, per
isomorphism onto the record's spine, the record torus of each component and
the matrix B with (record coordinates) = B (meridian, longitude).

 1. Type4. For each link (Regina's Whitehead link and Borromean rings, and
    the 2-bridge links of two components up to TWO_BRIDGE_CROSSINGS
    crossings as plat closures, each taken in the mirror image whose maps
    keep the orientation), its name in
    Rolfsen's table comes from Christy's census of link complements (a name
    L<k><cc><nnn> is the link cc^k_nnn); a complement with more than one
    name of the link's crossing number is left out (a diagram is reduced
    and alternating, so its crossings are the link's crossing number). The line
        %Next={Type4| L5^2_1 1: Free (a b) (c d) 2: Free (a b) (c d)}
    gives per record torus M = B^-1, from the record's coordinates to the
    component's (p meridians, q longitudes), as a Type3 line does for a
    knot. The probe does not tell which boundary torus is which component:
    only links whose symmetries permute their components at will (keeping
    meridians and longitudes) are taken, for which that does not matter
    (a 2-bridge link has an involution of S^3 that exchanges its two
    components).
    Checks: the peer's volume and homology of the link complement
    equal those of the record's census triangulation, and of the surgeries
    in SURGERIES the peer's volume and homology equal the program's
    recognition of the same framed diagram (so that the program's framings
    are the peer's meridians and longitudes); the peer fills every meridian
    to S^3.
 2. Type2. Filling the last component of the Whitehead link along a slope
    s (FILLING_SLOPES) leaves a knot exterior in a manifold: the probe of the
    partly framed diagram gives its record R and the matrix B' from the first
    component's meridian and longitude to R's coordinates. R is then the
    link's record with torus 2 filled along B2 s and torus 1 in coordinates
    B1 B'^-1 (from R's), taken in the mirror image of the diagram in which
    that matrix keeps the orientation:
        %Next={Type2| Q4^2_2 1: Free (a b) (c d) 2: Dehn (x,y)}
    under R, one line per record R (the first slope of the list that gives
    it). Checks: the peer's volume and homology of the filled link equal
    those of R's census triangulation.
"""
import argparse
import math
import os
import re
import subprocess
import sys

import regina

from next_lines_generator import (ROOT, VOLUME_TOLERANCE, census_of_record, christy_names, det, inverse, link_text,
                                  matrix_order, peer_homology_text, read_census, run_probe)

LINKS = [('whitehead', regina.ExampleLink.whitehead), ('borromean', regina.ExampleLink.borromean)]
# The 2-bridge links of two components up to this crossing number (each has
# a symmetry of S^3 exchanging its components).
TWO_BRIDGE_CROSSINGS = 8
SURGERIES = [(5, 1), (-7, 2), (3, 1), (11, 3)]
# The slopes p/q filled on the second component, simplest first.
FILLING_SLOPES = sorted(((p, q) for p in range(-9, 10) for q in range(1, 7) if math.gcd(p, q) == 1),
                        key=lambda s: (abs(s[0]) + s[1], -s[0]))


def log(args, *words):
    if args.verbose:
        print(*words, file=sys.stderr, flush=True)


def recognise(args, text):
    run = subprocess.run([os.path.join(args.build_dir, 'sorvelin'), 'recognize'], input=text,
                         capture_output=True, text=True, timeout=600)
    volume = re.search(r'Volume=([0-9.]+)', run.stdout)
    homology = re.search(r'H_1=(\S+)', run.stdout)
    return (float(volume.group(1)) if volume else None, homology.group(1) if homology else None)


def census_peer(census_by_name, census):
    sig, homology = census_by_name[census]
    return regina.SnapPeaTriangulation(regina.Triangulation3.fromIsoSig(sig)).volume(), homology


def matrix_text(m):
    return '(%d %d) (%d %d)' % m


def four_plat(word):
    """Regina link of the plat closure of a 4-strand braid given as a list of
    (i, e): generator sigma_i (i = 1, 2, 3), e = +1 or -1, top to bottom."""
    # Ports: ('c', k, port) with port in TL, TR, BL, BR; ('top', p), ('bot', p).
    above = {p: ('top', p) for p in range(1, 5)}
    wires = []  # pairs of ports joined by a wire
    for k, (i, e) in enumerate(word):
        wires.append((above[i], ('c', k, 'TL')))
        wires.append((above[i + 1], ('c', k, 'TR')))
        above[i] = ('c', k, 'BL')
        above[i + 1] = ('c', k, 'BR')
    for p in range(1, 5):
        wires.append((above[p], ('bot', p)))
    link_of = {}
    for a, b in wires:
        link_of[a] = b
        link_of[b] = a
    cap = {('top', 1): ('top', 2), ('top', 2): ('top', 1), ('top', 3): ('top', 4), ('top', 4): ('top', 3),
           ('bot', 1): ('bot', 2), ('bot', 2): ('bot', 1), ('bot', 3): ('bot', 4), ('bot', 4): ('bot', 3)}
    straight = {'TL': 'BR', 'BR': 'TL', 'TR': 'BL', 'BL': 'TR'}
    # Trace components: a walk enters a crossing at a port and leaves by the opposite one.
    visited = set()
    label = 0
    pd_ports = {}  # crossing -> {port: (label, incoming?)}
    for start_k in range(len(word)):
        for start_port in ('TL', 'TR'):
            if (start_k, start_port) in visited:
                continue
            # walk from entering crossing start_k at start_port
            k, port = start_k, start_port
            first_label = label + 1
            while True:
                if (k, port) in visited:
                    break
                visited.add((k, port))
                out = straight[port]
                visited.add((k, out))
                label += 1
                pd_ports.setdefault(k, {})[port] = (label - 1 if label - 1 >= first_label else None, True)
                pd_ports[k][out] = (label, False)
                # follow the wire from (k, out) to the next crossing port
                nxt = link_of[('c', k, out)]
                while nxt[0] in ('top', 'bot'):
                    nxt = link_of[cap[nxt]]
                k, port = nxt[1], nxt[2]
            # close the component: the first incoming label is the last outgoing one
            for kk, ports in pd_ports.items():
                for pp, (lab, inc) in list(ports.items()):
                    if inc and lab is None:
                        ports[pp] = (label, True)
    pd = []
    for k, (i, e) in enumerate(word):
        ports = pd_ports[k]
        # The strand TL-BR is over for e = +1, TR-BL for e = -1.
        under = ('TR', 'BL') if e == 1 else ('TL', 'BR')
        inc_under = [p for p in under if ports[p][1]][0]
        order = ['TL', 'BL', 'BR', 'TR']  # counterclockwise
        at = order.index(inc_under)
        pd.append([ports[order[(at + j) % 4]][0] for j in range(4)])
    return regina.Link.fromPD(pd)

def two_bridge(terms):
    """The 2-bridge link C(a1, a2, ...) as the plat closure of
    sigma2^a1 sigma1^-a2 sigma2^a3 ..., an alternating diagram."""
    word = []
    for n, a in enumerate(terms):
        word += [(2, 1)] * a if n % 2 == 0 else [(1, -1)] * a
    return four_plat(word)



def compositions(n):
    if n == 0:
        yield []
        return
    for first in range(1, n + 1):
        for rest in compositions(n - first):
            yield [first] + rest


def two_bridge_links():
    """(label, maker) of the hyperbolic 2-bridge links of two components, one
    diagram per complement."""
    links, seen = [], set()
    for n in range(4, TWO_BRIDGE_CROSSINGS + 1):
        for terms in compositions(n):
            # An even number of terms ends with sigma1 twists between two
            # strands the bottom cap joins (kinks); a first or last term 1 is
            # a nugatory crossing.
            if len(terms) % 2 == 0 or (len(terms) > 1 and (terms[0] == 1 or terms[-1] == 1)):
                continue
            link = two_bridge(terms)
            reduced = regina.Link(link)
            reduced.intelligentSimplify()
            if reduced.size() != link.size():
                continue
            if link.countComponents() != 2:
                continue
            peer = regina.SnapPeaTriangulation(link)
            if peer.solutionType() != regina.SnapPeaTriangulation.geometric_solution:
                continue
            sig = link.complement().isoSig()
            if sig in seen:
                continue
            seen.add(sig)
            links.append(('C(%s)' % ','.join(map(str, terms)), lambda t=terms: two_bridge(t)))
    return links


def process_link(args, census_by_name, label, make):
    report = {'label': label}
    # Both mirror images: the one whose maps keep the orientation of every
    # torus names the link; the fillings take either.
    report['chiralities'] = []
    chosen = None
    for mirror in (False, True):
        diagram = make()
        if mirror:
            diagram.reflect()
        k = diagram.countComponents()
        record, rows = run_probe(args, link_text(diagram))
        rows = [r for r in rows if len(r) == k and all(ok for _, ok, _ in r)]
        if record is None or not rows:
            continue
        report['chiralities'].append((diagram, {t: m for t, _, m in rows[0]}))
        good = [r for r in rows if all(det(m) == 1 for _, _, m in r)]
        if good and chosen is None:
            chosen = (diagram, record, good)
    if chosen is None:
        report['problem'] = 'no record with orientation-preserving maps'
        return report
    link, record, good = chosen
    # Each row maps the boundary tori of the exterior onto the record's; the
    # tori are the components, in an order the probe does not tell. The
    # links taken here have symmetries that permute their components at
    # will, keeping meridians and longitudes, so any row names every
    # component correctly up to such a symmetry.
    k = link.countComponents()
    rows = [{t: m for t, _, m in r} for r in good]
    census = census_of_record(record)
    report.update(record=record, census=census)
    names = {n for n in christy_names(link) if n[0] == k and n[1] == link.size()}
    if not names:
        names = {n for n in christy_names(link, 2) if n[0] == k and n[1] == link.size()}
    if len(names) != 1:
        report['problem'] = 'names %s' % sorted(names)
        return report
    (_, crossings, number), = names
    report['name'] = 'L%d^%d_%d' % (crossings, k, number)
    peer = regina.SnapPeaTriangulation(link)
    volume, homology = census_peer(census_by_name, census)
    if abs(peer.volume() - volume) > VOLUME_TOLERANCE or peer_homology_text(peer.homology()) != homology:
        report['problem'] = 'the peer disagrees with the record %s (%s)' % (record, census)
        return report
    # The program's framings are the peer's meridians and longitudes.
    for p, q in SURGERIES:
        filled = regina.SnapPeaTriangulation(link)
        for c in range(k):
            filled.fill(p, q, c)
        if filled.solutionType() != regina.SnapPeaTriangulation.geometric_solution:
            continue
        got_volume, got_homology = recognise(args, link_text(link, None, [(p, q)] * k))
        if got_volume is None or abs(got_volume - filled.volume()) > 1e-6 or got_homology is None or \
                sorted(got_homology.split('+')) != sorted(peer_homology_text(filled.homologyFilled()).split('+')):
            report['problem'] = 'surgery %d/%d: the program gives %s, %s; the peer %s, %s' % (
                p, q, got_volume, got_homology, filled.volume(), filled.homologyFilled())
            return report
    meridians = regina.SnapPeaTriangulation(link)
    for c in range(k):
        meridians.fill(1, 0, c)
    if not meridians.filledAll().isSphere():
        report['problem'] = 'the peer does not fill the meridians to S^3'
        return report
    # M = B^-1 per torus, -M names the same slopes; the least row first.
    sets = []
    for row in rows:
        sets.append(tuple(min(inverse(row[t]), tuple(-v for v in inverse(row[t])), key=matrix_order)
                          for t in range(1, k + 1)))
    best = min(range(len(sets)), key=lambda i: [matrix_order(m) for m in sets[i]])
    sets = [sets[best]]
    report['to_record'] = rows[best]
    report['matrices'] = sets[0]
    report['line'] = '%%Next={Type4| %s %s}' % (report['name'], ' '.join(
        '%d: Free %s' % (i + 1, matrix_text(m)) for i, m in enumerate(sets[0])))
    return report


def process_fillings(args, census_by_name, report):
    """Type2 lines of the records that fillings of the last component give."""
    record = report['record']
    lines, seen = [], set()
    for s in FILLING_SLOPES:
        # The mirror image of the diagram in which the filling is the
        # record with its orientation: the matrix from the record's
        # coordinates to the free torus's then keeps the orientation.
        for link, to_record in report['chiralities']:
            if link.countComponents() != 2:
                continue
            child, rows = run_probe(args, link_text(link, None, [None, s]))
            rows = [r for r in rows if len(r) == 1 and r[0][1]]
            if child is None or '^' in child or child in seen:
                continue
            b1, b2 = to_record[1], to_record[2]
            rows = [r for r in rows if det(b1) * det(r[0][2]) == 1]
            if not rows:
                continue
            census = census_of_record(child)
            filled = regina.SnapPeaTriangulation(link)
            filled.fill(s[0], s[1], 1)
            volume, homology = census_peer(census_by_name, census)
            if filled.solutionType() != regina.SnapPeaTriangulation.geometric_solution or \
                    abs(filled.volume() - volume) > VOLUME_TOLERANCE * 100 or \
                    peer_homology_text(filled.homologyFilled()) != homology:
                log(args, 'filling', s, 'of', report['name'], 'is no', child, census)
                continue
            seen.add(child)
            inv = inverse(rows[0][0][2])
            # From the child's coordinates to the link's first component, then
            # to the record's torus 1.
            t = (b1[0] * inv[0] + b1[1] * inv[2], b1[0] * inv[1] + b1[1] * inv[3],
                 b1[2] * inv[0] + b1[3] * inv[2], b1[2] * inv[1] + b1[3] * inv[3])
            x, y = b2[0] * s[0] + b2[1] * s[1], b2[2] * s[0] + b2[3] * s[1]
            if y < 0 or (y == 0 and x < 0):
                x, y = -x, -y
            lines.append((child, census, '%%Next={Type2| %s 1: Free %s 2: Dehn (%d,%d)}' % (
                record, matrix_text(t), x, y)))
            log(args, 'filling', s, 'of', report['name'], 'is', child, census, lines[-1][2])
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build-dir', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'tests', 'data', 'census', 'next-lines.tsv'))
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    census_by_name, _ = read_census()
    lines = []
    names = set()
    for label, make in LINKS + two_bridge_links():
        report = process_link(args, census_by_name, label, make)
        if 'problem' not in report and report['name'] in names:
            continue
        if 'problem' not in report:
            names.add(report['name'])
        if 'problem' in report:
            print('%s: %s' % (label, report['problem']), file=sys.stderr)
            continue
        log(args, label, report['record'], report['census'], report['line'])
        lines.append((report['record'], report['census'], report['line']))
        if label == 'whitehead':
            lines += process_fillings(args, census_by_name, report)

    def key(line):
        m = re.match(r'Q(\d+)(?:\^(\d+))?_(\d+)', line[0])
        return (int(m.group(2) or 1), int(m.group(1)), int(m.group(3)))

    lines.sort(key=key)
    with open(args.out, 'w') as out:
        out.write('record\tcensus\tline\n')
        for record, census, line in lines:
            out.write('%s\t%s\t%s\n' % (record, census, line))
    print('%d lines written to %s' % (len(lines), args.out), file=sys.stderr)


if __name__ == '__main__':
    main()

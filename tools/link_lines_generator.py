#!/usr/bin/python3
"""Finds link exteriors among the records of the internal atom table, and
one-cusped records that are fillings of them, and writes their Type4 and
Type2 Next lines.

    /usr/bin/python3 tools/link_lines_generator.py [--build-dir DIR]
        [--out FILE] [--verbose]

A development tool, run by hand, like tools/next_lines_generator.py, on the
program's own tools only. Its output is committed as
tests/data/census/next-lines.tsv, and tools/atom_table_generator.cpp copies
the lines into the table (--next-lines).

The links are the diagrams of LINKS, fixed link texts (the README lists
them): a name "L5^2_1 1: Dehn filling (p1,q1) 2: ..." means the surgery
`framing p1/q1` on the first component of that text, and so on. The
2-bridge links are drawn as plat closures of 4-braids (plat_link_text);
their names in Rolfsen's table are kept from the records they were found
to be the exteriors of.

How the lines are found. The program's own link reader draws on the
boundary torus of every unframed component the component's meridian and
longitude, oriented as its framings take them; the moves carry these curves
along, and on the record's spine they are written in the record's torus
coordinates. build/sorvelin_link_exterior_probe prints the record and, per
isomorphism onto the record's spine, the record torus of each component and
the matrix B with (record coordinates) = B (meridian, longitude).

 1. Type4. The components of the text are put in the order of the record's
    tori (component i is record torus i), and the line
        %Next={Type4| L5^2_1 1: Free (a b) (c d) 2: Free (a b) (c d)}
    gives per record torus M = B^-1, from the record's coordinates to the
    component's (p meridians, q longitudes), for the isomorphism whose
    matrices order first. The determinant of M is -1 when the record is
    the link's exterior with the orientation reversed.
 2. Type2. Filling the last component of the Whitehead link along a slope
    s (FILLING_SLOPES) leaves a knot exterior in a manifold: the probe of the
    partly framed diagram gives its record R and the matrix B' from the first
    component's meridian and longitude to R's coordinates. R is then the
    link's record with torus 2 filled along B2 s and torus 1 in coordinates
    B1 B'^-1 (from R's):
        %Next={Type2| Q4^2_2 1: Free (a b) (c d) 2: Dehn (x,y)}
    under R, one line per record R (the first slope of the list that gives
    it).
 3. Confirmation by building what the lines name. For a Type2 line, the
    surgeries t on the free component with s on the other (CHECK_SLOPES,
    both signs) are recognised: recognition names R's filling from the
    spine alone, and it must be B' t up to R's self-maps, for every t where
    recognition reaches R (at least one; a record whose fillings recognition
    always names through a smaller record gets no line). The mirror
    candidate (B' with the meridian reversed) must be contradicted by one of
    them unless R has an orientation-reversing self-map, so that a line of
    the wrong chirality cannot pass. The Type4 line
    rests on the same probe matrices B1, B2; the test SurgeryNames
    (tests/recognition/surgery_names_test.cpp) types surgeries on every
    component of every link once the table is regenerated and requires the
    printed names to give the typed slopes.
"""
import argparse
import math
import os
import re
import sys

from next_lines_generator import (ROOT, census_of_record, confirm, det, inverse, least_sign, matrix_order, product,
                                  record_self_maps, run_probe)

# The table's links: Rolfsen's name, the record whose exterior it is, and the
# diagram (link text without framings).
WHITEHEAD = 'link crossings 5 code 1 -2 5 -4 3 -5 code -1 2 -3 4 signs -1 -1 1 1 -1 end'
BORROMEAN = 'link crossings 6 code 1 -2 4 -5 code 3 -4 6 -1 code 5 -6 2 -3 signs 1 -1 1 -1 1 -1 end'
# The 2-bridge links as plat closures of sigma2^a1 sigma1^-a2 sigma2^a3.
TWO_BRIDGE = [('L6^2_3', 'Q6^2_24', (2, 2, 2)), ('L7^2_1', 'Q5^2_8', (2, 1, 4)),
              ('L8^2_3', 'Q8^2_329', (2, 2, 4)), ('L8^2_6', 'Q7^2_128', (2, 4, 2))]
# The slopes p/q filled on the second component, simplest first.
FILLING_SLOPES = sorted(((p, q) for p in range(-9, 10) for q in range(1, 7) if math.gcd(p, q) == 1),
                        key=lambda s: (abs(s[0]) + s[1], -s[0]))


def log(args, *words):
    if args.verbose:
        print(*words, file=sys.stderr, flush=True)


def plat_link_text(terms):
    """The link text of the plat closure of the 4-braid sigma2^a1 sigma1^-a2
    sigma2^a3 ... (the 2-bridge link C(a1, a2, ...), an alternating diagram):
    caps join strands 1-2 and 3-4 at the top and the bottom. Crossings are
    numbered from the top; the sign of a crossing is that of the cross
    product of the over strand's direction with the under strand's."""
    word = []
    for n, a in enumerate(terms):
        word += [(2, 1)] * a if n % 2 == 0 else [(1, -1)] * a
    levels = len(word)
    visited = set()
    codes = []
    signs = [0] * levels
    directions = {}
    # A slot is a position between two levels (slot k lies above level k);
    # every slot is passed once, going down or up.
    for start in range(1, 5):
        if (0, start) in visited:
            continue
        code = []
        k, p, down = 0, start, True
        visited.add((0, start))
        while True:
            i, e = word[k]
            if p in (i, i + 1):
                left = p == i
                # TL-BR is one strand, TR-BL the other; e = +1 puts TL-BR over.
                tl_br = left if down else not left
                over = tl_br == (e == 1)
                direction = ((1 if left else -1), -1) if down else ((-1 if not left else 1), 1)
                directions.setdefault(k, {})['over' if over else 'under'] = direction
                code.append(k + 1 if over else -(k + 1))
                p = i + 1 if left else i
            k += 1 if down else -1
            visited.add((k if down else k + 1, p))
            if k == levels:
                k, down = levels - 1, False
                p = {1: 2, 2: 1, 3: 4, 4: 3}[p]
                visited.add((levels, p))
            elif k < 0:
                k, down = 0, True
                p = {1: 2, 2: 1, 3: 4, 4: 3}[p]
                if p == start:
                    break
                visited.add((0, p))
        codes.append(code)
    for k, d in directions.items():
        o, u = d['over'], d['under']
        signs[k] = 1 if o[0] * u[1] - o[1] * u[0] > 0 else -1
    return 'link crossings %d %s signs %s end' % (levels, ' '.join('code ' + ' '.join(map(str, c)) for c in codes),
                                                    ' '.join(map(str, signs)))


def components(text):
    """The component codes of a link text, and the rest (crossings, signs)."""
    m = re.fullmatch(r'link crossings (\d+) (.*) signs (.*) end', text)
    return [c.strip() for c in m.group(2).split('code') if c.strip()], m.group(1), m.group(3)


def framed(text, slopes):
    """The link text with component i framed by slopes[i] (None: open)."""
    codes, crossings, signs = components(text)
    words = []
    for c, s in zip(codes, slopes):
        words.append('code ' + c + ('' if s is None else ' framing %d/%d' % s))
    return 'link crossings %s %s signs %s end\n' % (crossings, ' '.join(words), signs)


def reordered(text, order):
    codes, crossings, signs = components(text)
    return 'link crossings %s %s signs %s end' % (crossings, ' '.join('code ' + codes[i] for i in order), signs)


def matrix_text(m):
    return '(%d %d) (%d %d)' % m


def process_link(args, name, expected, text):
    report = {'label': name}
    record, rows = run_probe(args, text + '\n')
    if record is None or not rows:
        report['problem'] = 'the exterior is no record of the table'
        return report
    if record != expected:
        report['problem'] = 'the exterior is %s, not %s' % (record, expected)
        return report
    k = len(rows[0])
    rows = [r for r in rows if len(r) == k and all(ok for _, ok, _ in r)]
    # The isomorphisms that take component i of the text to record torus i;
    # without one, the text is reordered by the first isomorphism's order.
    def in_order(rows):
        return [r for r in rows if all(t == c + 1 for c, (t, _, _) in enumerate(r))]

    if not in_order(rows):
        order = [None] * k
        for c, (t, _, _) in enumerate(rows[0]):
            order[t - 1] = c
        text = reordered(text, order)
        record, rows = run_probe(args, text + '\n')
        rows = [r for r in rows if len(r) == k and all(ok for _, ok, _ in r)]
    # The moves may still give the tori in another order (the Borromean
    # rings' exterior); every link here has symmetries that permute its
    # components at will, so a name read in the record's torus order names
    # the same manifold.
    rows = in_order(rows) or rows
    if not rows:
        report['problem'] = 'no isomorphism onto the record'
        return report
    sets = []
    for row in rows:
        by_torus = {t: m for t, _, m in row}
        sets.append((tuple(least_sign(inverse(by_torus[t])) for t in range(1, k + 1)), by_torus))
    best = min(sets, key=lambda s: [matrix_order(m) for m in s[0]])
    report.update(record=record, census=census_of_record(record), text=text, name=name, matrices=best[0],
                  to_record=best[1])
    report['line'] = '%%Next={Type4| %s %s}' % (name, ' '.join(
        '%d: Free %s' % (i + 1, matrix_text(m)) for i, m in enumerate(best[0])))
    return report


def process_fillings(args, report):
    """Type2 lines of the records that fillings of the last component give."""
    record, text = report['record'], report['text']
    b1, b2 = report['to_record'][1], report['to_record'][2]
    lines, seen = [], set()
    for s in FILLING_SLOPES:
        child, rows = run_probe(args, framed(text, [None, s]))
        rows = [r for r in rows if len(r) == 1 and r[0][1]]
        if child is None or '^' in child or child in seen or not rows:
            continue
        to_child = rows[0][0][2]
        symmetries = record_self_maps(args, child)
        problem, confirmed, mirror_caught = confirm(args, lambda t: framed(text, [t, s]), child, to_child, symmetries)
        # A record with an orientation-reversing self-map is its own mirror
        # image: both candidates name it rightly.
        mirror_caught |= any(det(g) == -1 for g in symmetries)
        if problem is not None or confirmed < 1 or not mirror_caught:
            print('filling %d/%d (%s): %s' % (s + (child, problem or 'not confirmed (%d)' % confirmed)),
                  file=sys.stderr)
            continue
        seen.add(child)
        # From the child's coordinates to the link's first component, then
        # to the record's torus 1.
        t = product(b1, inverse(to_child))
        x, y = b2[0] * s[0] + b2[1] * s[1], b2[2] * s[0] + b2[3] * s[1]
        if y < 0 or (y == 0 and x < 0):
            x, y = -x, -y
        lines.append((child, census_of_record(child), '%%Next={Type2| %s 1: Free %s 2: Dehn (%d,%d)}' % (
            record, matrix_text(t), x, y)))
        log(args, 'filling', s, 'of', report['name'], 'is', child, lines[-1][2], 'confirmed on', confirmed)
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build-dir', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'tests', 'data', 'census', 'next-lines.tsv'))
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    links = [('L5^2_1', 'Q4^2_2', WHITEHEAD), ('L6^3_2', 'Q8^3_7', BORROMEAN)]
    links += [(name, record, plat_link_text(terms)) for name, record, terms in TWO_BRIDGE]
    lines = []
    for name, expected, text in links:
        report = process_link(args, name, expected, text)
        if 'problem' in report:
            print('%s: %s' % (name, report['problem']), file=sys.stderr)
            continue
        log(args, name, report['record'], report['census'], report['text'], report['line'])
        lines.append((report['record'], report['census'], report['line']))
        if name == 'L5^2_1':
            lines += process_fillings(args, report)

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

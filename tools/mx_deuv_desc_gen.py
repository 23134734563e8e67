#!/usr/bin/python3
"""Writes the fifteen compiled-in reporting-record descriptions
(mx_deuv_desc_vNN.xml, ISO-8859-1) into the folder given as first argument.

The published record layouts are not available here: these documents are
stand-ins. They have the schema of the real ones, the record names of the
identifier table (tools/mx_deuv_rec_ids.txt), the known rows (DBFE, DSKO,
DSME, VOSZ, NCSZ, DSAS) and exactly the counts of the published versions
(records, records without mark, records with procedure mark, fields, fields
without id, string/numeric/date fields, company-number and insurance-number
fields, bytes). Everything else (further field names, positions, lengths,
comments) is made up deterministically. Each document says so in its opening
comment and in IDENT."""
import hashlib
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# version: bytes, records, without KENN, with MERKM, fields, fields without ID_CDEF,
#          string, numeric, date, val_bn, val_svnr
COUNTS = {
    1: (47917, 13, 0, 6, 213, 0, 147, 56, 10, 19, 1),
    2: (139120, 43, 4, 13, 627, 0, 399, 193, 35, 44, 3),
    3: (176699, 54, 6, 17, 812, 53, 508, 255, 49, 56, 4),
    4: (148234, 45, 3, 14, 694, 73, 440, 228, 26, 50, 3),
    5: (165474, 46, 3, 15, 782, 87, 489, 266, 27, 53, 3),
    6: (165412, 46, 3, 15, 782, 88, 489, 266, 27, 53, 3),
    7: (150156, 45, 3, 14, 704, 76, 448, 230, 26, 50, 3),
    8: (155027, 49, 5, 14, 727, 78, 469, 232, 26, 50, 3),
    9: (205560, 65, 7, 21, 956, 83, 644, 280, 32, 79, 3),
    10: (207108, 67, 8, 21, 953, 71, 643, 278, 32, 79, 3),
    11: (351006, 93, 19, 22, 1641, 94, 1144, 465, 32, 99, 3),
    12: (356340, 95, 19, 24, 1663, 97, 1160, 469, 34, 103, 3),
    13: (423509, 118, 21, 28, 1966, 95, 1245, 560, 161, 118, 4),
    14: (427155, 123, 21, 27, 1979, 101, 1304, 575, 100, 119, 4),
    15: (433460, 125, 21, 28, 2005, 98, 1322, 583, 100, 122, 5),
}
# Distinct field names of all versions except 13 (the field-id table has these
# plus six names no description holds), and names only version 13 holds.
DISTINCT_NAMES = 2310
V13_ONLY_NAMES = 174
V13_UNKNOWN_RECS = ['EEL_VOSZ', 'EEL_NCSZ', 'EEL_DBNA', 'EEL_DBAN', 'EEL_DBZE', 'EEL_DBAV']
NEVER_USED = {'NOP', 'DEUV_DBKS', 'DSLN_DBGT_GT', 'DSSD_DBGT_GT'}

REC_IDS = [(l.split()[0], int(l.split()[1]))
           for l in open(os.path.join(HERE, 'mx_deuv_rec_ids.txt'), encoding='ascii')]
RID = dict(REC_IDS)
USED = [n for n, _ in REC_IDS if n not in NEVER_USED]
ELENA = [n for n in USED if n.startswith('ELENA_')]
EEL = [n for n in USED if n.startswith('EEL_')]
DSAS_CORE = ['DSAS', 'DSAS_DBAP', 'DSAS_DBFU', 'DSAS_DBFU_FEHLER']
NON_ELENA = [n for n in USED if n not in ELENA]


def ids(lo, hi):
    return [n for n, v in REC_IDS if lo <= v <= hi and n not in NEVER_USED]


V1 = ['DBFE', 'DSKO', 'DEUV_VOSZ', 'DEUV_DSME', 'DEUV_NCSZ', 'DEUV_DBME', 'DEUV_DBNA', 'DEUV_DBGB',
      'DEUV_DBAN', 'DEUV_DBEU', 'DEUV_DBUV', 'DEUV_DBSO', 'DEUV_DSFZ']
DEUV_ALL = [n for n in USED if n.startswith('DEUV_')]
V2 = V1 + [n for n in DEUV_ALL if n not in V1] + ELENA + ['BV_DSBE', 'BV_DBMI', 'BWNAC_BW02']
V3 = V2 + ids(51, 61)
V4 = [n for n in V3 if n not in ELENA] + ids(62, 64) + ['BWNAC_VOSZ', 'BWNAC_NCSZ', 'DSKK', 'DBMM', 'DBMS']
V5 = V4 + ['DBGZ']
V7 = [n for n in V5 if n != 'DEUV_DSVV']
V8 = V7 + ['BWNAC_BW02_V11', 'DBBG', 'DBMB', 'DBAM']
V9 = V8 + ids(83, 92) + ['DBKB', 'DSAK', 'DSAK_DBGD', 'DSAK_DBKO', 'DSAK_DBDL', 'DSAK_DBWU']
V10 = V9 + ['DSAK_DBSL', 'BWBNV_BW03']
V11 = V10 + ids(108, 130) + ['DSSD', 'DSSD_DBGT', 'DEUV_DSVV']
V12 = V11 + ['VOSZ', 'NCSZ']
V13 = V12 + [n for n in EEL if n not in ('EEL_DBLT', 'EEL_DBSF', 'EEL_DBTK', 'EEL_DBAP', 'EEL_DBID',
                                         'EEL_DBHE')] + \
    ['DSSD_VOSZ', 'DSSD_NCSZ', 'DSLN', 'DSLN_DBGT', 'DSLN_VOSZ'] + V13_UNKNOWN_RECS
V14 = [n for n in NON_ELENA if n not in DSAS_CORE] + ['ELENA_DBKE']
V15 = [n for n in NON_ELENA if n != 'BWNAC_BW02_V11']
SETS = {1: V1, 2: V2, 3: V3, 4: V4, 5: V5, 6: V5, 7: V7, 8: V8, 9: V9, 10: V10, 11: V11, 12: V12,
        13: V13, 14: V14, 15: V15}
V13_ONLY_RECS = V13_UNKNOWN_RECS + [n for n in V13 if n.startswith('EEL_') and n not in V13_UNKNOWN_RECS]


def order_key(n):
    """Document order: DBFE, DSKO, the BWNAC lead records, the generic lead and
    trailer records, then by record id (unknown EEL names with their procedure)."""
    if n == 'DBFE':
        return (0, 0)
    if n == 'DSKO':
        return (0, 1)
    if n in ('VOSZ', 'NCSZ'):
        return (9, RID[n])
    if n in RID:
        return (RID[n], 0)
    return (64, V13_UNKNOWN_RECS.index(n))


def part_of(n):
    return {'BV_DSBE': 'DSBE', 'BV_DBMI': 'DBMI'}.get(n, n)


def kenn_of(n):
    last = n.split('_')[-1]
    if len(last) == 4:
        return last
    for c in reversed(n.split('_')):
        if len(c) >= 4:
            return c[:4]
    return (last + 'XXXX')[:4]


def merkm_of(n):
    if n in ('VOSZ', 'NCSZ'):
        return '_generic_'
    pre = n.split('_')[0]
    return {'DEUV': 'DEUEV', 'BWNAC': 'BWNAC', 'BWBNV': 'BWBNV', 'AAG': 'AAG  ', 'EUBP': 'EUBP ',
            'ELENA': 'ELENA', 'ZMV': 'ZMV  ', 'EEL': 'EEL  ', 'BD': 'DSBD ', 'BV': 'BVDEU',
            'DSSD': 'DSSD ', 'DSLN': 'DSLN ', 'DSAS': 'DSAS ', 'DSAK': 'AGDEU', 'DSKO': 'AGDEU'}.get(
                pre, 'AGDEU')


def no_kenn_priority(n):
    """Repeating groups and sub-blocks first."""
    last = n.split('_')[-1]
    group = n.count('_') >= 2 or len(last) != 4
    return (0 if group else 1, -RID.get(n, 200), n)


def merkm_priority(n):
    lead = n.endswith('VOSZ') or n.endswith('NCSZ') or n in ('DSKO',)
    return (0 if n in ('VOSZ', 'NCSZ') else 1 if lead else 2, RID.get(n, 200), n)


# Fields with fixed rows: (name, type, length, default, validator)
FIXED = {
    'DBFE': [('KENN', 1, 4, 'DBFE', None), ('FE', 1, 72, None, None)],
    'DSKO': [('KENN', 1, 4, 'DSKO', None), ('MERKM', 1, 5, None, None),
             ('BTRNR_ERST', 1, 15, None, 'val_bn'), ('BTRNR_EMPF', 1, 15, None, 'val_bn'),
             ('VERSNR', 2, 2, '01', None), ('EDATTIME', 3, 20, None, None), ('FEKZ', 2, 1, '0', None),
             ('FEAN', 2, 1, '0', None), ('BTRNR_RZ', 1, 15, None, 'val_bn'), ('PROD_ID', 1, 7, None, None),
             ('MOD_ID', 1, 8, None, None), ('NAME1', 1, 30, None, None), ('NAME2', 1, 30, None, None),
             ('NAME3', 1, 30, None, None), ('PLZ', 1, 10, None, None), ('ORT', 1, 34, None, None),
             ('STRASSE', 1, 33, None, None), ('HAUSNR', 1, 9, None, None)],
    'DEUV_DSME': [('KENN', 1, 4, 'DSME', None), ('VFMM', 1, 5, 'AGDEU', None),
                  ('BBNRAB', 1, 15, None, 'val_bn'), ('BBNREP', 1, 15, None, 'val_bn'),
                  ('VERNR', 2, 2, '01', None), ('ED', 3, 20, None, None), ('FEKZ', 2, 1, '0', None),
                  ('FEAN', 2, 1, '0', None), ('SVNR', 1, 12, None, 'val_svnr')],
    'DSAS_DBAP': [('KENN', 1, 4, 'DBAP', None), ('ANRAP', 2, 1, None, None), ('NAMEAP', 1, 30, None, None),
                  ('TELAP', 1, 20, None, None), ('FAXAP', 1, 20, None, None),
                  ('EMAILAP', 1, 70, None, None), ('NAME1', 1, 30, None, None),
                  ('NAME2', 1, 30, None, None), ('NAME3', 1, 30, None, None), ('PLZ', 1, 10, None, None),
                  ('ORT', 1, 34, None, None), ('STR', 1, 33, None, None), ('NR', 1, 9, None, None)],
    'DSAS_DBFU': [('KENN', 1, 4, 'DBFU', None), ('ANFU', 2, 2, None, None), ('RESERVE', 1, 10, None, None)],
    'DSAS_DBFU_FEHLER': [('FU', 1, 7, None, None), ('QMDB', 1, 9, None, None)],
}
FIXED_LEN = {'DBFE': 76, 'DSKO': 415, 'VOSZ': 105, 'NCSZ': 63}
# Named-field counts that stay fixed in every version.
FIXED_NAMED = {'DBFE': 2, 'DSAS_DBAP': 13, 'DSAS_DBFU': 3, 'DSAS_DBFU_FEHLER': 2}

WORDS = ['VERNR', 'BBNRVU', 'NAME', 'VORNAME', 'GBDT', 'GBORT', 'PLZ', 'ORT', 'STR', 'HNR', 'LDKZ',
         'ANSCHRZUS', 'VSNR', 'DATUM', 'BETRAG', 'ANZ', 'KZ', 'GRUND', 'BEGINN', 'ENDE', 'ENTGELT',
         'PERSGR', 'BYGR', 'TTSC', 'STATKZ', 'MMKS', 'MMUV', 'MMSO', 'MMBF', 'KENNZ', 'ZEITRAUM',
         'STUNDEN', 'TAGE', 'SUMME', 'SATZ', 'ANTEIL', 'VERSION', 'AZVU', 'DSID', 'ABGABE', 'UVGR',
         'UVTEIL', 'UVBTR', 'MITGLNR', 'GEFTRF', 'STAATSANG', 'GESCHL', 'TITEL', 'NAMZUS', 'VSWORT',
         'RENTE', 'EINKOMMEN', 'MONAT', 'JAHR', 'ARTKZ', 'RESERVE', 'ANLASS', 'STORNO', 'KORR',
         'EMPF', 'ABSENDER', 'TELNR', 'FAXNR', 'EMAIL', 'IBAN', 'BIC', 'INHABER', 'AKTENZ', 'BEMERK']


class Field:
    __slots__ = ('name', 'type', 'len', 'default', 'val', 'start', 'comment')

    def __init__(self, name, type_=None, length=None, default=None, val=None):
        self.name, self.type, self.len, self.default, self.val = name, type_, length, default, val
        self.start = 0
        self.comment = None


def hval(text):
    return int(hashlib.md5(text.encode('ascii')).hexdigest()[:8], 16)


def spread(total, weights, caps=None):
    """Integer parts of total by weights, each at most its cap."""
    s = sum(weights)
    parts = [int(total * w / s) for w in weights]
    i = 0
    while sum(parts) < total:
        j = i % len(parts)
        if not caps or parts[j] < caps[j]:
            parts[j] += 1
        i += 1
    return parts


def marks(v):
    """Records without KENN and records with MERKM of a version."""
    c = COUNTS[v]
    recs = SETS[v]
    no_kenn = set(sorted([r for r in recs if r not in ('DBFE', 'DSKO', 'VOSZ', 'NCSZ')
                          and not r.endswith('VOSZ') and not r.endswith('NCSZ')
                          and r not in FIXED or r == 'DSAS_DBFU_FEHLER'],
                         key=no_kenn_priority)[:c[2]])
    with_merkm = set(sorted(recs, key=merkm_priority)[:c[3]])
    return no_kenn, with_merkm


def has_kenn(r):
    """Whether the record has a mark in any version (then its pool holds KENN)."""
    if r == 'DSAS_DBFU_FEHLER':
        return False
    return any(r in SETS[v] and r not in marks(v)[0] for v in SETS if v != 13 or r in V13_ONLY_RECS)


def plan():
    """Per version and record: number of named and unnamed fields."""
    rnd = random.Random(2025)
    weight = {n: rnd.uniform(0.5, 1.6) for n in USED + V13_UNKNOWN_RECS}
    for n in ('VOSZ', 'NCSZ'):
        weight[n] = 0.4
    for n in ELENA:
        weight[n] *= 0.6
    named, unnamed = {}, {}
    for v, recs in SETS.items():
        c = COUNTS[v]
        nf, nonid = c[4], c[5]
        fixed = {r: FIXED_NAMED[r] for r in recs if r in FIXED_NAMED}
        free = [r for r in recs if r not in fixed]
        growth = 1.0 + v * 0.05
        w = [weight[r] * growth for r in free]
        minimum = {r: lead_count(r) for r in free}
        if v == 13:
            for r, k in zip(V13_ONLY_RECS, spread(V13_ONLY_NAMES, [1] * len(V13_ONLY_RECS))):
                fixed[r] = k
            free = [r for r in recs if r not in fixed]
            w = [weight[r] * growth for r in free]
        named_total = nf - nonid - sum(fixed.values())
        minimum = {r: lead_count(r) for r in free}
        parts = spread(named_total - sum(minimum.values()), w, [150 - minimum[r] for r in free])
        named[v] = dict(fixed)
        for r, p in zip(free, parts):
            named[v][r] = p + minimum[r]
        cand = [r for r in recs if r not in ('DBFE', 'DSKO', 'VOSZ', 'NCSZ') and r not in FIXED_NAMED]
        un = spread(nonid, [weight[r] for r in cand]) if nonid else [0] * len(cand)
        unnamed[v] = {r: 0 for r in recs}
        for r, u in zip(cand, un):
            unnamed[v][r] = u
    return named, unnamed


def lead_count(r):
    """Names at the head of a record's pool that every version keeps."""
    return len(FIXED[r]) if r in FIXED else 1 if has_kenn(r) else 0


def make_pools(named):
    """Name pools per record and the window of each version into its pool,
    such that the union over all versions but 13 has exactly DISTINCT_NAMES
    names and version 13's EEL records hold V13_ONLY_NAMES names of their own."""
    versions_of = {}
    for v in sorted(SETS):
        for r in SETS[v]:
            if v == 13:
                continue
            versions_of.setdefault(r, []).append(v)
    base = {r: max(named[v][r] for v in vs) for r, vs in versions_of.items()}
    extra_needed = DISTINCT_NAMES - sum(base.values())
    assert extra_needed >= 0, extra_needed
    extra = {r: 0 for r in base}
    cands = [r for r, vs in versions_of.items()
             if len(vs) >= 2 and r not in FIXED_NAMED and r not in ('VOSZ', 'NCSZ')]
    # a window may move by at most its smallest size between first and last version
    room = {r: min(named[v][r] for v in versions_of[r]) - lead_count(r) for r in cands}
    # records of version 13 first: their version-13 windows need the room
    cands = [r for r in cands if room[r] > 0 and r in SETS[13]] + \
        [r for r in cands if room[r] > 0 and r not in SETS[13]]
    i = 0
    while extra_needed > 0:
        r = cands[i % len(cands)]
        if extra[r] < room[r]:
            extra[r] += 1
            extra_needed -= 1
        i += 1
    pools, windows = {}, {}
    for r, vs in versions_of.items():
        size = base[r] + extra[r]
        pools[r] = pool_names(r, size)
        nfix = lead_count(r)
        for k, v in enumerate(vs):
            k_v = named[v][r]
            if extra[r] == 0:
                start = 0
            else:
                # fixed leading names stay; the rest of the window slides
                movable = size - nfix
                want = k_v - nfix
                start = round((movable - want) * k / (len(vs) - 1)) if len(vs) > 1 else 0
            idx = list(range(nfix)) + [nfix + start + j for j in range(k_v - nfix)]
            windows[(v, r)] = idx
        covered = set()
        for v in vs:
            covered.update(windows[(v, r)])
        assert covered == set(range(size)), (r, size, sorted(set(range(size)) - covered)[:5])
    # version 13: the EEL records hold names of their own; the others take
    # their names from the pools (never a name no other version holds)
    over = 0
    for r in SETS[13]:
        if r in V13_ONLY_RECS:
            continue
        size = len(pools[r])
        if named[13][r] > size:
            over += named[13][r] - size
            named[13][r] = size
    for r in SETS[13]:
        if over == 0:
            break
        if r in V13_ONLY_RECS or r in FIXED_NAMED:
            continue
        add = min(over, len(pools[r]) - named[13][r])
        named[13][r] += add
        over -= add
    assert over == 0
    for r in SETS[13]:
        if r in V13_ONLY_RECS:
            c = named[13][r]
            pools[(13, r)] = pool_names(r, c, suffix='13')
            windows[(13, r)] = list(range(c))
            continue
        nfix = lead_count(r)
        near = sorted(set(windows.get((12, r), [])) | set(windows.get((14, r), [])))
        order = list(range(nfix)) + [i for i in near if i >= nfix] + \
            [i for i in range(len(pools[r])) if i >= nfix and i not in near]
        windows[(13, r)] = sorted(order[:named[13][r]])
    return pools, windows


def pool_names(r, size, suffix=''):
    fixed = [f[0] for f in FIXED.get(r, [])]
    names = list(fixed)
    if not fixed and has_kenn(r):
        names.append('KENN' + (suffix if r in RID else ''))
    tail = []
    if r == 'DSAS':
        tail = ['MMDBAP', 'AFGRUND']
    n = 0
    while len(names) + len(tail) < size:
        w = WORDS[(hval(r) + n) % len(WORDS)]
        cand = w + suffix
        k = 2
        while cand in names or cand in tail:
            cand = '%s%s%d' % (w, suffix, k)
            k += 1
        names.append(cand)
        n += 1
    names += tail
    return names[:size] if size >= len(fixed) else names[:size]


def build_version(v, named, unnamed, pools, windows):
    c = COUNTS[v]
    recs = sorted(SETS[v], key=order_key)
    no_kenn, with_merkm = marks(v)
    out = []
    for r in recs:
        key = (13, r) if (v == 13 and r in V13_ONLY_RECS) else r
        pool = pools[key]
        idx = windows[(v, r)]
        names = [pool[i] for i in idx]
        if r in no_kenn:
            names = [n for n in names if n != 'KENN']
            # keep the named count: take the next name of the pool
            extra = [n for n in pool if n not in names and n != 'KENN']
            while len(names) < len(idx):
                if extra:
                    names.append(extra.pop(0))
                else:
                    names.append('KENN' if 'KENN' in pool else 'RESERVE%d' % len(names))
        fixed = {f[0]: f for f in FIXED.get(r, [])}
        part = part_of(r)
        fields = []
        for n in names:
            if n in fixed:
                f = fixed[n]
                fields.append(Field('MX_DEUV_DESC_FLD_ID_%s_%s' % (part, n), f[1], f[2], f[3], f[4]))
            elif n == 'KENN':
                fields.insert(0, Field('MX_DEUV_DESC_FLD_ID_%s_KENN' % part, 1, 4, kenn_of(r)))
            else:
                fields.append(Field('MX_DEUV_DESC_FLD_ID_%s_%s' % (part, n)))
        if r in no_kenn:
            for f in fields:
                if f.name.endswith('_KENN'):
                    f.default = None
        # fillers without id, spread between the named fields
        for k in range(unnamed[v][r]):
            pos = 1 + (hval('%d%s%d' % (v, r, k)) % max(1, len(fields)))
            fields.insert(min(pos, len(fields)), Field(None, 1, None, None, None))
        out.append(dict(name=r, fields=fields, kenn=None if r in no_kenn else kenn_of(r),
                        merkm=merkm_of(r) if r in with_merkm else None))
    assign_types(v, out)
    assign_lengths(v, out)
    return out


def assign_types(v, recs):
    c = COUNTS[v]
    want = {1: c[6], 2: c[7], 3: c[8]}
    have = {1: 0, 2: 0, 3: 0}
    bn = svnr = 0
    named_free = []
    for r in recs:
        for f in r['fields']:
            if f.type is None:
                named_free.append(f)
                continue
            have[f.type] += 1
            bn += f.val == 'val_bn'
            svnr += f.val == 'val_svnr'
    named_free.sort(key=lambda f: hval('%d%s' % (v, f.name)))
    nd, nn = want[3] - have[3], want[2] - have[2]
    assert nd >= 0 and nn >= 0 and nd + nn <= len(named_free), (v, nd, nn, len(named_free))
    for i, f in enumerate(named_free):
        f.type = 3 if i < nd else 2 if i < nd + nn else 1
    # validators on text fields
    texts = [f for f in named_free if f.type == 1 and not f.name.endswith('_KENN')]
    texts.sort(key=lambda f: hval('val%d%s' % (v, f.name)))
    need_bn, need_sv = c[9] - bn, c[10] - svnr
    assert need_bn >= 0 and need_sv >= 0 and need_bn + need_sv <= len(texts)
    for i, f in enumerate(texts[:need_bn + need_sv]):
        f.val = 'val_bn' if i < need_bn else 'val_svnr'
        f.len = 15 if i < need_bn else 12


def assign_lengths(v, recs):
    long_dates = 2 if v >= 9 else 0
    for r in recs:
        fields = r['fields']
        target = FIXED_LEN.get(r['name'])
        if r['name'] in ('VOSZ', 'NCSZ') and v < 12:
            target = None
        budget = 733 if target is None else target
        for f in fields:
            if f.len is None:
                if f.type == 3:
                    if long_dates and hval('%d%s' % (v, f.name)) % 7 == 0:
                        f.len = 20
                        long_dates -= 1
                    else:
                        f.len = 8
        fixed_sum = sum(f.len for f in fields if f.len)
        free = [f for f in fields if not f.len]
        room = budget - fixed_sum
        if free:
            avg = max(1, min(30, room // len(free) if target is None else room // len(free)))
            for f in free:
                h = hval('len%d%s%d' % (v, f.name or 'filler', fields.index(f)))
                f.len = 1 + h % (avg if f.type != 2 else min(avg, 12))
            if target is not None:
                total = sum(f.len for f in fields)
                last = free[-1]
                last.len += target - total
                if last.len < 1:
                    # take from the largest free fields
                    for f in sorted(free, key=lambda f: -f.len):
                        while last.len < 1 and f.len > 1 and f is not last:
                            f.len -= 1
                            last.len += 1
        pos = 1
        for f in fields:
            f.start = pos
            pos += f.len
        r['len'] = pos - 1
        if target is not None:
            assert r['len'] == target, (v, r['name'], r['len'])
        assert r['len'] <= 733, (v, r['name'], r['len'])
    if v == 14:
        for r in recs:
            if r['name'] == 'EEL_DBAE' and len(r['fields']) > 4:
                r['fields'][2].start -= 1
                r['fields'][4].start -= 1


TYPE_CDEF = {1: 'MX_DEUV_DESC_FLD_TYPE_STRING', 2: 'MX_DEUV_DESC_FLD_TYPE_NUM', 3: 'MX_DEUV_DESC_FLD_TYPE_DATE'}
REC_COMMENT = {'DBFE': 'Datenbaustein Fehler', 'DSKO': 'Datensatz Kommunikation',
               'VOSZ': 'Vorlaufsatz', 'NCSZ': 'Nachlaufsatz', 'DEUV_DSME': 'Datensatz Meldung'}


def esc(t):
    return t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def body(v, recs, with_comments):
    L = ['<TEV_XML2_MAIN TEV_XML_RELEASE="2.0">',
         '<VERSION>%d</VERSION>' % v,
         '<IDENT>Stand-in: DEUEV record description version %d (made up; not the published layout)</IDENT>' % v,
         '<REC_LIST>']
    for r in recs:
        L.append('<REC_LIST_EL>')
        L.append('<ID_CDEF>MX_DEUV_DESC_REC_ID_%s</ID_CDEF>' % r['name'])
        L.append('<LEN>%d</LEN>' % r['len'])
        if r['kenn']:
            L.append('<KENN>%s</KENN>' % r['kenn'])
        if r['merkm']:
            L.append('<MERKM>%s</MERKM>' % r['merkm'])
        com = REC_COMMENT.get(r['name'], r['name'].split('_')[-1].capitalize() if with_comments else None)
        if com:
            L.append('<COMMENT>%s</COMMENT>' % esc(com))
        L.append('<FLD_LIST>')
        for f in r['fields']:
            s = '<FLD_LIST_EL>'
            if f.name:
                s += '<ID_CDEF>%s</ID_CDEF>' % f.name
            s += '<START>%d</START><LEN>%d</LEN><TYPE_CDEF>%s</TYPE_CDEF>' % (f.start, f.len, TYPE_CDEF[f.type])
            if f.default:
                s += '<DEFAULT_VAL>%s</DEFAULT_VAL>' % esc(f.default)
            if with_comments:
                s += '<COMMENT>%s</COMMENT>' % ('Füllfeld' if not f.name else f.name.split('_')[-1].lower())
            if f.val:
                s += '<HDL_FLD_VALIDATOR>%s</HDL_FLD_VALIDATOR>' % f.val
            s += '</FLD_LIST_EL>'
            L.append(s)
        L.append('</FLD_LIST>')
        L.append('</REC_LIST_EL>')
    L += ['</REC_LIST>', '</TEV_XML2_MAIN>', '']
    return '\n'.join(L).encode('latin-1')


def document(v, recs):
    target = COUNTS[v][0]
    head = b'<?xml version="1.0" encoding="ISO-8859-1"?>\n'
    note = ('<!--\n  Reporting-record description, layout version %d.\n'
            '  Identification: STAND-IN generated by tools/mx_deuv_desc_gen.py. Record and field\n'
            '  names follow the identifier tables; positions, lengths and comments are made up.\n'
            '  The counts match the published version.\n' % v).encode('latin-1')
    end = b'-->\n'
    for with_comments in (True, False):
        b = body(v, recs, with_comments)
        pad = target - len(head) - len(note) - len(end) - len(b)
        if pad >= 0:
            filler = b''
            line = b'  ' + b'.' * 76 + b'\n'
            while pad - len(filler) >= len(line):
                filler += line
            filler += b' ' * (pad - len(filler))
            doc = head + note + filler + end + b
            assert len(doc) == target
            return doc
    raise SystemExit('version %d: body larger than %d bytes' % (v, target))


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for v, recs in SETS.items():
        assert len(recs) == COUNTS[v][1], (v, len(recs))
        assert len(set(recs)) == len(recs), v
    named, unnamed = plan()
    pools, windows = make_pools(named)
    for v in sorted(SETS):
        recs = build_version(v, named, unnamed, pools, windows)
        doc = document(v, recs)
        path = os.path.join(outdir, 'mx_deuv_desc_v%02d.xml' % v)
        tmp = path + '.tmp'
        with open(tmp, 'wb') as fh:
            fh.write(doc)
        os.replace(tmp, path)


if __name__ == '__main__':
    main()

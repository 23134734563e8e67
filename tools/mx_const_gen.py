#!/usr/bin/python3
"""Writes the yearly payroll constants documents mx_const_2005.xml to
mx_const_2025.xml (ISO-8859-1) from rules/data/constants.yaml and
rules/data/codelists.yaml.

    mx_const_gen.py <data folder> <output folder>

Single values are those valid on 1 January; value-by-month lists hold the
January value and every change inside the year. Holidays are computed from
the Easter date. Values marked stand-in in the data are listed in each
document's IDENT; made-up code-list rows are stand-ins as well."""
import datetime
import os
import re
import sys

import yaml

YEARS = range(2005, 2026)

KE_K_PRE_ALLOWED_2025 = [26, 38, 49, 123, 175, 256, 326, 327, 328, 329, 332, 333, 369, 370, 450,
                         487, 490, 493, 501, 511]


def easter(y):
    """Gregorian Easter Sunday (anonymous algorithm)."""
    a = y % 19
    b, c = divmod(y, 100)
    d, e = divmod(b, 4)
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = divmod(c, 4)
    l = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l) // 451
    month = (h + l - 7 * m + 114) // 31
    day = (h + l - 7 * m + 114) % 31 + 1
    return datetime.date(y, month, day)


def holidays(y):
    e = easter(y)
    d = datetime.timedelta
    common = [('Neujahr', datetime.date(y, 1, 1)), ('Karfreitag', e - d(2)), ('Ostermontag', e + d(1)),
              ('Tag der Arbeit', datetime.date(y, 5, 1)), ('Christi Himmelfahrt', e + d(39)),
              ('Pfingstmontag', e + d(50)), ('Tag der Deutschen Einheit', datetime.date(y, 10, 3)),
              ('1. Weihnachtstag', datetime.date(y, 12, 25)), ('2. Weihnachtstag', datetime.date(y, 12, 26))]
    ref = [('Heilige 3 Könige', datetime.date(y, 1, 6)), ('Reformationstag', datetime.date(y, 10, 31)),
           ('Internationaler Frauentag', datetime.date(y, 3, 8)),
           ('Mariae-Himmelfahrt', datetime.date(y, 8, 15)), ('Allerheiligen', datetime.date(y, 11, 1)),
           ('Fronleichnam', e + d(60))]
    # Buss- und Bettag: the Wednesday before 23 November
    bb = datetime.date(y, 11, 22)
    while bb.weekday() != 2:
        bb -= d(1)
    own = {'Buss- und Bettag': bb, 'Weltkindertag': datetime.date(y, 9, 20)}
    return common, ref, own


def at(series, y, m):
    """Value of a dated series in year y, month m (None before its first date)."""
    best = None
    for key, val in series['values'].items():
        ky, km = (int(x) for x in str(key).split('-'))
        if (ky, km) <= (y, m) and (best is None or (ky, km) > best[0]):
            best = ((ky, km), val)
    return None if best is None else best[1]


def by_month(series, y):
    """[(month, value)] for January and every change inside year y."""
    out = []
    for m in range(1, 13):
        v = at(series, y, m)
        if v is None:
            continue
        if not out or out[-1][1] != v:
            out.append((m, v))
    return out


def esc(t):
    return str(t).replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


def num(v):
    return ('%.4f' % v).rstrip('0').rstrip('.') if isinstance(v, float) else str(v)


class Doc:
    def __init__(self):
        self.lines = []
        self.depth = 1

    def el(self, name, value):
        if value is None:
            return
        if isinstance(value, float):
            value = '%.2f' % value if round(value, 2) == value else num(value)
        self.lines.append('  ' * self.depth + '<%s>%s</%s>' % (name, esc(value), name))

    def open(self, name):
        self.lines.append('  ' * self.depth + '<%s>' % name)
        self.depth += 1

    def close(self, name):
        self.depth -= 1
        self.lines.append('  ' * self.depth + '</%s>' % name)

    def record(self, name, fields):
        self.open(name)
        for k, v in fields:
            self.el(k, v)
        self.close(name)

    def val_mo(self, name, entries, fmt=float):
        if not entries:
            return
        self.open(name)
        for m, v in entries:
            self.record(name + '_EL', [('VALID_FROM', m), ('D_VAL', fmt(v))])
        self.close(name)

    def vals(self, name, rows, entry=None):
        if not rows:
            return
        self.open(name)
        for r in rows:
            self.record(entry or name + '_EL', r)
        self.close(name)


def gz_faktor_rule(s, y):
    """Factor F of 1 January of year y by the published rule: the flat rates
    of marginal employment over the total contribution rate of 1 January
    (before 2009 the insurers' average health rate of the previous 1 January,
    without the special contribution)."""
    if y < 2009:
        kv = at(s['AVG_P_KV'], y - 1, 1)
    else:
        kv = at(s['P_KV'], y, 1) + (at(s['P_KV_SONDER'], y, 1) or 0.0)
        kv += (at(s['AVG_P_KV_ZB'], y, 1) or 0.0) if y >= 2015 else 0.0
    total = kv + at(s['P_PV'], y, 1) + at(s['P_RV'], y, 1) + at(s['P_AV'], y, 1)
    flat = at(s['P_KV_GF'], y, 1) + at(s['P_RV_GF'], y, 1)
    if (y, 1) < (2022, 10):
        flat += at(s['P_PLST_GF'], y, 1)
    return round(flat / total, 4)


def gz_faktor(s, y):
    """Factor F of the transition zone by month: fixed for the calendar year
    (the published value, else the rule's value of 1 January), changed inside
    the year only at a published date."""
    listed = {}
    for key, val in s['GZ_FAKTOR_F']['values'].items():
        ky, km = (int(x) for x in str(key).split('-'))
        if ky == y:
            listed[km] = float(val)
    if 1 not in listed:
        listed[1] = gz_faktor_rule(s, y)
    out = []
    for m in sorted(listed):
        if not out or out[-1][1] != listed[m]:
            out.append((m, listed[m]))
    return out


def standin_rows(count, rows, make):
    rows = [list(r) for r in rows]
    used = {r[0] for r in rows}
    k = 0
    while len(rows) < count:
        key, text = make(k)
        k += 1
        if key in used:
            continue
        used.add(key)
        rows.append([key, text])
    return rows


def person_group_keys(cl):
    """PGRP_SVS_ANL16_LIST rows: the allowed digits of KV, RV, AV and PV for
    every person group that has a row."""
    rows = []
    for g in cl['person_groups']:
        allowed = g['allowed']
        if allowed is None:
            continue
        if allowed == 'standin':
            allowed = cl['person_group_standin']
        rows.append([('ID', str(g['ID'])), ('VAL_KV', allowed[0]), ('VAL_RV', allowed[1]),
                     ('VAL_AV', allowed[2]), ('VAL_PV', allowed[3])])
    return rows


def legal_forms(cl):
    """DSBD_RF_LIST: the given rows and made-up ones up to the counts, ordered
    by code. The made-up rows take the codes 171-01 to 178-05 and 999-04; every
    fourth of them (171-01 first) has no name rule; the others take the named
    stand-ins (the usual forms of a company's papers) in order, the rest are
    numbered."""
    counts = cl['legal_forms_count']
    given = {r['RF']: r for r in cl['legal_forms']}
    made = ['%03d-%02d' % (171 + k // 9, 1 + k % 9) for k in range(counts['all'] - len(given) - 1)]
    made.append('999-04')
    named = iter(cl['legal_forms_standin'])
    rows = {}
    for k, code in enumerate(made):
        plausi = 0 if k % 4 == 0 else 1
        form = next(named, None) if plausi else None
        if form:
            rows[code] = {'RF': code, 'FL_PLAUSI': 1, 'AUSWAHL_LANG': form[0],
                          'AUSWAHL_KURZ_PS': form[1],
                          'PS_ALTERNATIV': form[2] if len(form) > 2 else None,
                          'ERR_HINT': 'die Firmierung muss eine Angabe zur Rechtsform enthalten'}
            continue
        rows[code] = {'RF': code, 'FL_PLAUSI': plausi,
                      'AUSWAHL_LANG': 'Rechtsform %d (Platzhalter)' % (k + 2),
                      'AUSWAHL_KURZ_PS': 'RF%02d' % (70 - k)}
    rows.update(given)
    plausi = sum(1 for r in rows.values() if r['FL_PLAUSI'])
    if len(rows) != counts['all'] or plausi != counts['plausi']:
        sys.exit('legal forms: %d rows, %d with FL_PLAUSI 1' % (len(rows), plausi))
    fields = ('RF', 'FL_PLAUSI', 'AUSWAHL_LANG', 'AUSWAHL_KURZ_PS', 'PS_ALTERNATIV', 'ERR_HINT')
    return [[(f, rows[code].get(f)) for f in fields] for code in sorted(rows)]


def negative_words(cl):
    """DSBD_NEGATIV_LIST: (label, strings searched for); a label without
    strings of its own is searched as written and in upper case."""
    out = []
    for entry in cl['negative_words']:
        bez, forms = str(entry[0]), [str(x) for x in entry[1:]]
        if not forms:
            forms = [bez] + ([bez.upper()] if bez.upper() != bez else [])
        out.append((bez, forms))
    return out


def ignorable_messages(cl):
    """KE_K_IGN_LIST: message number and text; a text not known here is a
    stand-in. The notice shows "NNN text" in 511 characters at most."""
    rows = []
    for i, text in sorted(cl['ignorable_messages'].items()):
        text = 'Hinweis %03d (Platzhalter)' % i if text is None else ' '.join(str(text).split())
        if len(('%03d %s' % (i, text)).encode('latin-1')) > 511:
            sys.exit('ignorable message %d: text too long' % i)
        rows.append([('ID', i), ('VAL', text)])
    return rows


def build(y, c, cl):
    s = c['series']
    stand_ins = sorted({n for n, ser in s.items() if ser['source'] == 'stand-in'} |
                       {'DEUV_BN_TEV', 'DEUV_ABSENDER', 'DEUV_PROD_ID', 'DEUV_MOD_ID', 'MO_BZG',
                        'LKK_P_KV_LIST', 'P_KST_ERM', 'KE_K_IGN_LIST',
                        'KE_K_PRE_ALLOWED_LIST', 'DEUV_SVM_DESC', 'PGRP_SVS_ANL16_LIST(117-123,990)', 'BG_LIST',
                        'A1_DESC', 'A1_SEKTOR_LIST', 'DSBD_RF_LIST', 'DSBD_NEGATIV_LIST(SS_LIST)',
                        'DSBD_BBNR_SCHUTZ', 'DEUV_INVALID_BTRNR_LIST', 'LKZ_POST_LIST',
                        'UFZ_LIST(NAME)' if y >= 2023 else
                        'UFZ_LIST(KEY_INDEX,TAG_NAME,KE_COLOR,NAV_SELECT)', 'KE_LU_URL',
                        'ELENA_LA_SOBEZ_LIST', 'ELENA_LA_STFR_LIST', 'KUG_P_PAUSCHAL_SV'})
    d = Doc()
    one = lambda name: at(s[name], y, 1)
    d.el('IDENT', 'Lohnkonstanten %d; Stand-in-Werte (keine veroeffentlichten Zahlen): %s'
         % (y, ', '.join(stand_ins)))
    d.el('L_RELEASE', one('L_RELEASE'))
    d.el('YEAR', y)
    d.el('FL_BX_COMPAT', 0)
    snd = c['sender']
    d.el('DEUV_BN_TEV', snd['DEUV_BN_TEV'])
    d.el('DEUV_BN_MAP_00000006_BKN', snd['DEUV_BN_MAP_00000006_BKN'])
    d.el('U2_ERST_BESCHVERB_P_AGA', c['fixed']['U2_ERST_BESCHVERB_P_AGA'])
    d.record('DEUV_ABSENDER', list(snd['DEUV_ABSENDER'].items()))
    d.el('DEUV_PROD_ID', snd['DEUV_PROD_ID'])
    d.el('DEUV_MOD_ID', snd['DEUV_MOD_ID'])
    d.el('GV_GRENZE', float(c['fixed']['GV_GRENZE']))
    bbg_kv = float(one('BBG_KV_M')) * 12
    abl_m, nbl_m = float(one('BBG_RV_ABL_M')), float(one('BBG_RV_NBL_M'))
    d.el('BBG_KVPV', bbg_kv)
    d.el('BBG_RVAV_NBL', nbl_m * 12)
    d.el('BBG_RVAV_ABL', abl_m * 12)
    d.el('P_RV_ANA', one('P_RV') / 2)
    d.el('P_RV_AGA', one('P_RV') / 2)
    d.el('P_AV_ANA', one('P_AV') / 2)
    d.el('P_AV_AGA', one('P_AV') / 2)
    pv = by_month(s['P_PV'], y)
    d.val_mo('P_PV_AGA_LIST', [(m, v / 2) for m, v in pv])
    d.val_mo('P_PV_ANA_LIST', [(m, v / 2) for m, v in pv])
    zuschlag = by_month(s['P_PV_OHNEKINDERZUSCHLAG'], y)
    if y < 2023:
        d.el('P_PV_OHNEKINDERZUSCHLAG', float(one('P_PV_OHNEKINDERZUSCHLAG')))
    else:
        d.val_mo('P_PV_OHNEKINDERZUSCHLAG_LIST', zuschlag)
    d.val_mo('P_KV_GF_LIST', by_month(s['P_KV_GF'], y))
    d.val_mo('P_RV_GF_LIST', by_month(s['P_RV_GF'], y))
    d.val_mo('P_KV_LIST', by_month(s['P_KV'], y))
    d.val_mo('P_KV_ERM_LIST', by_month(s['P_KV_ERM'], y))
    # The special contribution: the value of 1 January, and by month from
    # its first month on (July 2005) to its last year.
    sonder = one('P_KV_SONDER')
    if sonder:
        d.el('P_KV_ZUSATZ', float(sonder))
    sonder_mo = []
    for m in range(1, 13):
        v = float(at(s['P_KV_SONDER'], y, m) or 0.0)
        if not sonder_mo or sonder_mo[-1][1] != v:
            sonder_mo.append((m, v))
    if any(v for _, v in sonder_mo):
        d.val_mo('P_KV_ZUSATZ_LIST', sonder_mo)
    d.el('GZ_MAX', float(one('MIDIJOB')))
    if y >= 2019:
        d.val_mo('GZ_MAX_LIST', by_month(s['MIDIJOB'], y))
    d.el('GZ_MIN', float(one('MINIJOB')) + 0.01)
    if y >= 2022:
        d.val_mo('GZ_MIN_LIST', [(m, v + 0.01) for m, v in by_month(s['MINIJOB'], y)])
    d.val_mo('GZ_FAKTOR_F_LIST', gz_faktor(s, y))
    f = c['fixed']
    d.el('PGRP_GF', f['PGRP_GF'])
    d.el('PGRP_KF', f['PGRP_KF'])
    d.el('GF_MIN_RVBR_AUFSTOCK', float(one('GF_MIN_RVBR_AUFSTOCK')))
    d.el('P_PLST_GF', float(one('P_PLST_GF')))
    for k in ('P_PLST_STKL7', 'P_PLST_STKL8', 'P_PLST_STKL9', 'P_SOLZ'):
        d.el(k, float(f[k]))
    for k in ('ATZ_P_AUFSTOCK', 'ATZ_P_NETTO', 'ATZ_P_RENTE'):
        d.el(k, f[k])
    d.el('KUG_ATZ_LBGR_NBL', int(round(nbl_m * 100)))
    d.el('KUG_ATZ_LBGR', int(round(abl_m * 100)))
    d.el('MO_BZG', float(one('MO_BZG')))
    d.el('MO_BZG_NBL', float(one('MO_BZG_NBL')))
    d.el('KUG_ATZ_GVDGR', f['KUG_ATZ_GVDGR'])
    d.el('KUG_ATZ_SOZP', float(f['KUG_ATZ_SOZP']))
    if y <= 2008:
        d.el('KUG_P_PAUSCHAL_SV', 20.0)
    if y >= 2016:
        d.el('KUG_P_LOST_KVZ', float(one('AVG_P_KV_ZB')))
    # A1 countries
    d.open('A1_DESC')
    d.vals('LAND_LIST', [[('N_KEY', r[0]), ('S_KEY', r[1]), ('ALT_LKZ_POST_ID', r[2]), ('NAME', r[3])]
                         for r in cl['a1_countries']])
    d.close('A1_DESC')
    common, ref, own = holidays(y)
    # federal states
    d.open('BULA_LIST')
    for st in cl['states']:
        d.open('BULA_LIST_EL')
        for k in ('ID', 'NAME', 'ELSTER_ID', 'NBL'):
            d.el(k, st[k])
        if st.get('own_pv'):
            d.val_mo('P_PV_AGA_LIST', [(m, v / 2 - 0.5) for m, v in pv])
            d.val_mo('P_PV_ANA_LIST', [(m, v / 2 + 0.5) for m, v in pv])
        d.el('P_KST', float(st['P_KST']))
        d.el('P_KST_ERM', float(st['P_KST_ERM']))
        if st.get('KST_MIN'):
            d.el('KST_MIN_TAG', 0.01)
            d.el('KST_MIN_MONAT', 0.30)
            d.el('KST_MIN_JAHR', 3.60)
        if 'P_AK' in st:
            d.el('P_AK', float(st['P_AK']))
            d.el('AK_LSTA_KZ', st['AK_LSTA_KZ'])
        names = []
        for h in st.get('holidays', []):
            name, _, since = h.partition('@')
            if since and y < int(since) and not (name == 'Reformationstag' and y == 2017):
                continue
            names.append(name)
        if y == 2017 and 'Reformationstag' not in names:
            names.append('Reformationstag')  # 500th anniversary: a holiday everywhere
        rows = [[('NAME', n), ('DAY', 0), ('MONTH', 0)] for n in names]
        for h in st.get('own', []):
            name, _, since = h.partition('@')
            if since and y < int(since):
                continue
            dt = own[name]
            rows.append([('NAME', name), ('DAY', dt.day), ('MONTH', dt.month)])
        d.vals('SPECIAL_HOLIDAY_LIST', rows)
        rels = cl['state_relations'].get(st['ID'], cl['state_relations']['default'])
        d.vals('REL_LIST', [list(r.items()) for r in rels])
        d.close('BULA_LIST_EL')
    d.close('BULA_LIST')
    d.vals('COMMON_HOLIDAY_LIST', [[('NAME', n), ('DAY', t.day), ('MONTH', t.month)] for n, t in common])
    d.vals('SPECIAL_HOLIDAY_REF_LIST', [[('NAME', n), ('DAY', t.day), ('MONTH', t.month)] for n, t in ref])
    d.vals('REL_REF_LIST', [list(r.items()) for r in cl['relations']])
    if y <= 2008:
        d.val_mo('AVG_P_KV_LIST', by_month(s['AVG_P_KV'], y))
    if y >= 2015:
        d.val_mo('AVG_P_KV_ZB_LIST', by_month(s['AVG_P_KV_ZB'], y))
    if y >= 2009:
        lkk = [(m, v + (at(s['AVG_P_KV_ZB'], y, m) or 0.0)) for m, v in by_month(s['P_KV'], y)]
        d.val_mo('LKK_P_KV_LIST', lkk)
    # absence types: the complete table from 2023 on, stand-in fields before
    rows = []
    if y >= 2023:
        for t in cl['absence_types_2023']:
            blank = lambda v: None if v in ('', None, 0) else v
            rows.append([('CDEF', 'MX_CONST_UFZ_ID_%s' % t['CDEF']), ('AID', t['AID']),
                         ('KEY_INDEX', blank(t['KEY_INDEX'])),
                         ('NAME', t['SHORT_NAME'] or 'keine Fehlzeit'),
                         ('SHORT_NAME', blank(t['SHORT_NAME'])), ('TAG_NAME', blank(t['TAG_NAME'])),
                         ('KE_COLOR', t['KE_COLOR']), ('FL_ITSG', blank(t['FL_ITSG'])),
                         ('NAV_SELECT', blank(t['NAV_SELECT']))])
    for i, (cdef, aid, short, itsg, since) in enumerate(cl['absence_types'] if y < 2023 else []):
        if since > y:
            continue
        rows.append([('CDEF', 'MX_CONST_UFZ_ID_%s' % cdef), ('AID', aid),
                     ('KEY_INDEX', '%d.%d' % (1 + i // 10, 1 + i % 10)), ('NAME', short),
                     ('SHORT_NAME', short), ('TAG_NAME', '%s\\n(%s)' % (short.split(' ')[0], aid)),
                     ('KE_COLOR', cl['colors'][i % len(cl['colors'])]), ('FL_ITSG', itsg),
                     ('NAV_SELECT', 100 + i)])
    d.vals('UFZ_LIST', rows)
    d.vals('PGRP_SVS_ANL16_LIST', person_group_keys(cl))
    d.open('DEUV_SVM_DESC')
    for name, spec in cl['svm'].items():
        if name == 'PGRP_LIST':
            rows = [[('ID', g['ID']), ('VAL', g['VAL'])] for g in cl['person_groups']]
        elif name == 'ANGTT_LIST':
            # The valid activity codes are the keys of the installation's one
            # activity-key list, which the activity search shows.
            rows = [[('ID', k)] for k in cl['angtt_keys']]
        else:
            base = max([r[0] for r in spec['rows']] + [0])
            full = standin_rows(spec['count'], spec['rows'],
                                lambda k: (base + 1 + k, 'Schlüssel %d (Platzhalter)' % (base + 1 + k)))
            rows = [[('ID', r[0]), ('VAL', r[1])] for r in full]
        d.vals(name, rows)
    d.close('DEUV_SVM_DESC')
    bg = [[('BN', '01064065'), ('MINLEN', 6), ('MAXLEN', 12), ('VALIDCHARS', '0123456789P/-'),
           ('CHECKSUM', '1,15'), ('SMG', 'A08')]]
    for k in range(70):
        bg.append([('BN', '%08d' % (15087927 + 1009 * k)), ('MINLEN', 5 + k % 3),
                   ('MAXLEN', 10 + k % 6), ('VALIDCHARS', '0123456789'),
                   ('CHECKSUM', str(1 + k % 4)), ('SMG', 'A09' if k % 2 else 'A08')])
    d.vals('BG_LIST', bg)
    d.el('DEUV_DESC_LD_VERSION', c['deuv_desc_version'][y])
    d.vals('KE_NAME_ZSATZ_LIST', [[('VAL', w)] for w in cl['name_suffix_words']])
    d.vals('KE_NAME_VSATZ_LIST', [[('VAL', w)] for w in cl['name_prefix_words']])
    # Check messages a user may suppress, and errors that still allow a
    # provisional run: the lists of 2025 (design), used for every year.
    d.vals('KE_K_IGN_LIST', ignorable_messages(cl))
    d.vals('KE_K_PRE_ALLOWED_LIST', [[('ID', i)] for i in KE_K_PRE_ALLOWED_2025])
    if y <= 2008:
        d.el('KE_LU_URL', 'https://update.example.invalid/kesa/')
    d.el('KE_K_UML_PNR_LIMIT', one('KE_K_UML_PNR_LIMIT'))
    d.el('BG_STD_GFB_DEFAULT', float(f['BG_STD_GFB_DEFAULT']))
    insolv = one('P_UML_INSOLVENZ')
    if insolv is not None:
        d.el('P_UML_INSOLVENZ', float(insolv))
    if 2010 <= y <= 2011:
        d.vals('ELENA_LA_SOBEZ_LIST', [[('ID', 1), ('VAL', 'Einmalzahlung')]])
        d.vals('ELENA_LA_STFR_LIST', [[('ID', 1), ('VAL', 'steuerfreier Bezug')]])
        d.el('ELENA_WSTD_DEFAULT', 40.0)
        d.el('ELENA_WSTD_GFB_DEFAULT', 8.0)
    vbug = one('VBUG')
    if vbug is not None:
        d.el('VBUG', float(vbug))
    d.vals('LKZ_POST_LIST', [[('ID', r[0]), ('VAL', r[1])] for r in cl['lkz_post']])
    d.vals('A1_SEKTOR_LIST', [[('ID', '%02d' % k), ('VAL', 'Wirtschaftszweig %02d (Platzhalter)' % k)]
                              for k in range(1, 23)])
    d.vals('DEUV_INVALID_BTRNR_LIST', [[('VAL', v)] for v in ('12345671', '11111110', '99999998')])
    d.vals('DSBD_RF_LIST', legal_forms(cl))
    d.open('DSBD_NEGATIV_LIST')
    for bez, forms in negative_words(cl):
        d.open('DSBD_NEGATIV_LIST_EL')
        d.el('BEZ', bez)
        d.vals('SS_LIST', [[('VAL', x)] for x in forms])
        d.close('DSBD_NEGATIV_LIST_EL')
    d.close('DSBD_NEGATIV_LIST')
    d.vals('DSBD_BBNR_SCHUTZ', [[('VAL', '%08d' % (90000000 + 137 * k))] for k in range(162)])
    body = '\n'.join(d.lines)
    head = '<?xml version="1.0" encoding="ISO-8859-1"?>\n'
    note = ('<!-- Lohnkonstanten %d, erzeugt von tools/mx_const_gen.py aus rules/data.\n'
            '     Stand-in-Werte sind in IDENT aufgefuehrt. -->\n' % y)
    attrs = ' TEV_XML_RELEASE="2.0"'
    if y <= 2008:
        attrs += ' CREATED="01.12.%04d 00:00:00"' % (y - 1)
    return (head + note + '<TEV_XML2_MAIN%s>\n' % attrs + body + '\n</TEV_XML2_MAIN>\n').encode('latin-1')


# The activity-key list an installation ships (data/reference/etc), relative
# to rules/data.
ANGTT_FILE = os.path.join('..', '..', 'data', 'reference', 'etc', 'angtt2010.xml')


def angtt_keys(path):
    """The activity codes (K) of the activity-key list, in file order."""
    text = open(path, encoding='latin-1').read()
    keys = re.findall(r'<K>\s*([0-9]{5})\s*</K>', text)
    if not keys:
        sys.exit('%s: no activity keys' % path)
    return keys


def main():
    data, out = sys.argv[1], sys.argv[2]
    c = yaml.safe_load(open(os.path.join(data, 'constants.yaml'), encoding='utf-8'))
    cl = yaml.safe_load(open(os.path.join(data, 'codelists.yaml'), encoding='utf-8'))
    cl['angtt_keys'] = angtt_keys(os.path.join(data, ANGTT_FILE))
    os.makedirs(out, exist_ok=True)
    for y in YEARS:
        doc = build(y, c, cl)
        path = os.path.join(out, 'mx_const_%d.xml' % y)
        with open(path + '.tmp', 'wb') as fh:
            fh.write(doc)
        os.replace(path + '.tmp', path)


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Writes the generated record modules of the payroll rules library
(rules/<record>_xgen.h and .cpp): structure, element table and the
housekeeping family (new, clear, reset, free, list free/count/dump, lookups,
compare and sort, dup, dump, enumeration maps).

For a record R with element table R_tab the module holds: R_new, R_new_el and
R_free_el (the forms the element tables call), R_clear (fl_init 0 frees the
fields first), R_reset, R_free_fields, R_free, R_dump and R_list_dump, and by
the record's options R_list_free, R_list_count, R_compare with R_list_sort
(which also sorts the entries' own sub-lists), R_dup, the lookups
(R_lookup or R_lookup_<key>, walking the list from its head; texts by collation
compare)
and the text maps R_map_string2<field> / R_map_<field>2string of enumerated
fields (DML_HINT: R_map_string2dml_hint, R_map_dml_hint2string).

Run by hand after changing a record below:
    /usr/bin/python3 tools/mx_xgen.py rules
The output is committed; the build does not run this script."""
import os
import sys

# Field kinds: s string, d double, i int, r struct (sub-record), l list,
# a address record of the base library (printed as its address only).
# Each field: (ELEMENT, kind, flags, sub-record or None, enum or None)
F = lambda el, kind, flags=0, sub=None, enum=None: (el, kind, flags, sub, enum)

MX_VAL = 'mx_val'
RECORDS = {}


def rec(name, fields, lists=(), lookups=(), sort=(), comment='', captions=True, subsort=None):
    RECORDS[name] = dict(name=name, fields=fields, lists=set(lists), lookups=lookups,
                         sort=sort, comment=comment, captions=captions, subsort=subsort)


rec('mx_val', [F('ID', 'i', 0x40), F('VAL', 's', 0x20)], ['free', 'dump'],
    [('mx_val_lookup', ['ID'])], comment='id/value pair of the constants code lists')
rec('mx_string_val', [F('ID', 's', 0x20), F('VAL', 's', 0x20)], ['free', 'dump'],
    [('mx_string_val_lookup', ['ID']), ('mx_string_val_lookup_val', ['VAL'])],
    comment='text/text pair of the constants code lists')
rec('mx_const_val_mo', [F('VALID_FROM', 'i', 0x1), F('D_VAL', 'd'), F('I_VAL', 'i'), F('S_VAL', 's')],
    ['free', 'dump', 'dup'], comment='one value of a value-by-month list')
rec('mx_const_rel', [F('ID', 's', 0x1), F('KEY', 'i'), F('KE_NAME', 's'), F('LSTA_NAME', 's'),
                     F('LSTA_LINE', 'i'), F('LSTA_KZ', 'i')], ['free', 'dump', 'dup'],
    [('mx_const_rel_lookup_key', ['KEY']), ('mx_const_rel_lookup_id', ['ID'])],
    comment='church-tax relation')
rec('mx_const_tage', [F('NAME', 's'), F('DAY', 'i'), F('MONTH', 'i')], ['free', 'dump'],
    [('mx_const_tage_lookup_name', ['NAME']), ('mx_const_tage_lookup_date', ['DAY', 'MONTH'])],
    comment='holiday')
rec('mx_const_bula', [
    F('ID', 's', 0x5), F('NAME', 's'), F('ELSTER_ID', 's'), F('NBL', 'i'),
    F('P_PV_AGA_LIST:P_PV_AGA_LIST_EL', 'l', 0, 'mx_const_val_mo'),
    F('P_PV_ANA_LIST:P_PV_ANA_LIST_EL', 'l', 0, 'mx_const_val_mo'),
    F('P_KST', 'd', 0x1), F('P_KST_ERM', 'd', 0x1), F('PKST_ANT_EV', 'd'),
    F('KST_MIN_TAG', 'd'), F('KST_MIN_MONAT', 'd'), F('KST_MIN_JAHR', 'd'),
    F('P_AK', 'd'), F('AK_LSTA_KZ', 'i'),
    F('SPECIAL_HOLIDAY_LIST:SPECIAL_HOLIDAY_LIST_EL', 'l', 0, 'mx_const_tage'),
    F('REL_LIST:REL_LIST_EL', 'l', 0, 'mx_const_rel')], ['free', 'dump'],
    [('mx_const_bula_lookup', ['ID']), ('mx_const_bula_lookup_name', ['NAME'])],
    comment='federal state')
rec('mx_const_ufz', [
    F('ID', 'i', 0, None, 'MX_CONST_UFZ_ID'), F('CDEF', 's', 0x1), F('GODEF', 's'),
    F('AID', 's', 0x1), F('KEY_INDEX', 's'), F('NAME', 's'), F('SHORT_NAME', 's'),
    F('TAG_NAME', 's'), F('KE_COLOR', 's'), F('FL_ITSG', 'i'), F('NAV_SELECT', 'i')],
    ['free', 'dump'],
    [('mx_const_ufz_lookup_id', ['ID']), ('mx_const_ufz_lookup_aid', ['AID']),
     ('mx_const_ufz_lookup_short_name', ['SHORT_NAME'])], comment='absence type')
rec('mx_const_dsbd_rf', [
    F('RF', 's', 0x5), F('FL_PLAUSI', 'i'), F('AUSWAHL_LANG', 's'), F('AUSWAHL_KURZ_PS', 's', 0x20),
    F('PS_ALTERNATIV', 's'), F('ERR_HINT', 's')], ['free', 'dump', 'count', 'sort'],
    [('mx_const_dsbd_rf_lookup', ['RF'])], sort=['AUSWAHL_KURZ_PS'],
    comment='legal form of the company-data report')
rec('mx_const_dsbd_negativ', [F('BEZ', 's'), F('SS_LIST:SS_LIST_EL', 'l', 0, 'mx_string_val')],
    ['free', 'dump'], comment='word a company-data report name must not hold')
rec('mx_const_a1_land', [F('N_KEY', 'i'), F('S_KEY', 's'), F('ALT_LKZ_POST_ID', 's'), F('NAME', 's')],
    ['free', 'dump'],
    [('mx_const_a1_land_lookup', ['N_KEY']), ('mx_const_a1_land_lookup_s_key', ['S_KEY']),
     ('mx_const_a1_land_lookup_alt_lkz_post_id', ['ALT_LKZ_POST_ID'])],
    comment='country of the A1 certificates')
rec('mx_const_a1', [F('LAND_LIST:LAND_LIST_EL', 'l', 0, 'mx_const_a1_land')], [],
    comment='countries of the A1 certificates')
rec('mx_const_pgrp_svs_anl16', [F('ID', 's'), F('VAL_KV', 's'), F('VAL_RV', 's'), F('VAL_AV', 's'),
                                F('VAL_PV', 's')], ['free', 'dump'],
    [('mx_const_pgrp_svs_anl16_lookup', ['ID'])],
    comment='allowed contribution groups of a person group')
SVM_LISTS = ['REASON_LIST', 'PGRP_LIST', 'KV_LIST', 'RV_LIST', 'AV_LIST', 'PV_LIST', 'LKZ_LIST',
             'LKZ_OBSOLETE_LIST', 'ANGTT_LIST', 'STATUS_KZ_LIST', 'GZ_LIST']
rec('mx_const_deuv_svm_desc', [F(n + ':' + n + '_EL', 'l', 0, MX_VAL) for n in SVM_LISTS],
    ['free', 'dump'], comment='code lists of the social-insurance reports')
rec('mx_const_bg', [F('BN', 'i', 0x5), F('MINLEN', 'i'), F('MAXLEN', 'i'), F('VALIDCHARS', 's'),
                    F('CHECKSUM', 's'), F('SMG', 's')], ['free', 'dump'],
    [('mx_const_bg_lookup', ['BN'])], comment='member-number format of an accident insurer')
rec('mx_deuv_desc_fld', [
    F('ID', 'i', 0, None, 'MX_DEUV_DESC_FLD_ID'), F('ID_CDEF', 's'), F('START', 'i', 0x1),
    F('LEN', 'i', 0x1), F('TYPE', 'i', 0, None, 'MX_DEUV_DESC_FLD_TYPE'), F('TYPE_CDEF', 's', 0x1),
    F('DEFAULT_VAL', 's'), F('COMMENT', 's'), F('HDL_FLD_VALIDATOR', 's')], ['free', 'dump'],
    [('mx_deuv_desc_fld_lookup_id', ['ID'])], comment='field of a reporting record')
rec('mx_deuv_desc_rec', [
    F('ID', 'i', 0, None, 'MX_DEUV_DESC_REC_ID'), F('ID_CDEF', 's', 0x1), F('LEN', 'i', 0x1),
    F('KENN', 's'), F('MERKM', 's'), F('COMMENT', 's'), F('HDL_REC_VALIDATOR', 's'),
    F('FLD_LIST:FLD_LIST_EL', 'l', 0, 'mx_deuv_desc_fld')], ['free', 'dump'],
    [('mx_deuv_desc_rec_lookup_id', ['ID']), ('mx_deuv_desc_rec_lookup_kenn', ['KENN']),
     ('mx_deuv_desc_rec_lookup_kenn_merkm', ['KENN', 'MERKM'])], comment='reporting record layout')
rec('mx_deuv_desc', [F('VERSION', 'i', 0x1), F('IDENT', 's'),
                     F('REC_LIST:REC_LIST_EL', 'l', 0, 'mx_deuv_desc_rec')], [],
    comment='reporting record description')
MO = 'mx_const_val_mo'
rec('mx_const', [
    F('IDENT', 's'), F('L_RELEASE', 'i', 0x1), F('YEAR', 'i', 0x1), F('FL_BX_COMPAT', 'i'),
    F('DEUV_BN_TEV', 'i', 0x1), F('DEUV_BN_MAP_00000006_BKN', 'i', 0x1),
    F('U2_ERST_BESCHVERB_P_AGA', 'd'), F('DEUV_ABSENDER', 'a'), F('DEUV_PROD_ID', 's'),
    F('DEUV_MOD_ID', 's'), F('GV_GRENZE', 'd', 0x1), F('BBG_KVPV', 'd', 0x1),
    F('BBG_RVAV_NBL', 'd', 0x1), F('BBG_RVAV_ABL', 'd', 0x1), F('P_RV_ANA', 'd', 0x1),
    F('P_RV_AGA', 'd', 0x1), F('P_AV_ANA', 'd', 0x1), F('P_AV_AGA', 'd', 0x1),
    F('P_PV_AGA_LIST:P_PV_AGA_LIST_EL', 'l', 0, MO), F('P_PV_ANA_LIST:P_PV_ANA_LIST_EL', 'l', 0, MO),
    F('P_PV_OHNEKINDERZUSCHLAG', 'd'),
    F('P_PV_OHNEKINDERZUSCHLAG_LIST:P_PV_OHNEKINDERZUSCHLAG_LIST_EL', 'l', 0, MO),
    F('P_KV_GF_LIST:P_KV_GF_LIST_EL', 'l', 0, MO), F('P_RV_GF_LIST:P_RV_GF_LIST_EL', 'l', 0, MO),
    F('P_KV_LIST:P_KV_LIST_EL', 'l', 0, MO), F('P_KV_ERM_LIST:P_KV_ERM_LIST_EL', 'l', 0, MO),
    F('P_KV_ZUSATZ', 'd'),
    F('P_KV_ZUSATZ_LIST:P_KV_ZUSATZ_LIST_EL', 'l', 0, MO), F('GZ_MAX', 'd', 0x1), F('GZ_MAX_LIST:GZ_MAX_LIST_EL', 'l', 0, MO),
    F('GZ_MIN', 'd', 0x1), F('GZ_MIN_LIST:GZ_MIN_LIST_EL', 'l', 0, MO),
    F('GZ_FAKTOR_F_LIST:GZ_FAKTOR_F_LIST_EL', 'l', 0, MO),
    F('PGRP_GF', 'i', 0x1), F('PGRP_KF', 'i', 0x1), F('GF_MIN_RVBR_AUFSTOCK', 'd', 0x1),
    F('P_PLST_GF', 'd', 0x1), F('P_PLST_STKL7', 'd', 0x1), F('P_PLST_STKL8', 'd', 0x1),
    F('P_PLST_STKL9', 'd', 0x1), F('P_SOLZ', 'd'), F('ATZ_P_AUFSTOCK', 'i'), F('ATZ_P_NETTO', 'i'),
    F('ATZ_P_RENTE', 'i'), F('KUG_ATZ_LBGR_NBL', 'i'), F('KUG_ATZ_LBGR', 'i'), F('MO_BZG', 'd'),
    F('MO_BZG_NBL', 'd'), F('KUG_ATZ_GVDGR', 'i'), F('KUG_ATZ_SOZP', 'd'),
    F('KUG_P_PAUSCHAL_SV', 'd'), F('KUG_P_LOST_KVZ', 'd'),
    F('A1_DESC', 'r', 0, 'mx_const_a1'),
    F('BULA_LIST:BULA_LIST_EL', 'l', 0, 'mx_const_bula'),
    F('COMMON_HOLIDAY_LIST:COMMON_HOLIDAY_LIST_EL', 'l', 0, 'mx_const_tage'),
    F('SPECIAL_HOLIDAY_REF_LIST:SPECIAL_HOLIDAY_REF_LIST_EL', 'l', 0, 'mx_const_tage'),
    F('REL_REF_LIST:REL_REF_LIST_EL', 'l', 0, 'mx_const_rel'),
    F('AVG_P_KV_LIST:AVG_P_KV_LIST_EL', 'l', 0, MO),
    F('AVG_P_KV_ZB_LIST:AVG_P_KV_ZB_LIST_EL', 'l', 0, MO),
    F('LKK_P_KV_LIST:LKK_P_KV_LIST_EL', 'l', 0, MO),
    F('UFZ_LIST:UFZ_LIST_EL', 'l', 0, 'mx_const_ufz'),
    F('PGRP_SVS_ANL16_LIST:PGRP_SVS_ANL16_LIST_EL', 'l', 0, 'mx_const_pgrp_svs_anl16'),
    F('DEUV_SVM_DESC', 'r', 0, 'mx_const_deuv_svm_desc'),
    F('BG_LIST:BG_LIST_EL', 'l', 0, 'mx_const_bg'),
    F('DEUV_DESC_LD_FNAME', 's'), F('DEUV_DESC_LD_VERSION', 'i'),
    F('DEUV_DESC', 'r', 0, 'mx_deuv_desc'),
    F('KE_NAME_ZSATZ_LIST:KE_NAME_ZSATZ_LIST_EL', 'l', 0, MX_VAL),
    F('KE_NAME_VSATZ_LIST:KE_NAME_VSATZ_LIST_EL', 'l', 0, MX_VAL),
    F('KE_K_IGN_LIST:KE_K_IGN_LIST_EL', 'l', 0, MX_VAL),
    F('KE_K_PRE_ALLOWED_LIST:KE_K_PRE_ALLOWED_LIST_EL', 'l', 0, MX_VAL),
    F('KE_LU_URL', 's'), F('KE_K_UML_PNR_LIMIT', 's'), F('BG_STD_GFB_DEFAULT', 'd'),
    F('P_UML_INSOLVENZ', 'd'),
    F('ELENA_LA_SOBEZ_LIST:ELENA_LA_SOBEZ_LIST_EL', 'l', 0, MX_VAL),
    F('ELENA_LA_STFR_LIST:ELENA_LA_STFR_LIST_EL', 'l', 0, MX_VAL),
    F('ELENA_WSTD_DEFAULT', 'd'), F('ELENA_WSTD_GFB_DEFAULT', 'd'), F('VBUG', 'd'),
    F('LKZ_POST_LIST:LKZ_POST_LIST_EL', 'l', 0, 'mx_string_val'),
    F('A1_SEKTOR_LIST:A1_SEKTOR_LIST_EL', 'l', 0, MX_VAL),
    F('DEUV_INVALID_BTRNR_LIST:DEUV_INVALID_BTRNR_LIST_EL', 'l', 0, MX_VAL),
    F('DSBD_RF_LIST:DSBD_RF_LIST_EL', 'l', 0, 'mx_const_dsbd_rf'),
    F('DSBD_NEGATIV_LIST:DSBD_NEGATIV_LIST_EL', 'l', 0, 'mx_const_dsbd_negativ'),
    F('DSBD_BBNR_SCHUTZ:DSBD_BBNR_SCHUTZ_EL', 'l', 0, 'mx_string_val')], ['dump'],
    comment='payroll constants of one year')

# Reference tables of the insurers (health insurers, accident insurers,
# pension institutions). Every record ends with the change hint DML_HINT.
DML = F('DML_HINT', 'i', 0x2, None, 'XGEN_PY_DB_DML_OP')
FROM = [F('VALID_FROM_YEAR', 'i'), F('VALID_FROM_MO', 'i')]
ALL_LISTS = ['free', 'dump', 'count', 'sort', 'dup']
rec('mx_misc_kk2_kv', [F('BN', 'i')] + FROM + [F('ALLG', 'd'), F('ERH', 'd'), F('ERM', 'd'),
                                                F('DZBAN', 'd'), DML],
    ALL_LISTS, sort=['BN', 'VALID_FROM_YEAR', 'VALID_FROM_MO'], comment='contribution rates of a health insurer')
rec('mx_misc_kk2_vs', [F('BN', 'i')] + FROM + [F('VS', 'd'), DML],
    ALL_LISTS, sort=['BN', 'VALID_FROM_YEAR', 'VALID_FROM_MO'], comment='rate VS of a health insurer')
rec('mx_misc_kk2_uml_u1', [F('BN', 'i'), F('SEQNR', 'i'), F('ERST', 'i'), F('P', 'd'),
                           F('FL_COMMON', 'i'), F('FL_BBG', 'i'),
                           F('ERST_AG', 'i', 0, None, 'MX_MISC_KK2_UML_ERST_AG'), F('P_AG', 'd'), DML],
    ['free', 'dump', 'count', 'sort'],
    [('mx_misc_kk2_uml_u1_lookup_seqnr', ['SEQNR']), ('mx_misc_kk2_uml_u1_lookup', ['ERST'])],
    sort=['BN', 'SEQNR', 'ERST'], comment='U1 levy rate of a health insurer')
rec('mx_misc_kk2_uml', [F('BN', 'i')] + FROM + [
    F('SEQNR', 'i'), F('U2', 'd'), F('FL_U2_BBG_MS', 'i'), F('FL_U2_BBG_BV', 'i'),
    F('U2_BV_ERST_AG', 'i', 0, None, 'MX_MISC_KK2_UML_ERST_AG'), F('U2_BV_P_AG', 'd'),
    F('U1_LIST:U1_LIST_EL', 'l', 0, 'mx_misc_kk2_uml_u1'), DML],
    ALL_LISTS, [('mx_misc_kk2_uml_lookup', ['BN', 'SEQNR'])],
    sort=['BN', 'VALID_FROM_YEAR', 'VALID_FROM_MO'], comment='levy rates of a health insurer')
rec('mx_misc_kk2_kibs', [F('BN', 'i'), F('AG_VALID_FROM_YEAR', 'i'), F('AG_VALID_FROM_MO', 'i'),
                         F('ZS_VALID_FROM_YEAR', 'i'), F('ZS_VALID_FROM_MO', 'i'), F('ZBTS', 'd'), DML],
    ALL_LISTS, sort=['BN', 'AG_VALID_FROM_YEAR', 'AG_VALID_FROM_MO'],
    comment='additional contribution rate of a health insurer')
rec('mx_misc_kk2_dfue', [F('BN', 'i')] + FROM + [F('DAVBN', 'i'), F('ASTBN', 'i'), F('WLST', 'i'), DML],
    ALL_LISTS, sort=['BN', 'VALID_FROM_YEAR', 'VALID_FROM_MO'],
    comment='data-transmission routing of a health insurer')
rec('mx_misc_kk2_dav', [F('BN', 'i'), F('ORGTYP', 'i'), F('DAVBZ', 's'), F('DAVEMAIL', 's')] + FROM + [
    F('VALID_FROM_DAY', 'i'), F('VALID_TO_YEAR', 'i'), F('VALID_TO_MO', 'i'), F('VALID_TO_DAY', 'i'),
    F('NACHFOLGEBN', 'i'), DML],
    ALL_LISTS, sort=['BN', 'VALID_FROM_YEAR', 'VALID_FROM_MO'], comment='data-acceptance office')
rec('mx_misc_kk2', [F('BN', 'i')] + FROM + [
    F('VALID_TO_YEAR', 'i'), F('VALID_TO_MO', 'i'), F('NACHFOLGE_BN', 'i'), F('FUS_FROM', 'i'),
    F('ART', 'i', 0, None, 'MX_MISC_KK2_TYPE'), F('FL_ITSG', 'i'), F('ADR', 'a'), F('BANK', 'b'),
    F('KV_LIST:KV_LIST_EL', 'l', 0, 'mx_misc_kk2_kv'), F('VS_LIST:VS_LIST_EL', 'l', 0, 'mx_misc_kk2_vs'),
    F('UML_LIST:UML_LIST_EL', 'l', 0, 'mx_misc_kk2_uml'),
    F('KIBS_LIST:KIBS_LIST_EL', 'l', 0, 'mx_misc_kk2_kibs'),
    F('DFUE_LIST:DFUE_LIST_EL', 'l', 0, 'mx_misc_kk2_dfue'),
    F('AG_KIBS_LIST:AG_KIBS_LIST_EL', 'l', 0, 'mx_misc_kk2_kibs'),
    F('ZS_KIBS_LIST:ZS_KIBS_LIST_EL', 'l', 0, 'mx_misc_kk2_kibs'), DML],
    ALL_LISTS, [('mx_misc_kk2_lookup', ['BN'])], sort=['BN'], comment='health insurer')
rec('mx_misc_kk2_main', [F('RELEASE', 's'), F('KK_LIST:KK_LIST_EL', 'l', 0, 'mx_misc_kk2'),
                         F('DAV_LIST:DAV_LIST_EL', 'l', 0, 'mx_misc_kk2_dav'), DML],
    ['free', 'count', 'sort'], sort=[], comment='health-insurer table')
rec('mx_misc_bg_val', [F('BN', 'i'), F('YEAR', 'i'), F('M_ENTGELT_O', 'i'), F('M_ENTGELT_W', 'i'),
                       F('JAV_MAX', 'i'), F('VARW', 'i'), F('VAL_MNR_MIN', 'i'), F('VAL_MNR_MAX', 'i'),
                       F('VAL_MNR_CHARS', 's'), F('VAL_MNR_FORMAT', 's'), F('VAL_MNR_PZ', 'i'), DML],
    ALL_LISTS, [('mx_misc_bg_val_lookup', ['YEAR'])], sort=['YEAR'],
    comment='yearly values of an accident insurer')
rec('mx_misc_bg_gts', [F('BN', 'i'), F('GTS', 's'), F('NR', 'i'), F('NAME', 's'), F('NAME_KURZ', 's')] +
    FROM + [F('VALID_TO_YEAR', 'i'), F('VALID_TO_MO', 'i'), F('VALID_TO_DAY', 'i', 0x2), DML],
    ALL_LISTS, [('mx_misc_bg_gts_lookup', ['GTS', 'NR'])], sort=['GTS', 'NR'],
    comment='hazard tariff position')
rec('mx_misc_bg', [F('BN', 'i'), F('YEAR', 'i', 0x2), F('FL_GTS_FREMD', 'i')] + FROM + [
    F('VALID_TO_YEAR', 'i'), F('VALID_TO_MO', 'i'), F('NACHFOLGE_BN', 'i'), F('ADR', 'a'),
    F('FL_ANLAGE19', 'i', 0x2), F('ENDE_BBNR_UV_YEAR', 'i', 0x2), F('ENDE_BBNR_UV_MO', 'i', 0x2),
    F('VAL_LIST:VAL_LIST_EL', 'l', 0, 'mx_misc_bg_val'), F('GTS_LIST:GTS_LIST_EL', 'l', 0, 'mx_misc_bg_gts'),
    DML], ALL_LISTS, [('mx_misc_bg_lookup', ['BN'])], sort=['BN'], comment='accident insurer')
rec('mx_misc_bg_main', [F('RELEASE', 's'), F('BG_LIST:BG_LIST_EL', 'l', 0, 'mx_misc_bg'), DML],
    ['free', 'dump'], comment='accident-insurer table')
rec('mx_misc_bv', [F('BN', 'i', 0x5), F('BVN', 'i'), F('FL_AKTIV', 'i'), F('DUMMY_MNR', 's'), F('SAB', 's')] +
    FROM + [F('BANK', 'b'), F('ADR', 'a'), DML], ALL_LISTS, [('mx_misc_bv_lookup', ['BN'])], sort=['BN'],
    comment='pension institution')
rec('mx_misc_bv_main', [F('RELEASE', 's'), F('BV_LIST:BV_LIST_EL', 'l', 0, 'mx_misc_bv'), DML],
    ['free', 'dump'], comment='pension-institution table')

# Enumerations: name -> header that declares it and its names table
# (<enum in lower case>_names). The maps of a field are named
# <record>_map_string2<field> and <record>_map_<field>2string.
ENUMS = {
    'MX_CONST_UFZ_ID': 'mx_const_ufz_ids.h',
    'MX_DEUV_DESC_REC_ID': 'mx_deuv_desc_ids.h',
    'MX_DEUV_DESC_FLD_ID': 'mx_deuv_desc_ids.h',
    'MX_DEUV_DESC_FLD_TYPE': 'mx_deuv_desc_ids.h',
    'XGEN_PY_DB_DML_OP': 'mx_xgen_util.h',
    'MX_MISC_KK2_TYPE': 'mx_misc_kk2_ids.h',
    'MX_MISC_KK2_UML_ERST_AG': 'mx_misc_kk2_ids.h',
}


def member(el):
    return el.split(':')[0].lower()


def ctype(kind, sub):
    return {'s': 'char *', 'd': 'double ', 'i': 'int32_t ', 'l': 'xml2_list *',
            'a': 'tev_xml2_cel_adr *', 'b': 'tev_xml2_cel_bank *'}.get(kind) or (sub + ' *')


TYPECODE = {'s': 'TEV_XML2_EL_STRING', 'd': 'TEV_XML2_EL_DOUBLE', 'i': 'TEV_XML2_EL_INT',
            'r': 'TEV_XML2_EL_RECORD', 'a': 'TEV_XML2_EL_RECORD', 'b': 'TEV_XML2_EL_RECORD',
            'l': 'TEV_XML2_EL_LIST'}


def key_param(r, el):
    f = [x for x in r['fields'] if x[0] == el][0]
    return ('const char *' if f[1] == 's' else 'int ') + member(el)


def subs_of(r):
    out = []
    for f in r['fields']:
        if f[3] and f[3] not in out and f[3] != r['name']:
            out.append(f[3])
    return out


def gen_header(r):
    n = r['name']
    L = ['#pragma once', '// Generated by tools/mx_xgen.py: ' + r['comment'] + '.', '',
         '#include <cstdint>', '#include <cstdio>', '', '#include "tev_xml2_desc.h"']
    if any(f[1] in 'ab' for f in r['fields']):
        L.append('#include "mx_adr.h"')
    for e in sorted({ENUMS[f[4]] for f in r['fields'] if f[4]}):
        L.append('#include "%s"' % e)
    L.append('')
    for s in subs_of(r):
        L.append('struct %s;' % s)
    L += ['', 'struct %s {' % n]
    for f in r['fields']:
        L.append('  %s%s;  // %s' % (ctype(f[1], f[3]), member(f[0]), f[0]))
    L += ['};', '', 'extern const tev_xml2_el_desc %s_tab[];' % n, '',
          '%s *%s_new();' % (n, n),
          '// Constructor and destructor as the element tables call them.',
          'void *%s_new_el(const char **attrs, tev_el_estack *estack);' % n,
          'void %s_free_el(void *record);' % n,
          'void %s_clear(%s *p, int fl_init);' % (n, n),
          'void %s_reset(%s *p);' % (n, n),
          'void %s_free_fields(%s *p);' % (n, n),
          'void %s_free(%s *p);' % (n, n),
          'void %s_dump(FILE *fp, int indent, const %s *p, int fl_one_line);' % (n, n)]
    ls = r['lists']
    if 'free' in ls:
        L.append('xml2_list *%s_list_free(xml2_list *lp);' % n)
    if 'dump' in ls:
        L.append('void %s_list_dump(FILE *fp, int indent, const xml2_list *lp, int fl_one_line);' % n)
    if 'count' in ls:
        L.append('int %s_list_count(const xml2_list *lp);' % n)
    if 'sort' in ls:
        L.append('int %s_compare(const void *a, const void *b);' % n)
        L.append('xml2_list *%s_list_sort(xml2_list *lp);' % n)
    if 'dup' in ls:
        L.append('%s *%s_dup(const %s *p);' % (n, n, n))
    for lname, keys in r['lookups']:
        L.append('%s *%s(xml2_list *lp, %s);' % (n, lname, ', '.join(key_param(r, k) for k in keys)))
    for f in r['fields']:
        if f[4]:
            pre, tag = n + '_map_', member(f[0])
            L.append('int %sstring2%s(const char *text);' % (pre, tag))
            L.append('const char *%s%s2string(int value);' % (pre, tag))
            L.append('// The same without the message for an unknown value (dump printers).')
            L.append('const char *%s%s2string_quiet(int value);' % (pre, tag))
    L.append('')
    return '\n'.join(L)


def gen_source(r):
    n = r['name']
    L = ['// Generated by tools/mx_xgen.py: ' + r['comment'] + '.', '',
         '#include "%s_xgen.h"' % n, '', '#include <cstddef>', '',
         '#include "mx_xgen_util.h"']
    for s in subs_of(r):
        L.append('#include "%s_xgen.h"' % s)
    # Named after its module: the modules of a folder are compiled in batches.
    pi = 'print_indent_%s_xgen' % n
    L += ['', 'static void %s(FILE *fp, int n) {' % pi, '  for (int i = 0; i < n; ++i) fputc(\'\\t\', fp);', '}',
          '', 'const tev_xml2_el_desc %s_tab[] = {' % n]
    for el, kind, flags, sub, enum in r['fields']:
        if kind in ('r', 'l'):
            nw, fr, tb = '%s_new_el' % sub, '%s_free_el' % sub, '%s_tab' % sub
        elif kind == 'a':
            nw, fr, tb = 'mx_adr_new_el', 'mx_adr_free_el', 'mx_adr_tab'
        elif kind == 'b':
            nw, fr, tb = 'mx_bank_new_el', 'mx_bank_free_el', 'mx_bank_tab'
        else:
            nw = fr = tb = 'nullptr'
        cap = 'nullptr' if kind == 'l' and n.startswith('mx_deuv_desc') else '"%s"' % el.split(':')[0]
        L.append('    TEV_XML2_ROW("%s", %s, %s, %s, %s, %s, %s, 0x%x, %s, ""),' %
                 (el, TYPECODE[kind], n, member(el), nw, fr, tb, flags, cap))
    L += ['    TEV_XML2_END_ROW("%s", "%s"),' % (n, r['comment']), '    TEV_XML2_NULL_ROW,', '};', '']
    L += ['%s *%s_new() {' % (n, n),
          '  %s *p = static_cast<%s *>(tev_calloc(1, sizeof(%s)));' % (n, n, n),
          '  %s_clear(p, 1);' % n, '  return p;', '}', '',
          'void *%s_new_el(const char **, tev_el_estack *) { return %s_new(); }' % (n, n), '',
          'void %s_free_el(void *record) { %s_free(static_cast<%s *>(record)); }' % (n, n, n), '',
          'void %s_clear(%s *p, int fl_init) {' % (n, n),
          '  static_assert(std::is_standard_layout_v<%s>);' % n,
          '  TEV_ASSERT(p);', '  if (!fl_init) %s_free_fields(p);' % n,
          '  tev_xml2_el_desc_el_init(p, %s_tab);' % n, '}', '',
          'void %s_reset(%s *p) { %s_clear(p, 0); }' % (n, n, n), '',
          'void %s_free_fields(%s *p) {' % (n, n), '  if (p) tev_xml2_el_desc_el_free(p, %s_tab);' % n, '}', '',
          'void %s_free(%s *p) {' % (n, n), '  if (!p) return;', '  %s_free_fields(p);' % n,
          '  tev_free(p);', '}', '']
    ls = r['lists']
    if 'free' in ls:
        L += ['xml2_list *%s_list_free(xml2_list *lp) {' % n,
              '  tev_xml2_el_list_free(lp, %s_free_el);' % n, '  return nullptr;', '}', '']
    if 'count' in ls:
        L += ['int %s_list_count(const xml2_list *lp) { return tev_xml2_el_list_count(lp); }' % n, '']
    if 'sort' in ls:
        L += ['int %s_compare(const void *a, const void *b) {' % n,
              '  const %s *pa = static_cast<const %s *>(a);' % (n, n),
              '  const %s *pb = static_cast<const %s *>(b);' % (n, n),
              '  TEV_ASSERT(pa);', '  TEV_ASSERT(pb);', '  int c = 0;']
        for k in r['sort']:
            f = [x for x in r['fields'] if x[0] == k][0]
            m = member(k)
            if f[1] == 's':
                L.append('  if ((c = mx_xgen_sign(mx_xgen_coll(pa->%s, pb->%s))) != 0) return c;' % (m, m))
            else:
                L.append('  if ((c = (pa->%s > pb->%s) - (pa->%s < pb->%s)) != 0) return c;' % (m, m, m, m))
        L += ['  return c;', '}', '',
              'xml2_list *%s_list_sort(xml2_list *lp) {' % n,
              '  tev_xml2_el_list_sort_fn(lp, %s_compare, 0);' % n]
        sublists = [f for f in r['fields'] if f[1] == 'l' and 'sort' in RECORDS[f[3]]['lists']
                    and (r['subsort'] is None or f[0].split(':')[0] in r['subsort'])]
        if sublists:
            L.append('  for (xml2_list *np = lp; np; np = np->next) {')
            L.append('    %s *p = static_cast<%s *>(np->v);' % (n, n))
            for f in sublists:
                L.append('    %s_list_sort(p->%s);' % (f[3], member(f[0])))
            L.append('  }')
        L += ['  return lp;', '}', '']
    if 'dup' in ls:
        L += ['%s *%s_dup(const %s *p) {' % (n, n, n), '  if (!p) return nullptr;',
              '  %s *d = %s_new();' % (n, n), '  tev_xml2_el_desc_el_copy(d, p, %s_tab, 0);' % n,
              '  return d;', '}', '']
    for lname, keys in r['lookups']:
        L.append('%s *%s(xml2_list *lp, %s) {' % (n, lname, ', '.join(key_param(r, k) for k in keys)))
        L.append('  for (; lp; lp = lp->next) {')
        L.append('    TEV_ASSERT(lp->v);')
        L.append('    %s *p = static_cast<%s *>(lp->v);' % (n, n))
        conds = []
        for k in keys:
            f = [x for x in r['fields'] if x[0] == k][0]
            m = member(k)
            conds.append('mx_xgen_coll(p->%s, %s) == 0' % (m, m) if f[1] == 's' else 'p->%s == %s' % (m, m))
        L.append('    if (%s) return p;' % ' && '.join(conds))
        L += ['  }', '  return nullptr;', '}', '']
    for f in r['fields']:
        if f[4]:
            pre, tag = n + '_map_', member(f[0])
            tab = f[4].lower() + '_names'
            L += ['int %sstring2%s(const char *text) {' % (pre, tag),
                  '  return mx_xgen_map_s2i(%s, %s_count, text, tev_err_location("%sstring2%s()", __LINE__, "%s_xgen"));' % (tab, tab, pre, tag, n),
                  '}', '',
                  'const char *%s%s2string(int value) {' % (pre, tag),
                  '  return mx_xgen_map_i2s(%s, %s_count, value, tev_err_location("%s%s2string()", __LINE__, "%s_xgen"));' % (tab, tab, pre, tag, n),
                  '}', '',
                  'const char *%s%s2string_quiet(int value) {' % (pre, tag),
                  '  return mx_xgen_map_i2s(%s, %s_count, value, nullptr);' % (tab, tab),
                  '}', '']
    # dump
    L += ['void %s_dump(FILE *fp, int indent, const %s *p, int fl_one_line) {' % (n, n),
          '  %s(fp, indent);' % pi,
          '  if (!p) {', '    fprintf(fp, "struct %s *: null\\n");' % n, '    return;', '  }',
          '  fprintf(fp, "struct %s *: %%p%%s", static_cast<const void *>(p), fl_one_line ? " {" : "\\n");' % n,
          '  const char *sep = fl_one_line ? ", " : "\\n";']
    for el, kind, flags, sub, enum in r['fields']:
        m = member(el)
        L.append('  if (!fl_one_line) %s(fp, indent + 1);' % pi)
        L.append('  fprintf(fp, "%s: ");' % m)
        if kind == 'i' and enum:
            fn = n + '_map_' + m + '2string_quiet'
            L.append('  mx_xgen_dump_enum(fp, p->%s, %s(p->%s));' % (m, fn, m))
            L.append('  fputs(sep, fp);')
        elif kind == 'i':
            L.append('  fprintf(fp, "%%d%%s", p->%s, sep);' % m)
        elif kind == 'd':
            L.append('  fprintf(fp, "%%f%%s", p->%s, sep);' % m)
        elif kind == 's':
            L.append('  mx_xgen_dump_str(fp, p->%s);' % m)
            L.append('  fputs(sep, fp);')
        elif kind in 'ab':
            L.append('  fprintf(fp, "%%p%%s", static_cast<const void *>(p->%s), sep);' % m)
        else:
            L.append('  fprintf(fp, "%%p%%s", static_cast<const void *>(p->%s), fl_one_line ? " { " : "\\n");' % m)
            if kind == 'l':
                L.append('  if (p->%s) %s_list_dump(fp, indent + 2, p->%s, fl_one_line);' % (m, sub, m))
            else:
                L.append('  if (p->%s) %s_dump(fp, indent + 2, p->%s, fl_one_line);' % (m, sub, m))
            L.append('  if (fl_one_line) fputs(" }, ", fp);')
    L += ['  (void)sep;', '  if (fl_one_line) fputs(" }\\n", fp);', '}', '']
    if 'dump' in ls or any(f[1] == 'l' and f[3] == n for f in r['fields']):
        pass
    L += ['void %s_list_dump(FILE *fp, int indent, const xml2_list *lp, int fl_one_line) {' % n,
          '  %s(fp, indent);' % pi,
          '  fprintf(fp, "xml2_list struct %s *: %%p%%s", static_cast<const void *>(lp), fl_one_line ? " {" : "\\n");' % n,
          '  for (; lp; lp = lp->next) {', '    TEV_ASSERT(lp->v);',
          '    %s_dump(fp, indent + 1, static_cast<const %s *>(lp->v), fl_one_line);' % (n, n),
          '  }', '}', '']
    return '\n'.join(L)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'rules'
    # every record used as list entry needs a list dump; give every record one
    for r in RECORDS.values():
        r['lists'].add('dump')
    for n, r in RECORDS.items():
        with open(os.path.join(out, n + '_xgen.h'), 'w', encoding='utf-8') as fh:
            fh.write(gen_header(r))
        with open(os.path.join(out, n + '_xgen.cpp'), 'w', encoding='utf-8') as fh:
            fh.write(gen_source(r))


if __name__ == '__main__':
    main()

#pragma once
// Configuration record ("config10.xml" in the etc folder of the data directory)
// and the per-user window list, with their element tables.

#include "ke_xml_common.h"

// Configuration of the installation ("config10.xml"): every value is a text, switches "1"/"0".
struct ke_xml_config {
  char *ke_version;                    // KE_VERSION
  char *tevlohn;                       // TEVLOHN
  char *last_user;                     // LAST_USER
  char *fl_enb_notes;                  // FL_ENB_NOTES
  char *fl_disp_notes_complete;        // FL_DISP_NOTES_COMPLETE
  char *fl_disp_notes_current;         // FL_DISP_NOTES_CURRENT
  char *fl_disp_notes_start;           // FL_DISP_NOTES_START
  char *fl_disp_abst_br;               // FL_DISP_ABST_BR
  char *fl_disp_list_all_fkn;          // FL_DISP_LIST_ALL_FKN
  char *disp_ma_sort;                  // DISP_MA_SORT
  char *disp_la_sort;                  // DISP_LA_SORT
  char *disp_font_size;                // DISP_FONT_SIZE
  char *disp_font_stretch;             // DISP_FONT_STRETCH
  char *disp_font_family;              // DISP_FONT_FAMILY
  char *fl_dta_send_mail;              // FL_DTA_SEND_MAIL
  char *fl_dta_send_www;               // FL_DTA_SEND_WWW
  char *fl_dta_send_http;              // FL_DTA_SEND_HTTP
  char *dta_timeout;                   // DTA_TIMEOUT
  char *fl_dta_send_www_url_default;   // FL_DTA_SEND_WWW_URL_DEFAULT
  char *fl_dta_send_www_url;           // FL_DTA_SEND_WWW_URL
  char *fl_dta_send_http_url_default;  // FL_DTA_SEND_HTTP_URL_DEFAULT
  char *fl_dta_send_http_url;          // FL_DTA_SEND_HTTP_URL
  char *fl_dta_def_dir_default;        // FL_DTA_DEF_DIR_DEFAULT
  char *fl_dta_def_dir;                // FL_DTA_DEF_DIR
  char *fl_dta_dir_expimp_default;     // FL_DTA_DIR_EXPIMP_DEFAULT
  char *fl_dta_dir;                    // FL_DTA_DIR
  char *fl_dta_tev_mail_reply;         // FL_DTA_TEV_MAIL_REPLY
  char *fl_dta_backup_notes;           // FL_DTA_BACKUP_NOTES
  char *fl_dta_def_final;              // FL_DTA_DEF_FINAL
  char *fl_dta_proxy;                  // FL_DTA_PROXY
  char *fl_dta_proxy_addresse;         // FL_DTA_PROXY_ADDRESSE
  char *fl_dta_proxy_port;             // FL_DTA_PROXY_PORT
  char *fl_dta_proxy_username;         // FL_DTA_PROXY_USERNAME
  char *fl_dta_proxy_userpwd;          // FL_DTA_PROXY_USERPWD
  char *fl_dta_portal;                 // FL_DTA_PORTAL
  char *dta_portal_url;                // DTA_PORTAL_URL
  char *dta_portal_poll_interval;      // DTA_PORTAL_POLL_INTERVAL
  char *fl_dta_live_update;            // FL_DTA_LIVE_UPDATE
  char *fl_ke_update_url_default;      // FL_KE_UPDATE_URL_DEFAULT
  char *ke_update_url;                 // KE_UPDATE_URL
  char *fl_in_nav;                     // FL_IN_NAV
  char *fl_in_nav_leave_aw;            // FL_IN_NAV_LEAVE_AW
  char *fl_in_no_ask_del;              // FL_IN_NO_ASK_DEL
  char *fl_in_no_beep;                 // FL_IN_NO_BEEP
  char *fl_in_auto_dec;                // FL_IN_AUTO_DEC
  char *fl_in_no_autoskip;             // FL_IN_NO_AUTOSKIP
  char *fl_in_no_multi_plz;            // FL_IN_NO_MULTI_PLZ
  char *fl_in_no_ask_kost;             // FL_IN_NO_ASK_KOST
  char *fl_in_dis_auto_uerst;          // FL_IN_DIS_AUTO_UERST
  char *fl_in_dis_adv_input;           // FL_IN_DIS_ADV_INPUT
  char *fl_in_ausw_edit;               // FL_IN_AUSW_EDIT
  char *fl_prog_browser;               // FL_PROG_BROWSER
  char *fl_prog_pdf_viewer;            // FL_PROG_PDF_VIEWER
  char *fl_prog_pdf_viewer_params;     // FL_PROG_PDF_VIEWER_PARAMS
  char *fl_prog_team_viewer;           // FL_PROG_TEAM_VIEWER
  char *backup_dir;                    // BACKUP_DIR
  char *fl_backup_dir_default;         // FL_BACKUP_DIR_DEFAULT
  char *fl_dis_xml_sec;                // FL_DIS_XML_SEC
  xml2_list *module_list;              // MODULE_LIST:MODULE (ke_xml_config_module)
  xml2_list *cinfo_list;               // CINFO_LIST:CINFO (ke_xml_config_cinfo)
  tev_xml2_cel_main *tev_xml2_main;    // TEV_XML2_MAIN
  char *fl_in_lsum;                    // FL_IN_LSUM
  char *develop_https_login;           // DEVELOP_HTTPS_LOGIN
  char *develop_https_passwd;          // DEVELOP_HTTPS_PASSWD
  char *develop_w2f_path;              // DEVELOP_W2F_PATH
  char *uuid;                          // UUID
};
extern const tev_xml2_el_desc ke_xml_config_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_config);

// Feature module switched on for all companies ("enb") or for the listed ones ("fkn").
struct ke_xml_config_module {
  char *module;         // MODULE
  char *val;            // VAL
  xml2_list *fkn_list;  // FKN_LIST:FKN_LIST_EL (texts)
};
extern const tev_xml2_el_desc ke_xml_config_module_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_config_module);

// Information message the user chose not to see again.
struct ke_xml_config_cinfo {
  char *id;  // ID
};
extern const tev_xml2_el_desc ke_xml_config_cinfo_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_config_cinfo);

// Last geometry of one window.
struct ke_xml_config_win {
  char *name;    // NAME
  char *x;       // X
  char *y;       // Y
  char *width;   // WIDTH
  char *height;  // HEIGHT
};
extern const tev_xml2_el_desc ke_xml_config_win_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_config_win);

// User entry with its windows; part of no file.
struct ke_xml_config_user {
  char *login;          // LOGIN
  char *name;           // NAME
  char *password;       // PASSWORD
  xml2_list *win_list;  // WIN_LIST:WIN (ke_xml_config_win)
};
extern const tev_xml2_el_desc ke_xml_config_user_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_config_user);

// Window list of one user ("<login>.winlist.xml").
struct ke_xml_winlist {
  xml2_list *win_list;  // WIN_LIST:WIN (ke_xml_config_win)
};
extern const tev_xml2_el_desc ke_xml_winlist_desc[];
TEV_XML2_DECLARE_RECORD(ke_xml_winlist);

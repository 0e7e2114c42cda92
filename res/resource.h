// Numbers of the plug-in's resources: dialogs (IDD_), controls (IDC_), icons (IDI_), bitmaps (IDB_),
// cursors (IDCR_) and menus (IDR_). One header for every resource script of res/.
#pragma once

// Generic batch to files.
#define IDD_DLG_BPLOT1 712
#define IDC_BP1_STYLE_LABEL 229
#define IDC_BP1_MARGIN_LABEL 230
#define IDC_BP1_COLOUR 399
#define IDC_BP1_PROGRESS 488
#define IDC_BP1_STYLE 861
#define IDC_BP1_FOLDER_MODE 862
#define IDC_BP1_FORMAT 863
#define IDC_BP1_MARGIN 864
#define IDC_BP1_NAMING 876
#define IDC_BP1_FOLDER 877
#define IDC_BP1_SCALE_FILTER 880
#define IDC_BP1_MERGE_PDF 903
#define IDC_BP1_FOLDER_LABEL 905
#define IDC_BP1_SIGNATURES 915
#define IDC_BP1_SAVE_AS_BLOCK 916
#define IDC_BP1_ABORT 934
#define IDC_BP1_STYLE_EDITOR 958
#define IDC_BP1_LIST 1164

// The choice popup: one hidden static that carries the dialog font.
#define IDD_DLG_OPTIONS 605
#define IDC_OPTIONS_FONT 229

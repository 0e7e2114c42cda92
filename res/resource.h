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
#define IDR_BP1_STATISTICS 721
#define ID_BP1_COUNT_A4 32786
#define ID_BP1_COUNT_A3 32787
#define ID_BP1_COUNT_A2 32794
#define ID_BP1_COUNT_A1 32795
#define ID_BP1_COUNT_A0 32796

// The choice popup: one hidden static that carries the dialog font.
#define IDD_DLG_OPTIONS 605
#define IDC_OPTIONS_FONT 229

// New stamp.
#define IDD_DLG_STAMP 819
#define IDC_STAMP_PICTURE 215
#define IDC_STAMP_CODE_RANGE_NOTE 229
#define IDC_STAMP_CODE_ZERO_NOTE 230
#define IDC_STAMP_REGISTRATION 873
#define IDC_STAMP_ISSUE 874
#define IDC_STAMP_PROJECT 875
#define IDC_STAMP_AS_BUILT 876
#define IDC_STAMP_ANY_KIND 877
#define IDC_STAMP_NAME 914
#define IDC_STAMP_CODE 915
#define IDC_STAMP_WIDTH 916
#define IDC_STAMP_VALIDITY 1004

// Stamp selection before a frame-type plot: one row per kind (registration, issue, project,
// as-built).
#define IDD_DLG_STAMP_SELECT 822
#define IDC_SELECT_STAMPS_GROUP 882
#define IDC_SELECT_CODES_GROUP 883
#define IDC_SELECT_BUTTONS_GROUP 884
#define IDC_SELECT_CODE_1 918
#define IDC_SELECT_CODE_2 919
#define IDC_SELECT_CODE_3 920
#define IDC_SELECT_CODE_4 921
#define IDC_SELECT_LIST_1 926
#define IDC_SELECT_LIST_2 927
#define IDC_SELECT_LIST_3 928
#define IDC_SELECT_LIST_4 929
#define IDC_SELECT_CHECK_1 942
#define IDC_SELECT_CHECK_2 943
#define IDC_SELECT_CHECK_3 944
#define IDC_SELECT_CHECK_4 945
#define IDC_SELECT_LABEL_1 946
#define IDC_SELECT_MARK_1 947
#define IDC_SELECT_LABEL_2 948
#define IDC_SELECT_MARK_2 949
#define IDC_SELECT_LABEL_3 950
#define IDC_SELECT_MARK_3 951
#define IDC_SELECT_LABEL_4 952
#define IDC_SELECT_MARK_4 953
#define IDC_SELECT_NOTICE_1 954
#define IDC_SELECT_NOTICE_2 955
#define IDC_SELECT_NOTICE_3 956
#define IDC_SELECT_NOTICE_4 957

// Owner-drawn controls and the progress window: button icons (hover, rest), the dialogs' window
// icon, the buttons' hand cursor, and dialog 455 with its gradient bar.
#define IDI_ACTION 210
#define IDI_ACTION_HOVER 212
#define IDI_OK_HOVER 295
#define IDI_OK 296
#define IDI_CANCEL 297
#define IDI_CANCEL_HOVER 298
#define IDI_LINEWEIGHT 666
#define IDI_LINEWEIGHT_HOVER 667
#define IDI_DIALOG 674
#define IDCR_HAND 709
#define IDI_CLOSE 710
#define IDI_CLOSE_HOVER 711
#define IDD_DLG_PROGRESS 455
#define IDC_PROGRESS_FONT 229
#define IDC_PROGRESS_BAR 488

// Output options shared by the output dialogs: margins per side, named-plot-style notice, default
// plot style.
#define IDD_DLG_STBMSG 129
#define IDD_DLG_PLOTSHEET_DEFAULT 836
#define IDD_DLG_UNEQUAL_EDGE 837
#define IDC_EDGE_LANDSCAPE 202
#define IDC_EDGE_PORTRAIT 203
#define IDC_EDGE_LANDSCAPE_TOP 229
#define IDC_EDGE_LANDSCAPE_BOTTOM 230
#define IDC_EDGE_PORTRAIT_LEFT 231
#define IDC_EDGE_PORTRAIT_RIGHT 232
#define IDC_EDGE_ENLARGE_PAPER 873
#define IDC_EDGE_SHRINK_DRAWING 874
#define IDC_EDGE_LANDSCAPE_GROUP 882
#define IDC_EDGE_PORTRAIT_GROUP 883
#define IDC_EDGE_LANDSCAPE_LEFT 901
#define IDC_EDGE_LANDSCAPE_RIGHT 902
#define IDC_EDGE_PORTRAIT_TOP 903
#define IDC_EDGE_PORTRAIT_BOTTOM 904
#define IDC_EDGE_LANDSCAPE_PREVIEW 977
#define IDC_EDGE_PORTRAIT_PREVIEW 978
#define IDC_STBMSG_MODE 202
#define IDC_STBMSG_USUAL 203
#define IDC_STBMSG_TYPE 204
#define IDC_STBMSG_COMMAND 205
#define IDC_STBMSG_CONVERTS 206
#define IDC_STBMSG_DONT_SHOW 900
#define IDC_STYLE_DEFAULT_LAYOUT 873
#define IDC_STYLE_DEFAULT_LAST 874
#define IDC_STYLE_DEFAULT_FIXED 875
#define IDC_STYLE_DEFAULT_TABLE 861

// Small shared dialogs: file name, one-line text, custom paper.
#define IDD_DLG_FILENAME 102
#define IDC_FILENAME_EDIT 202
#define IDD_DLG_STR 809
#define IDC_STR_EDIT 202
#define IDD_DLG_NEW_PAPER 714
#define IDC_NEW_PAPER_HEIGHT 879
#define IDC_NEW_PAPER_WIDTH 880
#define IDC_NEW_PAPER_LABEL 1000
#define IDC_NEW_PAPER_X 1001

// Naming rule, numbering, sheet order and plot scale dialogs: dialogs, their controls (the naming
// controls keep one number in every dialog that has them), the sheet-order pictures and the two
// cursors that show which way a click on a picture steps.
#define IDD_DLG_NAME_RULE 716
#define IDD_DLG_SC_SETW 810
#define IDD_DLG_SC_SET 713
#define IDD_DLG_TUHAO 826
#define IDD_DLG_NO_SET 807
#define IDC_NAMING_PICTURE 215
#define IDC_NAMING_PREFIX 216
#define IDC_NAMING_START 217
#define IDC_NAMING_SUFFIX 261
#define IDC_NAMING_DIGITS 886
#define IDC_NAMING_EXAMPLE 887
#define IDC_NAMING_PREFIX_LABEL 229
#define IDC_NAMING_START_LABEL 230
#define IDC_NAMING_BY_PRIORITY 873
#define IDC_NAMING_BY_POSITION 874
#define IDC_NAMING_INSERT_SERIAL 900
#define IDC_NAMING_SUFFIX_LABEL 901
#define IDC_NAMING_DIGITS_LABEL 902
#define IDC_SCALE_VALUE 878
#define IDC_SCALE_FILTER_PERCENT 879
#define IDC_SCALE_LABEL 881
#define IDC_SCALE_AUTO 914
#define IDB_ORDER_SELECTION 746
#define IDB_ORDER_1 747
#define IDB_ORDER_2 748
#define IDB_ORDER_3 749
#define IDB_ORDER_4 750
#define IDB_ORDER_5 751
#define IDB_ORDER_6 752
#define IDB_ORDER_7 753
#define IDB_ORDER_8 754
#define IDB_PRIORITY_ORDER_1 696
#define IDB_PRIORITY_ORDER_2 724
#define IDB_PRIORITY_ORDER_3 725
#define IDB_PRIORITY_ORDER_4 726
#define IDB_PRIORITY_ORDER_5 727
#define IDB_PRIORITY_ORDER_6 728
#define IDB_PRIORITY_ORDER_7 729
#define IDB_PRIORITY_ORDER_8 730
#define IDB_PRIORITY_ORDER_9 731
#define IDCR_ORDER_NEXT 685
#define IDCR_ORDER_PREVIOUS 686

// Frame-type batch to files, and its sheet list's right-click menu.
#define IDD_DLG_BPLOT2 806
#define IDC_BP2_STYLE_LABEL 229
#define IDC_BP2_MARGIN_LABEL 230
#define IDC_BP2_COLOUR 399
#define IDC_BP2_PROGRESS 488
#define IDC_BP2_STYLE 861
#define IDC_BP2_FOLDER_MODE 862
#define IDC_BP2_SIGNATURES 863
#define IDC_BP2_STAMPS 864
#define IDC_BP2_FORMAT 866
#define IDC_BP2_MARGIN 867
#define IDC_BP2_FOLDER 877
#define IDC_BP2_NUMBERING 899
#define IDC_BP2_CATALOGUE 900
#define IDC_BP2_MERGE_PDF 903
#define IDC_BP2_SAVE_AS_BLOCK 916
#define IDC_BP2_ABORT 934
#define IDC_BP2_STYLE_EDITOR 958
#define IDC_BP2_LIST 1164
#define IDR_BP2_SHEET_MENU 722
#define ID_BP2_COUNT_A4 32786
#define ID_BP2_COUNT_A3 32787
#define ID_BP2_COUNT_A2 32794
#define ID_BP2_COUNT_A1 32795
#define ID_BP2_COUNT_A0 32796
#define ID_BP2_EXPORT_FILE_LIST 32797
#define ID_BP2_EXPORT_CATALOGUE 32798

// Batch to paper (dialog 830 and its sheet list's right-click menu), the small-frame filter (828),
// the sheet order (829, with the order pictures above) and the multi-file dialog (827, with its
// merge pictures).
#define IDD_DLG_BPLOT3 830
#define IDC_BP3_PROGRESS 488
#define IDC_BP3_AUTO_ROTATE 640
#define IDC_BP3_STYLE 861
#define IDC_BP3_TO_PAPER 873
#define IDC_BP3_TO_PLT 874
#define IDC_BP3_SIGNATURES 915
#define IDC_BP3_COLLATE 916
#define IDC_BP3_ABORT 934
#define IDC_BP3_STYLE_EDITOR 958
#define IDC_BP3_DEVICE 961
#define IDC_BP3_FILTER 962
#define IDC_BP3_ORDER 963
#define IDC_BP3_LIST 1164
#define IDR_BP3_SHEET_MENU 723
#define ID_BP3_COUNT_PAPERS 32786
#define IDD_DLG_FILTER 828
#define IDC_FILTER_PERCENT 879
#define IDD_DLG_SORT_TYPE 829
#define IDC_SORT_PICTURE 215
#define IDD_DLG_MULTI_FILES 827
#define IDC_MULTI_PICTURE 215
#define IDC_MULTI_COLOUR 399
#define IDC_MULTI_PROGRESS 488
#define IDC_MULTI_FORMAT 862
#define IDC_MULTI_MARGIN 863
#define IDC_MULTI_FOLDER_MODE 864
#define IDC_MULTI_FOLDER 877
#define IDC_MULTI_ADD_FILES 897
#define IDC_MULTI_ADD_FOLDER 898
#define IDC_MULTI_COUNT 899
#define IDC_MULTI_FOLDER_LABEL 905
#define IDC_MULTI_MARGIN_LABEL 955
#define IDC_MULTI_MERGE_EACH 956
#define IDC_MULTI_MERGE_ALL 957
#define IDC_MULTI_MERGE_NONE 958
#define IDC_MULTI_LIST 1164
#define IDB_MERGE_NONE 732
#define IDB_MERGE_EACH 733
#define IDB_MERGE_ALL 734

// Signature and stamp management: the two library managers, new signature, previews, code change,
// signature authorisation, stamp validity and size.
#define IDD_DLG_CER 701
#define IDD_DLG_SIGN 811
#define IDD_DLG_SIGN_VIEW 815
#define IDD_DLG_PSD 816
#define IDD_DLG_SIGN_CER 817
#define IDD_DLG_STAMP_VIEW 818
#define IDD_DLG_DATE 820
#define IDD_DLG_STAMP_SIZE 821
#define IDD_DLG_SIGN_LIB 823
#define IDD_DLG_STAMP_LIB 824
#define IDC_SIGNS_PREVIEW 215
#define IDC_SIGNS_RANGE_NOTE 229
#define IDC_SIGNS_ZERO_NOTE 230
#define IDC_SIGN_LIB_FILL_GROUP 229
#define IDC_SIGN_LIB_LINE_HATCH 873
#define IDC_SIGN_LIB_SOLID_FILL 874
#define IDC_SIGNS_PATH 877
#define IDC_SIGNS_EXPORT 896
#define IDC_SIGNS_IMPORT 895
#define IDC_SIGNS_ADD 897
#define IDC_SIGNS_LIST 1164
#define IDC_SIGN_NAME 914
#define IDC_SIGN_CODE 915
#define IDC_PSD_OLD_CODE 916
#define IDC_PSD_OLD_LABEL 917
#define IDC_PSD_NEW_CODE 918
#define IDC_PSD_NEW_LABEL 919
#define IDC_CER_CODE 264
#define IDC_CER_DAYS 265
#define IDC_STAMP_LIB_TILT 929
#define IDC_STAMP_LIB_BEHIND 930
#define IDC_STAMP_SIZE_WIDTH 916
#define IDC_DATE_PICKER 1004

// The identifiers of the module's resources and controls.
#pragma once

#define IDB_ABOUT 104
#define IDD_ABOUT 109
#define IDD_SETTINGS 112

#define IDS_SETTINGS_TITLE 113
#define IDS_ABOUT_TITLE 114
#define IDS_TYPE_DEFAULT 115
#define IDS_TYPE_MP4 116
#define IDS_TYPE_PSP 117
#define IDS_TYPE_IPOD 118
#define IDS_TYPE_3GP 119

// A string with the identifier of a control describes that control.
#define IDC_NONE (-1)
#define IDC_ABOUT_TEXT 1000
#define IDC_DESCRIPTION 1001
#define IDC_OUTPUT_TYPE 1002
#define IDC_FAST_SAVE 1003

// SPDX-License-Identifier: GPL-3.0-or-later
// Resource identifiers: templates, menu commands and control ids. Widgets carry their
// id in the dynamic property "controlId" so code and tests can find "control 1001".
#pragma once

namespace res {

inline constexpr char kControlIdProperty[] = "controlId";

// Templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_HXL30_FORM = 101;
inline constexpr int IDD_GETDATA_PAGE = 133;
inline constexpr int IDD_RECSTART_DETAIL = 134;
inline constexpr int IDD_GETDATA_DETAIL = 135;
inline constexpr int IDD_RECSTART_CHECK = 136;
inline constexpr int IDD_RECSTART_PAGE = 137;
inline constexpr int IDD_COMSET_PAGE = 138;
inline constexpr int IDD_MOISTURE_PROBE = 141;
inline constexpr int IDD_VOLTAGE_ADJUST = 142;
inline constexpr int IDD_CONNECTION_DOCTOR = 143;
inline constexpr int IDD_ARCHIVE_SETTINGS = 144;
inline constexpr int IDD_SCHEDULED_DOWNLOADS = 145;
inline constexpr int IDR_MAINFRAME = 128;  // menu, icon, accelerators

// Menu commands.
inline constexpr int ID_REMOTE_UNIT_REGISTRATION = 32771;
inline constexpr int ID_START_RECORDING = 32772;
inline constexpr int ID_DOWNLOAD_RECORDED_DATA = 32773;
inline constexpr int ID_COMM_PORT_SETTINGS = 32774;
inline constexpr int ID_HELP_SEARCH_TOPIC = 32775;
inline constexpr int ID_OPEN_MULTI_SCALE_GRAPH = 32776;
inline constexpr int ID_OPEN_EVENT_VIEWER = 32777;
inline constexpr int ID_ADJUSTMENT_VOLTAGE = 32778;
inline constexpr int ID_MOISTURE_PROBE = 32779;
inline constexpr int ID_CONNECTION_TROUBLESHOOTING = 32780;
inline constexpr int ID_ARCHIVE_SETTINGS = 32781;
inline constexpr int ID_SCHEDULED_DOWNLOADS = 32782;
inline constexpr int ID_RECORDING_ARCHIVE = 32783;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// View controls.
inline constexpr int IDC_CLOSE = 1001;

}  // namespace res

// Numeric ids of the main window's controls, menu commands and strings.
#pragma once

namespace varnello::viewer {

// Controls of the main window.
constexpr int IDC_BROWSER = 1000;
constexpr int IDC_FILE_LIST = 1003;
constexpr int IDC_STATUS = 1008;
constexpr int IDC_DISK_NAME = 1009;
constexpr int IDC_DOS_TYPE = 1010;
constexpr int IDC_DISK_ID = 1011;
constexpr int IDC_BLOCKS_FREE = 1012;
constexpr int IDC_START_ADDRESS = 1013;
constexpr int IDC_ENTER_BUTTON = 1014;  // hidden default button that takes the Enter key
constexpr int IDC_VIEW_BASIC = 1015;
constexpr int IDC_VIEW_ASSEMBLY = 1016;
constexpr int IDC_VIEW_HEX = 1017;
constexpr int IDC_VIEW_PETSCII = 1018;
constexpr int IDC_VIEW_SCRCODE = 1019;
constexpr int IDC_SCRCODE_TEXT = 1022;
constexpr int IDC_REVERT = 1023;
constexpr int IDC_ASSEMBLY_TEXT = 1024;
constexpr int IDC_HEX_TEXT = 1025;
constexpr int IDC_PETSCII_TEXT = 1026;
constexpr int IDC_SEARCH = 1028;
constexpr int IDC_CONTACT_LINK = 1029;  // About box
constexpr int IDC_VIEW_PICTURE = 1030;  // the sixth view's button, after ScrCode
constexpr int IDC_PICTURE = 1031;       // the picture view

// Menu 131.
constexpr int ID_FILE_NEW = 32771;
constexpr int ID_FILE_OPEN = 32772;
constexpr int ID_FILE_EXIT = 32773;
constexpr int ID_HELP_ABOUT = 32774;
constexpr int ID_FILE_CLOSE = 32775;
constexpr int ID_EPYX_BASIC = 32782;
constexpr int ID_FILE_SAVE_FILE_AS = 32790;
constexpr int ID_FILE_SAVE_VIEW_AS = 32791;
constexpr int ID_VIEW_BLOCK_MAP = 32796;     // View > Block Map
constexpr int ID_HELP_INSTRUCTIONS = 32797;  // Help > Instructions: the start-up page
constexpr int ID_FILE_OPEN_FOLDER = 32798;   // File > Open Folder: a collection
// View > Commodore Characters, and View > Character Set (two radio items).
constexpr int ID_VIEW_COMMODORE_CHARS = 32810;
constexpr int ID_VIEW_CHARSET_GRAPHICS = 32811;
constexpr int ID_VIEW_CHARSET_LOWER = 32812;
constexpr int ID_IMAGE_CHECK_DISK = 32820;  // Image > Check Disk
// The list's context menu: the images of the open collection that hold the selected file.
constexpr int ID_FIND_SAME_FILE = 32821;

// The About item of the system menu, and string 101 that names it.
constexpr int IDM_ABOUTBOX = 0x0010;
constexpr const char* IDS_ABOUTBOX = "&About Varnello...";

// The views, in the order of their radio buttons: the five of 1015 to 1019, then Picture.
enum ViewMode {
    ViewBasic = 0,
    ViewAssembly = 1,
    ViewHex = 2,
    ViewPetscii = 3,
    ViewScrCode = 4,
    ViewPicture = 5
};
constexpr int kViewCount = 6;

// The control that shows each view, and its radio button.
constexpr int kViewControl[kViewCount] = {IDC_BROWSER,      IDC_ASSEMBLY_TEXT, IDC_HEX_TEXT,
                                          IDC_PETSCII_TEXT, IDC_SCRCODE_TEXT,  IDC_PICTURE};
constexpr int kViewButton[kViewCount] = {IDC_VIEW_BASIC,   IDC_VIEW_ASSEMBLY, IDC_VIEW_HEX,
                                         IDC_VIEW_PETSCII, IDC_VIEW_SCRCODE,  IDC_VIEW_PICTURE};

}  // namespace varnello::viewer

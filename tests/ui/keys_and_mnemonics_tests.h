// Keys of the windows: Tab leaving the grids, Ctrl+PgUp/PgDn switching tabs, the buttons' mnemonics
// in every language, Return in the EPSG search box and Escape closing every dialog.
#pragma once

int RunKeysAndMnemonicsTests(int argc, char** argv);

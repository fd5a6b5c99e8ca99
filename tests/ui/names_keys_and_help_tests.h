// File names checked before a run, the keys that run Execute and switch points, help that cannot be opened.
#pragma once

int RunNamesKeysAndHelpTests(int argc, char** argv);

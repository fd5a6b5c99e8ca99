// The typed point's From Clip for each source type, and the result emptied when the point changes.
#pragma once

int RunClipboardPointTests(int argc, char** argv);

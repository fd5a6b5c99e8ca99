// Each point's accuracy in the window: the Result data tab's check box adds it to a file run as
// convert --accuracy does, and a typed point's accuracy stands in its own line under the path.
#pragma once

int RunAccuracyTests(int argc, char** argv);

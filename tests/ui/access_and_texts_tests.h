// Zone boxes that name the zones a datum takes, radio buttons switched any way, spelling and the
// language file's old keys, heights above the geoid, the result's decimals, and the names a
// screen reader reads.
#pragma once

int RunAccessAndTextsTests(int argc, char** argv);

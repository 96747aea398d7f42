// The numbers of the program's resources, shared by its resource script
// (packaging/windows/korvella.rc.in) and the code that loads them: plain macros, which the
// resource compiler reads too.
#pragma once

// The program's icon: the first in the file, which Explorer shows for the .exe.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the resource compiler reads macros only
#define KORVELLA_ICON_RESOURCE 1
